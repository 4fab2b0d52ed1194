/*
 * Chooses a look that refreshes the world model. The candidates are tried in a fixed priority: the
 * ball, the opponent goalie, the nearest unknown player, the nearest uncertain player within 12,
 * the least certain player within 40, the nearest unknown teammate, and the nearest unknown
 * opponent. The first one that yields a command wins. When none applies, a tour of nine body
 * directions 45 degrees apart is walked one step per call. Its index is a namespace-level variable
 * shared by every caller in the process, and reset_default_look_index restarts it. Act_Get_Info
 * wraps this as an action that is finished after one decision.
 */
#include "basic_action/act_get_info.h"

#include "basic_action/act_face_body_and_neck_to.h"
#include "basic_action/act_face_to.h"
#include "basic_action/act_face_to_ball.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"

#include <optional>
#include <vector>

namespace {

// Picks the tour's next direction: 4, 0, 5, 1, 6, 2, 7, 3, 8 and again, so that each look lies
// 135 or 180 degrees from the one before.
int default_look_index = 4;

// Straight-line distance from our present coordinate.
double distance_of(const Field_Recog_Interface& field_recog, const Player_Reference& player) {
    return (player.coordinate().vector - field_recog.self().coordinate().vector).r();
}

// The facing look at point, unless the face already points there.
std::optional<Act_Face_Body_And_Neck_To> look_at(const Field_Recog_Interface& field_recog,
                                                 const D2_Vector& point) {
    // also_body is false, so only the face has to point at the target.
    Act_Face_Body_And_Neck_To look(field_recog, point, false, Act_Face_To::DEFAULT_TOLERANCE);
    // A target already faced yields nothing, which lets get_info_command move on to the next
    // priority.
    if (look.finished()) {
        return std::nullopt;
    }
    return look;
}

std::optional<Soccer_Composite_Command> command_of(std::optional<Act_Face_Body_And_Neck_To> look) {
    if (!look) {
        return std::nullopt;
    }
    return look->command();
}

D2_Vector next_position(const Player_Reference& player) {
    return player.coordinate().vector + player.velocity().vector;
}

}  // namespace

namespace get_info_look {

// The member pointer lets one loop collect unknown players, teammates or opponents for entries 0
// to count-1; a count of 0 gives an empty list and so no look.
std::vector<Player_Reference> unidentified_players(
    const Field_Recog_Interface& field_recog, int count,
    Player_Reference (Field_Recog_Interface::*entry)(int) const) {
    std::vector<Player_Reference> players;
    for (int index = 0; index < count; ++index) {
        players.push_back((field_recog.*entry)(index));
    }
    return players;
}

std::vector<Player_Reference> uncertain_players(const Field_Recog_Interface& field_recog,
                                                double radius) {
    using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
    // Keeps players other than self within radius of us that pass the accuracy predicate at -50
    // but fail it at -5.
    const Predicate uncertain(new And_Player_Predicate(
        Predicate(new All_Player_Except_Self_Predicate()),
        Predicate(new Self_Close_Player_Predicate(field_recog, radius)),
        Predicate(new Coordinate_Accurate_Player_Predicate(-50)),
        Predicate(
            new Not_Player_Predicate(Predicate(new Coordinate_Accurate_Player_Predicate(-5))))));
    return field_recog.players(uncertain);
}

std::optional<Player_Reference> nearest_to_self(const Field_Recog_Interface& field_recog,
                                                const std::vector<Player_Reference>& players,
                                                const Player_Test& test) {
    std::optional<Player_Reference> nearest;
    double nearest_distance = 0.0;
    for (const Player_Reference& player : players) {
        // An empty test lets every player through.
        if (test && !test(player)) {
            continue;
        }
        const double distance = distance_of(field_recog, player);
        // The comparison is strict, so of two equally near players the earlier one in the list is
        // kept.
        if (!nearest || distance < nearest_distance) {
            nearest = player;
            nearest_distance = distance;
        }
    }
    return nearest;
}

std::optional<Player_Reference> least_certain(const std::vector<Player_Reference>& players,
                                              const Player_Test& test) {
    std::optional<Player_Reference> oldest;
    for (const Player_Reference& player : players) {
        // Keeps the lowest accuracy level; on ties the earlier player stays.
        if ((!test || test(player)) &&
            (!oldest || player.coordinate().accuracy_level < oldest->coordinate().accuracy_level)) {
            oldest = player;
        }
    }
    return oldest;
}

std::optional<Act_Face_Body_And_Neck_To> nearest_unidentified(
    const Field_Recog_Interface& field_recog, int count,
    Player_Reference (Field_Recog_Interface::*entry)(int) const) {
    const std::optional<Player_Reference> nearest =
        nearest_to_self(field_recog, unidentified_players(field_recog, count, entry));
    // A player at or beyond unidentified_look_distance gets no look; unlike the uncertain players,
    // the look aims at his present coordinate.
    if (!nearest || distance_of(field_recog, *nearest) >= unidentified_look_distance) {
        return std::nullopt;
    }
    return look_at(field_recog, nearest->coordinate().vector);
}

std::optional<Act_Face_Body_And_Neck_To> near_uncertain_player(
    const Field_Recog_Interface& field_recog) {
    const std::optional<Player_Reference> nearest =
        nearest_to_self(field_recog, uncertain_players(field_recog, 12.0));
    if (!nearest) {
        return std::nullopt;
    }
    // Aims at where he will be next cycle: coordinate plus velocity.
    return look_at(field_recog, next_position(*nearest));
}

std::optional<Act_Face_Body_And_Neck_To> least_certain_player(
    const Field_Recog_Interface& field_recog) {
    const std::optional<Player_Reference> oldest =
        least_certain(uncertain_players(field_recog, 40.0));
    if (!oldest) {
        return std::nullopt;
    }
    return look_at(field_recog, next_position(*oldest));
}

Act_Face_To default_look(const Field_Recog_Interface& field_recog, int& index) {
    // Index 4 gives 0 degrees and index 0 gives -180; the index moves 4, 0, 5, 1, and so on, and 8
    // steps to (8 + 5) % 9 = 4. The index must lie in 0 to 8.
    const Angle direction = Degree((index - 4) * 45.0);
    index = (index + 5) % 9;
    return Act_Face_To(field_recog, direction, Act_Face_To::DEFAULT_TOLERANCE);
}

}  // namespace get_info_look

