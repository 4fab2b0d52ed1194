/*
 * Computes one full-power kick that sends the ball along a wanted absolute direction despite the
 * ball's present motion. single_hard_kick does the geometry and writes a kick command, a predicted
 * ball velocity, or both, through pointers that may be null. The other functions feed it the world
 * model's ball coordinate and velocity, self coordinate and body angle, or explicit values. Where
 * they take a target point, it becomes a direction from the ball's coordinate.
 * Act_Single_Hard_Kick_To wraps this as an action that gives one command and is finished.
 */
#include "basic_action/act_single_hard_kick_to.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>

namespace {

// The absolute direction from the ball toward the point.
Angle direction_from_ball(const D2_Vector& target, const D2_Vector& ball_coordinate) {
    return Radian(normalize_angle((target - ball_coordinate).theta().radian(), true));
}

void hard_kick_from_world(const Field_Recog_Interface& field_recog, const Angle& direction,
                          Soccer_Composite_Command* out_command, D2_Vector* out_velocity) {
    // The velocity is taken as the world model has it; no decay or next-cycle prediction is
    // applied here.
    single_hard_kick(field_recog.sserver_param(), direction, field_recog.ball().coordinate().vector,
                     field_recog.ball().velocity().vector, field_recog.self().coordinate().vector,
                     field_recog.self().body_angle(), out_command, out_velocity);
}

void trace_kick_angle(const Angle& direction) {
    if (debug_stream.good()) {
        debug_stream << "Single_Hard_Kick_To::single_command(): kick angle = " << direction.degree()
                     << std::endl;
    }
}

}  // namespace

void single_hard_kick(const SServer_Param& param, const Angle& direction,
                      const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                      const D2_Vector& self_coordinate, const Angle& body_direction,
                      Soccer_Composite_Command* out_command, D2_Vector* out_velocity) {
    // This is the point where the ball would come to rest from the origin with its present
    // velocity, so it is the drift as a displacement.
    const D2_Vector drift = param.ball_final_point(D2_Vector(), ball_velocity);
    const double destination = normalize_angle(direction.radian(), true);
    // Signed distance by which the drift alone leaves the line; positive on the
    // counter-clockwise side.
    const double error = drift.r() * std::sin(drift.theta().radian() - destination);
    const D2_Vector relative = ball_coordinate - self_coordinate;
    const Angle ball_direction =
        Radian(normalize_angle(relative.theta().radian() - body_direction.radian(), true));
    // This is how far a maximum-power kick moves the ball, given its distance and its angle from
    // the body.
    const double reach =
        param.kick_travel_distance(param.max_power(), relative.r(), ball_direction);
    // Turning the kick line by asin(sine) makes the kick's own side offset cancel the drift's. An
    // error of 2 with a reach of 20 gives a sine of -0.1, which turns the kick about 5.7 degrees
    // clockwise.
    const double sine = -error / reach;
    // Without a reach above 0 and finite numbers the drift cannot be cancelled either.
    const bool solvable =
        reach > 0.0 && std::isfinite(reach) && std::isfinite(error) && std::fabs(sine) < 1.0;
    // When no angle cancels the drift, the kick is turned a quarter circle against the side of the
    // error.
    const double correction =
        solvable ? std::asin(sine) : (error > 0.0 ? -Math_Extention::PI : Math_Extention::PI) / 2.0;
    const double kick_angle = destination + correction;
    // The kick command takes its direction relative to the body, so the body angle is taken off
    // here.
    const double kick_direction = normalize_angle(kick_angle - body_direction.radian(), true);
    // A destination or body direction that is not a number leaves no direction to kick in:
    // a kick of power 0 then leaves the ball as it is, and no such number reaches the server.
    const bool aimed = std::isfinite(kick_direction);

    if (debug_stream.good()) {
        debug_stream << "ball_reach_vec = [" << drift << "]" << std::endl
                     << "destination_kick_dir = " << Radian(destination).degree() << std::endl
                     << "projection_error = " << error << std::endl
                     << "effective_kick_reach_dist = " << reach << std::endl
                     << "kick_angle_sin = " << sine << std::endl;
        if (!solvable) {
            debug_stream << " Can't kick by single!!" << std::endl;
        }
        debug_stream << "kick_angle = " << Radian(kick_angle).degree() << std::endl;
    }

    // Each out pointer that is null is simply not written, so callers ask for only what they need.
    if (out_command != nullptr) {
        *out_command = aimed ? Soccer_Command::kick(param.max_power(), Radian(kick_direction))
                             : Soccer_Command::kick(0.0, Angle());
    }
    if (out_velocity != nullptr) {
        // The acceleration is taken along the wanted direction itself.
        *out_velocity =
            aimed ? ball_velocity +
                        D2_Vector(D2_Vector::Pole,
                                  param.kick_accel(param.max_power(), relative.r(), ball_direction),
                                  direction)
                  : ball_velocity;
    }
}

