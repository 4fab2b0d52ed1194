/*
 * Chooses where the neck looks alongside a given body command. choose_neck_target first predicts
 * our position and body direction after that command, then tries the looks in a fixed order: the
 * ball, the opponent goalkeeper, the next pass receiver, the nearest player of unknown side, near
 * and then farther players with uncertain positions, unknown teammates and unknown opponents. The
 * first look that yields a command wins, and if none does, the ball-and-surroundings scan is used.
 * Each look accepts its target only if some neck angle can bring it into view from the predicted
 * posture. The action wrapper runs this once and finishes at once.
 */
#include "skills/act_option_turn_neck_tolvane_get_info.h"

#include "basic_action/act_get_info.h"
#include "basic_action/turn_neck_face_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/pass_cource_table.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// How far the neck reaches from the body; half the view cone is added to it.
const double neck_reach = 1.5707963267948966;

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

// The posture after the body command, against which every look is judged.
struct Posture {
    D2_Vector position;
    Angle body_direction;
};

bool visible(const Field_Recog_Interface& field_recog, const D2_Vector& point,
             const Posture& posture) {
    return point_visible_after_command(field_recog, point, posture.position,
                                       posture.body_direction);
}

bool visible(const Field_Recog_Interface& field_recog, const Soccer_Object_Reference& object,
             const Posture& posture) {
    return visible_after_command(field_recog, object, posture.position, posture.body_direction);
}

// Distances count from where we stand now, not from the prediction.
double distance_from_self(const Field_Recog_Interface& field_recog,
                          const Soccer_Object_Reference& object) {
    return object.coordinate().vector.distance(field_recog.self().coordinate().vector);
}

bool ball_wanted(const Field_Recog_Interface& field_recog) {
    // Only a ball that someone else may take at once, or whose estimate is not current.
    if (field_recog.strict_ball_loose_step(10, -50) > 1) {
        return false;
    }
    const Ball_Reference& ball = field_recog.ball();
    // Any negative sight accuracy on the ball's position is enough once the loose-step test has
    // passed.
    if (ball.coordinate().sight_accuracy_level < 0) {
        return true;
    }
    const D2_Vector& own = field_recog.self().coordinate().vector;
    const D2_Vector& velocity = ball.velocity().vector;
    const double toward_ball = (ball.coordinate().vector - own).theta().radian();
    // The ball counts as moving away when its velocity lies within 90 degrees of the line from us
    // to the ball and it is not at rest; for example, a ball straight ahead at 0 rad rolling
    // toward 0.5 rad qualifies.
    const bool moving_away =
        std::fabs(normalize_angle(velocity.theta().radian() - toward_ball, true)) < neck_reach &&
        velocity.r() > 0.01;
    const double distance = distance_from_self(field_recog, ball);
    // A ball with a current position is looked at only within 20 m and when its velocity level is
    // below -8, and never when it is within 3 m and rolling away; for example, a ball 2 m off and
    // moving away is skipped.
    return distance <= 20.0 && ball.velocity().sight_accuracy_level < -8 &&
           !(distance <= 3.0 && moving_away);
}

