#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <string>

class Field_Recog_Interface;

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
