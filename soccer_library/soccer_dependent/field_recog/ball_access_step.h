#pragma once

#include "d2_vector/d2_vector.h"

#include <functional>

class Field_Recog_Interface;
class Player_Reference;
class SServer_Param;

// Steps 0 to this are always tested one by one before any search.
constexpr long STRICT_CALCULATE_STEP_THRESHOLD = 5;

// The first step at which the player can have the ball within his control distance, the
// ball rolling untouched; t_max -1 searches without bound, save that a step-by-step search
// stops past half_time_cycles. A bounded search reports t_max + 1 for a player who cannot get
// near enough in time, and may report a step beyond t_max.
long player_ball_access_step(const Field_Recog_Interface& interface, const Player_Reference& player,
                             long t_max);
// Cycles the player needs, turning and dashing from where he drifts to, to reach the ball's
// position predicted for step; the largest long when there is no count.
long player_ball_accessable_step(const Field_Recog_Interface& interface,
                                 const Player_Reference& player, long step);

// One question to first_reaching_step: a player and the ball as they are now.
struct Reach_Search {
    D2_Vector ball;
    D2_Vector ball_velocity;
    D2_Vector player;
    double control_distance = 0.0;
    // Where the estimated bounds of the search count from: the player himself, or whoever the
    // asker takes his bounds from.
    D2_Vector estimate_from;
    // -1 searches without bound, save that a step-by-step search stops past half_time_cycles.
    long bound = -1;
    // Cycles the player loses before he can run; a search with a penalty goes step by step.
    long penalty = 0;
};

// The first step s at which needed(s), the cycles the player needs to be at the ball's place of
// step s, is at most s less the penalty. Steps 0 to STRICT_CALCULATE_STEP_THRESHOLD are tested
// one by one; beyond them a bisection runs between bounds estimated from the ball's course. A
// bounded search reports bound + 1 for a player who cannot get near enough in time, and may
// report a step beyond the bound.
long first_reaching_step(const SServer_Param& param, const Reach_Search& search,
                         const std::function<long(long)>& needed);
