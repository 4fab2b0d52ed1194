/*
 * Searches for one teammate. The first decision queues a face toward his expected next position
 * and then eight relative turns sweeping to both sides. Every body command leaves with the
 * straightening neck turn merged in. finished holds once his coordinate's accuracy level reaches
 * 0, or once the sweep has started and the queue is empty. If decide is still called after that,
 * it returns an illegal command.
 */
#include "basic_action/act_find_teammate.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_turn_relative.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Find_Teammate::Act_Find_Teammate(const Field_Recog_Interface& field_recog, int player_number)
    : Soccer_Action(field_recog), player_number(player_number) {}

Soccer_Composite_Command Act_Find_Teammate::action() {
    trace_line("Act_Find_Teammate::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Find_Teammate::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Find_Teammate(*this));
}

bool Act_Find_Teammate::finished() {
    if (field_recog_interface().teammate(player_number).coordinate().accuracy_level >= 0) {
        return true;
    }
    // Before the first decision the queue is empty too, so started keeps that from counting as a
    // finished sweep.
    return started && queue.empty();
}

Soccer_Composite_Command Act_Find_Teammate::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (!started) {
        const Player_Reference& teammate = field_recog.teammate(player_number);
        // His expected position is his coordinate plus his velocity.
        queue.push(new Act_Face_To(field_recog,
                                   teammate.coordinate().vector + teammate.velocity().vector,
                                   Act_Face_To::DEFAULT_TOLERANCE));
        // Each relative to where the last left the body: -40, +40, -80, +80, -120, +120, -160
        // and +160 degrees from the teammate's expected direction.
        for (double turn : {-40.0, 80.0, -120.0, 160.0, -200.0, 240.0, -280.0, 320.0}) {
            // Each relative turn has a 1.5-degree tolerance.
            queue.push(new Act_Turn_Relative(field_recog, Degree(turn), Degree(1.5)));
        }
        started = true;
    }
    if (queue.has_next()) {
        return queue.pop();
    }
    // Reached only once the sweep has run out.
    return Soccer_Command::illegal();
}

Soccer_Composite_Command Act_Find_Teammate::with_neck_command(
    const Soccer_Composite_Command& body) {
    return body.merged(straightening_neck_turn(field_recog_interface()));
}
