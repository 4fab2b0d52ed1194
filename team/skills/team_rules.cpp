/*
 * Small helpers that several skills share. They take the next command from a command queue, sort
 * play modes by whether the ball is in play, test a point against our penalty box, pace dash power
 * by stamina and pick a move target around the player through a caller's scoring function. None of
 * them keeps state, and only neighbour_target calls back into caller code.
 */
#include "skills/team_rules.h"

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/sserver_param.h"
#include "soccer_basic_lib/soccer_command.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace team_rules {

Soccer_Composite_Command no_command() { return Soccer_Composite_Command(Soccer_Command()); }

// Pops only after has_next reports a ready command, so an empty queue gives nullopt instead of a
// pop.
std::optional<Soccer_Composite_Command> next_of(Command_Queue& queue) {
    if (queue.has_next()) {
        return queue.pop();
    }
    return std::nullopt;
}

// The action is pushed before the queue is asked, so its first command can come back from this
// same call.
std::optional<Soccer_Composite_Command> run(Command_Queue& queue, Soccer_Action* action) {
    queue.push(action);
    return next_of(queue);
}

bool ball_in_play(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Corner_Kick:
        case Play_Mode::Opponent_Free_Kick:
        case Play_Mode::Opponent_Goal_Kick:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Corner_Kick:
            return true;
        default:
            return false;
    }
}

bool inside_our_penalty_box(const D2_Vector& point) {
    constexpr double line_margin = 1.0;
    constexpr double side_margin = 0.2;
    // Both comparisons are strict, so a point exactly on the shrunk line or the shrunk side counts
    // as outside.
    return point.x() < SServer_Param::our_penalty_area_line_x() - line_margin &&
           std::fabs(point.y()) < SServer_Param::penalty_area_half_width() - side_margin;
}

double stamina_paced_power(double power, double stamina, double max_power,
                           double stamina_inc_max, const D2_Vector& self_at,
                           const D2_Vector& target, const D2_Vector& ball_point) {
    const D2_Vector to_target = target - self_at;
    const bool target_ahead = to_target.x() > 0.0 && to_target.x() > std::fabs(to_target.y());
    // The test is strict at 20: the ball point must be more than 20 m ahead of the player.
    // Example: stamina 1800 and max_power 100 give 25. Above 2500, the wanted power passes through
    // unchanged.
    if (ball_point.x() >= -35.0 && (target_ahead || ball_point.x() - self_at.x() > 20.0)) {
        if (stamina <= 1500.0) {
            power = 0.15 * max_power;
        } else if (stamina <= 2000.0) {
            power = 0.25 * max_power;
        } else if (stamina <= 2500.0) {
            power = 0.3 * max_power;
        }
    }
    // This cap applies whatever the position test gave. At 1500 or below, the result is the
    // smaller of the power so far and stamina_inc_max.
    if (stamina <= 1500.0) {
        power = std::min(power, stamina_inc_max);
    }
    return power;
}

D2_Vector neighbour_target(const D2_Vector& self_at, const D2_Vector& base_point,
                           const std::function<double(const D2_Vector&)>& score) {
    constexpr double lowest = std::numeric_limits<double>::lowest();
    const double pi = Math_Extention::PI;
    // Walks the directions anticlockwise when the player is at y 0 or above and clockwise
    // otherwise, which mirrors the order between the two halves of the width.
    const double turn_sign = self_at.y() >= 0.0 ? 1.0 : -1.0;
    const double radii[] = {1.0, 2.0, 3.0, 5.0};
    const double start_angles[] = {0.0, pi / 8.0, 0.0, pi / 8.0};
    D2_Vector target = base_point;
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 8; ++i) {
            // Example: on the 2 m ring with turn_sign -1 and i = 2, the direction is -pi/2 + pi/8.
            const Radian direction(turn_sign * i * pi / 4.0 + start_angles[r]);
            const D2_Vector neighbour = self_at + D2_Vector(D2_Vector::Pole, radii[r], direction);
            // Any point scored above the lowest double replaces the earlier choice, so the last
            // such point in ring-then-direction order wins, not the best-scored one.
            if (score(neighbour) > lowest) {
                target = neighbour;
            }
        }
    }
    if (score(base_point) >= lowest) {
        target = base_point;
    }
    // Rebuilds the result from x and y, so it comes back in Cartesian form.
    return D2_Vector(D2_Vector::XY, target.x(), target.y());
}

}  // namespace team_rules
