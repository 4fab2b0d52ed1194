#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Looks for one teammate: turns toward where he is expected and then further and further to
// both sides of that, the face along the body, until he is seen or the sweep is over.
class Act_Find_Teammate : public Soccer_Action {
public:
    Act_Find_Teammate(const Field_Recog_Interface& field_recog, int player_number);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    // body with the straightening neck turn, unless it holds a neck turn already.
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

private:
    bool started = false;
    int player_number;
    Command_Queue queue;
};
