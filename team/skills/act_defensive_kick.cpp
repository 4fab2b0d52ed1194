/*
 * Handles a kickable ball by deciding once, on the first call: if an accurately seen opponent or
 * unidentified player could take the ball, or the body already faces the clearing direction, it
 * clears. Otherwise it stops a moving ball, or turns the body toward that direction with the face
 * looking along it. The chosen action sits in the queue and is passed on cycle by cycle.
 */
#include "skills/act_defensive_kick.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_stop_ball.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/act_clear_ball.h"
#include "skills/team_rules.h"

#include <cmath>
#include <optional>

namespace {

// An opponent this much beyond his control distance can still take the ball before a turn.
const double danger_margin = 2.0;
const int danger_accuracy = -10;
// Closer than this the body already points along the clear.
const double facing_tolerance_degrees = 2.5;
const double stopped_ball_speed = 0.01;

bool opponent_can_take_ball(const Field_Recog_Interface& field_recog) {
    const ref_count_ptr<const Player_Predicate_Entity> danger(new And_Player_Predicate(
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate()),
        ref_count_ptr<const Player_Predicate_Entity>(
            new Ball_Controllable_Player_Predicate(field_recog, danger_margin)),
        ref_count_ptr<const Player_Predicate_Entity>(
            new Coordinate_Accurate_Player_Predicate(danger_accuracy))));
    return !field_recog.players(danger).empty();
}

}  // namespace

Act_Defensive_Kick::Act_Defensive_Kick(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Defensive_Kick::action() {
    trace_line("Act_Defensive_Kick::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Defensive_Kick::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Defensive_Kick(*this));
}

// Finished when the chosen action is used up, or at once when the ball is no longer kickable, even
// before that action ends.
bool Act_Defensive_Kick::finished() {
    if (started && queue.empty()) {
        return true;
    }
    return !field_recog_interface().self().ball_kickable_with_margin(0.0);
}

Soccer_Composite_Command Act_Defensive_Kick::decide() {
    if (auto command = team_rules::next_of(queue)) {
        return *command;
    }
    // Later calls with an empty queue answer no command, so a stop or a turn is not followed by a
    // clear from this instance.
    if (started) {
        return team_rules::no_command();
    }
    started = true;
    const Field_Recog_Interface& field_recog = field_recog_interface();

    if (opponent_can_take_ball(field_recog)) {
        if (auto command = team_rules::run(queue, new Act_Clear_Ball(field_recog))) {
            return *command;
        }
    }

    const Angle direction =
        clear_direction(field_recog, Act_Clear_Ball::DEFAULT_STEP, Act_Clear_Ball::DEFAULT_DEPTH);
    const Angle body = field_recog.self().body_angle();
    const double off = std::fabs(normalize_angle((body - direction).radian(), true));
    // A body 2 degrees off the clearing direction counts as facing and clears at once; at 3
    // degrees the ball is stopped or the body turned first.
    if (off < Degree(facing_tolerance_degrees).radian()) {
        return team_rules::run(queue, new Act_Clear_Ball(field_recog))
            .value_or(team_rules::no_command());
    }
    // A ball moving faster than 0.01 is stopped instead of turning, since it would roll on during
    // the turn.
    if (field_recog.ball().velocity().vector.r() > stopped_ball_speed) {
        return team_rules::run(queue, new Act_Stop_Ball(field_recog, stopped_ball_speed))
            .value_or(team_rules::no_command());
    }
    const std::optional<Soccer_Composite_Command> turn = team_rules::run(
        queue, new Act_Face_To(field_recog, direction, Act_Face_To::DEFAULT_TOLERANCE));
    if (!turn) {
        return team_rules::no_command();
    }
    // The server turns the body first and the neck relative to the body it leaves; the face
    // then looks along the clear as far as the neck reaches.
    D2_Vector position;
    Angle body_after_turn;
    predict_self_after_command(field_recog, *turn, position, body_after_turn);
    return turn->merged(turn_neck_to_relative_angle(field_recog, direction - body_after_turn));
}
