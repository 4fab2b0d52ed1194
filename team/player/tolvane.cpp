/*
 * Places the default strategy's field player. The formation lines give a back line, a front line,
 * the ball point, an attacking flag and a depth margin. The rates of the role or uniform number
 * place a base point between the lines. Points around us are then scored by positioning_eval,
 * which weighs attacking and defending differently and uses the lines' depth margin to keep points
 * away from the offside line.
 */
#include "player/tolvane.h"

#include "basic_action/act_shoot.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "player/formation_lines.h"
#include "player/positioning_eval_terms.h"
#include "skills/team_rules.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// By uniform number, for the empty role.
const formation_rates::Number_Rate number_rates[MAX_PLAYER] = {
    {0, 0},       {0, -0.4}, {0, 0},        {0, 0.4},      {0.35, 0.25}, {0.35, -0.25},
    {0.65, 0.65}, {0.7, 0},  {0.65, -0.65}, {0.95, -0.25}, {0.95, 0.25},
};

}  // namespace

Act_Tolvane::Act_Tolvane(const Field_Recog_Interface& field_recog, const std::string& role)
    : Soccer_Action(field_recog), role(role) {}

void Act_Tolvane::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    assert(f.self().player_number() >= 1);
    // number_rates is passed in as this strategy's table by uniform number.
    formation_rate(role, f.self().player_number(), number_rates, x_rate, y_rate);
}

D2_Vector Act_Tolvane::positioning_target() const {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Formation_Lines lines = formation_lines(field_recog);
    const D2_Vector& ball_point = lines.ball_point;

    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    // Defending near our own goal, the formation closes up toward its back line.
    if (!lines.attacking && ball_point.x() < -10.0) {
        // For example, a rate of 0.7 drops to 0.4, and 0.2 is held at 0 rather than going
        // negative.
        x_rate = std::max(x_rate - 0.3, 0.0);
    }
    // A rate of 0 stands on the back line and 1 on the front line: with the back line at −30 and
    // the front line at 10, 0.4 gives −30 + 40 × 0.4 = −14.
    const double x = lines.back_line + (lines.front_line - lines.back_line) * x_rate;
    const D2_Vector base_point = formation_point(field_recog, lines, x, y_rate);

    // The points around us are scored for the trace; any score that is a number keeps the
    // base point as the target.
    return team_rules::neighbour_target(
        field_recog.self().coordinate().vector, base_point, [&](const D2_Vector& point) {
            // Every point is scored against the same lines, attacking flag and depth margin.
            return positioning_eval(field_recog, point, lines.attacking, ball_point,
                                    lines.depth_margin);
        });
}

double Act_Tolvane::positioning_eval(const Field_Recog_Interface& field_recog,
                                     const D2_Vector& point, bool attacking,
                                     const D2_Vector& ball_point, double depth_margin) {
    const double pi = Math_Extention::PI;
    if (off_the_formation_ground(field_recog, point, depth_margin)) {
        return 0.0;
    }
    double value = nearest_teammate_distance(field_recog, point);
    if (attacking) {
        // When attacking, room from both sides is weighted: teammate 6 and opponent 4 give 20 × 6
        // + 30 × 4 = 240.
        value = 20.0 * value + 30.0 * nearest_opponent_distance(field_recog, point);

        if (point.distance(field_recog.opponent_team().goal_point()) < 35.0) {
            const Angle width = shoot_course_width(field_recog, -20);
            if (width >= Radian(pi / 12.0)) {
                value += 10.0 * width.degree() + 3000.0;
            }
        }

        const Angle angle = min_opponent_angle(field_recog, point, ball_point);
        // The angle bonuses stack. For example, 16 degrees passes the 10-degree test (500, plus
        // 100 per unit from the ball up to 5) and the 15-degree test (500 more), and then adds 160
        // toward a cap of 450.
        if (angle >= Radian(pi / 18.0)) {
            value += 500.0;
            value += 100.0 * std::min(point.distance(ball_point), 5.0);
        }
        if (angle >= Radian(pi / 12.0)) {
            value += 500.0;
        }
        value += 10.0 * std::min(angle.degree(), 45.0);

        const double lateral = lateral_opponent_distance(field_recog, point);
        if (lateral >= 5.0) {
            value += 500.0;
        }
        const double to_line = field_recog.opponent_team().defense_line() - point.x();
        // Near their defense line, sideways room is rewarded: lateral room of 7 at 4 short of the
        // line adds (10 − 4) × 7 × 100 = 4200; lateral room never exceeds 20, which bounds this
        // term.
        if (to_line < 10.0) {
            value += (10.0 - to_line) * lateral * 100.0;
        }

        value += 100.0 * opponents_on_course_count(field_recog, point, ball_point);
    } else {
        // When defending, the score keeps the plain teammate distance and adds 1000 for each
        // opponent on the course.
        value += 1000.0 * opponents_on_course_count(field_recog, point, ball_point);
    }
    debug_stream << "positioning eval[" << point << "] = " << value << std::endl;
    return value;
}
