/*
 * Decides the hard kick cycle by cycle and also predicts its outcome. placing_for computes the
 * kick direction, the point 0.9 ahead of our next position in that direction, and the power needed
 * to move the ball there. one_touch_only, crowded, one_kick_faster and bent choose between three
 * courses: kick hard at once, stop the ball first, or place it. decide applies these tests each
 * cycle and keeps ball_placed and the stop queue between cycles. hard_kick_plan runs the same
 * tests without acting and returns the expected velocity and the number of kicking cycles.
 */
#include "basic_action/act_hard_kick_to.h"

#include "basic_action/act_single_hard_kick_to.h"
#include "basic_action/act_single_kick_to.h"
#include "basic_action/act_stop_ball.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>
#include <ostream>

namespace {

// A bend of the hard kick by the ball's own motion from which the ball is stopped first.
const Angle LARGEST_BEND = Degree(5.0);

// What the decision reads before it commits to the placing kick.
struct Placing {
    // Absolute, from the ball.
    Angle direction;
    // 0.9 ahead of where we will be, in that direction.
    D2_Vector point;
    double power = 0.0;
};

// The direction is normalized. It is the given one, or else the one from the ball to the target.
// Example: ball at (0, 0), self at (-0.5, 0) standing still, direction 0. The point is then (0.4,
// 0), so the power asked for must accelerate the ball by 0.4.
Placing placing_for(const Field_Recog_Interface& field_recog, bool by_direction,
                    const Angle& direction, const D2_Vector& target) {
    const Player_Reference& self = field_recog.self();
    const D2_Vector& ball = field_recog.ball().coordinate().vector;
    Placing placing;
    placing.direction = Radian(
        normalize_angle((by_direction ? direction : (target - ball).theta()).radian(), true));
    placing.point = self.coordinate().vector + self.velocity().vector +
                    D2_Vector(D2_Vector::Pole, 0.9, placing.direction);
    placing.power = field_recog.sserver_param().kick_power_for_accel((placing.point - ball).r(),
                                                                     0.0, Angle(), nullptr);
    return placing;
}

// During our kick-in or corner kick the ball may be touched only once, so only the hard kick is
// sent.
bool one_touch_only(const Field_Recog_Interface& field_recog) {
    return field_recog.game_state().is_play_mode(Play_Mode::Our_Kick_In) ||
           field_recog.game_state().is_play_mode(Play_Mode::Our_Corner_Kick);
}

// An opponent, or a player of unknown side, within 3.0 of the ball. A player never seen has
// no place, so he is not near.
bool crowded(const Field_Recog_Interface& field_recog) {
    using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
    // All three must hold: an accuracy level above NEVER_ESTIMATED, within 3.0 of the ball, and an
    // opponent or unknown side.
    const Predicate near_opponent(new And_Player_Predicate(
        Predicate(new Coordinate_Accurate_Player_Predicate(NEVER_ESTIMATED + 1)),
        Predicate(new Ball_Close_Player_Predicate(field_recog, 3.0)),
        Predicate(new Opponent_Or_Unknown_Player_Predicate())));
    return !field_recog.players(near_opponent).empty();
}

// One hard kick now beats the estimate of placing the ball and then kicking it hard.
bool one_kick_faster(const Field_Recog_Interface& field_recog, const Placing& placing,
                     D2_Vector* placed_velocity) {
    const SServer_Param& param = field_recog.sserver_param();
    const D2_Vector placed = single_kick_velocity(field_recog, placing.point, placing.power);
    const double two_kicks =
        placed.r() +
        param.kick_accel(
            param.max_power(), 0.9,
            Radian(normalize_angle((placing.direction - field_recog.self().body_angle()).radian(),
                                   true)));
    if (placed_velocity != nullptr) {
        *placed_velocity = placed;
    }
    return single_hard_kick_velocity(field_recog, placing.direction).r() > two_kicks;
}

// Picks the direction or the target overload of the single hard kick, following how the action was
// built.
D2_Vector single_velocity(const Field_Recog_Interface& field_recog, bool by_direction,
                          const Angle& direction, const D2_Vector& target) {
    return by_direction ? single_hard_kick_velocity(field_recog, direction)
                        : single_hard_kick_velocity(field_recog, target);
}

// The ball's own motion bends the hard kick by 5 degrees or more.
bool bent(const Field_Recog_Interface& field_recog, bool by_direction, const Angle& direction,
          const D2_Vector& target, const Placing& placing) {
    const D2_Vector velocity = single_velocity(field_recog, by_direction, direction, target);
    // The gap between the predicted velocity and the placing direction is normalized before its
    // absolute value is compared.
    return Radian(normalize_angle((velocity.theta() - placing.direction).radian(), true)).abs() >=
           LARGEST_BEND;
}

}  // namespace

