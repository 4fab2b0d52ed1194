#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Moves the ball at our feet with small kicks to a place given relative to the body, and on
// request brings it to rest there.
class Act_Handle_Ball_Relative : public Soccer_Action {
public:
    // relative_target: in the body frame, straight ahead along +x. require_rest: the ball must
    // also have come to rest (below 0.01) within the tolerance.
    Act_Handle_Ball_Relative(const Field_Recog_Interface& field_recog,
                             const D2_Vector& relative_target, double tolerance, bool require_rest);
    ~Act_Handle_Ball_Relative() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Also when the ball is out of reach.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // Act_Stop_Ball sub-actions, once the ball is within the tolerance.
    Command_Queue queue;
    D2_Vector relative_target;
    double tolerance;
    bool require_rest;
};

// The offset of point from our coordinate turned into our body frame, straight ahead along +x.
D2_Vector body_frame_position(const Field_Recog_Interface& field_recog, const D2_Vector& point);
