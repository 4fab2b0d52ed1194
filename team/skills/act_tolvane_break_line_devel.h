#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <vector>

class Field_Recog_Interface;
class Simulator;

// One kick the ball carrier may try to get the ball past the opponents.
struct Break_Target {
    enum Kind { Put = 0, Hard_Kick_To_Point = 1, Hard_Kick_To_Direction = 2 };

    // A Kind.
    int type;
    // (0, 0) for a kick along a direction.
    D2_Vector point;
    // 0 for a kick to a point.
    Angle angle;
};

// The through balls for one advance: advance metres ahead of every other teammate between 10 m
// behind us and advance metres before the opponents' goal line, the points farthest forward
// first (one per x), each as a hard kick and then again as a put.
void break_lines(const Field_Recog_Interface& field_recog, std::vector<Break_Target>& candidates,
                 double advance);

// The ball carrier's move past the opponents, chosen once on the first decision: the first
// through ball or put that our side reaches well before theirs, else a dribble or a put toward
// the corner; then that one choice runs to its end.
class Act_Tolvane_Break_Line_Devel : public Soccer_Action {
public:
    explicit Act_Tolvane_Break_Line_Devel(const Field_Recog_Interface& field_recog);
    // Judges the candidates with candidate_simulator and the put toward the corner with
    // corner_simulator.
    Act_Tolvane_Break_Line_Devel(const Field_Recog_Interface& field_recog,
                                 const ref_count_ptr<const Simulator>& candidate_simulator,
                                 const ref_count_ptr<const Simulator>& corner_simulator);
    ~Act_Tolvane_Break_Line_Devel() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    void choose();

    bool started = false;
    Command_Queue queue;
    ref_count_ptr<const Simulator> candidate_simulator;
    ref_count_ptr<const Simulator> corner_simulator;
};
