#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The goalkeeper's goal kick, also taken for every free kick of ours but the one after his
// catch: he looks for the ball, walks to the goal area's corner on the ball's side, goes to
// the ball, faces up the field and clears. It ends once the ball is seen out of our penalty
// area, or soon after the play mode has moved on.
class Act_Harnel_Goal_Kick_Mode : public Soccer_Action {
public:
    explicit Act_Harnel_Goal_Kick_Mode(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

private:
    Command_Queue queue;
    bool built = false;
    D2_Vector face_target;
};

// The goalkeeper's free kick after his own catch: with the ball in his hands he recovers,
// moves across the goal, looks around and passes, or clears once no pass has come for a
// while. It ends when the ball has left his hands.
class Act_Harnel_Feed_Kick_Mode : public Soccer_Action {
public:
    explicit Act_Harnel_Feed_Kick_Mode(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

private:
    Command_Queue queue;
    bool built = false;
    bool look_queued = false;
    // Where he caught the ball; he moves to the other side of the goal.
    double catch_y = 0.0;
    // Never reset: past the limit every idle cycle clears.
    int idle_cycles = 0;
};

// What the goalkeeper runs from the start of our free kick or goal kick: the feed kick when
// the referee has just given him the ball for his catch, the goal kick otherwise, chosen once
// and run to its end.
class Act_Harnel_Free_Kick_Mode : public Soccer_Action {
public:
    explicit Act_Harnel_Free_Kick_Mode(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    bool started = false;
    Command_Queue queue;
};
