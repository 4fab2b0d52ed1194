#pragma once

#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/angle_range.h"

#include <vector>

struct Server_Param_Info;
struct Player_Param_Info;

// An interval of plain numbers, the result of the range formulas.
struct Double_Range {
    double min;
    double max;
};

// The simulator's physics and field as the agents know them, with the formulas derived from
// them. All values are constants except kick_power_rate, stamina_max and stamina_inc_max, which
// are process-wide and follow the last parameter message of the server.
class SServer_Param {
public:
    SServer_Param();
    ~SServer_Param() = default;
    SServer_Param(const SServer_Param&) = delete;
    SServer_Param& operator=(const SServer_Param&) = delete;

    // Sets the three process-wide values. A value that is not a finite number above 0 is
    // outside input the formulas cannot use (kick_power_rate is a divisor): it keeps the
    // previous value, independently of the other two.
    // Takes kick_power_rate, stamina_max and stamina_inc_max from a server_param message.
    static void set_server_param(const Server_Param_Info& info);
    // A player_param message changes none of these values.
    static void set_player_param(const Player_Param_Info& info);

    static void set_dynamic_values(double kick_power_rate, double stamina_max,
                                   double stamina_inc_max);

    static constexpr int port() { return 6000; }
    static constexpr double ball_size() { return 0.085; }
    static constexpr double player_size() { return 0.3; }
    static constexpr double ball_decay() { return 0.94; }
    static constexpr double player_decay() { return 0.4; }
    static constexpr double ball_speed_max() { return 2.7; }
    static constexpr double player_speed_max() { return 1.0; }
    static constexpr double ball_rand() { return 0.05; }
    static constexpr double player_rand() { return 0.1; }
    static constexpr double dash_power_rate() { return 0.006; }
    static double kick_power_rate() { return kick_power_rate_value; }
    static constexpr double catchable_area_l() { return 2.0; }
    static constexpr double catchable_area_w() { return 1.0; }
    static constexpr int catch_ban_cycle() { return 5; }
    static constexpr double kickable_margin() { return 0.7; }
    static constexpr double tackle_dist() { return 2.5; }
    static constexpr double tackle_back_dist() { return 0.5; }
    static constexpr double tackle_width() { return 1.25; }
    static constexpr double tackle_exponent() { return 6.0; }
    static constexpr int tackle_cycles() { return 10; }
    static double stamina_max() { return stamina_max_value; }
    static double stamina_inc_max() { return stamina_inc_max_value; }
    static constexpr double effort_min() { return 0.6; }
    static constexpr double max_power() { return 100.0; }
    static constexpr double min_power() { return -100.0; }
    // Degrees, as the server takes them.
    static constexpr double max_moment() { return 180.0; }
    static constexpr double min_moment() { return -180.0; }
    static constexpr double inertia_moment() { return 5.0; }
    static Angle max_neck_moment() { return Radian(Math_Extention::PI); }
    static Angle min_neck_moment() { return Radian(-Math_Extention::PI); }
    static Angle max_neck_angle() { return Radian(Math_Extention::PI / 2.0); }
    static Angle min_neck_angle() { return Radian(-Math_Extention::PI / 2.0); }
    static constexpr double visible_distance() { return 3.0; }
    static constexpr int half_time() { return 300; }
    // Milliseconds per cycle.
    static constexpr int simulator_step() { return 100; }
    static constexpr double quantize_step() { return 0.1; }
    static constexpr double quantize_step_l() { return 0.01; }
    static constexpr double goal_width() { return 14.02; }
    static constexpr int half_time_cycles() { return 3000; }
    static constexpr double pitch_half_length() { return 52.5; }
    static constexpr double pitch_length() { return 105.0; }
    static constexpr double pitch_half_width() { return 34.0; }
    static constexpr double pitch_width() { return 68.0; }
    static double pitch_diagonal();
    static constexpr double center_circle_radius() { return 9.15; }
    static constexpr double penalty_area_length() { return 16.5; }
    static constexpr double penalty_area_half_width() { return 20.16; }
    static constexpr double our_goal_line_x() { return -52.5; }
    static constexpr double their_goal_line_x() { return 52.5; }
    static constexpr double our_penalty_area_line_x() { return -36.0; }
    static constexpr double their_penalty_area_line_x() { return 36.0; }
    static constexpr double goal_area_length() { return 5.5; }
    static constexpr double goal_area_half_width() { return 9.16; }
    static constexpr double our_goal_area_line_x() { return -47.0; }
    static constexpr double their_goal_area_line_x() { return 47.0; }
    static constexpr double goal_half_width() { return 7.01; }
    // Match radius per unit of lost accuracy when pairing a seen player with an estimate.
    static constexpr double player_match_distance() { return 1.2; }
    static constexpr double kickable_area() { return 0.3 + 0.7 + 0.085; }
    static constexpr double catchable_area_length() { return 2.0; }
    static constexpr double catchable_area_width() { return 1.0; }
    static constexpr double catchable_area_half_width() { return 0.5; }
    static double catchable_area_diagonal();
    static constexpr double collision_distance() { return 0.3 + 0.085; }

