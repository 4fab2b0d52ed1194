/*
 * Each decision kicks the ball against its velocity. The power is the one whose acceleration would
 * equal the ball's speed from its present distance and body-relative direction. It never calls
 * set_finished. finished ends it once the ball is at or below the threshold speed or no longer
 * kickable, so a ball that one kick only slows is kicked again next cycle.
 */
#include "basic_action/act_stop_ball.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>
#include <ostream>

// fabs lets a negative threshold mean the same as a positive one.
Act_Stop_Ball::Act_Stop_Ball(const Field_Recog_Interface& field_recog, double speed_threshold)
    : Soccer_Action(field_recog), speed_threshold(std::fabs(speed_threshold)) {}

Soccer_Composite_Command Act_Stop_Ball::action() {
    trace_line("Act_Stop_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Stop_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Stop_Ball(*this));
}

// An unkickable ball counts as done, because no further kick could reach it.
bool Act_Stop_Ball::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const bool stopped = field_recog.ball().velocity().vector.r() <= speed_threshold ||
                         !field_recog.self().ball_kickable();
    if (debug_stream.good()) {
        debug_stream << (stopped ? "Stop Ball::finished true" : "Stop Ball::finished false")
                     << std::endl;
    }
    return stopped;
}

Soccer_Composite_Command Act_Stop_Ball::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    const D2_Vector& velocity = field_recog.ball().velocity().vector;
    const D2_Vector relative = field_recog.ball().coordinate().vector - self.coordinate().vector;
    const Angle ball_direction =
        Radian(normalize_angle((relative.theta() - self.body_angle()).radian(), true));
    // Clipped when one kick cannot cancel the motion: the ball is slowed, and kicked again.
    const double power = field_recog.sserver_param().kick_power_for_accel(
        velocity.r(), relative.r(), ball_direction, nullptr);
    // Adding PI to the velocity's direction relative to the body reverses it. Example: a ball
    // rolling along the body direction gets a kick direction of 180 degrees.
    const double kick_direction =
        normalize_angle((velocity.theta() - self.body_angle()).radian() + Math_Extention::PI, true);
    // A ball estimate gone wrong must not reach the server as a number it cannot read.
    if (!std::isfinite(power) || !std::isfinite(kick_direction)) {
        // An empty composite command sends nothing this cycle, and the action stays unfinished.
        return Soccer_Composite_Command();
    }
    return Soccer_Command::kick(power, Radian(kick_direction));
}
