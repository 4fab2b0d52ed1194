#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// How open the line from a point to a target is: the least angle between it and the reach of
// an opponent, or of a player of unknown side, placed at min_accuracy or better; a full turn
// when nobody stands in the way.
Angle free_course_width(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                        int min_accuracy, const D2_Vector& from);

// The widest of the courses to the goal centre and to the points 1.5 inside the posts.
Angle shoot_course_width_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                              const D2_Vector& from);
// From the ball.
Angle shoot_course_width(const Field_Recog_Interface& field_recog, int min_accuracy);

// The widest course to the goal is open by 12.5 degrees or more.
bool can_shoot_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                    const D2_Vector& from);
// From the ball.
bool can_shoot(const Field_Recog_Interface& field_recog, int min_accuracy);

// The absolute direction of the shot from a point: the goal centre when it is open by 60
// degrees, else a point half-way to a post when one is, else the widest of the five.
Angle shoot_course_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                        const D2_Vector& from);
// From the ball.
Angle shoot_course(const Field_Recog_Interface& field_recog, int min_accuracy);

// Shoots at the opponent goal along the course chosen at its first command: stops the ball
// first when its motion would bend the shot, then kicks once hard when a single kick is fast
// enough, and with the multi-kick otherwise.
class Act_Shoot : public Soccer_Action {
public:
    explicit Act_Shoot(const Field_Recog_Interface& field_recog);
    ~Act_Shoot() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    // Once the ball is out of reach, or its kicks are done.
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    bool started = false;
    // An optional Act_Stop_Ball, then one kick action.
    Command_Queue queue;
};
