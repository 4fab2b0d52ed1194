#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Turns the body toward a point or an absolute direction within a tolerance, once the agent
// knows where it stands.
class Act_Face_To : public Soccer_Action {
public:
    // The tolerance most callers pass: 1.5 degrees.
    static const Angle DEFAULT_TOLERANCE;

    Act_Face_To(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                const Angle& tolerance);
    Act_Face_To(const Field_Recog_Interface& field_recog, const Angle& direction,
                const Angle& tolerance);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Judged from where we stand now, though the turn aims from where we will be.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    enum class Target_Kind { Direction = 0, Point = 1 };

    Target_Kind target_kind;
    D2_Vector point;
    // Absolute; 0 when the target is a point.
    Angle direction;
    Angle tolerance;
    // Act_Guarantee_Self_Position sub-actions.
    Command_Queue queue;
};

// The facing decision in one step, without making sure of our position: the turn toward the
// direction, or toward the point from the position we will have next cycle; a No_Command body
// when the body is already within the tolerance.
Soccer_Composite_Command face_to_command(const Field_Recog_Interface& field_recog,
                                         const Angle& direction, const Angle& tolerance);
Soccer_Composite_Command face_to_command(const Field_Recog_Interface& field_recog,
                                         const D2_Vector& point, const Angle& tolerance);
