/*
 * Finds the one kick that leaves the ball at rest on a point. First it takes the ball's own
 * remaining roll, as a displacement from where it lies. Then it takes the distance still needed
 * from that resting spot, and the furthest a full-power kick rolls the ball from its present
 * distance and body-relative direction. Within reach, the power comes from the first speed that
 * rolls the needed distance, aimed along the needed vector relative to the body. Any other case
 * goes to Act_Single_Hard_Kick_To::single_command. single_put_velocity rebuilds the resulting
 * velocity by adding the kick's acceleration to the ball's present velocity.
 */
#include "basic_action/act_single_put_to.h"

#include "basic_action/act_single_hard_kick_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>

namespace {

// The ball's distance from the agent and its direction relative to the body.
struct Ball_Posture {
    double distance;
    Angle direction;
};

// The distance is the length of the self-to-ball vector, and the direction is that vector's angle
// minus the body angle, normalized.
Ball_Posture ball_posture(const Field_Recog_Interface& field_recog) {
    const D2_Vector relative =
        field_recog.ball().coordinate().vector - field_recog.self().coordinate().vector;
    return Ball_Posture{
        relative.r(),
        Radian(normalize_angle(relative.theta().radian() - field_recog.self().body_angle().radian(),
                               true))};
}

}  // namespace

Act_Single_Put_To::Act_Single_Put_To(const Field_Recog_Interface& field_recog,
                                     const D2_Vector& point)
    : Soccer_Action(field_recog), point(point) {}

Soccer_Composite_Command Act_Single_Put_To::action() {
    trace_line("Act_Single_Put_To::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Single_Put_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Single_Put_To(*this));
}

// One-shot: finished at its first decision.
Soccer_Composite_Command Act_Single_Put_To::decide() {
    set_finished();
    return single_put_command(field_recog_interface(), point);
}

Soccer_Composite_Command single_put_command(const Field_Recog_Interface& field_recog,
                                            const D2_Vector& point) {
    if (debug_stream.good()) {
        debug_stream << "Single_Put_To target = [" << point << "]" << std::endl;
    }
    const SServer_Param& param = field_recog.sserver_param();
    const D2_Vector& ball_coordinate = field_recog.ball().coordinate().vector;
    // Final point from the origin, so the result is the roll's displacement, not a position.
    // Example: a ball at (10, 0) that would stop 3 further on gives a drift of (3, 0), and a point
    // (20, 0) then needs (7, 0).
    const D2_Vector drift =
        param.ball_final_point(D2_Vector(), field_recog.ball().velocity().vector);
    const Ball_Posture posture = ball_posture(field_recog);
    // Depends on where the ball sits relative to the body, so the same point can be reachable at
    // one ball position and not at another.
    const double reach =
        param.kick_travel_distance(param.max_power(), posture.distance, posture.direction);
    // The kick's roll is laid on top of the drift, so the two displacements are treated as adding.
    const D2_Vector needed = point - (ball_coordinate + drift);
    // Without a reach above 0 the kick's power has no solution (0 / 0 when nothing is
    // needed either): the strongest single kick handles that case.
    if (reach > 0.0 && needed.r() <= reach) {
        const double power = param.kick_power_for_accel(
            param.ball_first_speed(needed.r()), posture.distance, posture.direction, nullptr);
        const double kick_direction = normalize_angle(
            needed.theta().radian() - field_recog.self().body_angle().radian(), true);
        // A non-finite power or angle would be an unreadable command, so it also takes the
        // hard-kick path.
        if (std::isfinite(power) && std::isfinite(kick_direction)) {
            return Soccer_Command::kick(power, Radian(kick_direction));
        }
    }
    return Act_Single_Hard_Kick_To::single_command(field_recog, point);
}

D2_Vector single_put_velocity(const Field_Recog_Interface& field_recog, const D2_Vector& point) {
    const Soccer_Command kick = single_put_command(field_recog, point).base_command();
    return single_put_velocity(field_recog, kick.kick_power(), kick.kick_direction());
}

// Example: with the body at 90 degrees and a kick direction of -90 degrees, the acceleration
// points along field direction 0.
D2_Vector single_put_velocity(const Field_Recog_Interface& field_recog, double power,
                              const Angle& kick_direction) {
    const Ball_Posture posture = ball_posture(field_recog);
    const double accel =
        field_recog.sserver_param().kick_accel(power, posture.distance, posture.direction);
    return field_recog.ball().velocity().vector +
           D2_Vector(D2_Vector::Pole, accel, kick_direction + field_recog.self().body_angle());
}
