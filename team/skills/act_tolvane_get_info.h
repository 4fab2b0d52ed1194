#pragma once

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// This cycle's look for the strategies: get_info_command's order of looks, with the ball
// holder's next move from the pass-course table added, so that a shot makes sure of the
// opponent goalkeeper and a receiver not seen now is looked for. Names its choice in the trace.
Soccer_Composite_Command choose_look_target(const Field_Recog_Interface& field_recog);

// Starts choose_look_target's tour of the field over, at 0 degrees; the tour is shared by the
// whole process and is not the one of get_info_command.
void reset_look_target_index();

// Sends choose_look_target once.
class Act_Tolvane_Get_Info : public Soccer_Action {
public:
    explicit Act_Tolvane_Get_Info(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();
};
