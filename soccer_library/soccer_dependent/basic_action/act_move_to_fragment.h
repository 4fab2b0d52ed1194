#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// One step of a run toward a point or along a direction: a turn toward the target, or a dash
// forward or backward, after which the fragment is done.
class Act_Move_To_Fragment : public Soccer_Action {
public:
    // back_dash_when_near: a back dash may be chosen within 10 of the target; back_dash: at
    // any distance. A negative max_dash_power means the largest power.
    Act_Move_To_Fragment(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                         double distance_tolerance, bool back_dash_when_near, double max_dash_power,
                         bool back_dash);
    // direction: absolute.
    Act_Move_To_Fragment(const Field_Recog_Interface& field_recog, const Angle& direction,
                         bool back_dash_when_near, double max_dash_power, bool back_dash);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Never while our position is not established; a point target is reached within the
    // tolerance, otherwise the fragment is done after its dash.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // Turns sent so far; never goes back, so a kept fragment turns four times at most.
    int turn_count = 0;
    // Act_Guarantee_Self_Position sub-actions.
    Command_Queue queue;
    bool by_point;
    // In direction mode, 10 ahead along the direction, set at every decision.
    D2_Vector target;
    double distance_tolerance;
    // Absolute; 0 when the target is a point.
    Angle direction;
    bool back_dash_when_near;
    double max_dash_power;
    bool back_dash;
};
