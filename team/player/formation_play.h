#pragma once

#include "basic_action/command_queue.h"
#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>
#include <string>

class Field_Recog_Interface;

// The play of a field player who takes the ball when he is the first of his side to it and
// otherwise walks to a formation point between a back and a front line that follow the ball:
// the steps and the formation point that the test strategy and the second team's defender
// share, with the points where they part ways as settings.
namespace formation_play {

// Where the two strategies part ways.
struct Settings {
    // The sweeper takes over only while no teammate guards the goal mouth.
    bool sweeper_only_for_an_unguarded_goal_mouth;
    // Our own step in the race for the ball comes from the interception search, not from the
    // access-step queries that give the others'.
    bool own_step_from_interception_search;
    // The back line steps up behind a ball that we reach first only while the two teams'
    // defence lines are 40 m or more apart.
    bool back_line_steps_up_only_with_wide_gap;
};

// Keeps a player this far behind the offside line.
constexpr double offside_line_margin = 5.0;

// The formation rates: of the role, or of the uniform number when the role is empty; a role
// outside the table stands at (0, 0).
void position_rate(const std::string& role, int player_number, double* x_rate, double* y_rate);

struct Base_Point {
    D2_Vector point;
    // Where the ball will be when the first player reaches it.
    D2_Vector ball_point;
    // We reach the ball more than 10 cycles before them.
    bool we_have_time;
};

// The formation point between the back and front lines that the ball and the play mode set,
// placed by the formation rates and drawn across toward the ball.
Base_Point base_point(const Field_Recog_Interface& world, const std::string& role, double x_rate,
                      double y_rate, const Settings& settings);

// The play modes in which he plays; in the others he only turns.
bool takes_part_in(Play_Mode mode);
// A ball at his feet that is his to play.
bool ball_at_feet_is_his(const Field_Recog_Interface& world);

// The steps in their order; each gives the cycle's command when it decides, and nothing when
// the decision goes on.

// Our defenders sweep in front of our goal while the ball is deep in our half on their side;
// an episode under way runs on while the ball stays deep.
std::optional<Soccer_Composite_Command> sweep_deep_ball(const Field_Recog_Interface& world,
                                                        const std::string& role,
                                                        const D2_Vector& ball_point,
                                                        const Settings& settings,
                                                        Command_Queue& sweeper_queue);
// Without the ball: rests, steps out of offside, goes for the ball when he is the first of his
// side to it, looks around, and walks to the target.
Soccer_Composite_Command play_off_the_ball(const Field_Recog_Interface& world,
                                           const std::string& role, const D2_Vector& ball_point,
                                           const D2_Vector& target, const Settings& settings,
                                           Command_Queue& main_queue, Game_Time& last_look_time);

// The body command with the neck turned toward the ball and around, unless the body command
// turns the neck itself.
Soccer_Composite_Command with_neck_turn(const Field_Recog_Interface& world,
                                        Command_Queue& neck_queue,
                                        const Soccer_Composite_Command& body);

}  // namespace formation_play
