#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "field_recog/estimate_records.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Going for a moving ball: after how many cycles the agent can have it, where, and the body
// command (a dash or a turn) to send now on the way there. One search along the ball's path per
// unit, key and cycle; every asker of that cycle shares its answer.
//
// A reach below 0 means the agent's kickable distance. dash_to_ball_point makes the dash cover
// the whole way to the ball rather than stop a collision distance short of it;
// allow_back_dash lets a ball close behind be approached backwards.

// The answer of one unit for the key of its last question.
struct Get_Ball_Cache {
    Game_Time time{-1, 0};
    double reach_distance = 0.0;
    bool dash_to_ball_point = false;
    bool allow_back_dash = true;

    // Cycles from now; beyond half_time_cycles when the ball cannot be reached within them.
    int step = 0;
    D2_Vector gettable_point;
    Soccer_Command command;
};

// The standard unit: the first cycle at which the agent can have the ball.
long get_ball_fragment_devel_step(const Field_Recog_Interface& field_recog, double reach_distance,
                                  bool dash_to_ball_point, bool allow_back_dash);
D2_Vector get_ball_fragment_devel_point(const Field_Recog_Interface& field_recog,
                                        double reach_distance, bool dash_to_ball_point,
                                        bool allow_back_dash);
const Get_Ball_Cache& get_ball_fragment_devel_cache_update(const Field_Recog_Interface& field_recog,
                                                           double reach_distance,
                                                           bool dash_to_ball_point,
                                                           bool allow_back_dash);

// The forward unit: past that first cycle it follows the ball for as many cycles as the
// opponents leave, and keeps the latest point that is still inside the field and moving
// forward.
long get_ball_forward_step(const Field_Recog_Interface& field_recog, double reach_distance,
                           bool dash_to_ball_point, bool allow_back_dash);
D2_Vector get_ball_forward_point(const Field_Recog_Interface& field_recog, double reach_distance,
                                 bool dash_to_ball_point, bool allow_back_dash);
const Get_Ball_Cache& get_ball_forward_cache_update(const Field_Recog_Interface& field_recog,
                                                    double reach_distance, bool dash_to_ball_point,
                                                    bool allow_back_dash);

// The cycles the agent needs to be at the ball's predicted position of cycle t; out, when
// given, receives this cycle's body command toward it. The two units differ in their trace.
int get_ball_fragment_devel_search(const Field_Recog_Interface& field_recog, int t,
                                   double reach_distance, bool dash_to_ball_point,
                                   bool allow_back_dash, Soccer_Command* out);
int get_ball_forward_search(const Field_Recog_Interface& field_recog, int t, double reach_distance,
                            bool dash_to_ball_point, bool allow_back_dash, Soccer_Command* out);

// Both caches back to their state at start-up, so that the next question recomputes.
void reset_get_ball_caches();

// What the actions of the two units share: a one-step action that sends the command of its
// unit's cache for its key, and is finished once the ball is within reach.
class Get_Ball_Fragment_Action : public Soccer_Action {
public:
    bool finished() override;

    virtual Soccer_Composite_Command decide();

protected:
    using Cache_Update = const Get_Ball_Cache& (*)(const Field_Recog_Interface& field_recog,
                                                   double reach_distance, bool dash_to_ball_point,
                                                   bool allow_back_dash);

    Get_Ball_Fragment_Action(const Field_Recog_Interface& field_recog, double reach_distance,
                             bool dash_to_ball_point, bool allow_back_dash,
                             Cache_Update cache_update);

private:
    double reach_distance;
    bool dash_to_ball_point;
    bool allow_back_dash;
    Cache_Update cache_update;
};

// Sends this cycle's command of the standard unit.
class Act_Get_Ball_Fragment_Devel : public Get_Ball_Fragment_Action {
public:
    Act_Get_Ball_Fragment_Devel(const Field_Recog_Interface& field_recog, double reach_distance,
                                bool dash_to_ball_point, bool allow_back_dash);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
};

// The same over the forward unit.
class Act_Get_Ball_Forward_Fragment : public Get_Ball_Fragment_Action {
public:
    Act_Get_Ball_Forward_Fragment(const Field_Recog_Interface& field_recog, double reach_distance,
                                  bool dash_to_ball_point, bool allow_back_dash);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
};
