#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/exclusive_queue_controler.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>

class Field_Recog_Interface;

// A whole team of goalkeepers: every player stands on the line that halves the angle under
// which the ball sees our goal, the deeper into the field the higher his number, shoots or
// clears a ball at his feet, and otherwise keeps his position known, looks for a lost ball,
// recovers, walks to his place or faces the ball. It never finishes.
class Act_Eleven_Goalies : public Soccer_Action {
public:
    explicit Act_Eleven_Goalies(const Field_Recog_Interface& field_recog);
    // Member-wise: the copy's controller manages the copy's own queues.
    Act_Eleven_Goalies(const Act_Eleven_Goalies& other) = default;
    Act_Eleven_Goalies& operator=(const Act_Eleven_Goalies&) = delete;
    ~Act_Eleven_Goalies() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();
    virtual Soccer_Composite_Command with_neck_command(const Soccer_Composite_Command& body);

    // Where we stand to cover point: on its bisector toward our goal, from the goal line as
    // deep as our uniform number says, though never more than a step short of the point
    // itself. near, when given, says whether the point was that close (or the answer is one
    // of the fixed points in front of our goal line).
    static D2_Vector best_position(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                   bool* near);

private:
    // A ball at our feet is shot when the goal is open, else cleared.
    std::optional<Soccer_Composite_Command> kick_ball();
    // Recovers when tired near the ball, tired in our part of the field, or worn and offside.
    std::optional<Soccer_Composite_Command> recover_stamina();
    // Where we stand to cover the ball, traced.
    D2_Vector cover_position() const;

    // At most one of the search, the kick, the move and the facing holds work.
    Exclusive_Queue_Controler queue_controler;
    Command_Queue find_ball_queue;
    Command_Queue kick_queue;
    Command_Queue move_queue;
    Command_Queue reserve_queue;
    Command_Queue face_queue;
    // Outside the controller, so that nothing else drops them.
    Command_Queue self_position_queue;
    Command_Queue recovery_queue;
    bool position_flag = false;
};
