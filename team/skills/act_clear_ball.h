#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// How free a clearing kick along the absolute direction is: the angle between it and the
// nearest opponent or unidentified player within 40 of the ball, less what that player can
// reach; 0 when the direction is ruled out in front of our goal or at the touch line.
Angle clear_cone(const Field_Recog_Interface& field_recog, const Angle& direction);

// A clearing direction whose cone is at least step: toward points ahead by the touch line on
// the ball's side, then by sweeping angles, then asking depth more times for 0.7 of the cone;
// away from our goal or a few degrees off the x axis when nothing is free enough.
Angle clear_direction(const Field_Recog_Interface& field_recog, const Angle& step, int depth);

// An opponent or unidentified player has the ball within its control distance.
bool ball_controlled_by_opponent(const Field_Recog_Interface& field_recog);

// Gets the ball out of danger in one decision: a hard kick along the clearing direction, or a
// put short of the opponents' goal line when a 40 clear would pass a goal line.
class Act_Clear_Ball : public Soccer_Action {
public:
    // What every caller demands of the clearing direction: 15 degrees, three more tries.
    static const Angle DEFAULT_STEP;
    static const int DEFAULT_DEPTH = 3;

    explicit Act_Clear_Ball(const Field_Recog_Interface& field_recog);
    ~Act_Clear_Ball() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // The chosen kick.
    Command_Queue command_queue;
    bool started = false;
};
