#pragma once

// One player_param message: the ranges from which the server draws the heterogeneous player types.
struct Player_Param_Info {
    // The number of player types as the server sent it; whoever builds a table from it decides
    // whether it is believable.
    int player_types = 0;
    int subs_max = 0;
    int pt_max = 0;
    double player_speed_max_delta_min = 0.0;
    double player_speed_max_delta_max = 0.0;
    double stamina_inc_max_delta_factor = 0.0;
    double player_decay_delta_min = 0.0;
    double player_decay_delta_max = 0.0;
    double inertia_moment_delta_factor = 0.0;
    double dash_power_rate_delta_min = 0.0;
    double dash_power_rate_delta_max = 0.0;
    double player_size_delta_factor = 0.0;
    double kickable_margin_delta_min = 0.0;
    double kickable_margin_delta_max = 0.0;
    double kick_rand_delta_factor = 0.0;
    double extra_stamina_delta_min = 0.0;
    double extra_stamina_delta_max = 0.0;
    double effort_max_delta_factor = 0.0;
    double effort_min_delta_factor = 0.0;
    // Only the named form of the message gives the seed.
    bool random_seed_known = false;
    long random_seed = 0;
    // Current servers draw the types' dash power rate and stamina increase from these ranges;
    // only their named form carries them.
    double new_dash_power_rate_delta_min = 0.0;
    double new_dash_power_rate_delta_max = 0.0;
    double new_stamina_inc_max_delta_factor = 0.0;
};
