/*
 * Turns on the spot until self position and body direction are known. The constructor queues turns
 * of 180, 90, -180 and -90, and decide sends one per call, then 45 on every call after that.
 * finished reads recognition afresh, so turning ends as soon as both are known.
 */
#include "basic_action/act_guarantee_self_position.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Guarantee_Self_Position::Act_Guarantee_Self_Position(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    // Sent as they are: at any speed they sweep the view round.
    for (double moment : {180.0, 90.0, -180.0, -90.0}) {
        queue.push(Soccer_Command::turn(Degree(moment)));
    }
}

Soccer_Composite_Command Act_Guarantee_Self_Position::action() {
    trace_line("Act_Guarantee_Self_Position::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Guarantee_Self_Position::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Guarantee_Self_Position(*this));
}

// Both must hold: an accuracy level of 0 or above, and a valid body angle.
bool Act_Guarantee_Self_Position::finished() {
    const Player_Reference& self = field_recog_interface().self();
    return self.coordinate().accuracy_level >= 0 && self.body_angle().valid();
}

// Once the four queued turns are spent, the fixed 45 keeps the view moving for as long as the
// action lasts.
Soccer_Composite_Command Act_Guarantee_Self_Position::decide() {
    if (queue.empty()) {
        return Soccer_Command::turn(Degree(45));
    }
    return queue.pop();
}
