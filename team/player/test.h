#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/referee_info.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <initializer_list>
#include <string>

class Field_Recog_Interface;

// The test strategy's formation rates: of the role, or of the uniform number when the role is
// empty; a role outside the table stands at (0, 0).
void test_position_rate(const std::string& role, int player_number, double* x_rate, double* y_rate);

// The last steps of the test strategy's decision, which the defender's shares: a look when one
// is due, else a move to the target at a pace set by how far away the ball is, else a look.
Soccer_Composite_Command look_or_move_to_target(const Field_Recog_Interface& world,
                                                Command_Queue& main_queue, bool look_due,
                                                const D2_Vector& target, double power);

// What the defender's strategy, which is built on this one, shares with it.
namespace test_strategy {

// Keeps a player this far inside the touch lines, and this far behind the offside line.
constexpr double touch_line_margin = 2.0;
constexpr double offside_line_margin = 5.0;

bool is_one_of(const std::string& role, std::initializer_list<const char*> roles);
// The referee's message says that our goalkeeper caught the ball.
bool after_our_goalie_catch(const Referee_Info& message);
// The modes in which the player plays; in the others he only turns.
bool plays_in(Play_Mode mode);
// Within our penalty box, short of its line by 1 and of its sides by 0.2.
bool in_our_box(const D2_Vector& point);

struct Base_Point {
    D2_Vector point;
    // Where the ball will be when the first player reaches it.
    D2_Vector ball_point;
    // We reach the ball more than 10 cycles before them.
    bool we_have_time;
};

// The formation point between the back and front lines that the ball and the play mode set,
// placed by the formation rates of the role and drawn across toward the ball. The back line
// steps up behind the ball when we reach it first; with back_needs_wide_gap only while the
// two teams' defence lines are 40 m or more apart.
Base_Point base_point(const Field_Recog_Interface& world, const std::string& role,
                      double x_rate, double y_rate, bool back_needs_wide_gap);

}  // namespace test_strategy

// A field player who takes the ball when he is the first of his side to it and dribbles it
// toward the opponents' goal, and otherwise walks to his formation point, resting, looking
// around and stepping out of offside on the way; his defenders sweep in front of our goal
// while the ball is deep in our half.
class Act_Test : public Soccer_Action {
public:
    // An empty role takes the formation from our uniform number.
    Act_Test(const Field_Recog_Interface& field_recog, const std::string& role);
    ~Act_Test() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

    // The formation rates of the role, or of our uniform number when the role is empty.
    void base_position_rate(double* x_rate, double* y_rate) const;
    // This cycle's formation point between a back and a front line that follow the ball; the
    // points around it are scored for the trace only.
    D2_Vector positioning_target() const;
    // The score of standing at point; 0 behind our defense line, close to the offside line or
    // near a touch line.
    static double positioning_eval(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                   bool we_have_time, const D2_Vector& ball_point);

protected:
    std::string role;
    // Served in this order.
    Command_Queue sweeper_queue;
    Command_Queue find_ball_queue;
    Command_Queue dribble_queue;
    Command_Queue main_queue;
    Game_Time last_look_time{0, 0};
    Command_Queue neck_queue;
};
