/*
 * Resolves a player reference, either a side and a uniform number or a side and an index into one
 * of the snapshot's lists of players seen without number, to a Player_Info in the interface's
 * current snapshot. It then answers, from that info and the server parameters, what behaviour code
 * asks about the player. Each constructor records the snapshot serial and calls update_cache,
 * which stores a pointer to the resolved info and copies out its motion and angles. player_info
 * returns that pointer while the serial is unchanged and resolves again otherwise. Ball queries
 * pair the interface's ball coordinate with the cached player coordinate.
 */
#include "field_recog/player_reference.h"

#include "field_recog/field_recog_interface.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// What a reference resolves to when it names no player; built at first use.
const Field_Recog_Abstract::Player_Info& unknown_player_info() {
    // Built once, on the first call, and shared by every empty reference, so the reference handed
    // out outlives any caller.
    static const Field_Recog_Abstract::Player_Info info;
    return info;
}

// The reach that a reference reports stays this far inside the server's, so that an estimate
// a little off still has the ball within the true reach.
constexpr double reach_margin = 0.05;

// True only for 1 to MAX_PLAYER on a known side: (Our_Team, 0) and (Unknown, 5) both give false.
bool names_a_player(const S_Side& side, int num) {
    return 1 <= num && num <= MAX_PLAYER && side != S_Side::Unknown;
}

}  // namespace

// valid is false, so player_info_no_cache returns the shared unknown info and the cache points
// there.
Player_Reference::Player_Reference(const Field_Recog_Interface& interface)
    : Cached_Object_Reference(interface),
      valid(false),
      unknown_flag(true),
      side_value(S_Side::Unknown),
      number(-1),
      unknown_index(0),
      creation_serial(interface.snapshot_serial()) {
    update_cache();
}

// Bad arguments fall back to side Unknown, number -1 and unknown_flag set, which behaves exactly
// like the empty reference.
Player_Reference::Player_Reference(const Field_Recog_Interface& interface, const S_Side& side,
                                   int num)
    : Cached_Object_Reference(interface),
      valid(names_a_player(side, num)),
      unknown_flag(!valid),
      side_value(valid ? side : S_Side::Unknown),
      number(valid ? num : -1),
      unknown_index(0),
      creation_serial(interface.snapshot_serial()) {
    update_cache();
}

// Always valid and flagged unknown. The index is checked only by the assertions in
// player_info_no_cache, against the list that the side selects. Side Unknown selects
// unknown_player.
Player_Reference::Player_Reference(const Field_Recog_Interface& interface, const S_Side& side,
                                   int num, int index)
    : Cached_Object_Reference(interface),
      valid(true),
      unknown_flag(true),
      side_value(side),
      number(num),
      unknown_index(index),
      creation_serial(interface.snapshot_serial()) {
    assert(num == -1);
    update_cache();
}

void Player_Reference::update_cache() {
    // cached_info must be set before player_info is called, because right after construction the
    // serials match and player_info dereferences it.
    cached_info = &player_info_no_cache();
    const Field_Recog_Abstract::Player_Info& info = player_info();
    // The accessors return these copies, so they keep the values of the last refresh after the
    // snapshot moves on; call update_cache again to follow a newer snapshot.
    cache_motion(info.coordinate, info.coordinate_accuracy_level, info.velocity,
                 info.velocity_accuracy_level);
    cached_body_angle = Angle_with_Validity(info.body_angle.value, info.body_angle.valid);
    cached_body_angle_range =
        Angle_Range_with_Validity(info.body_angle.range, info.body_angle.valid);
    cached_face_angle = Angle_with_Validity(info.face_angle.value, info.face_angle.valid);
    cached_face_angle_range =
        Angle_Range_with_Validity(info.face_angle.range, info.face_angle.valid);
}

