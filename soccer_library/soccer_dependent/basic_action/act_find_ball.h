#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Looks for the ball: turns toward where it was last estimated, sweeps further and further to
// both sides of that, faces the centre of the field, and then keeps turning until the ball has
// been seen well enough. The face stays along the body throughout.
class Act_Find_Ball : public Soccer_Action {
public:
    // required_accuracy: the accuracy level of the ball's coordinate that ends the search.
    Act_Find_Ball(const Field_Recog_Interface& field_recog, int required_accuracy);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // Queued at the first decision, from the ball as known then.
    void queue_search();

    Command_Queue queue;
    bool queued = false;
    int required_accuracy;
    // Decisions made after the search sequence ran out.
    int idle_count = 0;
};
