#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The goalkeeper program's top action: each cycle the play mode chooses which of its queues
// answers, the preparation before kick-off, facing the ball at a kick-off, our free kick or
// goal kick, or open play. A free kick or goal kick once started runs on into the next play
// modes until it finishes. It never finishes.
class Act_Harnel : public Soccer_Action {
public:
    explicit Act_Harnel(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // The free kick first, then open play; an illegal command when neither has work.
    Soccer_Composite_Command free_kick_or_play_on();

    Command_Queue before_kick_off_queue;
    // Never cleared: a facing that ends at once is dropped by the queue itself.
    Command_Queue kick_off_queue;
    // The one open-play action, never cleared.
    Command_Queue play_on_queue;
    Command_Queue free_kick_queue;
    // The cycles in which the last preparation and the last free kick were queued: one of
    // each per play-mode start.
    int before_kick_off_cycle = -1;
    int free_kick_cycle = -1;
};
