#pragma once

#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"
#include "player/formation_rates.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/referee_info.h"

#include <string>

class Field_Recog_Interface;

// Keeps a player this far inside the touch lines.
constexpr double touch_line_margin = 2.0;

// The default formation's rates of a role: x from the back line (0) to the front line (1), y a
// fraction of the pitch half width. A role outside the table stands at (0, 0).
void formation_role_rate(const std::string& role, double* x_rate, double* y_rate);
// The rates of a non-empty role as above; for the empty role, our uniform number's row of
// number_rates.
void formation_rate(const std::string& role, int number,
                    const formation_rates::Number_Rate (&number_rates)[MAX_PLAYER], double* x_rate,
                    double* y_rate);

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

// How far in front of the offside line a player keeps: 2, or 5 once the ball is beyond x 30.
double offside_depth_margin(const Field_Recog_Interface& field_recog);

// The back line by the ball point's x alone, before the race and the restarts move it: 5
// behind a ball point in our third but never deeper than -42.5, else -25, and at most 35
// behind the ball point.
double ball_back_line(double ball_point_x);

// Our goalkeeper's restarts, which are his to take: our goal kick, and our free kick after he
// caught the ball.
bool our_keepers_restart(Play_Mode mode, const Referee_Info& referee_message);
// Their goalkeeper's restarts: their goal kick, and their free kick after a goalkeeper's catch
// (the free kick being theirs says whose keeper caught the ball).
bool their_keepers_restart(Play_Mode mode, const Referee_Info& referee_message);

// The formation point at x with the lateral rate y_rate: y follows half the ball point
// sideways, x keeps the depth margin behind the offside line, y stays off the touch lines.
D2_Vector formation_point(const Field_Recog_Interface& field_recog, const Formation_Lines& lines,
                          double x, double y_rate);
// The point (x, y) kept depth_margin behind the offside line and touch_line_margin inside the
// touch lines.
D2_Vector kept_on_side(const Field_Recog_Interface& field_recog, double x, double y,
                       double depth_margin);
