#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Turns the body so that the ball is seen at a given angle from it, after making sure of our
// own position and of the ball's.
class Act_Face_To_Ball : public Soccer_Action {
public:
    // The tolerance the callers pass: 1.5 degrees.
    static const Angle DEFAULT_TOLERANCE;

    // offset: the wanted direction of the ball from the body; 0 is straight ahead.
    Act_Face_To_Ball(const Field_Recog_Interface& field_recog, const Angle& tolerance,
                     const Angle& offset);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Judged from the present positions alone.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    Angle tolerance;
    Angle offset;
    // Act_Guarantee_Self_Position sub-actions.
    Command_Queue position_queue;
    // Act_Find_Ball sub-actions.
    Command_Queue search_queue;
};
