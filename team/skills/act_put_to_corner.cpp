/*
 * Kicks the ball once toward a fixed point 3 m inside the opponents' goal line and 10 m inside a
 * touch line. On the first decide the point is computed from where we stand and queued as a single
 * put action, and later cycles draw commands from that queue until it runs dry. The action also
 * ends whenever the ball is out of kicking reach.
 */
#include "skills/act_put_to_corner.h"

#include "basic_action/act_single_put_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/team_rules.h"

D2_Vector corner_point(const Field_Recog_Interface& field_recog, int corner_side) {
    const SServer_Param& param = field_recog.sserver_param();
    const double x = param.pitch_half_length() - 3.0;
    double y = param.pitch_half_width() - 10.0;
    // With a half width of 34, y starts at 24, turns to -24 when we stand at negative y, and
    // corner_side 1 flips it back to 24.
    if (field_recog.self().coordinate().vector.y() < 0.0) {
        y = -y;
    }
    if (corner_side == 1) {
        y = -y;
    }
    return D2_Vector(D2_Vector::XY, x, y);
}

D2_Vector corner_put_velocity(const Field_Recog_Interface& field_recog, int corner_side) {
    return single_put_velocity(field_recog, corner_point(field_recog, corner_side));
}

Act_Put_To_Corner::Act_Put_To_Corner(const Field_Recog_Interface& field_recog, int corner_side)
    : Soccer_Action(field_recog), corner_side(corner_side) {}

Soccer_Composite_Command Act_Put_To_Corner::action() {
    trace_line("Act_Put_To_Corner::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Put_To_Corner::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Put_To_Corner(*this));
}

bool Act_Put_To_Corner::finished() {
    if (!field_recog_interface().self().ball_kickable_with_margin(0.0)) {
        return true;
    }
    return started && queue.empty();
}

Soccer_Composite_Command Act_Put_To_Corner::decide() {
    if (!started) {
        // The point is fixed now, from where we stand when we decide.
        queue.push(new Act_Single_Put_To(field_recog_interface(),
                                         corner_point(field_recog_interface(), corner_side)));
        started = true;
    }
    return team_rules::next_of(queue).value_or(team_rules::no_command());
}
