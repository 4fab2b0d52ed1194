#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Reaches a point with a planned number of move commands, one per cycle, each covering an
// equal share of the way from where the agent stood when asked first.
class Act_Gradual_Move : public Soccer_Action {
public:
    // Fewer than one step means one.
    Act_Gradual_Move(const Field_Recog_Interface& field_recog, const D2_Vector& target, int steps);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    void plan();

    D2_Vector target;
    int steps;
    // The planned move commands.
    Command_Queue queue;
    bool started = false;
};
