/*
 * Brings the goalkeeper to the point (-50, 0) and turns him to 0 degrees before a kick-off.
 * Act_Harnel_Before_Kick_Off only wraps one Act_Harnel_Prepare made with four steps. At each
 * level, decide returns the next command of its queue, or no command when the queue has none.
 */
#include "goalie/act_harnel_before_kick_off.h"

#include "basic_action/act_face_to.h"
#include "debug_stream/debug_stream.h"
#include "goalie/act_gradual_move.h"
#include "skills/team_rules.h"

Act_Harnel_Prepare::Act_Harnel_Prepare(const Field_Recog_Interface& field_recog, int steps)
    : Soccer_Action(field_recog), target(D2_Vector::XY, -50.0, 0.0) {
    // The gradual move plans its steps on the first cycle it runs, so the way is shared out from
    // where the agent stands then, not from where he stood at construction.
    queue.push(new Act_Gradual_Move(field_recog, target, steps));
    queue.push(new Act_Face_To(field_recog, Degree(0), Degree(2)));
}

Soccer_Composite_Command Act_Harnel_Prepare::action() {
    trace_line("Act_Harnel_Prepare::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel_Prepare::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Prepare(*this));
}

bool Act_Harnel_Prepare::finished() { return queue.empty(); }

Soccer_Composite_Command Act_Harnel_Prepare::decide() {
    return team_rules::next_of(queue).value_or(Soccer_Command::no_command());
}

Act_Harnel_Before_Kick_Off::Act_Harnel_Before_Kick_Off(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    queue.push(new Act_Harnel_Prepare(field_recog, 4));
}

Soccer_Composite_Command Act_Harnel_Before_Kick_Off::action() {
    trace_line("Act_Harnel_Before_Kick_Off::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel_Before_Kick_Off::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Before_Kick_Off(*this));
}

bool Act_Harnel_Before_Kick_Off::finished() { return queue.empty(); }

Soccer_Composite_Command Act_Harnel_Before_Kick_Off::decide() {
    return team_rules::next_of(queue).value_or(Soccer_Command::no_command());
}
