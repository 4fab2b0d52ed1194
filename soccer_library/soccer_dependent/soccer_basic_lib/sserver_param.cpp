/*
 * Turns the simulator's parameters into the motion, kick, dash, turn and stamina formulas that
 * planning uses. Kick power rate, stamina maximum and its increment sit in statics that every
 * object shares. set_server_param or set_dynamic_values replaces them, so a change applies to all
 * later calls. Construction builds a per-object table of distances covered by full-power dashes
 * from rest, which n_step_to_reach searches before it falls back to stepping. The kick and turn
 * formulas share the file's clamps and its kick effectiveness function.
 */
#include "soccer_basic_lib/sserver_param.h"

#include "soccer_basic_lib/player_param_info.h"
#include "soccer_basic_lib/quantize_distance.h"
#include "soccer_basic_lib/server_param_info.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

// Entry i holds the distance after i dashes, so the entries cover 0 to 299 dashes.
constexpr std::size_t cache_size = 300;
// Stepping takes over from the cache at its next-to-last entry.
constexpr std::size_t last_cached_step = cache_size - 2;
// From this speed on every further dash covers (nearly) one metre.
constexpr double full_speed = 0.99999;
// Above this a step count no longer fits into a long.
constexpr double countable_distance = 9.0e18;

// Speed gained by one dash at full power from rest.
constexpr double full_dash_accel = 0.6;

double limited(double value, double low, double high) {
    return std::min(high, std::max(low, value));
}

// A turn moment brought into [-pi, pi]; fits (may be null) tells whether it was already there.
Angle limited_moment(const Angle& moment, bool* fits) {
    const Angle max_turn = Radian(Math_Extention::PI);
    const Angle min_turn = Radian(-Math_Extention::PI);
    const bool inside = !(moment > max_turn || moment < min_turn);
    if (fits != nullptr) {
        *fits = inside;
    }
    if (moment > max_turn) {
        return max_turn;
    }
    if (moment < min_turn) {
        return min_turn;
    }
    return moment;
}

// How well a ball at distance and direction from the kicker's centre takes the kick.
double kick_effectiveness(double ball_distance, const Angle& ball_direction) {
    const double d = std::max(ball_distance, 0.385);
    const double r = std::fabs(normalize_angle(ball_direction.radian(), true));
    // The distance is floored at player_size plus ball_size, and each term takes off up to a
    // quarter: a touching ball straight ahead gives 1.0, while a ball 0.7 further out (the full
    // kickable margin) directly behind gives 1 - 0.25 - 0.25 = 0.5.
    return 1.0 - 0.25 * r / Math_Extention::PI -
           0.25 * (d - SServer_Param::player_size() - SServer_Param::ball_size()) /
               SServer_Param::kickable_margin();
}

}  // namespace

double SServer_Param::kick_power_rate_value = 0.016;
double SServer_Param::stamina_max_value = 3500.0;
double SServer_Param::stamina_inc_max_value = 35.0;

SServer_Param::SServer_Param() { make_cache(); }

void SServer_Param::make_cache() {
    // Each entry is written before the speed update, so entry i is the distance after i dashes: 0,
    // 0.6, 1.44, 2.376, then each later entry adds nearly 1.
    n_step_to_reach_cache.assign(cache_size, 0.0);
    assert(n_step_to_reach_cache.size() >= 1);
    double speed = 0.0;
    double sum = 0.0;
    for (double& entry : n_step_to_reach_cache) {
        entry = sum;
        // 0.6 is max_power 100 times dash_power_rate 0.006; the speed approaches but stays below
        // 0.6 / (1 - 0.4) = 1.
        speed = speed * player_decay() + full_dash_accel;
        sum += speed;
    }
}

void SServer_Param::set_server_param(const Server_Param_Info& info) {
    set_dynamic_values(info.kick_power_rate, info.stamina_max, info.stamina_inc_max);
}

void SServer_Param::set_player_param(const Player_Param_Info&) {}

void SServer_Param::set_dynamic_values(double kick_power_rate, double stamina_max,
                                       double stamina_inc_max) {
    const auto usable = [](double value) { return std::isfinite(value) && value > 0.0; };
    if (usable(kick_power_rate)) {
        kick_power_rate_value = kick_power_rate;
    }
    if (usable(stamina_max)) {
        stamina_max_value = stamina_max;
    }
    if (usable(stamina_inc_max)) {
        stamina_inc_max_value = stamina_inc_max;
    }
}

double SServer_Param::pitch_diagonal() {
    return std::sqrt(pitch_length() * pitch_length() + pitch_width() * pitch_width());
}

