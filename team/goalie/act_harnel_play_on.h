#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>

class Field_Recog_Interface;

// The goalkeeper in open play: recovers his position and the ball, catches or kicks a ball
// within reach, runs for a ball he can get first, and otherwise covers the goal. It never
// finishes.
class Act_Harnel_Play_On : public Soccer_Action {
public:
    explicit Act_Harnel_Play_On(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    // Where the ball can be got: soonest within the catch reach and soonest within the kick
    // reach.
    struct Interception_Points {
        double catch_reach = 0.0;
        long catch_step = 0;
        D2_Vector catch_point;
        long kick_step = 0;
        D2_Vector kick_point;
    };

    // The steps of the decision, in their order; each gives the cycle's command when it
    // decides, nothing when the decision goes on.
    std::optional<Soccer_Composite_Command> run_recovery();
    // Starts finding ourselves or the ball again, which drops a run for the ball.
    Soccer_Composite_Command recover(Soccer_Action* recovery);
    std::optional<Soccer_Composite_Command> catch_ball();
    std::optional<Soccer_Composite_Command> kick_ball();
    std::optional<Soccer_Composite_Command> run_kick_or_interception();
    Interception_Points interception_points() const;
    std::optional<Soccer_Composite_Command> intercept_toward_catch_point(
        const Interception_Points& points);
    std::optional<Soccer_Composite_Command> intercept_toward_kick_point(
        const Interception_Points& points);
    Soccer_Composite_Command basic_mode();

    // The queue's next command with the ball neck, if it has one now.
    std::optional<Soccer_Composite_Command> next_with_ball_neck(Command_Queue& queue) const;
    // The command with a neck turn that keeps the ball in view.
    Soccer_Composite_Command with_ball_neck(const Soccer_Composite_Command& command) const;
    // The command with a neck turn that also looks around the field.
    Soccer_Composite_Command with_around_neck(const Soccer_Composite_Command& command) const;

    // Finding ourselves or the ball again; served before everything else.
    Command_Queue base_queue;
    // The catch and the runs for the ball.
    Command_Queue get_ball_queue;
    // The kick chosen while the ball was at our feet.
    Command_Queue kick_queue;
    Command_Queue basic_mode_queue;
    // The last run went for a catch point, or for a kick point: such a run goes on while the
    // ball is out of sight, without the lead over the others that a new one needs.
    bool catch_get_ball_flag = false;
    bool kick_get_ball_flag = false;
};
