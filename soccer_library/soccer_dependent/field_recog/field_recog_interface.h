#pragma once

#include "field_recog/ball_reference.h"
#include "field_recog/field_recog_abstract.h"
#include "field_recog/game_state_reference.h"
#include "field_recog/player_reference.h"
#include "field_recog/team_reference.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <string>
#include <vector>

class Player_Predicate_Entity;
class Soccer_Action;

// A line that an action wants the debug view to show.
struct Debug_View_Line {
    D2_Vector from;
    D2_Vector to;
};

// The read-only layer through which every action reads the world: bound to a world model (or
// to one fixed snapshot), it serves the published snapshot and collects the debug items that
// actions leave during a cycle.
class Field_Recog_Interface {
public:
    using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

    // An inert placeholder: it may only be stored and destroyed.
    Field_Recog_Interface();
    explicit Field_Recog_Interface(const Field_Recog_Abstract& world);
    explicit Field_Recog_Interface(const ref_count_ptr<const Snapshot>& fixed);
    Field_Recog_Interface(const Field_Recog_Interface&) = delete;
    Field_Recog_Interface& operator=(const Field_Recog_Interface&) = delete;
    ~Field_Recog_Interface();

    // The snapshot served since the last step (or the fixed one).
    const Snapshot& snapshot() const;

    // Once per cycle, after the world model's update and before any action reads the world.
    void step();
    ref_count_ptr<Soccer_Action> register_action(const ref_count_ptr<Soccer_Action>& action);

    const SServer_Param& sserver_param() const;
    bool game_over() const;
    Game_Time time() const;
    const Player_Type_Table& player_type_table() const;
    Snapshot::Fullstate fullstate_info() const;
    Soccer_Composite_Command last_command() const;
    // Needs a bound world model.
    bool make_say_message(std::string* out, const Soccer_Composite_Command& command) const;

    void set_target_teammate(int number);
    bool has_target_teammate() const { return target_teammate_set; }
    int target_teammate() const { return target_teammate_number; }
    void set_target_point(const D2_Vector& point);
    bool has_target_point() const { return target_point_set; }
    D2_Vector target_point() const { return target_point_value; }
    void set_message(const std::string& text);
    bool has_message() const { return message_set; }
    std::string message() const { return message_text; }
    void add_line(const D2_Vector& from, const D2_Vector& to);
    std::vector<Debug_View_Line> lines() const { return debug_lines; }

    const Ball_Reference& ball() const { return *ball_reference; }
    const Player_Reference& self() const { return *self_reference; }
    // n in 0 to MAX_PLAYER; 0, like any other number, gives the empty reference.
    const Player_Reference& teammate(int n) const;
    const Player_Reference& opponent(int n) const;
    Player_Reference player(const S_Side& side, int n) const;
    // The players seen without number or side are references of this cycle only.
    int n_unknown_teammates() const;
    Player_Reference unknown_teammate(int i) const;
    int n_unknown_opponents() const;
    Player_Reference unknown_opponent(int i) const;
    int n_unknown_players() const;
    Player_Reference unknown_player(int i) const;

    Game_State_Reference game_state() const { return Game_State_Reference(*this); }
    Team_Reference our_team() const { return Team_Reference(*this, S_Side::Our_Team); }
    Team_Reference opponent_team() const { return Team_Reference(*this, S_Side::Opponent_Team); }
    Team_Reference team(const S_Side& side) const { return Team_Reference(*this, side); }
    // On or beyond the opponents' defense line.
    bool in_offside_area(const D2_Vector& point) const;

    // Every valid player that the predicate accepts, in the order of a Player_Set.
    std::vector<Player_Reference> players(
        const ref_count_ptr<const Player_Predicate_Entity>& predicate) const;

private:
    // Takes the snapshot to serve until the next step.
    void refresh_snapshot();
    // Builds the held references once, self by the uniform number known now.
    void make_cache();
    void update_cache();

    const Field_Recog_Abstract* world;
    ref_count_ptr<const Snapshot> fixed;
    // A share of what is served, so that nothing handed out outlives its snapshot.
    ref_count_ptr<const Snapshot> served;
    std::vector<ref_count_ptr<Soccer_Action>> registered_actions;
    bool target_teammate_set = false;
    int target_teammate_number = -1;
    bool target_point_set = false;
    D2_Vector target_point_value;
    bool message_set = false;
    std::string message_text;
    std::vector<Debug_View_Line> debug_lines;
    ref_count_ptr<Ball_Reference> ball_reference;
    // Element 0 is the empty reference, element n the player of uniform number n.
    std::vector<Player_Reference> teammates;
    std::vector<Player_Reference> opponents;
    const Player_Reference* self_reference = nullptr;
};