double SServer_Param::catchable_area_diagonal() {
    // Uses the half width: sqrt(2² + 0.5²), about 2.06.
    return std::sqrt(catchable_area_length() * catchable_area_length() +
                     catchable_area_half_width() * catchable_area_half_width());
}

Double_Range SServer_Param::observed_stamina_range(double stamina) const {
    // Reported value plus or minus 0.005, cut to [0, stamina_max]: 0.002 gives [0, 0.007].
    return Double_Range{std::max(0.0, stamina - 0.005), std::min(stamina_max(), stamina + 0.005)};
}

Double_Range SServer_Param::exact_range(double value) const { return Double_Range{value, value}; }

Angle_Range SServer_Param::observed_neck_angle_range(const Angle& neck_angle) const {
    return Angle_Range::intersection(
        Angle_Range(min_neck_angle(), max_neck_angle()),
        Angle_Range(neck_angle - Degree(0.5), neck_angle + Degree(0.5)));
}

Double_Range SServer_Param::observed_speed_range(double speed) const {
    Double_Range range{0.0, 0.0};
    unquantize_range(speed, 0.01, &range.min, &range.max);
    return range;
}

// Powers outside [-100, 100] are clamped first; forward power costs itself, backward twice its
// size: 150 costs 100, -30 costs 60, -150 costs 200.
double SServer_Param::dash_stamina_cost(double power) const {
    if (power > max_power()) {
        return max_power();
    }
    if (power < min_power()) {
        return -2.0 * min_power();
    }
    if (power >= 0.0) {
        return power;
    }
    return -2.0 * power;
}

double SServer_Param::stamina_needed_for_full_dash(bool backward) const {
    return stamina_max() * 0.3 + (backward ? 200.0 : 100.0);
}

double SServer_Param::dash_power_without_tiredness(double stamina, bool backward) const {
    if (stamina >= stamina_needed_for_full_dash(backward)) {
        return max_power();
    }
    // Between this tired level (1050 with the default stamina_max) and the full-dash level, the
    // power grows with stamina. A stamina of 1100 allows 50 forward and 25 backward, and both
    // reach 100 at their full-dash level; the backward result is a size that limit_dash_power
    // negates.
    const double tired = stamina_max() * 0.3;
    if (stamina < tired) {
        return 0.0;
    }
    return backward ? (stamina - tired) / 2.0 : stamina - tired;
}

// Keeps the sign of power and caps its size: stamina 1100 with power -80 gives -25.
double SServer_Param::limit_dash_power(double stamina, double power) const {
    if (power >= 0.0) {
        return std::min(power, dash_power_without_tiredness(stamina, false));
    }
    return std::max(power, -dash_power_without_tiredness(stamina, true));
}

D2_Vector SServer_Param::initial_position(int side, int number) const {
    // x is -3 times number, so number 11 stands at -33; |y| is 37, 3 beyond the touch line at 34,
    // and any side but 1 gets +37.
    return D2_Vector(D2_Vector::XY, -3.0 * number, side == 1 ? -37.0 : 37.0);
}

D2_Vector SServer_Param::ball_future_point(const D2_Vector& point, const D2_Vector& velocity,
                                           long n_step) const {
    // Sums the decaying steps v * (1 + d + ... + d^(n-1)): n = 0 stays at point, n = 2 moves 1.94
    // v with ball_decay 0.94.
    return point + velocity * ((1.0 - std::pow(ball_decay(), n_step)) / (1.0 - ball_decay()));
}

D2_Vector SServer_Param::ball_future_velocity(const D2_Vector& velocity, long n_step) const {
    return velocity * std::pow(ball_decay(), n_step);
}

double SServer_Param::ball_step_to_travel(double distance, double first_speed) const {
    static const double log_decay = std::log(ball_decay());
    if (distance < 0.0 || first_speed < 1e-10) {
        return -1.0;
    }
    // rest is ball_decay^n for the step count n that covers distance: distance 10 at speed 2 gives
    // rest 0.7 and about 5.76 steps, and distance 0 gives 0.
    const double rest = 1.0 - distance * (1.0 - ball_decay()) / first_speed;
    // A distance at or beyond first_speed / (1 - ball_decay), the whole travel, leaves no positive
    // rest and is refused before the logarithm.
    if (rest <= 0.00001) {
        return -1.0;
    }
    return std::log(rest) / log_decay;
}

D2_Vector SServer_Param::ball_final_point(const D2_Vector& point, const D2_Vector& velocity) const {
    return point + velocity / (1.0 - ball_decay());
}

double SServer_Param::ball_travel_distance(double first_speed) const {
    return first_speed / (1.0 - ball_decay());
}

double SServer_Param::ball_first_speed(double distance) const {
    return distance * (1.0 - ball_decay());
}

