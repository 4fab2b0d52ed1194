/*
 * Picks and carries out a clearing kick. clear_cone scores a direction by its free angle to the
 * nearest opponent or unidentified player, after limits in front of our goal and at the touch
 * lines. clear_direction hands candidate directions to clear_cone until one is free enough,
 * relaxing the demand and then falling back to fixed choices. Act_Clear_Ball::decide makes its
 * choice once, queues one kick or put and afterwards only drains that queue.
 */
#include "skills/act_clear_ball.h"

#include "basic_action/act_hard_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/team_rules.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

// In front of our goal a clear may point at most this far toward the centre line and toward
// the ball's own touch line.
const double danger_half_width = 20.16;
// With the ball within 20.16 of the x axis at x -30 or less, or -15 or less for the goalie, only
// directions from 20 degrees toward the middle to 50 toward the ball's own touch line pass; a ball
// at (-35, 5) allows -20 to 50.
const double danger_x = -30.0;
const double goalie_danger_x = -15.0;
const double toward_centre_degrees = 20.0;
const double toward_side_degrees = 50.0;

// A clear must stay inside the touch lines this far along its direction.
const double side_check_length = 50.0;
// Players further from the ball than this do not narrow a cone.
const double cone_player_distance = 40.0;
const int cone_player_accuracy = -40;

// Targets lie this far ahead of our x and 2 inside the touch line on the ball's side; after them
// the sweep tries 30 to 75 degrees toward that side, then 30 down to -30.
const double target_ahead_distances[] = {50.0, 40.0, 30.0, 20.0};
const double target_side_margin = 2.0;
const int first_sweep_from = 30;
const int first_sweep_to = 75;
const int second_sweep_to = -30;
const double smaller_demand = 0.7;
const double goal_away_check_length = 30.0;
const double beside_line_self_y = 25.0;
const double beside_line_degrees = 3.0;

// A clear this long along its direction decides between the kick and the put.
const double clear_length = 40.0;
// The put stops this short of the opponents' goal line.
const double put_goal_line_margin = 3.0;

Angle normalized(const Angle& angle) { return Radian(normalize_angle(angle.radian(), true)); }

}  // namespace

const Angle Act_Clear_Ball::DEFAULT_STEP = Degree(15.0);

Angle clear_cone(const Field_Recog_Interface& field_recog, const Angle& direction) {
    const D2_Vector ball = field_recog.ball().coordinate().vector;
    const bool ball_plus_side = ball.y() >= 0.0;
    if (debug_stream.good()) {
        debug_stream << "check dir = " << direction.degree() << std::endl;
    }

    const bool danger_zone =
        std::fabs(ball.y()) < danger_half_width &&
        (ball.x() <= danger_x || (field_recog.self().is_goalie() && ball.x() <= goalie_danger_x));
    if (danger_zone) {
        const Angle lowest = Degree(ball_plus_side ? -toward_centre_degrees : -toward_side_degrees);
        const Angle highest = Degree(ball_plus_side ? toward_side_degrees : toward_centre_degrees);
        if (direction < lowest || direction > highest) {
            trace_line("restriction from center");
            return Radian(0.0);
        }
    }

    // Fifty along the direction the ball must stay within the half width: if that is 34, a ball at
    // y 20 kicked at 30 degrees reaches 20 + 25 = 45 and the direction is refused.
    if (std::fabs(ball.y() + side_check_length * std::sin(direction.radian())) >
        field_recog.sserver_param().pitch_half_width()) {
        trace_line("restriction at side");
        return Radian(0.0);
    }

    // For a direction within ±180 degrees this starts at π or more, above any player's limit, so
    // the nearest covered angle decides.
    double cone = 2.0 * Math_Extention::PI - std::fabs(direction.radian());
    if (cone < 0.0) {
        return Radian(0.0);
    }
    const ref_count_ptr<const Player_Predicate_Entity> obstacle(new And_Player_Predicate(
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate()),
        ref_count_ptr<const Player_Predicate_Entity>(
            new Coordinate_Accurate_Player_Predicate(cone_player_accuracy))));
    for (const Player_Reference& player : field_recog.players(obstacle)) {
        const D2_Vector relative = player.coordinate().vector - ball;
        const double distance = relative.r();
        if (distance > cone_player_distance) {
            continue;
        }
        const double apart =
            std::fabs(normalize_angle((relative.theta() - direction).radian(), true));
        // Within his reach of the ball a player covers a right angle either side.
        const double reach = player.kickable_distance();
        // A player 10 from the ball with reach 1 covers asin(0.1), about 5.7 degrees, so standing
        // 30 degrees off the direction he leaves 24.3; one within reach and 20 degrees off leaves
        // 0.
        const double covered = std::asin(distance > reach ? reach / distance : 1.0);
        cone = std::min(cone, std::max(0.0, apart - covered));
    }
    if (debug_stream.good()) {
        debug_stream << "clear cone = " << Radian(cone).degree() << std::endl;
    }
    return Radian(cone);
}

