#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// One kick after which the freely rolling ball comes to rest at a point, allowing for its own
// remaining roll; the strongest single kick toward the point when one kick cannot get it there.
class Act_Single_Put_To : public Soccer_Action {
public:
    Act_Single_Put_To(const Field_Recog_Interface& field_recog, const D2_Vector& point);
    ~Act_Single_Put_To() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    D2_Vector point;
};

// The put kick for the present ball and self; kickability is the caller's to test.
Soccer_Composite_Command single_put_command(const Field_Recog_Interface& field_recog,
                                            const D2_Vector& point);

// The ball's velocity right after the put kick toward the point, without noise or speed cap.
D2_Vector single_put_velocity(const Field_Recog_Interface& field_recog, const D2_Vector& point);
// The same after a kick of that power and body-relative direction.
D2_Vector single_put_velocity(const Field_Recog_Interface& field_recog, double power,
                              const Angle& kick_direction);