    // True stamina for a reported value, which the server rounds.
    Double_Range observed_stamina_range(double stamina) const;
    Double_Range exact_range(double value) const;
    // The server reports the neck angle in whole degrees.
    Angle_Range observed_neck_angle_range(const Angle& neck_angle) const;
    Double_Range observed_speed_range(double speed) const;

    double dash_stamina_cost(double power) const;
    double stamina_needed_for_full_dash(bool backward) const;
    double dash_power_without_tiredness(double stamina, bool backward) const;
    double limit_dash_power(double stamina, double power) const;

    // Starting place before the kick-off; side 1 is the left side.
    D2_Vector initial_position(int side, int number) const;

    D2_Vector ball_future_point(const D2_Vector& point, const D2_Vector& velocity,
                                long n_step) const;
    D2_Vector ball_future_velocity(const D2_Vector& velocity, long n_step) const;
    // Cycles the ball needs to travel distance from speed, not rounded; -1 when it stops before.
    double ball_step_to_travel(double distance, double first_speed) const;
    D2_Vector ball_final_point(const D2_Vector& point, const D2_Vector& velocity) const;
    double ball_travel_distance(double first_speed) const;
    double ball_first_speed(double distance) const;

    // Without dashing.
    D2_Vector player_future_point(const D2_Vector& point, const D2_Vector& velocity,
                                  long n_step) const;
    D2_Vector player_future_velocity(const D2_Vector& velocity, long n_step) const;

    double dash_power_for_accel(double accel) const;
    double dash_power_for_back_accel(double accel) const;
    double dash_accel(double power) const;

    // The moment that turns the body by angle at speed; within (may be null) tells whether
    // it fits into one turn.
    Angle turn_moment_for_angle(const Angle& angle, double speed, bool* within) const;
    Angle turn_angle_of_moment(const Angle& moment, double speed) const;

    // ball_distance from the kicker's centre, ball_direction relative to its body; within (may
    // be null) tells whether the power fits into the allowed range.
    double kick_power_for_accel(double accel, double ball_distance, const Angle& ball_direction,
                                bool* within) const;
    double kick_accel(double power, double ball_distance, const Angle& ball_direction) const;
    double kick_travel_distance(double power, double ball_distance,
                                const Angle& ball_direction) const;

    // Turns needed to turn by angle (its raw size, not normalised) starting at speed; -1 when
    // angle or speed is not finite, as no number of turns would do.
    int n_step_to_turn(const Angle& angle, double speed) const;
    // Full-power dashes from rest to cover dist, which must be above 0; the largest long when
    // the count does not fit into one.
    long n_step_to_reach(double dist) const;

private:
    void make_cache();

    // Entry i: distance covered from rest by i full-power dashes.
    std::vector<double> n_step_to_reach_cache;

    static double kick_power_rate_value;
    static double stamina_max_value;
    static double stamina_inc_max_value;
};