Angle clear_direction(const Field_Recog_Interface& field_recog, const Angle& step, int depth) {
    const D2_Vector ball = field_recog.ball().coordinate().vector;
    const double sign = ball.y() > 0.0 ? 1.0 : -1.0;
    const double half_width = field_recog.sserver_param().pitch_half_width();

    for (const double ahead : target_ahead_distances) {
        const D2_Vector target(D2_Vector::XY, field_recog.self().coordinate().vector.x() + ahead,
                               sign * (half_width - target_side_margin));
        const Angle direction = normalized((target - ball).theta());
        if (clear_cone(field_recog, direction) >= step) {
            return direction;
        }
    }
    for (int degrees = first_sweep_from; degrees <= first_sweep_to; ++degrees) {
        const Angle direction = Degree(sign * degrees);
        if (clear_cone(field_recog, direction) >= step) {
            return direction;
        }
    }
    for (int degrees = first_sweep_from; degrees >= second_sweep_to; --degrees) {
        const Angle direction = Degree(sign * degrees);
        if (clear_cone(field_recog, direction) >= step) {
            return direction;
        }
    }

    // Each retry asks 0.7 as much: with the default step and depth the demand goes 15, 10.5, 7.35
    // and 5.145 degrees.
    if (depth > 0) {
        trace_line("Act_Clear_Ball: recursive");
        return clear_direction(field_recog, step * smaller_demand, depth - 1);
    }

    // Away from our goal point through the ball, kept while 30 along it the ball stays inside the
    // touch lines.
    const Angle goal_away = normalized((ball - field_recog.our_team().goal_point()).theta());
    if (std::fabs(ball.y() + goal_away_check_length * std::sin(goal_away.radian())) < half_width) {
        trace_line("Act_Clear_Ball: goal_away");
        return goal_away;
    }

    trace_line("Act_Clear_Ball: beside line");
    // Near the middle a little toward the ball's touch line, near a touch line a little
    // toward the middle.
    const double ball_side = ball.y() >= 0.0 ? 1.0 : -1.0;
    const bool near_middle =
        std::fabs(field_recog.self().coordinate().vector.y()) <= beside_line_self_y;
    return Degree((near_middle ? ball_side : -ball_side) * beside_line_degrees);
}

bool ball_controlled_by_opponent(const Field_Recog_Interface& field_recog) {
    const ref_count_ptr<const Player_Predicate_Entity> controlling(new And_Player_Predicate(
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate()),
        ref_count_ptr<const Player_Predicate_Entity>(
            new Ball_Controllable_Player_Predicate(field_recog, 0.0))));
    return !field_recog.players(controlling).empty();
}

Act_Clear_Ball::Act_Clear_Ball(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Clear_Ball::action() {
    trace_line("Act_Clear_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Clear_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Clear_Ball(*this));
}

// Started never resets, so once the one queued action is used up this reports finished and decide
// answers no command.
bool Act_Clear_Ball::finished() { return started && command_queue.empty(); }

Soccer_Composite_Command Act_Clear_Ball::decide() {
    if (!started) {
        const Field_Recog_Interface& field_recog = field_recog_interface();
        const D2_Vector ball = field_recog.ball().coordinate().vector;
        // Under an opponent's control the plain forward kick only decides between the put and
        // the kick; the kick itself still goes along the clearing direction.
        const Angle direction = ball_controlled_by_opponent(field_recog)
                                    ? Radian(0.0)
                                    : clear_direction(field_recog, DEFAULT_STEP, DEFAULT_DEPTH);
        // The absolute end x tests both goal lines: a ball at x 20 with direction 0 ends at 60;
        // with a half length and their goal line of 52.5 it gets the put, 52.5 - 20 - 3 = 29.5
        // along the direction.
        const double end_x = std::fabs(ball.x() + clear_length * std::cos(direction.radian()));
        if (end_x >= field_recog.sserver_param().pitch_half_length()) {
            const double length = std::max(
                0.0, field_recog.opponent_team().goal_line_x() - ball.x() - put_goal_line_margin);
            command_queue.push(new Act_Single_Put_To(
                field_recog, ball + D2_Vector(D2_Vector::Pole, length, direction)));
        } else {
            // Asked again here, so the kick follows the clearing direction even when an opponent's
            // control set the test direction to 0.
            command_queue.push(new Act_Hard_Kick_To(
                field_recog, clear_direction(field_recog, DEFAULT_STEP, DEFAULT_DEPTH)));
        }
        started = true;
    }
    return team_rules::next_of(command_queue).value_or(team_rules::no_command());
}
