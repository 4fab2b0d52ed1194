#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"

#include <string>

class Field_Recog_Interface;

// The default strategy of the player program: a formation role, and where the player stands
// in that formation while he does not play the ball.
class Act_Tolvane : public Soccer_Action {
public:
    Act_Tolvane(const Field_Recog_Interface& field_recog, const std::string& role);

    // The formation rates of the role, or of our uniform number when the role is empty.
    void base_position_rate(double* x_rate, double* y_rate) const;
    // This cycle's formation target, between the formation lines; the points around us are
    // scored for the trace only.
    D2_Vector positioning_target() const;
    // The score of standing at point; 0 for a point behind our defense line, too close to the
    // offside line or near a touch line.
    static double positioning_eval(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                   bool attacking, const D2_Vector& ball_point,
                                   double depth_margin);

protected:
    std::string role;
};
