#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The strategies' neck choice for a body command: the ball when it may be taken at once and
// its estimate is stale, the opponent goalkeeper (or who may be him, or else their goal), the
// pass receiver to find, then players seen without side or with old positions, and last the
// ball-and-surroundings scan; only a target the neck can bring into view after the command is
// looked at. The body command and its sub-commands stay; a neck turn is added when it has none.
Soccer_Composite_Command choose_neck_target(const Field_Recog_Interface& field_recog,
                                            const Soccer_Composite_Command& body);

// Whether some neck angle within 90 degrees of the predicted body brings point into the view
// cone; the current neck angle plays no part.
bool point_visible_after_command(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                 const D2_Vector& predicted_position,
                                 const Angle& predicted_body_direction);

// Gives the body command with the neck turn of choose_neck_target, once.
class Act_Option_Turn_Neck_Tolvane_Get_Info : public Soccer_Action {
public:
    Act_Option_Turn_Neck_Tolvane_Get_Info(const Field_Recog_Interface& field_recog,
                                          const Soccer_Composite_Command& body);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Soccer_Composite_Command body;
};
