/*
 * Estimates in how many cycles the agent, its teammates, its opponents and players of unknown side
 * first reach a moving ball. simulate walks a list of players and calls player_ball_access_step
 * for each; that method lets first_reaching_step search step counts, and each count is tested by
 * player_ball_accessable_step, which predicts where the ball and the player are and adds turns and
 * dashes. The virtual step margins add slack from accuracy. Optimistic_Simulator overrides them to
 * give teammates no slack and opponents one cycle less.
 */
#include "skills/simulator.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/ball_access_step.h"
#include "field_recog/field_recog_interface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr long LARGEST_STEP = std::numeric_limits<long>::max();

// Turns smaller than this are free.
const Angle& least_turn_tolerance() {
    static const Degree tolerance(2.0);
    return tolerance;
}

// Counts that cannot be given stay at the largest long instead of wrapping.
long saturated_sum(long a, long b) {
    long sum = 0;
    // On overflow the sum saturates toward the sign of b, so LARGEST_STEP + 2 stays LARGEST_STEP.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? LARGEST_STEP : std::numeric_limits<long>::min();
    }
    return sum;
}

bool on_our_side(const Player_Reference& player) { return player.side() == S_Side::Our_Team; }

}  // namespace

// Accuracy levels of uncertain players are negative in this code, so with a level of -3 a teammate
// needs 3 cycles more.
long Simulator::teammate_step_margin(long accuracy_level) const { return -accuracy_level; }

// With a level of -3 an opponent is taken to arrive 3 cycles sooner.
long Simulator::opponent_step_margin(long accuracy_level) const { return accuracy_level; }

long Optimistic_Simulator::teammate_step_margin(long) const { return 0; }

long Optimistic_Simulator::opponent_step_margin(long) const { return -1; }

void Simulator::simulate(const Field_Recog_Interface& world,
                         const std::vector<Player_Reference>& players,
                         const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                         long ball_velocity_change_step, long self_penalty_step, long* self_step,
                         long* teammate_step, long* opponent_step, long* unknown_step,
                         long max_step, int min_accuracy) const {
    const bool tracing = debug_stream.good();
    if (tracing) {
        debug_stream << "simulate()" << std::endl;
        debug_stream << "ball_coordinate(x,y) = [" << ball_coordinate.x() << ","
                     << ball_coordinate.y() << "]" << std::endl;
        debug_stream << "ball_velocity(x,y) = [" << ball_velocity.x() << "," << ball_velocity.y()
                     << "]" << std::endl;
        debug_stream << "ball_velocity(r,theta) = [" << ball_velocity.r() << ","
                     << ball_velocity.theta().degree() << "]" << std::endl;
        debug_stream << "ball_velocity_change_step = " << ball_velocity_change_step << std::endl;
        debug_stream << "self_penalty_step = " << self_penalty_step << std::endl;
    }
    // A negative max_step means a whole half.
    if (max_step < 0) {
        max_step = world.sserver_param().half_time_cycles();
    }
    // Any pointer may be null to skip its group; each non-null one starts at max_step + 1, which
    // means not reached within max_step.
    for (long* step : {self_step, teammate_step, opponent_step, unknown_step}) {
        if (step != nullptr) {
            *step = max_step + 1;
        }
    }

    // Each further player of a group is searched only below the group's best so far.
    const auto improve = [&](const Player_Reference& player, long* best, const char* group) {
        // Other players get no penalty step, and the bound of *best - 1 only looks for a strictly
        // earlier arrival.
        const long v = player_ball_access_step(world, ball_coordinate, ball_velocity,
                                               ball_velocity_change_step, 0, player, *best - 1);
        if (tracing) {
            debug_stream << group << " " << player.player_number() << " " << v << std::endl;
        }
        if (v < *best) {
            *best = v;
        }
    };
    for (const Player_Reference& player : players) {
        const bool accurate = player.coordinate().accuracy_level >= min_accuracy;
        if (player.is_self()) {
            // The self keeps its own count with the penalty and the full max_step; an offside self
            // stays at max_step + 1.
            if (self_step != nullptr && !player.in_offside_position()) {
                *self_step = player_ball_access_step(world, ball_coordinate, ball_velocity,
                                                     ball_velocity_change_step, self_penalty_step,
                                                     player, max_step);
                if (tracing) {
                    debug_stream << "self " << *self_step << std::endl;
                }
            }
        } else if (player.is_teammate() || player.is_opponent()) {
            long* best = player.is_teammate() ? teammate_step : opponent_step;
            // A group already at 0 cannot improve, so its further players are skipped, as are
            // inaccurate and offside ones.
            if (best != nullptr && *best != 0 && accurate && !player.in_offside_position()) {
                improve(player, best, player.is_teammate() ? "teammate" : "opponent");
            }
        } else if (unknown_step != nullptr && *unknown_step != 0 && accurate) {
            improve(player, unknown_step, "unknown");
        }
    }
}

