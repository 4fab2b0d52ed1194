#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"

#include <optional>
#include <string>

class Field_Recog_Interface;

// The default strategy of the player program: by play mode and ball possession it takes its
// formation place, searches for the ball, kicks, recovers, leaves offside, goes for the ball or
// runs to its formation target, holding what it started in queues until that has finished.
class Act_Tolvane : public Soccer_Action {
public:
    Act_Tolvane(const Field_Recog_Interface& field_recog, const std::string& role);
    Act_Tolvane(const Act_Tolvane& other) = default;
    ~Act_Tolvane() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // A top-level strategy never ends.
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    // The body command with the look-around neck turn added where it has none.
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

    // The largest dash power for running to target.
    double positioning_dash_power(const D2_Vector& target) const;

    // The formation rates of the role, or of our uniform number when the role is empty.
    void base_position_rate(double* x_rate, double* y_rate) const;
    // This cycle's formation target, between the formation lines; the points around us are
    // scored for the trace only. The decision's one call that a variant of the strategy
    // answers in its own way.
    virtual D2_Vector positioning_target() const;
    // The score of standing at point; 0 for a point behind our defense line, too close to the
    // offside line or near a touch line.
    static double positioning_eval(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                   bool attacking, const D2_Vector& ball_point,
                                   double depth_margin);

protected:
    std::string role;
    Command_Queue find_ball_queue;
    Command_Queue kick_queue;
    Command_Queue main_queue;
    Game_Time last_look_time{0, 0};
    int get_ball_count = 0;
    Command_Queue neck_queue;

private:
    // The steps of decide, in its order; each answers the cycle's command when it decides.
    void trace_cycle_state() const;
    std::optional<Soccer_Composite_Command> kick_ball();
    std::optional<Soccer_Composite_Command> force_kick();
    std::optional<Soccer_Composite_Command> emergency_kick();
    std::optional<Soccer_Composite_Command> pass_chain_kick();
    std::optional<Soccer_Composite_Command> recover_stamina();
    std::optional<Soccer_Composite_Command> avoid_offside();
    std::optional<Soccer_Composite_Command> get_ball(long self_step, long teammate_step);
    std::optional<Soccer_Composite_Command> look_around(long teammate_step);
    std::optional<Soccer_Composite_Command> move_to_target(const D2_Vector& target, double power);
    std::optional<Soccer_Composite_Command> look_around_now();
};
