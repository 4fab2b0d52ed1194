/*
 * Turns the body so that the ball lies at offset from it. Each decision first offers a
 * self-position check and then a ball search, refilling each queue whenever it has no next. The
 * turn is computed only when neither queue yields a command. It aims from our next position to the
 * ball's next position, each taken as the coordinate plus the velocity. finished uses the present
 * positions alone, so it can disagree with the aim while either is moving.
 */
#include "basic_action/act_face_to_ball.h"

#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_turn_actual.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

const Angle Act_Face_To_Ball::DEFAULT_TOLERANCE = Degree(1.5);

Act_Face_To_Ball::Act_Face_To_Ball(const Field_Recog_Interface& field_recog, const Angle& tolerance,
                                   const Angle& offset)
    : Soccer_Action(field_recog), tolerance(tolerance), offset(offset) {}

Soccer_Composite_Command Act_Face_To_Ball::action() {
    trace_line("Act_Face_To_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Face_To_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Face_To_Ball(*this));
}

bool Act_Face_To_Ball::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    const Angle ball_direction =
        (field_recog.ball().coordinate().vector - self.coordinate().vector).theta();
    // Ball at 30 degrees, body at 10 and offset 20 leave a difference of 0, which counts as
    // finished.
    return Radian(normalize_angle((ball_direction - self.body_angle() - offset).radian(), true))
               .abs() <= tolerance;
}

Soccer_Composite_Command Act_Face_To_Ball::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    // Every cycle: our own position first, then the ball seen in this cycle.
    if (!position_queue.has_next()) {
        position_queue.push(new Act_Guarantee_Self_Position(field_recog));
    }
    if (position_queue.has_next()) {
        return position_queue.pop();
    }
    if (!search_queue.has_next()) {
        // 0 is the accuracy level of the ball's coordinate that Act_Find_Ball::finished compares
        // against.
        search_queue.push(new Act_Find_Ball(field_recog, 0));
    }
    if (search_queue.has_next()) {
        return search_queue.pop();
    }
    const Player_Reference& self = field_recog.self();
    const Ball_Reference& ball = field_recog.ball();
    const D2_Vector next_self = self.coordinate().vector + self.velocity().vector;
    const D2_Vector next_ball = ball.coordinate().vector + ball.velocity().vector;
    // Self at (0, 0) moving (0, 1), ball at (5, 1) at rest, body 0 and offset 0: next_self is (0,
    // 1), so the turn is 0.
    const Angle turn = Radian(normalize_angle(
        ((next_ball - next_self).theta() - self.body_angle() - offset).radian(), true));
    return turn_actual_command(field_recog, turn);
}