// The search is set up from the world's current ball, while each candidate step is tested against
// the given ball state. Returns whatever step first_reaching_step finds.
long Simulator::player_ball_access_step(const Field_Recog_Interface& world,
                                        const D2_Vector& ball_coordinate,
                                        const D2_Vector& ball_velocity,
                                        long ball_velocity_change_step, long self_penalty_step,
                                        const Player_Reference& player, long max_step) const {
    Reach_Search search;
    search.ball = world.ball().coordinate().vector;
    search.ball_velocity = world.ball().velocity().vector;
    search.player = player.coordinate().vector;
    search.control_distance = player.ball_control_distance();
    // The estimates start from the agent's own place, whoever is simulated.
    search.estimate_from = world.self().coordinate().vector;
    // Unbounded searches would step on forever for a ball nobody reaches.
    search.bound = max_step < 0 ? world.sserver_param().half_time_cycles() : max_step;
    // Only the self is given a nonzero penalty by simulate.
    search.penalty = self_penalty_step;
    return first_reaching_step(world.sserver_param(), search, [&](long s) {
        return player_ball_accessable_step(world, ball_coordinate, ball_velocity,
                                           ball_velocity_change_step, player, s);
    });
}

// Counts the cycles a player needs to come within his control distance of the ball's place at
// step: turns, then dashes, then the accuracy margin.
long Simulator::player_ball_accessable_step(const Field_Recog_Interface& world,
                                            const D2_Vector& ball_coordinate,
                                            const D2_Vector& ball_velocity,
                                            long ball_velocity_change_step,
                                            const Player_Reference& player, long step) const {
    assert(step >= 0);
    const SServer_Param& param = world.sserver_param();
    const long change_step = ball_velocity_change_step;
    D2_Vector ball_point;
    // Before the change step, the ball moves linearly toward ball_coordinate; with a change step
    // of 4 and a step of 1, it is a quarter of the way there.
    if (change_step > 0 && step <= change_step) {
        // Until the given state the ball goes straight from where it is now.
        const D2_Vector& now = world.ball().coordinate().vector;
        ball_point = now + (ball_coordinate - now) *
                               (static_cast<double>(step) / static_cast<double>(change_step));
    } else {
        ball_point = param.ball_future_point(ball_coordinate, ball_velocity, step - change_step);
    }
    const D2_Vector player_point =
        param.player_future_point(player.coordinate().vector, player.velocity().vector, step);
    const D2_Vector relative = ball_point - player_point;
    const double distance = relative.r();
    const double control_distance = player.ball_control_distance();
    const double turn =
        std::fabs(normalize_angle((relative.theta() - player.body_angle()).radian(), true));
    // The tolerance is the angle the control distance spans at that distance, but at least 2
    // degrees; 1 m of control at 10 m gives about 5.7 degrees.
    const double tolerance =
        std::max(std::atan2(control_distance, distance), least_turn_tolerance().radian());

    long result = 0;
    if (!player.body_angle().valid()) {
        // Our own players first look where they go; others are taken as facing the ball.
        result = on_our_side(player) ? 2 : 0;
    } else if (turn >= tolerance && distance > control_distance) {
        const int turns = param.n_step_to_turn(Radian(turn), player.velocity().vector.r());
        // -1 is no count: a turn that never ends is as far as a distance beyond counting.
        if (turns < 0) {
            return LARGEST_STEP;
        }
        result = turns;
    }
    // Dashes cover only the gap beyond the control distance; a gap of 0 or less adds none.
    if (distance - control_distance > 0.0) {
        result = saturated_sum(result, param.n_step_to_reach(distance - control_distance));
    } else if (!(distance - control_distance <= 0.0)) {
        // A place that is not a number is reached never.
        return LARGEST_STEP;
    }
    // A saturated count skips the margin, so an opponent's negative margin cannot bring an
    // unreachable ball back into range.
    if (result == LARGEST_STEP) {
        return LARGEST_STEP;
    }
    const long level = player.coordinate().accuracy_level;
    if (on_our_side(player)) {
        return saturated_sum(result, teammate_step_margin(level));
    }
    // Opponent counts are floored at 0, since a negative margin can push them below; 1 cycle with
    // a margin of -3 gives 0.
    return std::max(0L, saturated_sum(result, opponent_step_margin(level)));
}