// A numbered player is found at index number - 1 of teammate or opponent, so number 3 is element
// 2. A numberless one is found in the unknown list of its side, and a reference with no side is
// found in unknown_player.
const Field_Recog_Abstract::Player_Info& Player_Reference::player_info_no_cache() const {
    // The lists of players without number are rebuilt every cycle: an index of an earlier
    // cycle names nobody.
    if (!valid || (unknown_flag && recog_interface.snapshot_serial() != creation_serial)) {
        return unknown_player_info();
    }
    const Field_Recog_Abstract::Field_Recog_Snapshot& now = snapshot();
    // The assertions keep the spelling of their expressions: it is what they print.
    if (side_value == S_Side::Our_Team) {
        if (number == -1) {
            // clang-format off
            assert(this -> unknown_flag && 0 <= this -> unknown_index && this -> unknown_index < static_cast<int> ( snapshot().unknown_teammate.size() ));
            // clang-format on
            return now.unknown_teammate[unknown_index];
        }
        // clang-format off
        assert(1 <= this -> player_number() && this -> player_number() <= MAX_PLAYER);
        // clang-format on
        return now.teammate[number - 1];
    }
    if (side_value == S_Side::Opponent_Team) {
        if (number == -1) {
            // clang-format off
            assert(this -> unknown_flag && 0 <= this -> unknown_index && this -> unknown_index < static_cast<int> ( snapshot().unknown_opponent.size() ));
            // clang-format on
            return now.unknown_opponent[unknown_index];
        }
        // clang-format off
        assert(1 <= this -> player_number() && this -> player_number() <= MAX_PLAYER);
        // clang-format on
        return now.opponent[number - 1];
    }
    // clang-format off
    assert(0 <= this -> unknown_index && this -> unknown_index < static_cast<int> ( snapshot().unknown_player.size() ));
    // clang-format on
    return now.unknown_player[unknown_index];
}

// creation_serial is never updated, so the cached pointer serves only the snapshot the reference
// was made in. Later calls resolve anew each time: a numbered player follows into newer snapshots,
// while a numberless one yields the unknown info.
const Field_Recog_Abstract::Player_Info& Player_Reference::player_info() const {
    if (recog_interface.snapshot_serial() == creation_serial) {
        return *cached_info;
    }
    return player_info_no_cache();
}

// A numbered reference stays valid across snapshots; a numberless one stays valid only within the
// snapshot it was made in.
bool Player_Reference::is_valid() const {
    if (!valid) {
        return false;
    }
    return !unknown_flag || recog_interface.snapshot_serial() == creation_serial;
}

// With own side 1, a teammate gives 1 and an opponent gives 2. Own side 0, or a player of unknown
// side, gives 0.
int Player_Reference::absolute_side() const {
    const int own_side = snapshot().game_state.side;
    if (is_unknown_side() || own_side == 0) {
        return 0;
    }
    if (is_teammate()) {
        return own_side;
    }
    return own_side == 1 ? 2 : 1;
}

bool Player_Reference::is_self() const {
    // The number check keeps a numberless teammate from ever being self.
    return is_teammate() && number != -1 && number == snapshot().game_state.self_player_number;
}

bool Player_Reference::is_goalie() const {
    const Field_Recog_Abstract::Field_Recog_Snapshot& now = snapshot();
    if (is_teammate()) {
        // A goalie number of -1 means not known; checking it keeps a numberless reference, whose
        // number is also -1, from matching.
        return now.our_goalie_number != -1 && now.our_goalie_number == number;
    }
    if (is_opponent()) {
        return now.opponent_goalie_number != -1 && now.opponent_goalie_number == number;
    }
    return false;
}

// Uses the cached coordinate, so the answer reflects the last update_cache. area_line is the x of
// the penalty area's front line. With, say, half length 52.5 and area length 16.5 it is 36: our
// goalie must be at x <= -36, the opponents' at x >= 36, and both within the area's half width in
// y.
bool Player_Reference::is_catchable_goalie() const {
    if (!is_goalie()) {
        return false;
    }
    const SServer_Param& param = *snapshot().params;
    const double x = cached_coordinate.vector.x();
    const double y = cached_coordinate.vector.y();
    const double area_line = param.pitch_half_length() - param.penalty_area_length();
    if (std::fabs(y) > param.penalty_area_half_width()) {
        return false;
    }
    return is_teammate() ? x <= -area_line : x >= area_line;
}

Angle Player_Reference::neck_angle() const {
    return is_self() ? snapshot().self.neck_angle.value : Angle(cached_face_angle);
}

double Player_Reference::stamina() const {
    // Other players' stamina is not observed, so they are taken as fully rested.
    return is_self() ? snapshot().self.stamina.value : snapshot().params->stamina_max();
}

Ranged_Double Player_Reference::stamina_info() const {
    if (is_self()) {
        return snapshot().self.stamina;
    }
    const double full = snapshot().params->stamina_max();
    // A known value of zero width: every number in it is the maximum.
    return Ranged_Double{true, full, full, full};
}

double Player_Reference::effort() const { return is_self() ? snapshot().self.effort.value : 1.0; }

