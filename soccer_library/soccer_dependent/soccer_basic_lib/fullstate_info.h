#pragma once

#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_command.h"

#include "d2_vector/d2_vector.h"

#include <array>

// One player's entry of a full state, in our own coordinates.
struct Fullstate_Player {
    // The message listed this player.
    bool known = false;
    D2_Vector coordinate;
    D2_Vector velocity;
    // Radians, normalised.
    Angle body_angle;
    Angle neck_angle;
    // The seventh and eighth numbers of the entry, kept as they came.
    double seventh_value = 0.0;
    double eighth_value = 0.0;
    // The current form names the player's type and goalie and gives the stamina apart.
    int player_type = 0;
    bool goalie = false;
    double stamina = 0.0;
    double effort = 0.0;
    double recovery = 0.0;
};

// One full-state message: the exact state of the ball and every player, in our own coordinates.
struct Fullstate_Info {
    static constexpr int players_per_team = 11;

    D2_Vector ball_coordinate;
    D2_Vector ball_velocity;
    // Indexed by uniform number - 1.
    std::array<Fullstate_Player, players_per_team> teammate;
    std::array<Fullstate_Player, players_per_team> opponent;
    // A copy of our own entry.
    Fullstate_Player self;
    // Unknown while the message does not say.
    Play_Mode play_mode = Play_Mode::Unknown;
    View_Width view_width = View_Width::Unknown;
    View_Quality view_quality = View_Quality::Unknown;
    // The server gives the score from our side.
    int our_score = 0;
    int opponent_score = 0;
};
