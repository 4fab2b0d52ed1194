#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Stops the agent, then sweeps the surroundings with the body in 40-degree turns, one a cycle,
// the face along the body.
class Act_Scan_Field : public Soccer_Action {
public:
    // reverse: turn clockwise. turn_count: turns after the first.
    Act_Scan_Field(const Field_Recog_Interface& field_recog, bool reverse, int turn_count);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // The stop, then the turns.
    Command_Queue queue;
};