namespace {

std::optional<Soccer_Composite_Command> look_at_ball(const Field_Recog_Interface& field_recog) {
    const Ball_Reference& ball = field_recog.ball();
    const double distance = (ball.coordinate().vector - field_recog.self().coordinate().vector).r();
    // The ball is skipped only when its coordinate accuracy is at least 0 and it is either farther
    // than 20 or its velocity accuracy is at least -8; a near ball with a stale velocity is looked
    // at even when its position is current.
    if (ball.coordinate().accuracy_level >= 0 &&
        (distance > 20.0 || ball.velocity().accuracy_level >= -8)) {
        return std::nullopt;
    }
    Act_Face_To_Ball face(field_recog, Act_Face_To_Ball::DEFAULT_TOLERANCE, Angle());
    if (face.finished()) {
        return std::nullopt;
    }
    // The neck is straightened so the face points where the body turns.
    return face.command().merged(straightening_neck_turn(field_recog));
}

std::optional<Soccer_Composite_Command> look_at_opponent_goalie(
    const Field_Recog_Interface& field_recog) {
    const Team_Reference opponents = field_recog.opponent_team();
    const Player_Reference goalie = opponents.goalie();
    // The goalie is looked at only when we are more than 10 short of the opponents' defense line
    // in x, he is valid and within 30 of us, and his accuracy level is below -5.
    if (field_recog.self().coordinate().vector.x() >= opponents.defense_line() - 10.0 ||
        !goalie.is_valid() || distance_of(field_recog, goalie) >= 30.0 ||
        goalie.coordinate().accuracy_level >= -5) {
        return std::nullopt;
    }
    // Looked at even when already faced: the look refreshes him.
    Act_Face_Body_And_Neck_To look(field_recog, next_position(goalie), false,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    return look.command();
}

}  // namespace

Soccer_Composite_Command get_info_command(const Field_Recog_Interface& field_recog) {
    // The first candidate that yields a command wins; each later one is tried only when all before
    // it gave nothing.
    std::optional<Soccer_Composite_Command> look = look_at_ball(field_recog);
    if (!look) {
        look = look_at_opponent_goalie(field_recog);
    }
    if (!look) {
        look = command_of(get_info_look::nearest_unidentified(
            field_recog, field_recog.n_unknown_players(), &Field_Recog_Interface::unknown_player));
    }
    if (!look) {
        look = command_of(get_info_look::near_uncertain_player(field_recog));
    }
    if (!look) {
        look = command_of(get_info_look::least_certain_player(field_recog));
    }
    if (!look) {
        look = command_of(
            get_info_look::nearest_unidentified(field_recog, field_recog.n_unknown_teammates(),
                                                &Field_Recog_Interface::unknown_teammate));
    }
    if (!look) {
        look = command_of(
            get_info_look::nearest_unidentified(field_recog, field_recog.n_unknown_opponents(),
                                                &Field_Recog_Interface::unknown_opponent));
    }
    if (look) {
        return *look;
    }
    // The tour advances on every call that gets this far, even when the chosen direction is
    // already faced and nothing is sent.
    Act_Face_To face = get_info_look::default_look(field_recog, default_look_index);
    if (face.finished()) {
        // Already facing the tour direction: an empty command.
        return Soccer_Composite_Command();
    }
    return face.command().merged(straightening_neck_turn(field_recog));
}

// Restarts the tour at 0 degrees.
void reset_default_look_index() { default_look_index = 4; }

Act_Get_Info::Act_Get_Info(const Field_Recog_Interface& field_recog) : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Get_Info::action() {
    trace_line("Act_Get_Info::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Get_Info::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Get_Info(*this));
}

Soccer_Composite_Command Act_Get_Info::decide() {
    // Marked finished before deciding, so the action lasts exactly one decision.
    set_finished();
    return get_info_command(field_recog_interface());
}
