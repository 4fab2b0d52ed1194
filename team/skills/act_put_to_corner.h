#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The point near the opponents' corner flag on our own half of the width (y exactly 0
// counts as the positive half), or on the other half when corner_side is 1.
D2_Vector corner_point(const Field_Recog_Interface& field_recog, int corner_side);
// The ball's velocity right after the put kick toward corner_point.
D2_Vector corner_put_velocity(const Field_Recog_Interface& field_recog, int corner_side);

// One put kick toward the corner point, chosen once on the first decision; finished when
// that kick has run, or whenever we cannot kick the ball.
class Act_Put_To_Corner : public Soccer_Action {
public:
    Act_Put_To_Corner(const Field_Recog_Interface& field_recog, int corner_side);
    ~Act_Put_To_Corner() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    bool started = false;
    Command_Queue queue;
    int corner_side;
};
