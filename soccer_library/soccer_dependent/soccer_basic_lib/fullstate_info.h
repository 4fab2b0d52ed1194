#pragma once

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
};
