#pragma once

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// This cycle's look at the worst-known part of the field: the ball, the opponent goalkeeper,
// players whose side or position is poorly known, or else the next direction of a fixed tour
// of the field. Body and neck turn toward it.
Soccer_Composite_Command get_info_command(const Field_Recog_Interface& field_recog);

// Starts the tour of the field over, at 0 degrees; the tour is shared by the whole process.
void reset_default_look_index();

// Sends get_info_command once.
class Act_Get_Info : public Soccer_Action {
public:
    explicit Act_Get_Info(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();
};
