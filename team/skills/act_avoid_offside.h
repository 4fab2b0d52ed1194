#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Runs straight back toward our goal line at full power while we stand beyond the opponents'
// defence line; done the moment we are onside.
class Act_Avoid_Offside : public Soccer_Action {
public:
    explicit Act_Avoid_Offside(const Field_Recog_Interface& field_recog);
    ~Act_Avoid_Offside() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // The backward move, kept from cycle to cycle.
    Command_Queue queue;
};
