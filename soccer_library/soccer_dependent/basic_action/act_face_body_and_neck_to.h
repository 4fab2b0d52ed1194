#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Turns the body toward a point or an absolute direction with Act_Face_To, and in every cycle
// the neck so that the face points there after the body command.
class Act_Face_Body_And_Neck_To : public Soccer_Action {
public:
    // also_body: the body must face the target too before the action is finished.
    Act_Face_Body_And_Neck_To(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                              bool also_body, const Angle& tolerance);
    Act_Face_Body_And_Neck_To(const Field_Recog_Interface& field_recog, const Angle& direction,
                              bool also_body, const Angle& tolerance);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    // body with the neck turn toward the target added, unless it holds one already.
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

private:
    // The direction of the target from where we stand now.
    Angle target_direction() const;

    bool by_point;
    // (0, 0) when the target is a direction.
    D2_Vector point;
    // Absolute; 0 when the target is a point.
    Angle direction;
    bool also_body;
    Angle tolerance;
    // Act_Face_To sub-actions.
    Command_Queue queue;
};