Ranged_Double Player_Reference::effort_info() const {
    if (is_self()) {
        return snapshot().self.effort;
    }
    return Ranged_Double{true, 1.0, 1.0, 1.0};
}

View_Width Player_Reference::view_width() const {
    const Self_Info::View_Width_Value& width = snapshot().self.view_width;
    if (is_self() && width.valid) {
        return width.value;
    }
    return View_Width::Unknown;
}

// The same for every player; unlike ball_control_distance, a goalie's catch reach is not used.
double Player_Reference::kickable_distance() const {
    return snapshot().params->kickable_area() - reach_margin;
}

double Player_Reference::ball_control_distance() const {
    // A goalie inside his penalty area controls the ball by catching, so his reach is the
    // catchable area length rather than the kickable area.
    if (is_catchable_goalie()) {
        return snapshot().params->catchable_area_length() - reach_margin;
    }
    return snapshot().params->kickable_area() - reach_margin;
}

// A position never estimated has no meaning, so no distance is measured from it.
bool Player_Reference::ball_and_player_known() const {
    return recog_interface.ball().coordinate().accuracy_level != NEVER_ESTIMATED &&
           cached_coordinate.accuracy_level != NEVER_ESTIMATED;
}

bool Player_Reference::ball_kickable_with_margin(double margin) const {
    if (!ball_and_player_known()) {
        return false;
    }
    const double distance =
        recog_interface.ball().coordinate().vector.distance(cached_coordinate.vector);
    // A negative margin demands the ball nearer than the control distance.
    return ball_control_distance() + margin >= distance;
}

bool Player_Reference::ball_kickable() const {
    if (!ball_and_player_known()) {
        return false;
    }
    const double distance =
        recog_interface.ball().coordinate().vector.distance(cached_coordinate.vector);
    // Summed in this order, so that the bound is the same number wherever it is used.
    return ball_control_distance() + 0.065 + 0.001 >= distance;
}

// Always the kickable area less the margin, even for a goalie able to catch.
bool Player_Reference::ball_within_kickable_distance() const {
    if (!ball_and_player_known()) {
        return false;
    }
    const double distance =
        recog_interface.ball().coordinate().vector.distance(cached_coordinate.vector);
    return snapshot().params->kickable_area() - reach_margin >= distance;
}

D2_Vector Player_Reference::ball_in_body_frame() const {
    const D2_Vector relative =
        recog_interface.ball().coordinate().vector - cached_coordinate.vector;
    // Turns the world offset by minus the body angle, so +x points along the player's body and y
    // points to his side. It does not check whether the positions are known; its callers do.
    return D2_Vector(D2_Vector::Pole, relative.r(), relative.theta() - cached_body_angle);
}

bool Player_Reference::ball_tackleable() const {
    if (!ball_and_player_known()) {
        return false;
    }
    const SServer_Param& param = *snapshot().params;
    const D2_Vector ball = ball_in_body_frame();
    return -param.tackle_back_dist() <= ball.x() && ball.x() <= param.tackle_dist() &&
           std::fabs(ball.y()) <= param.tackle_width();
}

// failure is (|x|/reach)^e + (|y|/width)^e, where reach is tackle_dist in front and
// tackle_back_dist behind. With exponent 6, a ball straight ahead at half the reach gives failure
// 1/64 and probability about 0.984. The clamp turns balls outside the box into 0.
double Player_Reference::tackle_probability() const {
    if (!ball_and_player_known()) {
        return 0.0;
    }
    const SServer_Param& param = *snapshot().params;
    const D2_Vector ball = ball_in_body_frame();
    const double reach = ball.x() > 0.0 ? param.tackle_dist() : param.tackle_back_dist();
    const double exponent = param.tackle_exponent();
    const double failure = std::pow(std::fabs(ball.x()) / reach, exponent) +
                           std::pow(std::fabs(ball.y()) / param.tackle_width(), exponent);
    return std::clamp(1.0 - failure, 0.0, 1.0);
}

double Player_Reference::player_size() const { return snapshot().params->player_size(); }

Team_Reference Player_Reference::team() const {
    return Team_Reference(recog_interface, side_value);
}

// Compares the cached x with the defense line of the team opposing this player's team. Our goal
// lies at -x (see is_catchable_goalie), so teammates are offside at larger x and opponents at
// smaller x.
bool Player_Reference::in_offside_position() const {
    const double x = cached_coordinate.vector.x();
    const double line = team().opponent_team().defense_line();
    if (is_teammate()) {
        return line < x;
    }
    if (is_opponent()) {
        return line > x;
    }
    return false;
}
