#include "player/flat_10.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "player/formation_lines.h"

#include <algorithm>
#include <cassert>

namespace {

// By uniform number, for the empty role: the keeper in the middle, the field players 0.1 of
// the half width apart from one touch line to the other. The line has no depth of its own.
const formation_rates::Number_Rate number_rates[MAX_PLAYER] = {
    {0.0, 0.0},  {0.0, -0.45}, {0.0, -0.35}, {0.0, -0.25}, {0.0, -0.15}, {0.0, -0.05},
    {0.0, 0.05}, {0.0, 0.15},  {0.0, 0.25},  {0.0, 0.35},  {0.0, 0.45},
};

}  // namespace

Act_Flat_10::Act_Flat_10(const Field_Recog_Interface& field_recog, const std::string& role)
    : Act_Tolvane(field_recog, role) {}

Soccer_Composite_Command Act_Flat_10::action() {
    debug_stream << "Act_Flat_10::action()" << std::endl;
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Flat_10::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Flat_10(*this));
}

void Act_Flat_10::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    assert(f.self().player_number() >= 1);
    formation_rate(role, f.self().player_number(), number_rates, x_rate, y_rate);
}

D2_Vector Act_Flat_10::positioning_target() const {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Formation_Lines lines = formation_lines(field_recog);
    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    // The whole line stands level with the ball point, as far as the lines allow.
    const double x = std::max(std::min(lines.ball_point.x(), lines.front_line), lines.back_line);
    return formation_point(field_recog, lines, x, y_rate);
}
