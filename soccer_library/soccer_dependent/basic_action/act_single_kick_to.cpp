/*
 * Turns a kick of a given power into a put: the speed that power gives a resting ball at distance
 * 0 and direction 0 fixes how far the ball will roll, and single_put_command is asked to leave the
 * ball that far from where it lies along the wanted direction. The point form converts its target
 * into the direction from the ball and then calls the direction form. Act_Single_Kick_To is
 * one-shot and hands off to these free functions. The velocity forms rebuild that same kick and
 * feed its power and body-relative direction to single_put_velocity.
 */
#include "basic_action/act_single_kick_to.h"

#include "basic_action/act_single_put_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

namespace {

// Writes only while debug_stream is good, so tracing costs nothing when it is off.
void trace_kick_angle(const Angle& direction, double power) {
    if (debug_stream.good()) {
        debug_stream << "Single_Kick_To: kick angle = " << direction.degree() << ", "
                     << "kick power = " << power << std::endl;
    }
}

void trace_kick_to(const D2_Vector& target, double power) {
    if (debug_stream.good()) {
        debug_stream << "Single_Kick_To: kick to "
                     << "[" << target << "]"
                     << ", "
                     << "kick power = " << power << std::endl;
    }
}

// Reads power and body-relative direction from the command's base kick, and single_put_velocity
// adds that kick's acceleration to the ball's present velocity.
D2_Vector velocity_of(const Field_Recog_Interface& field_recog,
                      const Soccer_Composite_Command& command) {
    const Soccer_Command& kick = command.base_command();
    return single_put_velocity(field_recog, kick.kick_power(), kick.kick_direction());
}

}  // namespace

// The direction member stays at 0 and is not read, because by_direction is false.
Act_Single_Kick_To::Act_Single_Kick_To(const Field_Recog_Interface& field_recog,
                                       const D2_Vector& target, double power)
    : Soccer_Action(field_recog),
      by_direction(false),
      direction(Angle()),
      target(target),
      power(power) {}

Act_Single_Kick_To::Act_Single_Kick_To(const Field_Recog_Interface& field_recog,
                                       const Angle& direction, double power)
    : Soccer_Action(field_recog),
      by_direction(true),
      direction(direction),
      target(D2_Vector::XY, 0.0, 0.0),
      power(power) {}

Soccer_Composite_Command Act_Single_Kick_To::action() {
    trace_line("Act_Single_Kick_To::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Single_Kick_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Single_Kick_To(*this));
}

// set_finished comes first, so the action ends after this one decision whichever form it was built
// with.
Soccer_Composite_Command Act_Single_Kick_To::decide() {
    set_finished();
    if (by_direction) {
        trace_kick_angle(direction, power);
        return single_kick_command(field_recog_interface(), direction, power);
    }
    trace_kick_to(target, power);
    return single_kick_command(field_recog_interface(), target, power);
}

Soccer_Composite_Command single_kick_command(const Field_Recog_Interface& field_recog,
                                             const Angle& direction, double power) {
    trace_kick_angle(direction, power);
    const SServer_Param& param = field_recog.sserver_param();
    // The speed the power gives a resting ball at the ideal spot, and how far it then rolls.
    const double speed = param.kick_accel(power, 0.0, Angle());
    const double travel = param.ball_travel_distance(speed);
    // Example: with travel 20 and direction 90 degrees, the put point is the ball's coordinate
    // plus (0, 20).
    return single_put_command(field_recog, field_recog.ball().coordinate().vector +
                                               D2_Vector(D2_Vector::Pole, travel, direction));
}

Soccer_Composite_Command single_kick_command(const Field_Recog_Interface& field_recog,
                                             const D2_Vector& target, double power) {
    trace_kick_to(target, power);
    const D2_Vector& ball_coordinate = field_recog.ball().coordinate().vector;
    // Aimed from the ball rather than the agent, so the target lies on the ball's line whatever
    // the agent's position.
    return single_kick_command(
        field_recog, Radian(normalize_angle((target - ball_coordinate).theta().radian(), true)),
        power);
}

D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                               double power) {
    return velocity_of(field_recog, single_kick_command(field_recog, target, power));
}

D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, const Angle& direction,
                               double power) {
    return velocity_of(field_recog, single_kick_command(field_recog, direction, power));
}

// Builds no command: the caller's power and body-relative direction go straight to the put
// velocity.
D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, double power,
                               const Angle& kick_direction) {
    return single_put_velocity(field_recog, power, kick_direction);
}
