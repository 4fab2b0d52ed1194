#pragma once

#include "basic_action/command_queue.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <functional>
#include <optional>

class Soccer_Action;

// Rules and idioms that several of our strategies and skills share, written once.
namespace team_rules {

// A composite command whose body does nothing.
Soccer_Composite_Command no_command();

// The queue's next command, if it has one now.
std::optional<Soccer_Composite_Command> next_of(Command_Queue& queue);
// Queues the action (taking ownership) and gives the queue's next command, if it has one now:
//   if (auto command = team_rules::run(queue, new Act_Stop(world, 0.01))) return *command;
std::optional<Soccer_Composite_Command> run(Command_Queue& queue, Soccer_Action* action);

// The play modes in which the ball is in play or about to be put into play by either side
// (every restart but the opponents' kick-off).
bool ball_in_play(Play_Mode mode);

// Inside our penalty box, short of its line by 1 m and of its sides by 0.2 m; no bound behind.
bool inside_our_penalty_box(const D2_Vector& point);

// The dash power toward target, from the power wanted: while the ball point is on the field's
// attacking 87.5 m (x of -35 or more) and the target lies ahead or the ball point 20 m or more
// up the field, the lower the stamina the slower (15, 25 or 30 % of max_power at 1500, 2000 or
// 2500 and below); at 1500 and below never more than the stamina recovers in a cycle.
double stamina_paced_power(double power, double stamina, double max_power,
                           double stamina_inc_max, const D2_Vector& self_at,
                           const D2_Vector& target, const D2_Vector& ball_point);

// The scoring of the points around the player: 32 points (8 directions, 45 degrees apart, at
// 1, 2, 3 and 5 m; the 2 and 5 m rings turned by 22.5 degrees; the order of the directions
// mirrored on the negative half of the width) are scored in order, and the last one whose
// score is above the lowest double becomes the target; then the base point takes it back if
// its own score is no lower than that. Every point is scored, whatever the outcome, so that
// the scorer can trace each.
D2_Vector neighbour_target(const D2_Vector& self_at, const D2_Vector& base_point,
                           const std::function<double(const D2_Vector&)>& score);

}  // namespace team_rules
