#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;
class SServer_Param;

// The strongest kick one command can give, toward a direction or a point: full power, aimed so
// that the ball's own sideways drift is cancelled and its path ends on the wanted line.
class Act_Single_Hard_Kick_To : public Soccer_Action {
public:
    Act_Single_Hard_Kick_To(const Field_Recog_Interface& field_recog, const D2_Vector& target);
    Act_Single_Hard_Kick_To(const Field_Recog_Interface& field_recog, const Angle& direction);
    ~Act_Single_Hard_Kick_To() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

    // The kick for the present ball and self; the point form aims from the ball.
    static Soccer_Composite_Command single_command(const Field_Recog_Interface& field_recog,
                                                   const Angle& direction);
    static Soccer_Composite_Command single_command(const Field_Recog_Interface& field_recog,
                                                   const D2_Vector& target);

private:
    bool by_direction;
    // Absolute; 0 when built with a point.
    Angle direction;
    // (0, 0) when built with a direction.
    D2_Vector target;
};

// The geometry of the hard kick toward the absolute direction; fills only the outputs given.
// A velocity is the ball's right after the kick, without noise or speed cap.
void single_hard_kick(const SServer_Param& param, const Angle& direction,
                      const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                      const D2_Vector& self_coordinate, const Angle& body_direction,
                      Soccer_Composite_Command* out_command, D2_Vector* out_velocity);

D2_Vector single_hard_kick_velocity(const Field_Recog_Interface& field_recog,
                                    const Angle& direction);
D2_Vector single_hard_kick_velocity(const Field_Recog_Interface& field_recog,
                                    const D2_Vector& target);
D2_Vector single_hard_kick_velocity(const SServer_Param& param, const Angle& direction,
                                    const D2_Vector& ball_coordinate,
                                    const D2_Vector& ball_velocity,
                                    const D2_Vector& self_coordinate, const Angle& body_direction);
D2_Vector single_hard_kick_velocity(const SServer_Param& param, const D2_Vector& target,
                                    const D2_Vector& ball_coordinate,
                                    const D2_Vector& ball_velocity,
                                    const D2_Vector& self_coordinate, const Angle& body_direction);

void single_hard_kick_command_and_velocity(const Field_Recog_Interface& field_recog,
                                           const Angle& direction,
                                           Soccer_Composite_Command* out_command,
                                           D2_Vector* out_velocity);
