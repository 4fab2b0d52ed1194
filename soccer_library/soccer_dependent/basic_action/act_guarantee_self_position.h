#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Turns on the spot until the agent has seen where it stands and knows its body direction:
// half turns and quarter turns to both sides first, then eighth turns.
class Act_Guarantee_Self_Position : public Soccer_Action {
public:
    explicit Act_Guarantee_Self_Position(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    Command_Queue queue;
};