// Keeps the point and turns it into a direction from the ball on each decide().
Act_Single_Hard_Kick_To::Act_Single_Hard_Kick_To(const Field_Recog_Interface& field_recog,
                                                 const D2_Vector& target)
    : Soccer_Action(field_recog), by_direction(false), direction(Angle()), target(target) {}

Act_Single_Hard_Kick_To::Act_Single_Hard_Kick_To(const Field_Recog_Interface& field_recog,
                                                 const Angle& direction)
    : Soccer_Action(field_recog),
      by_direction(true),
      direction(direction),
      target(D2_Vector::XY, 0.0, 0.0) {}

Soccer_Composite_Command Act_Single_Hard_Kick_To::action() {
    trace_line("Act_Single_Hard_Kick_To::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Single_Hard_Kick_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Single_Hard_Kick_To(*this));
}

Soccer_Composite_Command Act_Single_Hard_Kick_To::decide() {
    // Marked finished before the command is built: the action is one kick.
    set_finished();
    const Field_Recog_Interface& field_recog = field_recog_interface();
    Angle kick_direction = direction;
    if (by_direction) {
        if (debug_stream.good()) {
            debug_stream << "Single_Hard_Kick_To: kick angle = " << direction.degree() << std::endl;
        }
    } else {
        if (debug_stream.good()) {
            debug_stream << "Single_Hard_Kick_To: kick to [" << target << "]" << std::endl;
        }
        // The direction is measured from the ball's present coordinate, not from where it will be.
        kick_direction = direction_from_ball(target, field_recog.ball().coordinate().vector);
    }
    return single_command(field_recog, kick_direction);
}

Soccer_Composite_Command Act_Single_Hard_Kick_To::single_command(
    const Field_Recog_Interface& field_recog, const Angle& direction) {
    trace_kick_angle(direction);
    Soccer_Composite_Command command;
    // Only the command is wanted, so the velocity pointer is null.
    hard_kick_from_world(field_recog, direction, &command, nullptr);
    return command;
}

Soccer_Composite_Command Act_Single_Hard_Kick_To::single_command(
    const Field_Recog_Interface& field_recog, const D2_Vector& target) {
    if (debug_stream.good()) {
        debug_stream << "Single_Hard_Kick_To::single_command(): kick to [" << target << "]"
                     << std::endl;
    }
    // The point is turned into a direction from the ball's coordinate in the world model.
    return single_command(field_recog,
                          direction_from_ball(target, field_recog.ball().coordinate().vector));
}

D2_Vector single_hard_kick_velocity(const Field_Recog_Interface& field_recog,
                                    const Angle& direction) {
    D2_Vector velocity;
    // The same computation as the kick, with only the predicted velocity written.
    hard_kick_from_world(field_recog, direction, nullptr, &velocity);
    return velocity;
}

D2_Vector single_hard_kick_velocity(const Field_Recog_Interface& field_recog,
                                    const D2_Vector& target) {
    return single_hard_kick_velocity(
        field_recog, direction_from_ball(target, field_recog.ball().coordinate().vector));
}

// Takes every input explicitly, so a ball, self or body state other than the present one can be
// tried.
D2_Vector single_hard_kick_velocity(const SServer_Param& param, const Angle& direction,
                                    const D2_Vector& ball_coordinate,
                                    const D2_Vector& ball_velocity,
                                    const D2_Vector& self_coordinate, const Angle& body_direction) {
    D2_Vector velocity;
    single_hard_kick(param, direction, ball_coordinate, ball_velocity, self_coordinate,
                     body_direction, nullptr, &velocity);
    return velocity;
}

D2_Vector single_hard_kick_velocity(const SServer_Param& param, const D2_Vector& target,
                                    const D2_Vector& ball_coordinate,
                                    const D2_Vector& ball_velocity,
                                    const D2_Vector& self_coordinate, const Angle& body_direction) {
    // Here the point is measured from the given ball coordinate, not from the world model's.
    return single_hard_kick_velocity(param, direction_from_ball(target, ball_coordinate),
                                     ball_coordinate, ball_velocity, self_coordinate,
                                     body_direction);
}

void single_hard_kick_command_and_velocity(const Field_Recog_Interface& field_recog,
                                           const Angle& direction,
                                           Soccer_Composite_Command* out_command,
                                           D2_Vector* out_velocity) {
    // Command and velocity come from one computation, so they always match.
    hard_kick_from_world(field_recog, direction, out_command, out_velocity);
}
