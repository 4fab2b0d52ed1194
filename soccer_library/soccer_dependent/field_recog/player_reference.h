#pragma once

#include "field_recog/soccer_object_reference.h"
#include "soccer_basic_lib/soccer_command.h"

class Team_Reference;

// One player, named by side and uniform number or by his place in a list of players seen
// without number or side; it answers from the interface's snapshot and caches what it hands
// out when made or refreshed.
class Player_Reference : public Cached_Object_Reference {
public:
    // A range of directions together with whether it is known.
    class Angle_Range_with_Validity : public Angle_Range {
    public:
        Angle_Range_with_Validity() = default;
        Angle_Range_with_Validity(const Angle_Range& range, bool valid)
            : Angle_Range(range), validity(valid) {}

        bool valid() const { return validity; }

    private:
        bool validity = false;
    };

    // The empty reference: it names no player.
    explicit Player_Reference(const Field_Recog_Interface& interface);
    // A number outside 1 to MAX_PLAYER, or no side, names no player: the result is the empty
    // reference, since such numbers can come from the server.
    Player_Reference(const Field_Recog_Interface& interface, const S_Side& side, int num);
    // An element of the list chosen by side; num must be -1. Meaningful in this cycle only.
    Player_Reference(const Field_Recog_Interface& interface, const S_Side& side, int num,
                     int unknown_index);
    Player_Reference(const Player_Reference&) = default;
    // Copies what the reference names and knows; the target keeps its interface.
    Player_Reference& operator=(const Player_Reference&) = default;
    ~Player_Reference() override = default;

    const Angle_with_Validity& body_angle() const { return cached_body_angle; }
    const Angle_Range_with_Validity& body_angle_range() const { return cached_body_angle_range; }
    const Angle_with_Validity& face_angle() const { return cached_face_angle; }
    const Angle_Range_with_Validity& face_angle_range() const { return cached_face_angle_range; }
    // The face direction relative to the body: ours as the body sense gave it, another
    // player's as it was seen.
    Angle neck_angle() const;

    // Resolves the player in the current snapshot.
    void update_cache();

    const Field_Recog_Abstract::Player_Info& player_info_no_cache() const;
    const Field_Recog_Abstract::Player_Info& player_info() const;

    bool is_valid() const;
    S_Side side() const { return side_value; }
    bool is_teammate() const { return side_value == S_Side::Our_Team; }
    bool is_opponent() const { return side_value == S_Side::Opponent_Team; }
    bool is_unknown_side() const { return side_value == S_Side::Unknown; }
    bool is_unknown_teammate() const { return is_teammate() && number == -1; }
    bool is_unknown_opponent() const { return is_opponent() && number == -1; }
    // Field side: 1 left, 2 right, 0 not known.
    int absolute_side() const;
    int player_number() const { return number; }
    bool is_number_known() const { return number != -1; }
    bool is_self() const;
    bool is_goalie() const;
    bool is_field_player() const { return !is_goalie(); }
    // A goalkeeper inside his own penalty area.
    bool is_catchable_goalie() const;

    // Only our own values are known; others are taken as fresh.
    double stamina() const;
    Ranged_Double stamina_info() const;
    double effort() const;
    Ranged_Double effort_info() const;
    View_Width view_width() const;

    double kickable_distance() const;
    double ball_control_distance() const;
    bool ball_kickable_with_margin(double margin) const;
    bool ball_kickable() const;
    bool ball_within_kickable_distance() const;
    bool ball_tackleable() const;
    double tackle_probability() const;
    double player_size() const;

    Team_Reference team() const;
    // Strictly beyond the line of the opposing team's defenders; never for a player of no
    // side.
    bool in_offside_position() const;

private:
    // Both positions were estimated at some time.
    bool ball_and_player_known() const;
    // The ball relative to the player, in the player's body frame.
    D2_Vector ball_in_body_frame() const;

    bool valid;
    bool unknown_flag;
    S_Side side_value;
    int number;
    int unknown_index;
    // The interface's snapshot serial when the reference was made.
    unsigned long creation_serial;
    const Field_Recog_Abstract::Player_Info* cached_info = nullptr;
    Angle_with_Validity cached_body_angle;
    Angle_Range_with_Validity cached_body_angle_range;
    Angle_with_Validity cached_face_angle;
    Angle_Range_with_Validity cached_face_angle_range;
};
