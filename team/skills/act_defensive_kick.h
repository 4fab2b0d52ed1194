#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// A defender's answer to a ball at its feet, decided once: clear at once when an opponent is
// close enough to take it, else stop the rolling ball or face the clearing direction first, or
// clear when already facing it. A finished stop or turn ends the action; the owner decides again.
class Act_Defensive_Kick : public Soccer_Action {
public:
    explicit Act_Defensive_Kick(const Field_Recog_Interface& field_recog);
    ~Act_Defensive_Kick() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Also as soon as the ball is out of our reach.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    bool started = false;
    // The one sub-action chosen.
    Command_Queue queue;
};
