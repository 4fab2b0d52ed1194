#pragma once

#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;
class Soccer_Object_Reference;

// The neck parts of a cycle's command. The server carries out the body command first and then
// turns the neck relative to the new body direction, so each neck turn is computed against the
// posture the body command will leave. Each returns the neck part alone, with a No_Command
// body, for its caller to merge behind its own body command.

// Where a neck turn toward a moving object aims: its coordinate plus half its velocity.
D2_Vector look_point(const Soccer_Object_Reference& object);

// Our position and body direction once body has been carried out: a turn turns the body by
// what its moment gives at our speed, a dash adds its acceleration along the body, and every
// other kind leaves only our velocity to move us. The direction is not normalised.
void predict_self_after_command(const Field_Recog_Interface& field_recog,
                                const Soccer_Composite_Command& body, D2_Vector& position,
                                Angle& body_direction);

// The neck turn that points the face at point, or along an absolute direction, after body, or
// as near to it as the neck reaches; nothing when the turn would be below 0.1 degree.
Soccer_Composite_Command turn_neck_face_to(const Field_Recog_Interface& field_recog,
                                           const Soccer_Composite_Command& body,
                                           const D2_Vector& point);
Soccer_Composite_Command turn_neck_face_to(const Field_Recog_Interface& field_recog,
                                           const Soccer_Composite_Command& body,
                                           const Angle& direction);
// The same toward the ball's look point.
Soccer_Composite_Command turn_neck_face_to_ball(const Field_Recog_Interface& field_recog,
                                                const Soccer_Composite_Command& body);

// The neck turn that sets the neck to relative_angle from the body, or to the limit of the neck
// nearer to it; always a turn, even of 0.
Soccer_Composite_Command turn_neck_to_relative_angle(const Field_Recog_Interface& field_recog,
                                                     const Angle& relative_angle);

// The turn that brings the face back along the body: minus our neck angle as it is now.
Soccer_Command straightening_neck_turn(const Field_Recog_Interface& field_recog);
