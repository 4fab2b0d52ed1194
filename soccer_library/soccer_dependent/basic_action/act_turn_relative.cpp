/*
 * Fixes an absolute target direction at the first decision, as the body angle plus the relative
 * angle. It then leaves the turning to an Act_Face_To held in its own queue. Before that first
 * decision, finished compares the asked-for turn with the tolerance. Afterwards it follows the
 * queue, so the action ends when the Act_Face_To does.
 */
#include "basic_action/act_turn_relative.h"

#include "basic_action/act_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Turn_Relative::Act_Turn_Relative(const Field_Recog_Interface& field_recog,
                                     const Angle& relative_angle, const Angle& tolerance)
    : Soccer_Action(field_recog), relative_angle(relative_angle), tolerance(tolerance) {}

Soccer_Composite_Command Act_Turn_Relative::action() {
    trace_line("Act_Turn_Relative::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Turn_Relative::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Turn_Relative(*this));
}

bool Act_Turn_Relative::finished() {
    if (!started) {
        // Normalizing first lets a turn of 350 degrees count as 10 degrees off.
        return Radian(normalize_angle(relative_angle.radian(), true)).abs() <= tolerance;
    }
    return queue.empty();
}

Soccer_Composite_Command Act_Turn_Relative::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (!started) {
        // Fixed once, so body angle changes from later turns do not move the target.
        target_direction = Radian(
            normalize_angle((relative_angle + field_recog.self().body_angle()).radian(), true));
        queue.push(new Act_Face_To(field_recog, target_direction, tolerance));
        started = true;
    }
    if (queue.has_next()) {
        return queue.pop();
    }
    // Reached only once the face-to has finished and the queue has dropped it.
    return Soccer_Command::illegal();
}
