#pragma once

#include "d2_vector/d2_vector.h"

#include <string>

class Field_Recog_Interface;

// The rates of a formation role: x from the back line (0) to the front line (1), y a
// fraction of the pitch half width. A role outside the table stands at (0, 0).
void formation_role_rate(const std::string& role, double* x_rate, double* y_rate);

// Between which lines the formation stands this cycle, and around which ball point.
struct Formation_Lines {
    // Our side gets to the ball first, the ball is far up, or we are close to the opponents'
    // line.
    bool attacking = false;
    // The ball where the race for it is decided.
    D2_Vector ball_point;
    double back_line = 0.0;
    double front_line = 0.0;
    // How far in front of the offside line a player keeps.
    double depth_margin = 0.0;
};

Formation_Lines formation_lines(const Field_Recog_Interface& field_recog);

// The formation point at x with the lateral rate y_rate: y follows half the ball point
// sideways, x keeps the depth margin behind the offside line, y stays off the touch lines.
D2_Vector formation_point(const Field_Recog_Interface& field_recog, const Formation_Lines& lines,
                          double x, double y_rate);
