/*
 * Faces a target, either a point or an absolute direction, with body and neck together. decide
 * hands the body command to a queued Act_Face_To and pushes a fresh one whenever the queue has no
 * next. action then merges a neck turn onto that body command; turn_neck_face_to computes it from
 * the same target and takes the body command into account, so the face lands on the target after
 * this cycle's turn. finished checks the face (body plus neck) against the tolerance every time,
 * and the body too when also_body is set, both from the current position.
 */
#include "basic_action/act_face_body_and_neck_to.h"

#include "basic_action/act_face_to.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Face_Body_And_Neck_To::Act_Face_Body_And_Neck_To(const Field_Recog_Interface& field_recog,
                                                     const D2_Vector& point, bool also_body,
                                                     const Angle& tolerance)
    : Soccer_Action(field_recog),
      by_point(true),
      point(point),
      also_body(also_body),
      tolerance(tolerance) {}

Act_Face_Body_And_Neck_To::Act_Face_Body_And_Neck_To(const Field_Recog_Interface& field_recog,
                                                     const Angle& direction, bool also_body,
                                                     const Angle& tolerance)
    : Soccer_Action(field_recog),
      by_point(false),
      direction(direction),
      also_body(also_body),
      tolerance(tolerance) {}

Soccer_Composite_Command Act_Face_Body_And_Neck_To::action() {
    trace_line("Act_Face_Body_And_Neck_To::action()");
    // decide must run first, because the neck turn is computed from the body command it returns.
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Face_Body_And_Neck_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Face_Body_And_Neck_To(*this));
}

Angle Act_Face_Body_And_Neck_To::target_direction() const {
    if (!by_point) {
        return direction;
    }
    // Measured from the present coordinate, not the next one; with self at (0, 0) and point at
    // (10, 10) this gives 45 degrees.
    return (point - field_recog_interface().self().coordinate().vector).theta();
}

bool Act_Face_Body_And_Neck_To::finished() {
    const Player_Reference& self = field_recog_interface().self();
    const Angle target = target_direction();
    // Normalizing before taking the absolute value measures the short way round: a target at 179
    // and a facing at -179 differ by 2 degrees, not 358.
    const auto off_by = [&target](const Angle& facing) {
        return Radian(normalize_angle((target - facing).radian(), true)).abs();
    };
    if (also_body && off_by(self.body_angle()) > tolerance) {
        return false;
    }
    // The neck angle is added to the body angle to get where the face points.
    return off_by(self.body_angle() + self.neck_angle()) <= tolerance;
}

Soccer_Composite_Command Act_Face_Body_And_Neck_To::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    // The body turns within the usual tolerance, whatever the action's own.
    if (!queue.has_next()) {
        if (by_point) {
            queue.push(new Act_Face_To(field_recog, point, Act_Face_To::DEFAULT_TOLERANCE));
        } else {
            queue.push(new Act_Face_To(field_recog, direction, Act_Face_To::DEFAULT_TOLERANCE));
        }
    }
    // If the queue still offers nothing after the push, the body gets no command this cycle;
    // with_neck_command may still add a neck turn to it.
    if (!queue.has_next()) {
        return Soccer_Command::no_command();
    }
    return queue.pop();
}

Soccer_Composite_Command Act_Face_Body_And_Neck_To::with_neck_command(
    const Soccer_Composite_Command& body) {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Soccer_Composite_Command neck = by_point
                                              ? turn_neck_face_to(field_recog, body, point)
                                              : turn_neck_face_to(field_recog, body, direction);
    return body.merged(neck);
}
