#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Holds the ball at our feet: stops ball and self first, then shields the ball on the side
// away from the nearest opponent when one comes close, and otherwise keeps it still and
// looks around.
class Act_Keep_Ball : public Soccer_Action {
public:
    explicit Act_Keep_Ball(const Field_Recog_Interface& field_recog);
    ~Act_Keep_Ball() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Once the ball is out of reach.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    Command_Queue queue;
};
