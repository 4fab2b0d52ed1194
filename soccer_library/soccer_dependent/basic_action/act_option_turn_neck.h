#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// One-step actions that give a neck part alone (a No_Command body and at most a neck turn);
// their owner merges it behind its own body command.

// Points the face at a point or along an absolute direction after the given body command.
class Act_Option_Turn_Neck_Face_To : public Soccer_Action {
public:
    Act_Option_Turn_Neck_Face_To(const Field_Recog_Interface& field_recog,
                                 const Soccer_Composite_Command& body, const Angle& direction);
    Act_Option_Turn_Neck_Face_To(const Field_Recog_Interface& field_recog,
                                 const Soccer_Composite_Command& body, const D2_Vector& point);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Soccer_Composite_Command body;
    bool by_point;
    // Absolute; 0 when the target is a point.
    Angle direction;
    // (0, 0) when the target is a direction.
    D2_Vector point;
};

// Points the face at the ball's look point after the given body command.
class Act_Option_Turn_Neck_Face_To_Ball : public Soccer_Action {
public:
    Act_Option_Turn_Neck_Face_To_Ball(const Field_Recog_Interface& field_recog,
                                      const Soccer_Composite_Command& body);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Soccer_Composite_Command body;
};

// Sets the neck to an angle relative to the body.
class Act_Option_Turn_Neck_To_Relative_Angle : public Soccer_Action {
public:
    Act_Option_Turn_Neck_To_Relative_Angle(const Field_Recog_Interface& field_recog,
                                           const Angle& relative_angle);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Angle relative_angle;
};
