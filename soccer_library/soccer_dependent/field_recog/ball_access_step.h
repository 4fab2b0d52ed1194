#pragma once

class Field_Recog_Interface;
class Player_Reference;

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
