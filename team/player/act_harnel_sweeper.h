#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>

class Field_Recog_Interface;

// A defender on our goal line: he stands just in front of the goal on the part of the mouth
// that our goalkeeper leaves open, clears the ball whenever he can kick it, goes for it when
// he is about as early as anybody and close, and never finishes.
class Act_Harnel_Sweeper : public Soccer_Action {
public:
    // side_mode 0 covers the open part of the mouth; 1 and 2 both stand at (-50.5, 4).
    Act_Harnel_Sweeper(const Field_Recog_Interface& field_recog, int side_mode);
    ~Act_Harnel_Sweeper() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

    // Where to stand this cycle.
    D2_Vector goal_cover_range(const Field_Recog_Interface& field_recog) const;
    // Where to stand when the keeper's cover cannot be worked out: beside the goal centre,
    // away from the ball, or near the ball's post when the keeper stands far off his bisector.
    D2_Vector cover_target(const Field_Recog_Interface& field_recog) const;

private:
    // Clears a ball he can kick, going on with a clearance under way.
    std::optional<Soccer_Composite_Command> clear_ball();
    // Goes for the ball when he gets there about as early as anybody and it is close, or, near
    // our goal line, when it would be got only behind that line.
    std::optional<Soccer_Composite_Command> go_for_ball();
    // Moves to target, stops there and faces along the line toward the ball.
    Soccer_Composite_Command take_position(const D2_Vector& target);

    int side_mode;
    // Served in this order.
    Command_Queue find_ball_queue;
    Command_Queue kick_queue;
    Command_Queue move_queue;
};
