/*
 * Turns the ball's place relative to the goalkeeper into a catch command. Act_Catch_Ball sends
 * that command once and finishes. catch_command measures the ball's bearing from the body, and
 * catch_reach, the catchable length less a millimetre, decides whether the aim shifts toward the
 * corner of the catchable rectangle.
 */
#include "goalie/act_catch_ball.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <cmath>

Act_Catch_Ball::Act_Catch_Ball(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Catch_Ball::action() {
    trace_line("Act_Catch_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Catch_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Catch_Ball(*this));
}

Soccer_Composite_Command Act_Catch_Ball::decide() {
    // Marked finished before its command is built, so the action is done after this single
    // command.
    set_finished();
    return catch_command(field_recog_interface());
}

Soccer_Composite_Command catch_command(const Field_Recog_Interface& field_recog) {
    const SServer_Param& param = field_recog.sserver_param();
    const Player_Reference& self = field_recog.self();
    const D2_Vector relative = field_recog.ball().coordinate().vector - self.coordinate().vector;
    Angle direction = relative.theta() - self.body_angle();
    if (relative.r() > catch_reach(field_recog)) {
        trace_line("diagona catch !!");
        // Example: with a half width of 1 and a length of 2, the shift is atan2(1, 2), about 26.6
        // degrees.
        direction +=
            Radian(std::atan2(param.catchable_area_half_width(), param.catchable_area_length()));
    }
    // The server clamps a catch direction to [-180, 180] degrees rather than wrapping it.
    return Soccer_Command::catch_ball(Radian(normalize_angle(direction.radian(), true)));
}

double catch_reach(const Field_Recog_Interface& field_recog) {
    return field_recog.sserver_param().catchable_area_length() - 0.001;
}
