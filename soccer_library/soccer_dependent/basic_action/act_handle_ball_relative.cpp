/*
 * Steers the ball to a point given in the body frame. body_frame_position turns the ball's field
 * coordinate into that frame for both finished and decide. decide kicks the ball toward the target
 * while it lies outside the tolerance, and otherwise runs Act_Stop_Ball from the queue. finished
 * also ends the action when the ball leaves kickable distance.
 */
#include "basic_action/act_handle_ball_relative.h"

#include "basic_action/act_single_kick_to.h"
#include "basic_action/act_stop_ball.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <ostream>

// Subtract our coordinate, then rotate by minus the body angle. With a body angle of 90 degrees, a
// point 1 ahead has field offset (0, 1) and comes out as (1, 0).
D2_Vector body_frame_position(const Field_Recog_Interface& field_recog, const D2_Vector& point) {
    const Player_Reference& self = field_recog.self();
    return (point - self.coordinate().vector).rotate(-self.body_angle());
}

Act_Handle_Ball_Relative::Act_Handle_Ball_Relative(const Field_Recog_Interface& field_recog,
                                                   const D2_Vector& relative_target,
                                                   double tolerance, bool require_rest)
    : Soccer_Action(field_recog),
      relative_target(relative_target),
      tolerance(tolerance),
      require_rest(require_rest) {}

Soccer_Composite_Command Act_Handle_Ball_Relative::action() {
    trace_line("Act_Handle_Ball_Relative::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Handle_Ball_Relative::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Handle_Ball_Relative(*this));
}

bool Act_Handle_Ball_Relative::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const bool traced = debug_stream.good();
    if (traced) {
        debug_stream << "relative_target = [" << relative_target << "]" << std::endl;
    }
    // The margin is 0, so the action ends as soon as the ball is just out of reach.
    if (!field_recog.self().ball_kickable_with_margin(0.0)) {
        if (traced) {
            debug_stream << "Handle_Ball_Relative::out of kickable distance: "
                         << "return( true )" << std::endl;
        }
        return true;
    }
    const Ball_Reference& ball = field_recog.ball();
    const D2_Vector offset = body_frame_position(field_recog, ball.coordinate().vector);
    // Take a target of (0.6, 0) and a tolerance of 0.3. An offset of (0.5, 0) is 0.1 away and
    // counts as reached, unless require_rest is set and the ball moves at 0.01 or more.
    const bool reached = (offset - relative_target).r() <= tolerance &&
                         (!require_rest || ball.velocity().vector.r() < 0.01);
    if (traced) {
        debug_stream << (reached ? "Handle_Ball_Relative::completed !!"
                                 : "Handle_Ball_Relative::not completed.")
                     << std::endl;
    }
    return reached;
}

Soccer_Composite_Command Act_Handle_Ball_Relative::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    const D2_Vector remaining =
        relative_target - body_frame_position(field_recog, field_recog.ball().coordinate().vector);
    if (debug_stream.good()) {
        debug_stream << "relative_target = [" << relative_target << "]" << std::endl;
        debug_stream << "current_relative_vec = [" << remaining << "]" << std::endl;
    }
    // remaining has the same length as the gap finished measures. The test here is at least the
    // tolerance, while finished uses at most, so a gap exactly equal to the tolerance still kicks.
    if (remaining.r() >= tolerance) {
        // The place in field coordinates as it will be after our own motion of this cycle;
        // the ball leaves at the speed of its distance from where we stand now.
        const D2_Vector place = self.coordinate().vector + self.velocity().vector +
                                relative_target.rotate(self.body_angle());
        const double power = field_recog.sserver_param().kick_power_for_accel(
            (place - self.coordinate().vector).r(), 0.0, Angle(), nullptr);
        // The kick aims the ball at place with the power found for that distance.
        return single_kick_command(field_recog, place, power);
    }
    // A stop is pushed only when the queue is empty. If it yields no command, an empty command
    // goes out.
    if (!queue.has_next()) {
        queue.push(new Act_Stop_Ball(field_recog, 0.01));
    }
    if (!queue.has_next()) {
        return Soccer_Composite_Command();
    }
    return queue.pop();
}
