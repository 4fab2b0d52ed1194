/*
 * Turns the body toward a point or an absolute direction. Each decision first gives a queued
 * Act_Guarantee_Self_Position its turn. The constructor queues one, and decide queues another
 * whenever the queue has no next, so a turn is computed only when that check has nothing to send.
 * A point is aimed at from the position the agent will have next cycle without dashing, while
 * finished judges from the present position. The free face_to_command functions make the same
 * aiming decision in one step, skip the position check, and send no body command when the body is
 * already within tolerance.
 */
#include "basic_action/act_face_to.h"

#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_turn_actual.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

namespace {

// The direction from the position we will have next cycle, if we do not dash, to point.
Angle direction_from_next_position(const Field_Recog_Interface& field_recog,
                                   const D2_Vector& point) {
    const Player_Reference& self = field_recog.self();
    // With self at (0, 0), velocity (1, 0) and point (1, 5), the aim is taken from (1, 0) and is
    // 90 degrees; from the present position it would be about 78.7 degrees.
    return (point - (self.coordinate().vector + self.velocity().vector)).theta();
}

// How far the body must turn to point along direction, in [-pi, pi).
Angle turn_to(const Field_Recog_Interface& field_recog, const Angle& direction) {
    // Direction 170 degrees with body -170 gives 340, which is normalized to -20: the short turn.
    return Radian(normalize_angle((direction - field_recog.self().body_angle()).radian(), true));
}

}  // namespace

const Angle Act_Face_To::DEFAULT_TOLERANCE = Degree(1.5);

Act_Face_To::Act_Face_To(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                         const Angle& tolerance)
    : Soccer_Action(field_recog),
      target_kind(Target_Kind::Point),
      point(point),
      tolerance(tolerance) {
    // Queued at construction, so the very first decision is the position check.
    queue.push(new Act_Guarantee_Self_Position(field_recog));
}

Act_Face_To::Act_Face_To(const Field_Recog_Interface& field_recog, const Angle& direction,
                         const Angle& tolerance)
    : Soccer_Action(field_recog),
      target_kind(Target_Kind::Direction),
      direction(direction),
      tolerance(tolerance) {
    queue.push(new Act_Guarantee_Self_Position(field_recog));
}

Soccer_Composite_Command Act_Face_To::action() {
    trace_line("Act_Face_To::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Face_To::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Face_To(*this));
}

bool Act_Face_To::finished() {
    // While a sub-action is still queued the action is unfinished, whatever the facing.
    if (queue.has_next()) {
        return false;
    }
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Angle target = target_kind == Target_Kind::Point
                             ? (point - field_recog.self().coordinate().vector).theta()
                             : direction;
    return turn_to(field_recog, target).abs() <= tolerance;
}

Soccer_Composite_Command Act_Face_To::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    // Every cycle: a lost agent finds itself again first.
    if (!queue.has_next()) {
        queue.push(new Act_Guarantee_Self_Position(field_recog));
    }
    if (queue.has_next()) {
        return queue.pop();
    }
    // A direction is normalized before the turn is taken; a point is aimed at from next cycle's
    // position, unlike finished.
    const Angle target = target_kind == Target_Kind::Point
                             ? direction_from_next_position(field_recog, point)
                             : Radian(normalize_angle(direction.radian(), true));
    // The wanted turn goes to turn_actual_command, which builds the command sent for it.
    return turn_actual_command(field_recog, turn_to(field_recog, target));
}

namespace {

Soccer_Composite_Command face_along(const Field_Recog_Interface& field_recog, const Angle& target,
                                    const Angle& tolerance) {
    const Angle turn = turn_to(field_recog, target);
    // Within tolerance no turn is sent, so a body already facing the target stays still.
    if (turn.abs() <= tolerance) {
        return Soccer_Command::no_command();
    }
    return turn_actual_command(field_recog, turn);
}

}  // namespace

Soccer_Composite_Command face_to_command(const Field_Recog_Interface& field_recog,
                                         const Angle& direction, const Angle& tolerance) {
    // The direction is normalized into [-pi, pi) first, as in decide.
    return face_along(field_recog, Radian(normalize_angle(direction.radian(), true)), tolerance);
}

Soccer_Composite_Command face_to_command(const Field_Recog_Interface& field_recog,
                                         const D2_Vector& point, const Angle& tolerance) {
    // Aims from next cycle's position, the same way decide does.
    return face_along(field_recog, direction_from_next_position(field_recog, point), tolerance);
}
