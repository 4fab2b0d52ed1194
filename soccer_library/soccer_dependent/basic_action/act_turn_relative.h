#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Turns the body by an angle from the direction it has when the action starts, through
// Act_Face_To; the target is fixed at the first decision.
class Act_Turn_Relative : public Soccer_Action {
public:
    Act_Turn_Relative(const Field_Recog_Interface& field_recog, const Angle& relative_angle,
                      const Angle& tolerance);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Before the first decision: the turn asked for is within the tolerance already.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    Angle relative_angle;
    Angle tolerance;
    // Absolute; 0 until the first decision.
    Angle target_direction;
    bool started = false;
    // The Act_Face_To that does the turning.
    Command_Queue queue;
};
