#pragma once

#include "d2_vector/d2_vector.h"

#include <vector>

class Field_Recog_Interface;
class Player_Reference;

// Who reaches a ball first once it has a given state: the cycles the agent, the fastest
// teammate, the fastest opponent and the fastest player of no side need to get to it, so
// that kick candidates can be compared. Holds no state; one object serves any number of
// simulations.
class Simulator {
public:
    Simulator() = default;

    // Added to the count of a player on our side, respectively of any other player: how far an
    // old estimate of his place is trusted. Levels are 0 or below, and the never-estimated
    // level does not fit into an int once negated.
    virtual long teammate_step_margin(long accuracy_level) const;
    virtual long opponent_step_margin(long accuracy_level) const;

    virtual ~Simulator() = default;

    // The ball is at ball_coordinate with ball_velocity at step ball_velocity_change_step; the
    // agent loses self_penalty_step cycles before he can run. A null output leaves its group
    // out; each output gets its group's first step, or max_step + 1 when nobody of the group
    // gets there by max_step. A negative max_step means half_time_cycles. Players of our side
    // and opponents whose coordinate level is below min_accuracy, and players in an offside
    // position, are left out.
    virtual void simulate(const Field_Recog_Interface& world,
                          const std::vector<Player_Reference>& players,
                          const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                          long ball_velocity_change_step, long self_penalty_step, long* self_step,
                          long* teammate_step, long* opponent_step, long* unknown_step,
                          long max_step, int min_accuracy) const;

    // The first step at which the player reaches the ball; max_step -1 (or any negative value)
    // means half_time_cycles. Past max_step the answer is max_step + 1, except that the
    // estimating search may answer a step beyond it.
    long player_ball_access_step(const Field_Recog_Interface& world,
                                 const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                                 long ball_velocity_change_step, long self_penalty_step,
                                 const Player_Reference& player, long max_step) const;

    // Cycles the player needs, margin included, to be at the ball's place of step; the largest
    // long when no count can be given.
    long player_ball_accessable_step(const Field_Recog_Interface& world,
                                     const D2_Vector& ball_coordinate,
                                     const D2_Vector& ball_velocity, long ball_velocity_change_step,
                                     const Player_Reference& player, long step) const;
};

// Trusts teammates' old places as if seen now and lets opponents be a cycle slower than
// counted.
class Optimistic_Simulator : public Simulator {
public:
    long teammate_step_margin(long accuracy_level) const override;
    long opponent_step_margin(long accuracy_level) const override;
};
