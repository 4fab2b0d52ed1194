#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "field_recog/field_recog_interface.h"

// The online coach: registers like a player and sends nothing; before kick-off it traces the
// heterogeneous player types once all of them have arrived.
class Act_Tolvane_Coach : public Soccer_Action {
public:
    explicit Act_Tolvane_Coach(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override { return false; }

protected:
    virtual Soccer_Composite_Command decide();

private:
    // Nothing is ever queued; kept for the shape every strategy has.
    Command_Queue queue;
};
