#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/exclusive_queue_controler.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The goalkeeper's positioning in open play: keeps his own position known, looks for a ball
// he has lost, walks to the best position for the ball and otherwise faces it, with his neck
// on the ball. It never finishes.
class Act_Harnel_Basic_Mode : public Soccer_Action {
public:
    explicit Act_Harnel_Basic_Mode(const Field_Recog_Interface& field_recog);
    // Member-wise: the copy's controller manages the copy's own queues.
    Act_Harnel_Basic_Mode(const Act_Harnel_Basic_Mode& other) = default;
    Act_Harnel_Basic_Mode& operator=(const Act_Harnel_Basic_Mode&) = delete;
    ~Act_Harnel_Basic_Mode() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

private:
    // At most one of the search, the move and the facing holds work.
    Exclusive_Queue_Controler queue_controler;
    Command_Queue find_ball_queue;
    Command_Queue move_queue;
    Command_Queue face_queue;
    // Outside the controller: knowing where we stand comes before everything else.
    Command_Queue self_position_queue;
};
