#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// One kick that sends the ball from where it lies toward a point or along a field direction at
// the speed the power gives a resting ball at the ideal spot, whatever the ball does now.
class Act_Single_Kick_To : public Soccer_Action {
public:
    Act_Single_Kick_To(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                       double power);
    Act_Single_Kick_To(const Field_Recog_Interface& field_recog, const Angle& direction,
                       double power);
    ~Act_Single_Kick_To() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    bool by_direction;
    // Field direction; 0 when built with a target.
    Angle direction;
    // (0, 0) when built with a direction.
    D2_Vector target;
    // On the server's kick power scale.
    double power;
};

// The kick for the present ball and self; the target form aims from the ball.
Soccer_Composite_Command single_kick_command(const Field_Recog_Interface& field_recog,
                                             const D2_Vector& target, double power);
Soccer_Composite_Command single_kick_command(const Field_Recog_Interface& field_recog,
                                             const Angle& direction, double power);

// The ball's velocity right after the kick that single_kick_command gives, without noise or
// speed cap.
D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                               double power);
D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, const Angle& direction,
                               double power);
// The same after a kick of that power and body-relative direction.
D2_Vector single_kick_velocity(const Field_Recog_Interface& field_recog, double power,
                               const Angle& kick_direction);
