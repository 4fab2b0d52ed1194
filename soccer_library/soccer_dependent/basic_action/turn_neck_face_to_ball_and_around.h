#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;
class Soccer_Object_Reference;

// The general neck choice: after the body command, look at the ball when it was not seen or
// its velocity is old, at the opponent goalkeeper near his line, at players seen without side
// or number and at players whose positions are old; otherwise at the next of nine directions
// in turn. The body command and any sub-command it carries stay as they are.
Soccer_Composite_Command turn_neck_face_to_ball_and_around(const Field_Recog_Interface& field_recog,
                                                           const Soccer_Composite_Command& body);

// Whether some neck angle within 90 degrees of the predicted body brings the object's look
// point into the view cone; the current neck angle plays no part.
bool visible_after_command(const Field_Recog_Interface& field_recog,
                           const Soccer_Object_Reference& object,
                           const D2_Vector& predicted_position,
                           const Angle& predicted_body_direction);

// body with the neck turn that points the face at the object's look point after it.
Soccer_Composite_Command turn_neck_face_to_object(const Field_Recog_Interface& field_recog,
                                                  const Soccer_Composite_Command& body,
                                                  const Soccer_Object_Reference& object);

// The scan through the nine directions is shared by every caller in the process; this puts it
// back at its first direction (0 degrees).
void reset_neck_scan_counter();

// Gives the body command with the neck turn of turn_neck_face_to_ball_and_around, once.
class Act_Option_Turn_Neck_Face_To_Ball_And_Around : public Soccer_Action {
public:
    Act_Option_Turn_Neck_Face_To_Ball_And_Around(const Field_Recog_Interface& field_recog,
                                                 const Soccer_Composite_Command& body);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Soccer_Composite_Command body;
};