D2_Vector SServer_Param::player_future_point(const D2_Vector& point, const D2_Vector& velocity,
                                             long n_step) const {
    return point + velocity * ((1.0 - std::pow(player_decay(), n_step)) / (1.0 - player_decay()));
}

D2_Vector SServer_Param::player_future_velocity(const D2_Vector& velocity, long n_step) const {
    return velocity * std::pow(player_decay(), n_step);
}

double SServer_Param::dash_power_for_accel(double accel) const {
    // An accel of 0.3 needs power 50; an accel of 1.0 would need 166.7 and is clamped to 100.
    return limited(accel / dash_power_rate(), min_power(), max_power());
}

double SServer_Param::dash_power_for_back_accel(double accel) const {
    return limited(accel / -dash_power_rate(), min_power(), max_power());
}

double SServer_Param::dash_accel(double power) const { return power * dash_power_rate(); }

Angle SServer_Param::turn_moment_for_angle(const Angle& angle, double speed, bool* within) const {
    bool fits = true;
    // The needed moment grows with 1 + 5 * speed: 30 degrees at speed 0.5 needs 105. At speed 1.0,
    // 40 degrees would need 240, so the moment is cut to 180 and within becomes false.
    const Angle moment = limited_moment(angle * (1.0 + inertia_moment() * speed), &fits);
    if (within != nullptr) {
        *within = fits;
    }
    return moment;
}

Angle SServer_Param::turn_angle_of_moment(const Angle& moment, double speed) const {
    // Inverse of turn_moment_for_angle after clamping: at speed 1.0 the full 180 degrees turns the
    // body by 30.
    return limited_moment(moment, nullptr) / (1.0 + inertia_moment() * speed);
}

double SServer_Param::kick_power_for_accel(double accel, double ball_distance,
                                           const Angle& ball_direction, bool* within) const {
    // With the default rate 0.016 and effectiveness 1, an accel of 1.6 needs power 100; at
    // effectiveness 0.5 an accel of 0.8 already needs 100.
    const double power =
        accel / kick_power_rate() / kick_effectiveness(ball_distance, ball_direction);
    const double result = limited(power, min_power(), max_power());
    // Judged on the unclamped power, so a needed 150 returns 100 with within false.
    if (within != nullptr) {
        *within = !(power > max_power() || power < min_power());
    }
    return result;
}

double SServer_Param::kick_accel(double power, double ball_distance,
                                 const Angle& ball_direction) const {
    return power * kick_power_rate() * kick_effectiveness(ball_distance, ball_direction);
}

double SServer_Param::kick_travel_distance(double power, double ball_distance,
                                           const Angle& ball_direction) const {
    return kick_accel(power, ball_distance, ball_direction) / (1.0 - ball_decay());
}

int SServer_Param::n_step_to_turn(const Angle& angle, double speed) const {
    const double target = std::fabs(angle.radian());
    // Not-finite inputs would never end the loop below.
    if (!std::isfinite(target) || !std::isfinite(speed)) {
        return -1;
    }
    double turned = 0.0;
    int count = 0;
    // Each pass makes the largest turn at the current speed while the speed decays as if no dash
    // were made. 80 degrees at speed 1.0 takes 30 then 60 degrees, so 2 turns; a zero angle takes
    // 0 turns, and 360 degrees at rest takes 2.
    while (!(turned >= target)) {
        ++count;
        turned += turn_angle_of_moment(Radian(Math_Extention::PI), speed).radian();
        speed *= player_decay();
    }
    return count;
}

long SServer_Param::n_step_to_reach(double dist) const {
    assert(dist > 0.0);
    // Below the next-to-last entry, the index of the first entry not below dist is the dash count:
    // dist 1.0 lies between 0.6 and 1.44, so 2, and an exact 0.6 gives 1.
    if (dist < n_step_to_reach_cache[last_cached_step]) {
        const auto first_not_below =
            std::lower_bound(n_step_to_reach_cache.begin(), n_step_to_reach_cache.end(), dist);
        return static_cast<long>(first_not_below - n_step_to_reach_cache.begin());
    }
    // Beyond the table (about 297.3) it steps again from rest; the speed passes full_speed on the
    // 13th dash, and the rest counts one dash per whole metre. dist 300 leaves about 288.67 after
    // 12 dashes and gives 12 + 1 + 288 = 301.
    long count = 0;
    double speed = 0.0;
    while (dist > 0.0) {
        speed = speed * player_decay() + full_dash_accel;
        if (speed >= full_speed) {
            if (dist >= countable_distance) {
                return std::numeric_limits<long>::max();
            }
            return count + 1 + static_cast<long>(dist);
        }
        dist -= speed;
        ++count;
    }
    return count;
}
