/*
 * Provides three one-step actions, each of which returns a neck command built by a
 * turn_neck_face_to helper. Two aim the face: one at a point or an absolute direction, the other
 * at the ball. Both are given the body command they must follow. The third sets the neck to an
 * angle relative to the body. In each class, action() only traces and forwards to decide(), and
 * decide() calls set_finished() before building the command, so one call yields the whole action.
 */
#include "basic_action/act_option_turn_neck.h"

#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Option_Turn_Neck_Face_To::Act_Option_Turn_Neck_Face_To(const Field_Recog_Interface& field_recog,
                                                           const Soccer_Composite_Command& body,
                                                           const Angle& direction)
    : Soccer_Action(field_recog), body(body), by_point(false), direction(direction) {}

Act_Option_Turn_Neck_Face_To::Act_Option_Turn_Neck_Face_To(const Field_Recog_Interface& field_recog,
                                                           const Soccer_Composite_Command& body,
                                                           const D2_Vector& point)
    : Soccer_Action(field_recog), body(body), by_point(true), point(point) {}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To::action() {
    trace_line("Act_Option_Turn_Neck_Face_To::action()");
    return decide();
}

// The copy keeps the stored body command along with the target, so a clone aims after the same
// body command.
ref_count_ptr<Soccer_Action> Act_Option_Turn_Neck_Face_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Face_To(*this));
}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To::decide() {
    set_finished();
    // The flag picks the helper overload; only the member the chosen constructor set is read.
    if (by_point) {
        return turn_neck_face_to(field_recog_interface(), body, point);
    }
    return turn_neck_face_to(field_recog_interface(), body, direction);
}

Act_Option_Turn_Neck_Face_To_Ball::Act_Option_Turn_Neck_Face_To_Ball(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body)
    : Soccer_Action(field_recog), body(body) {}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To_Ball::action() {
    trace_line("Act_Option_Turn_Neck_Face_To_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Option_Turn_Neck_Face_To_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Face_To_Ball(*this));
}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To_Ball::decide() {
    set_finished();
    // Uses only the world model and the given body command; nothing is stored between calls.
    return turn_neck_face_to_ball(field_recog_interface(), body);
}

Act_Option_Turn_Neck_To_Relative_Angle::Act_Option_Turn_Neck_To_Relative_Angle(
    const Field_Recog_Interface& field_recog, const Angle& relative_angle)
    : Soccer_Action(field_recog), relative_angle(relative_angle) {}

Soccer_Composite_Command Act_Option_Turn_Neck_To_Relative_Angle::action() {
    trace_line("Act_Option_Turn_Neck_To_Relative_Angle::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Option_Turn_Neck_To_Relative_Angle::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_To_Relative_Angle(*this));
}

Soccer_Composite_Command Act_Option_Turn_Neck_To_Relative_Angle::decide() {
    set_finished();
    // No body command is given to this helper, so the angle is taken against the body as the world
    // model sees it.
    return turn_neck_to_relative_angle(field_recog_interface(), relative_angle);
}
