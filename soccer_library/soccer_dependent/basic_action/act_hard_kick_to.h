#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Sends the ball as fast as it can toward a direction or a point in up to two kicks: one that
// places the ball 0.9 ahead of where we will be, in the kick direction, then the single hard
// kick. A ball whose own motion would bend the hard kick is stopped first; the hard kick goes
// at once when only one touch is allowed, an opponent is near the ball or one kick is faster.
class Act_Hard_Kick_To : public Soccer_Action {
public:
    Act_Hard_Kick_To(const Field_Recog_Interface& field_recog, const D2_Vector& target);
    // direction: absolute.
    Act_Hard_Kick_To(const Field_Recog_Interface& field_recog, const Angle& direction);
    ~Act_Hard_Kick_To() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Once the ball is out of reach, or after the hard kick.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    bool by_direction;
    // Absolute; 0 when built with a point.
    Angle direction;
    // (0, 0) when built with a direction.
    D2_Vector target;
    // The placing kick has been sent: the hard kick follows whatever happens.
    bool ball_placed = false;
    // Act_Stop_Ball sub-actions.
    Command_Queue queue;
};

// The ball velocity the same decision is expected to give, without acting, and in kick_count
// (when given) the cycles of kicking: 1, 2 or 3 (a stop, the placing kick, the hard kick). The
// two-kick prediction is capped at the ball's largest speed.
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, bool by_direction,
                         const Angle& direction, const D2_Vector& target, int* kick_count);
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, const Angle& direction,
                         int* kick_count);
D2_Vector hard_kick_plan(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                         int* kick_count);
