/*
 * Searches for the ball with a sequence built once, at the first decision. The sequence is a
 * self-position check, a coarse face toward the ball's last estimate, a sweep of relative turns,
 * and a face toward the field's origin. Each queued command carries a neck turn of minus the
 * current neck angle, which brings the face back along the body. Once the queue runs out, every
 * further decision turns the body and straightens the neck. finished depends only on the ball's
 * accuracy level reaching required_accuracy.
 */
#include "basic_action/act_find_ball.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_turn_actual.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <ostream>

Act_Find_Ball::Act_Find_Ball(const Field_Recog_Interface& field_recog, int required_accuracy)
    : Soccer_Action(field_recog), required_accuracy(required_accuracy) {}

Soccer_Composite_Command Act_Find_Ball::action() {
    trace_line("Act_Find_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Find_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Find_Ball(*this));
}

bool Act_Find_Ball::finished() {
    return field_recog_interface().ball().coordinate().accuracy_level >= required_accuracy;
}

void Act_Find_Ball::queue_search() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    // The ball estimate is read once here; later turns of the sequence do not follow updates to
    // it.
    const D2_Vector ball = field_recog.ball().coordinate().vector;
    queue.push(new Act_Guarantee_Self_Position(field_recog));
    if (debug_stream.good()) {
        debug_stream << "ball = [" << ball << "]?" << std::endl;
    }
    // 15 degrees is enough tolerance for a first look toward the estimate.
    queue.push(new Act_Face_To(field_recog, ball, Degree(15)));
    // Each relative to where the last left the body: -40, +40, -80 and +80 degrees from the
    // ball's last direction.
    for (double turn : {-40.0, 80.0, -120.0, 160.0}) {
        queue.push(new Act_Turn_Actual(field_recog, Degree(turn)));
    }
    // The field's origin, (0, 0), with a wide 30-degree tolerance.
    queue.push(new Act_Face_To(field_recog, D2_Vector(D2_Vector::XY, 0.0, 0.0), Degree(30)));
    // Set so the sequence is never rebuilt, even after it has run out.
    queued = true;
}

Soccer_Composite_Command Act_Find_Ball::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (!queued) {
        queue_search();
    }
    if (queue.has_next()) {
        // With the neck at 30 degrees, this adds a neck turn of -30 degrees.
        return queue.pop().add_turn_neck(-field_recog.self().neck_angle());
    }
    ++idle_count;
    // Past the fourteenth idle decision the count itself becomes the moment, in degrees.
    const Angle moment = idle_count <= 14 ? Degree(35) : Degree(idle_count);
    return Soccer_Composite_Command(straightening_neck_turn(field_recog))
        .merged(Soccer_Command::turn(moment));
}
