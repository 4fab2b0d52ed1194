#include "basic_action/act_scan_field.h"

#include "basic_action/act_stop.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Scan_Field::Act_Scan_Field(const Field_Recog_Interface& field_recog, bool reverse,
                               int turn_count)
    : Soccer_Action(field_recog) {
    queue.push(new Act_Stop(field_recog, 0.01));
    const Angle step = Degree(reverse ? -40.0 : 40.0);
    // The moments are sent as they are: the agent stands still by then. The first turn
    // straightens the neck, the later ones keep it where it is on the body.
    queue.push(Soccer_Composite_Command(Soccer_Command::turn(step))
                   .merged(straightening_neck_turn(field_recog)));
    for (int turn = 0; turn < turn_count; ++turn) {
        queue.push(Soccer_Composite_Command(Soccer_Command::turn(step))
                       .merged(Soccer_Command::turn_neck(Angle())));
    }
}

Soccer_Composite_Command Act_Scan_Field::action() {
    trace_line("Act_Scan_Field::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Scan_Field::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Scan_Field(*this));
}

bool Act_Scan_Field::finished() { return queue.empty(); }

Soccer_Composite_Command Act_Scan_Field::decide() {
    if (queue.has_next()) {
        return queue.pop();
    }
    return Soccer_Command::illegal();
}
