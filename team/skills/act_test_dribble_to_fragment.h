#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// One step of a dribble toward a point or along a direction: decides once, from the first
// decision's world, how to go on with the ball at our feet, runs that one choice and is then
// finished, so that the owner makes a fresh fragment for the next step.
class Act_Test_Dribble_To_Fragment : public Soccer_Action {
public:
    Act_Test_Dribble_To_Fragment(const Field_Recog_Interface& field_recog, const D2_Vector& to,
                                 double arrival_distance);
    // The target is 10 m ahead along dir from where we stand at the decision.
    Act_Test_Dribble_To_Fragment(const Field_Recog_Interface& field_recog, const Angle& dir);
    ~Act_Test_Dribble_To_Fragment() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Also when the ball is out of reach, or when we stand at the point with the ball at rest.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // (0, 0) in the direction form.
    D2_Vector to;
    // 0 in the point form.
    Angle dir;
    bool to_point;
    double arrival_distance;
    bool started = false;
    Command_Queue command_queue;
};
