#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The goalkeeper's place before a kick-off: a few moves to the front of our goal, then the
// body turned toward the opponents' goal.
class Act_Harnel_Prepare : public Soccer_Action {
public:
    // steps: the number of move commands that share out the way.
    Act_Harnel_Prepare(const Field_Recog_Interface& field_recog, int steps);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    D2_Vector target;
    // The gradual move, then the turn.
    Command_Queue queue;
};

// What the goalkeeper runs while the play mode is Before Kick Off: the preparation in four
// moves.
class Act_Harnel_Before_Kick_Off : public Soccer_Action {
public:
    explicit Act_Harnel_Before_Kick_Off(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    Command_Queue queue;
};