Act_Hard_Kick_To::Act_Hard_Kick_To(const Field_Recog_Interface& field_recog,
                                   const D2_Vector& target)
    : Soccer_Action(field_recog), by_direction(false), direction(Angle()), target(target) {}

Act_Hard_Kick_To::Act_Hard_Kick_To(const Field_Recog_Interface& field_recog, const Angle& direction)
    : Soccer_Action(field_recog),
      by_direction(true),
      direction(direction),
      target(D2_Vector::XY, 0.0, 0.0) {}

Soccer_Composite_Command Act_Hard_Kick_To::action() {
    trace_line("Act_Hard_Kick_To::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Hard_Kick_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Hard_Kick_To(*this));
}

// Otherwise the base class decides, which final_kick marks done through set_finished.
bool Act_Hard_Kick_To::finished() {
    if (!field_recog_interface().self().ball_kickable()) {
        return true;
    }
    return Soccer_Action::finished();
}

Soccer_Composite_Command Act_Hard_Kick_To::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (debug_stream.good()) {
        if (by_direction) {
            debug_stream << "Hard_Kick_To: kick angle = " << direction.degree() << std::endl;
        } else {
            debug_stream << "Hard_Kick_To: kick to "
                         << "[" << target << "]" << std::endl;
        }
    }
    // The action is marked finished before the command is built, so nothing follows the hard kick.
    const auto final_kick = [this, &field_recog]() {
        set_finished();
        return by_direction ? Act_Single_Hard_Kick_To::single_command(field_recog, direction)
                            : Act_Single_Hard_Kick_To::single_command(field_recog, target);
    };
    // Once the placing kick has gone, the hard kick follows without testing again.
    if (ball_placed || one_touch_only(field_recog)) {
        return final_kick();
    }
    const Placing placing = placing_for(field_recog, by_direction, direction, target);
    // These tests come before the queue, so they can cut short a stop under way.
    if (crowded(field_recog) || one_kick_faster(field_recog, placing, nullptr)) {
        return final_kick();
    }
    // A stop under way goes on, unless one of the tests above cut it short.
    if (queue.has_next()) {
        return queue.pop();
    }
    // If the stop yields no command, the code falls through to the placing kick.
    if (bent(field_recog, by_direction, direction, target, placing)) {
        trace_line("can't kick by single");
        queue.push(new Act_Stop_Ball(field_recog, 0.01));
        if (queue.has_next()) {
            return queue.pop();
        }
    }
    // From the next cycle on, decide goes straight to the hard kick.
    ball_placed = true;
    return single_kick_command(field_recog, placing.point, placing.power);
}

// The tests run in the same order as decide. A bent kick gives 3 cycles, yet the velocity is still
// that of a single hard kick from the present state. The queue is not consulted.
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, bool by_direction,
                         const Angle& direction, const D2_Vector& target, int* kick_count) {
    int count = 1;
    D2_Vector velocity;
    const Placing placing = placing_for(field_recog, by_direction, direction, target);
    D2_Vector placed_velocity;
    if (one_touch_only(field_recog) || crowded(field_recog) ||
        one_kick_faster(field_recog, placing, &placed_velocity)) {
        velocity = single_velocity(field_recog, by_direction, direction, target);
    } else if (bent(field_recog, by_direction, direction, target, placing)) {
        count = 3;
        velocity = single_velocity(field_recog, by_direction, direction, target);
    } else {
        // The hard kick from where the placing kick leaves ball and self.
        count = 2;
        const SServer_Param& param = field_recog.sserver_param();
        const Player_Reference& self = field_recog.self();
        // Predicts the hard kick from the next state. We have moved by our velocity, and the ball
        // sits at placing.point with its placed velocity decayed once.
        const D2_Vector next_self = self.coordinate().vector + self.velocity().vector;
        const D2_Vector next_ball_velocity = placed_velocity * param.ball_decay();
        velocity = by_direction
                       ? single_hard_kick_velocity(param, direction, placing.point,
                                                   next_ball_velocity, next_self, self.body_angle())
                       : single_hard_kick_velocity(param, target, placing.point, next_ball_velocity,
                                                   next_self, self.body_angle());
        // Keeps the direction but shortens the speed to ball_speed_max.
        if (velocity.r() > param.ball_speed_max()) {
            velocity = D2_Vector(D2_Vector::Pole, param.ball_speed_max(), velocity.theta());
        }
    }
    if (kick_count != nullptr) {
        *kick_count = count;
    }
    return velocity;
}

// For an absolute direction. The target passed is (0, 0) and goes unused.
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, const Angle& direction,
                         int* kick_count) {
    return hard_kick_plan(field_recog, true, direction, D2_Vector(D2_Vector::XY, 0.0, 0.0),
                          kick_count);
}

// For a point. The default angle passed goes unused.
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                         int* kick_count) {
    return hard_kick_plan(field_recog, false, Angle(), target, kick_count);
}
