#pragma once

#include "field_recog/ball_reference.h"
#include "field_recog/debug_items.h"
#include "field_recog/field_recog_abstract.h"
#include "field_recog/game_state_reference.h"
#include "field_recog/player_reference.h"
#include "field_recog/registered_action.h"
#include "field_recog/team_reference.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class Player_Predicate_Entity;

// Passed to ball_predict_point for the step at which the first player can reach the ball.
constexpr long SMALLEST_LONG = std::numeric_limits<long>::min();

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
    // Changes whenever a step brings a different snapshot: what is kept for one snapshot is
    // keyed on it, as a clock set back repeats a time but never a snapshot.
    unsigned long snapshot_serial() const { return serial; }

    // Once per cycle, after the world model's update and before any action reads the world.
    void step();
    // Keeps a share of the action until a step at which it answers true to evaluate(), and
    // hands the action back as it came.
    template <typename Action>
    ref_count_ptr<Action> register_action(const ref_count_ptr<Action>& action) {
        registered_actions.push_back(action);
        return action;
    }

    const SServer_Param& sserver_param() const;
    bool game_over() const;
    Game_Time time() const;
    const Player_Type_Table& player_type_table() const;
    Snapshot::Fullstate fullstate_info() const;
    Soccer_Composite_Command last_command() const;
    // Needs a bound world model.
    bool make_say_message(std::string* out, const Soccer_Composite_Command& command) const;

    // Debug items: set by actions during a cycle, cleared by the next step. They are no part
    // of the world, so actions that only read the world may leave them.
    void set_target_teammate(int number) const { items.set_target_teammate(number); }
    bool has_target_teammate() const { return items.has_target_teammate(); }
    int target_teammate() const { return items.target_teammate(); }
    void set_target_point(const D2_Vector& point) const { items.set_target_point(point); }
    bool has_target_point() const { return items.has_target_point(); }
    D2_Vector target_point() const { return items.target_point(); }
    void set_message(const std::string& text) const { items.set_message(text); }
    bool has_message() const { return items.has_message(); }
    std::string message() const { return items.message(); }
    void add_line(const D2_Vector& from, const D2_Vector& to) const { items.add_line(from, to); }
    std::vector<Debug_View_Line> lines() const { return items.lines(); }
    const Debug_Items& debug_items() const { return items; }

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

    // The ball after t cycles without contact; t at least 0, or SMALLEST_LONG for the step at
    // which the first player can reach it.
    D2_Vector ball_predict_point(long t) const;
    // The first step, up to max_step, at which a player other than the agent could reach the
    // ball: 0 when the ball was not seen in this cycle, max_step + 1 when nobody can.
    long strict_ball_loose_step(long max_step, int min_accuracy = -50) const;
    // The access steps of the agent and of the fastest teammate, opponent and player of no
    // side whose coordinate level is at least min_accuracy (the agent's own is taken as it
    // is); max_step -1 searches without bound. Only the parts asked for are computed; a group
    // without candidates reports half_time_cycles + 1, and a vector gets the fastest numbered
    // player (or player of no side), or nobody.
    void ball_access_step_with_players(
        long* self_step, long* teammate_step, std::vector<Player_Reference>* teammate_players,
        long* opponent_step, std::vector<Player_Reference>* opponent_players, long* unknown_step,
        std::vector<Player_Reference>* unknown_players, long max_step, int min_accuracy) const;
    void ball_access_step(long* self_step, long* teammate_step, long* opponent_step,
                          long* unknown_step, long max_step, int min_accuracy) const;
    // The same among the given players only, leaving out those in an offside position (but
    // not players of no side); max_step below 0 means half_time_cycles, and a step that no
    // player beats is max_step + 1.
    void player_set_ball_access_step(const std::vector<Player_Reference>& players, long* self_step,
                                     long* teammate_step, long* opponent_step, long* unknown_step,
                                     long max_step, int min_accuracy) const;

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
    unsigned long serial = 0;
    std::vector<ref_count_ptr<Registered_Action>> registered_actions;
    mutable Debug_Items items;
    ref_count_ptr<Ball_Reference> ball_reference;
    // Element 0 is the empty reference, element n the player of uniform number n.
    std::vector<Player_Reference> teammates;
    std::vector<Player_Reference> opponents;
    const Player_Reference* self_reference = nullptr;

    // Answers computed from this interface's snapshots, each valid while its stamp is the
    // snapshot's serial; the stamps start empty.
    struct Predicted_Ball {
        std::optional<unsigned long> stamp;
        D2_Vector point;
    };
    static constexpr long PREDICTED_STEPS = 200;
    mutable std::array<Predicted_Ball, PREDICTED_STEPS> predicted_ball;
    struct Loose_Step_Memo {
        std::optional<unsigned long> stamp;
        int min_accuracy = 0;
        long max_step = 0;
        long result = 0;
    };
    mutable Loose_Step_Memo loose_step_memo;
};
