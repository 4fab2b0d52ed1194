#pragma once

#include "basic_action/command_queue.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>

class Field_Recog_Interface;

// The first steps of a strategy's decision, before it plays the ball: what to do while the
// play mode leaves it no part, and the search for a ball whose estimate has grown stale.
namespace opening_steps {

// Before kick-off a move to place when 1 m or more away, else a 30-degree turn to look around;
// in a play mode the strategy takes no part in (plays_in false) that turn alone. Nothing in
// the modes it plays in.
std::optional<Soccer_Composite_Command> stoppage_stance(const Field_Recog_Interface& world,
                                                        const D2_Vector& place,
                                                        bool (*plays_in)(Play_Mode));

// Goes on with a search under way; else starts one when the ball's accuracy level is below
// stale_below. Nothing when there is no search to run.
std::optional<Soccer_Composite_Command> search_stale_ball(const Field_Recog_Interface& world,
                                                          Command_Queue& find_ball_queue,
                                                          int stale_below);

}  // namespace opening_steps