std::optional<Soccer_Composite_Command> look_at_ball(const Field_Recog_Interface& field_recog,
                                                     const Soccer_Composite_Command& body,
                                                     const Posture& posture) {
    if (!ball_wanted(field_recog)) {
        return std::nullopt;
    }
    if (!visible(field_recog, field_recog.ball(), posture)) {
        trace_line("Option_Turn_Neck_Tolvane_Get_Info::ball failed");
        return std::nullopt;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::ball");
    // The neck turn is merged into the body command, so the body command and its sub-commands stay
    // as they are.
    return body.merged(turn_neck_face_to_ball(field_recog, body));
}

bool goalie_wanted(const Field_Recog_Interface& field_recog, const Player_Reference& goalie,
                   Pass_Cource_Kind kind) {
    const int level = goalie.coordinate().accuracy_level;
    const double distance = distance_from_self(field_recog, goalie);
    // Thresholds loosen as the goalkeeper gets closer: within 5 m any negative level is enough,
    // within 30 m the level must be below -4, and before a shot any negative level is enough at
    // any distance. For example, at 20 m and level -3 he is looked at only when a shot is next.
    return (distance < 30.0 && level < -4) || (distance < 5.0 && level < 0) ||
           (kind == Pass_Cource_Kind::Shoot && level < 0);
}

// While their goalkeeper is not identified: the opponent furthest forward at or ahead of us,
// or else their goal.
std::optional<Soccer_Composite_Command> look_for_goalie(const Field_Recog_Interface& field_recog,
                                                        const Soccer_Composite_Command& body,
                                                        const Posture& posture) {
    const Predicate candidate(
        new And_Player_Predicate(Predicate(new Opponent_Predicate()),
                                 Predicate(new Coordinate_Accurate_Player_Predicate(-20)),
                                 Predicate(new X_Coordinate_Forward_Player_Predicate(
                                     field_recog.self().coordinate().vector.x()))));
    const std::vector<Player_Reference> candidates = field_recog.players(candidate);
    if (candidates.empty()) {
        return std::nullopt;
    }
    // Only a strictly larger x replaces the current one, so among equal x the first candidate
    // found is kept.
    const Player_Reference* forward_most = &candidates.front();
    for (const Player_Reference& player : candidates) {
        if (player.coordinate().vector.x() > forward_most->coordinate().vector.x()) {
            forward_most = &player;
        }
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::find goalie");
    if (visible(field_recog, *forward_most, posture)) {
        return turn_neck_face_to_object(field_recog, body, *forward_most);
    }
    const D2_Vector goal = field_recog.opponent_team().goal_point();
    if (visible(field_recog, goal, posture)) {
        return body.merged(turn_neck_face_to(field_recog, body, goal));
    }
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> look_at_goalie(const Field_Recog_Interface& field_recog,
                                                       const Soccer_Composite_Command& body,
                                                       const Posture& posture,
                                                       Pass_Cource_Kind kind) {
    const Team_Reference opponents = field_recog.opponent_team();
    // Anyone 10 m or more behind their defence line never looks at the goalkeeper; with the line
    // at 30, any x of 20 or less returns nothing.
    if (field_recog.self().coordinate().vector.x() <= opponents.defense_line() - 10.0) {
        return std::nullopt;
    }
    const Player_Reference goalie = opponents.goalie();
    if (!goalie.is_valid()) {
        // Without an identified goalkeeper the search look runs, and if it gives nothing the chain
        // moves on to the receiver.
        return look_for_goalie(field_recog, body, posture);
    }
    if (!goalie_wanted(field_recog, goalie, kind)) {
        return std::nullopt;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::opponent goalie");
    if (!visible(field_recog, goalie, posture)) {
        trace_line("Option_Turn_Neck_Tolvane_Get_Info::opponent goalie failed");
        return std::nullopt;
    }
    return turn_neck_face_to_object(field_recog, body, goalie);
}

std::optional<Soccer_Composite_Command> look_at_receiver(const Field_Recog_Interface& field_recog,
                                                         const Soccer_Composite_Command& body,
                                                         const Posture& posture,
                                                         Pass_Cource_Kind kind, int number) {
    // Only a next pass entry whose kind asks to find the receiver leads to a look.
    if (kind != Pass_Cource_Kind::Find_Pass_Receiver) {
        return std::nullopt;
    }
    const Player_Reference& receiver = field_recog.teammate(number);
    // The receiver is fresh enough when his position level is -3 or better and his velocity level
    // is -4 or better; if either is worse, he is looked at.
    if (receiver.coordinate().accuracy_level >= -3 && receiver.velocity().accuracy_level >= -4) {
        return std::nullopt;
    }
    if (debug_stream.good()) {
        debug_stream << "Option_Turn_Neck_Tolvane_Get_Info::pass recever " << number << std::endl;
    }
    if (!visible(field_recog, receiver, posture)) {
        if (debug_stream.good()) {
            debug_stream << "Option_Turn_Neck_Tolvane_Get_Info::pass recever " << number
                         << " failed" << std::endl;
        }
        return std::nullopt;
    }
    return turn_neck_face_to_object(field_recog, body, receiver);
}

// Of the players seen without side only the nearest counts, visible or not.
std::optional<Soccer_Composite_Command> look_at_unknown_player(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body,
    const Posture& posture) {
    // The unknown players are read one by one through the member pointer, up to n_unknown_players.
    const std::optional<Player_Reference> nearest = get_info_look::nearest_to_self(
        field_recog,
        get_info_look::unidentified_players(field_recog, field_recog.n_unknown_players(),
                                            &Field_Recog_Interface::unknown_player));
    if (!nearest) {
        return std::nullopt;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::unknown player");
    // The distance test uses our present position, while the visibility test uses the predicted
    // posture.
    if (distance_from_self(field_recog, *nearest) < get_info_look::unidentified_look_distance &&
        visible(field_recog, *nearest, posture)) {
        return turn_neck_face_to_object(field_recog, body, *nearest);
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::unknown player failed");
    return std::nullopt;
}

get_info_look::Player_Test visible_test(const Field_Recog_Interface& field_recog,
                                        const Posture& posture) {
    // The lambda holds field_recog by reference and copies the posture, so the test must not
    // outlive the field_recog it was made from.
    return [&field_recog, posture](const Player_Reference& player) {
        return visible(field_recog, player, posture);
    };
}

std::optional<Soccer_Composite_Command> look_at_near_uncertain_player(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body,
    const Posture& posture) {
    // Visibility filters the uncertain players before the nearest is chosen, so a hidden nearer
    // player does not block a visible farther one.
    const std::optional<Player_Reference> nearest = get_info_look::nearest_to_self(
        field_recog, get_info_look::uncertain_players(field_recog, 12.0),
        visible_test(field_recog, posture));
    if (!nearest) {
        return std::nullopt;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::near uncertain player");
    return turn_neck_face_to_object(field_recog, body, *nearest);
}

std::optional<Soccer_Composite_Command> look_at_uncertain_player(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body,
    const Posture& posture) {
    // The wider 40.0 set is used here, and the least certain visible player is picked rather than
    // the nearest.
    const std::optional<Player_Reference> oldest = get_info_look::least_certain(
        get_info_look::uncertain_players(field_recog, 40.0), visible_test(field_recog, posture));
    if (!oldest) {
        return std::nullopt;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::uncertain player");
    return turn_neck_face_to_object(field_recog, body, *oldest);
}

// The nearest visible one of a list of players seen without number, when near enough.
std::optional<Soccer_Composite_Command> look_at_unidentified(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body,
    const Posture& posture, int count, Player_Reference (Field_Recog_Interface::*entry)(int) const,
    const char* text) {
    const std::optional<Player_Reference> nearest = get_info_look::nearest_to_self(
        field_recog, get_info_look::unidentified_players(field_recog, count, entry),
        visible_test(field_recog, posture));
    // The nearest visible player is the closest candidate, so when it lies beyond
    // unidentified_look_distance no one in the list qualifies.
    if (!nearest ||
        distance_from_self(field_recog, *nearest) >= get_info_look::unidentified_look_distance) {
        return std::nullopt;
    }
    trace_line(text);
    return turn_neck_face_to_object(field_recog, body, *nearest);
}

}  // namespace

bool point_visible_after_command(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                 const D2_Vector& predicted_position,
                                 const Angle& predicted_body_direction) {
    // The limit is 90 degrees plus half the view width; with a 90-degree view, points up to 135
    // degrees either side of the predicted body count as visible.
    const double limit =
        neck_reach + view_width_angle(field_recog.self().view_width()).radian() / 2.0;
    // The bearing is taken from the predicted position and measured against the predicted body
    // direction.
    const double off_body = normalize_angle(
        ((point - predicted_position).theta() - predicted_body_direction).radian(), true);
    return std::fabs(off_body) <= limit;
}

Soccer_Composite_Command choose_neck_target(const Field_Recog_Interface& field_recog,
                                            const Soccer_Composite_Command& body) {
    Posture posture;
    // The posture is filled from the body command, and every look below is judged against it
    // rather than against where we stand now.
    predict_self_after_command(field_recog, body, posture.position, posture.body_direction);

    if (std::optional<Soccer_Composite_Command> look = look_at_ball(field_recog, body, posture)) {
        return *look;
    }

    // The kind of the next pass steers the goalkeeper and receiver looks, and the number names the
    // teammate to find.
    const std::pair<Pass_Cource_Kind, int> next =
        pass_cource_table(field_recog)->next_pass(field_recog);
    const Team_Reference opponents = field_recog.opponent_team();
    if (debug_stream.good()) {
        if (!opponents.goalie().is_valid()) {
            debug_stream << "opponent goalie unknown" << std::endl;
        }
        debug_stream << "opponent defence line = " << opponents.defense_line() << std::endl;
    }

    // The order of this chain is the priority: each later look is tried only while no earlier one
    // has produced a command.
    std::optional<Soccer_Composite_Command> look =
        look_at_goalie(field_recog, body, posture, next.first);
    if (!look) {
        look = look_at_receiver(field_recog, body, posture, next.first, next.second);
    }
    if (!look) {
        look = look_at_unknown_player(field_recog, body, posture);
    }
    if (!look) {
        look = look_at_near_uncertain_player(field_recog, body, posture);
    }
    if (!look) {
        look = look_at_uncertain_player(field_recog, body, posture);
    }
    if (!look) {
        look = look_at_unidentified(field_recog, body, posture, field_recog.n_unknown_teammates(),
                                    &Field_Recog_Interface::unknown_teammate,
                                    "Option_Turn_Neck_Tolvane_Get_Info::unknown player");
    }
    if (!look) {
        look = look_at_unidentified(field_recog, body, posture, field_recog.n_unknown_opponents(),
                                    &Field_Recog_Interface::unknown_opponent,
                                    "Option_Turn_Neck_Tolvane_Get_Info::unknown opponent");
    }
    if (look) {
        return *look;
    }
    trace_line("Option_Turn_Neck_Tolvane_Get_Info::default");
    // When no target qualifies, the general scan is merged into the body command.
    return body.merged(turn_neck_face_to_ball_and_around(field_recog, body));
}

Act_Option_Turn_Neck_Tolvane_Get_Info::Act_Option_Turn_Neck_Tolvane_Get_Info(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body)
    : Soccer_Action(field_recog), body(body) {}

Soccer_Composite_Command Act_Option_Turn_Neck_Tolvane_Get_Info::action() {
    trace_line("Act_Option_Turn_Neck_Tolvane_Get_Info::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Option_Turn_Neck_Tolvane_Get_Info::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Tolvane_Get_Info(*this));
}

Soccer_Composite_Command Act_Option_Turn_Neck_Tolvane_Get_Info::decide() {
    // The action is marked finished before it returns, so it yields one command only.
    set_finished();
    return choose_neck_target(field_recog_interface(), body);
}
