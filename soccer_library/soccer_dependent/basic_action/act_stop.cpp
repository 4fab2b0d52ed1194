/*
 * Stops the agent by dashing against the part of its velocity that lies along its body. Each
 * decision sends one dash, or a wait while the velocity is unobserved or the stamina is under a
 * full dash's need plus 1. The action never marks itself finished: finished reports true once an
 * observed speed is at or under the threshold.
 */
#include "basic_action/act_stop.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <cmath>

Act_Stop::Act_Stop(const Field_Recog_Interface& field_recog, double speed_threshold)
    : Soccer_Action(field_recog), speed_threshold(speed_threshold) {}

Soccer_Composite_Command Act_Stop::action() {
    trace_line("Act_Stop::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Stop::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Stop(*this));
}

// A negative accuracy level means the velocity is unknown, so it never counts as stopped and the
// action keeps running.
bool Act_Stop::finished() {
    const D2_Vector_with_Accuracy& velocity = field_recog_interface().self().velocity();
    if (velocity.accuracy_level < 0) {
        return false;
    }
    return velocity.vector.r() <= speed_threshold;
}

Soccer_Composite_Command Act_Stop::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    const SServer_Param& param = field_recog.sserver_param();
    const D2_Vector_with_Accuracy& velocity = self.velocity();
    if (velocity.accuracy_level >= 0 &&
        self.stamina() >= param.stamina_needed_for_full_dash(true) + 1.0) {
        // Example: a speed of 0.5 at 60 degrees off the body gives along_body 0.25. Motion across
        // the body adds nothing, and backward motion gives a negative value.
        const Angle against_body =
            Radian(normalize_angle((velocity.vector.theta() - self.body_angle()).radian(), true));
        const double along_body = velocity.vector.r() * std::cos(against_body.radian());
        return Soccer_Command::dash(param.dash_power_for_back_accel(along_body));
    }
    // Nothing is sent for a wait.
    return Soccer_Command::wait();
}
