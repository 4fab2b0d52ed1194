#pragma once

#include "soccer_basic_lib/soccer_command.h"

#include "d2_vector/d2_vector.h"

#include <string>

// One body-sense message. Angles are radians; the counters count the commands of each kind that
// the server has carried out so far.
struct Body_Info {
    View_Width view_width = View_Width::Normal;
    View_Quality view_quality = View_Quality::High;
    double stamina = 0.0;
    double effort = 0.0;
    bool head_angle_known = false;
    double speed = 0.0;
    Angle speed_direction;
    Angle head_angle;
    bool arm_known = false;
    int arm_movable = 0;
    int arm_expires = 0;
    double arm_target_distance = 0.0;
    Angle arm_target_direction;
    int arm_count = 0;
    bool focus_known = false;
    // The attention target as the server writes it, "none" or a side and a number.
    std::string focus_target;
    int focus_count = 0;
    bool tackle_known = false;
    int tackle_expires = 0;
    int tackle_count = 0;
    int kick_count = 0;
    int dash_count = 0;
    int turn_count = 0;
    int say_count = 0;
    int turn_neck_count = 0;
    int catch_count = 0;
    int move_count = 0;
    int change_view_count = 0;
};
