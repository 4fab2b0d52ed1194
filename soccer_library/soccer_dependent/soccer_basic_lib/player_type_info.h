#pragma once

// One player_type message: the abilities of one heterogeneous player type.
struct Player_Type_Info {
    int id = 0;
    double player_speed_max = 0.0;
    double stamina_inc_max = 0.0;
    double player_decay = 0.0;
    double inertia_moment = 0.0;
    double dash_power_rate = 0.0;
    double player_size = 0.0;
    double kickable_margin = 0.0;
    double kick_rand = 0.0;
    double extra_stamina = 0.0;
    double effort_max = 0.0;
    double effort_min = 0.0;
};
