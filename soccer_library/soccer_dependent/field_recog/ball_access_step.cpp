/*
 * Counts the cycles until players can reach the rolling ball. player_ball_accessable_step prices
 * one step: the turns and dashes from where the player drifts to, up to the ball's predicted place
 * at that step. first_reaching_step searches for the first step whose price fits, and
 * player_ball_access_step joins the two for one player. The side-wide methods run that search
 * player after player through Fastest, each new best tightening the bound of the next search.
 * ball_predict_point and strict_ball_loose_step keep their results stamped with snapshot_serial,
 * so repeated questions within one snapshot reuse them.
 */
#include "field_recog/ball_access_step.h"

#include "d2_straight_line/d2_straight_line.h"
#include "field_recog/field_recog_interface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Step by which an unbounded far search raises its ceiling.
constexpr long FAR_SEARCH_INCREMENT = 50;
// Upper bisection bound for an approaching ball, unless the distance estimate is larger.
constexpr long INITIAL_SEARCH_CEILING = 200;
// Ball travel estimates above this, or not numbers, give up the bisection for a step-by-step
// search.
constexpr double TRAVEL_STEP_OVERFLOW = 2147483646.0;
// Slack added to a candidate's run in the loose-ball test.
constexpr double LOOSE_STEP_REACH_MARGIN = 0.1;
// Slack kept before a candidate is dropped as too far to matter.
constexpr double LOOSE_STEP_HOPELESS_MARGIN = 5.0;
// Turns smaller than this are free.
const Angle& least_turn_tolerance() {
    static const Degree tolerance(2.0);
    return tolerance;
}

// Reported for a side when no player was searched.
long no_candidate_step(const SServer_Param& param) { return param.half_time_cycles() + 1; }

// A step count truncated toward zero. Estimates far off the field (or not numbers) would
// overflow the search's arithmetic; they are held at a bound no real search comes near.
long truncated_steps(double steps) {
    constexpr double limit = 1.0e15;
    // Written negated so that NaN also takes the upper bound; 3.7 gives 3 and -2.5 gives -2.
    if (!(steps < limit)) {
        return static_cast<long>(limit);
    }
    return steps < -limit ? -static_cast<long>(limit) : static_cast<long>(steps);
}

// The best step among players searched one after the other, each search bounded by the best
// so far less one.
struct Fastest {
    long step = -1;
    // Of the best player that has one; players without an index leave it as it is.
    int index = -1;
    // Starts at the caller's max_step, where -1 means unbounded. After a best s it becomes s - 1,
    // so a player who cannot do better stops early and reports s. That is not less than the best
    // and leaves it, so ties go to the earlier player.
    long bound;

    explicit Fastest(long max_step) : bound(max_step) {}

    // False once someone has the ball now: nobody can beat that.
    bool consider(const Field_Recog_Interface& interface, const Player_Reference& player,
                  int player_index) {
        const long s = player_ball_access_step(interface, player, bound);
        if (step == -1 || s < step) {
            step = s;
            // Unnumbered players pass -1, so index can name a numbered player slower than the best
            // step.
            if (player_index != -1) {
                index = player_index;
            }
            // Stopping here also keeps bound from becoming -1, which would mean no bound.
            if (s == 0) {
                return false;
            }
            bound = s - 1;
        }
        return true;
    }
};

// The fastest numbered player of one side (the agent left out), then the side's players seen
// without number; the vector gets the fastest numbered one.
void fastest_of_side(const Field_Recog_Interface& interface, const S_Side& side, long max_step,
                     int min_accuracy, long* step, std::vector<Player_Reference>* players) {
    const bool ours = side == S_Side::Our_Team;
    Fastest fastest(max_step);
    bool searching = true;
    // Ends as soon as consider reports a player at the ball now, and then skips the unnumbered
    // players as well.
    for (int n = 1; n <= MAX_PLAYER && searching; ++n) {
        const Player_Reference& player = ours ? interface.teammate(n) : interface.opponent(n);
        if (player.is_self() || player.coordinate().accuracy_level < min_accuracy) {
            continue;
        }
        searching = fastest.consider(interface, player, n);
    }
    const int n_unknown = ours ? interface.n_unknown_teammates() : interface.n_unknown_opponents();
    for (int i = 0; i < n_unknown && searching; ++i) {
        const Player_Reference player =
            ours ? interface.unknown_teammate(i) : interface.unknown_opponent(i);
        if (player.coordinate().accuracy_level >= min_accuracy) {
            searching = fastest.consider(interface, player, -1);
        }
    }
    if (step != nullptr) {
        *step = fastest.step == -1 ? no_candidate_step(interface.sserver_param()) : fastest.step;
    }
    if (players != nullptr) {
        players->clear();
        if (fastest.index != -1) {
            players->push_back(ours ? interface.teammate(fastest.index)
                                    : interface.opponent(fastest.index));
        }
    }
}

}  // namespace

D2_Vector Field_Recog_Interface::ball_predict_point(long t) const {
    // SMALLEST_LONG asks for the point where the ball is first taken: every player is searched
    // unbounded at accuracy -50, and the agent counts no earlier than the loose-ball step within
    // 50. Example: loose 4, self 2, teammate 7, opponent 5 and no unknown player give t =
    // min(max(4, 2), 7, 5, half a game + 1) = 4.
    if (t == SMALLEST_LONG) {
        long self_step = 0;
        long teammate_step = 0;
        long opponent_step = 0;
        long unknown_step = 0;
        ball_access_step_with_players(&self_step, &teammate_step, nullptr, &opponent_step, nullptr,
                                      &unknown_step, nullptr, -1, -50);
        const long loose_step = strict_ball_loose_step(50, -50);
        t = std::min({std::max(loose_step, self_step), teammate_step, opponent_step, unknown_step});
    }
    assert(t >= 0);
    const D2_Vector& coordinate = ball().coordinate().vector;
    const D2_Vector& velocity = ball().velocity().vector;
    // Steps past the cache are computed on each call.
    if (t >= PREDICTED_STEPS) {
        return sserver_param().ball_future_point(coordinate, velocity, t);
    }
    Predicted_Ball& entry = predicted_ball[static_cast<std::size_t>(t)];
    const unsigned long now = snapshot_serial();
    // One entry per step, refreshed the first time that step is asked for in each snapshot.
    if (entry.stamp != now) {
        entry.stamp = now;
        entry.point = sserver_param().ball_future_point(coordinate, velocity, t);
    }
    return entry.point;
}

long Field_Recog_Interface::strict_ball_loose_step(long max_step, int min_accuracy) const {
    const unsigned long now = snapshot_serial();
    Loose_Step_Memo& memo = loose_step_memo;
    // A memo made for a larger max_step answers a smaller one. Example: found 12 within 50, so a
    // query with max 10 gets 11 and one with max 20 gets 12. A larger max_step or another accuracy
    // recomputes.
    if (memo.stamp == now && memo.min_accuracy == min_accuracy && max_step <= memo.max_step) {
        return memo.result <= max_step ? memo.result : max_step + 1;
    }
    memo.stamp = now;
    memo.min_accuracy = min_accuracy;
    memo.max_step = max_step;

    const auto loose_step = [&]() -> long {
        // A ball of unknown place or speed counts as loose now.
        if (ball().coordinate().accuracy_level < 0 || ball().velocity().accuracy_level < 0) {
            return 0;
        }
        std::vector<Player_Reference> candidates;
        for (int n = 1; n <= MAX_PLAYER; ++n) {
            const Player_Reference& player = teammate(n);
            if (!player.is_self() && player.coordinate().accuracy_level >= min_accuracy) {
                candidates.push_back(player);
            }
        }
        for (int n = 1; n <= MAX_PLAYER; ++n) {
            if (opponent(n).coordinate().accuracy_level >= min_accuracy) {
                candidates.push_back(opponent(n));
            }
        }
        // Unknown players join whatever their accuracy.
        for (int i = 0; i < n_unknown_players(); ++i) {
            candidates.push_back(unknown_player(i));
        }
        const SServer_Param& param = sserver_param();
        // Player and ball closing on each other at full speed bound how far a candidate may still
        // be.
        const double closing_speed = param.player_speed_max() + param.ball_speed_max();
        for (long g = 0; g <= max_step; ++g) {
            // Each candidate runs straight at full speed, g steps, from where he is now, not from
            // where he drifts to.
            const double reach = static_cast<double>(g) * param.player_speed_max();
            const D2_Vector ball_point = ball_predict_point(g);
            for (auto candidate = candidates.begin(); candidate != candidates.end();) {
                const double distance = candidate->coordinate().vector.distance(ball_point);
                // Example: with g 3, player_speed_max 1.0 and control distance 1.0, a candidate
                // 4.05 from the ball point reaches it, since 3.1 >= 3.05.
                if (reach + LOOSE_STEP_REACH_MARGIN >=
                    distance - candidate->ball_control_distance()) {
                    return g;
                }
                // Too far to make it within max_step: no later step needs to ask again.
                if (distance >= closing_speed * static_cast<double>(max_step - g) +
                                    LOOSE_STEP_HOPELESS_MARGIN) {
                    candidate = candidates.erase(candidate);
                } else {
                    ++candidate;
                }
            }
        }
        // No candidate gets there within max_step.
        return max_step + 1;
    };
    memo.result = loose_step();
    return memo.result;
}

void Field_Recog_Interface::ball_access_step_with_players(
    long* self_step, long* teammate_step, std::vector<Player_Reference>* teammate_players,
    long* opponent_step, std::vector<Player_Reference>* opponent_players, long* unknown_step,
    std::vector<Player_Reference>* unknown_players, long max_step, int min_accuracy) const {
    // Outputs whose pointers are null are left unchanged; each side is searched only when one of
    // its two outputs is asked for.
    if (self_step != nullptr) {
        *self_step = player_ball_access_step(*this, self(), max_step);
    }
    if (teammate_step != nullptr || teammate_players != nullptr) {
        fastest_of_side(*this, S_Side::Our_Team, max_step, min_accuracy, teammate_step,
                        teammate_players);
    }
    if (opponent_step != nullptr || opponent_players != nullptr) {
        fastest_of_side(*this, S_Side::Opponent_Team, max_step, min_accuracy, opponent_step,
                        opponent_players);
    }
    if (unknown_step != nullptr || unknown_players != nullptr) {
        Fastest fastest(max_step);
        // Unlike fastest_of_side, the index is set for every player here, so the vector names the
        // fastest unknown player.
        for (int i = 0; i < n_unknown_players(); ++i) {
            const Player_Reference player = unknown_player(i);
            if (player.coordinate().accuracy_level >= min_accuracy &&
                !fastest.consider(*this, player, i)) {
                break;
            }
        }
        if (unknown_step != nullptr) {
            *unknown_step = fastest.step == -1 ? no_candidate_step(sserver_param()) : fastest.step;
        }
        if (unknown_players != nullptr) {
            unknown_players->clear();
            if (fastest.index != -1) {
                unknown_players->push_back(unknown_player(fastest.index));
            }
        }
    }
}

void Field_Recog_Interface::ball_access_step(long* self_step, long* teammate_step,
                                             long* opponent_step, long* unknown_step, long max_step,
                                             int min_accuracy) const {
    ball_access_step_with_players(self_step, teammate_step, nullptr, opponent_step, nullptr,
                                  unknown_step, nullptr, max_step, min_accuracy);
}

void Field_Recog_Interface::player_set_ball_access_step(
    const std::vector<Player_Reference>& players, long* self_step, long* teammate_step,
    long* opponent_step, long* unknown_step, long max_step, int min_accuracy) const {
    // A negative max_step means half a game here, not an unbounded search.
    if (max_step < 0) {
        max_step = sserver_param().half_time_cycles();
    }
    // Every output asked for starts at max_step + 1, the answer when nobody gets there.
    for (long* step : {self_step, teammate_step, opponent_step, unknown_step}) {
        if (step != nullptr) {
            *step = max_step + 1;
        }
    }
    // Each new best bounds the searches that follow.
    const auto improve = [&](const Player_Reference& player, long* best) {
        // The bound is the best less one, so a slower player stops early. Callers skip this once
        // the best is 0, where the bound would be -1 and mean no bound.
        const long s = player_ball_access_step(*this, player, *best - 1);
        if (s < *best) {
            *best = s;
        }
    };
    for (const Player_Reference& player : players) {
        const bool accurate = player.coordinate().accuracy_level >= min_accuracy;
        // The agent is searched with the full max_step whatever his accuracy, and keeps max_step +
        // 1 when in an offside position.
        if (player.is_self()) {
            if (self_step != nullptr && !player.in_offside_position()) {
                *self_step = player_ball_access_step(*this, player, max_step);
            }
        } else if (player.is_teammate() || player.is_opponent()) {
            long* best = player.is_teammate() ? teammate_step : opponent_step;
            if (best != nullptr && *best != 0 && accurate && !player.in_offside_position()) {
                improve(player, best);
            }
        } else if (unknown_step != nullptr && *unknown_step != 0 && accurate) {
            improve(player, unknown_step);
        }
    }
}

long first_reaching_step(const SServer_Param& param, const Reach_Search& search,
                         const std::function<long(long)>& needed) {
    const D2_Vector& ball_point = search.ball;
    const D2_Vector& ball_velocity = search.ball_velocity;
    const D2_Vector& player_point = search.player;
    const long bound = search.bound;
    const long penalty = search.penalty;
    const bool bounded = bound != -1;
    // Where only a step-by-step search can answer, an unbounded one looks half a game ahead at
    // most, so that a ball beyond every player's reach ends it too.
    const long last_searched = bounded ? bound : param.half_time_cycles();
    // A step counts when the needed cycles plus the penalty fit in it: with penalty 2, step 7 is
    // reached if needed(7) <= 5.
    const auto reached = [&](long s) { return needed(s) <= s - penalty; };

    // Cut short when player and ball, running at each other at full speed for bound - penalty
    // steps, still cannot close the gap to the control distance.
    if (bounded &&
        ball_point.distance(player_point) >
            search.control_distance + static_cast<double>(bound - penalty) *
                                          (param.player_speed_max() + param.ball_speed_max())) {
        return bound + 1;
    }

    long s = 0;
    // With a penalty the estimates below are not used, and every step up to last_searched is
    // tried.
    if (penalty != 0) {
        for (; s <= last_searched; ++s) {
            if (reached(s)) {
                return s;
            }
        }
        return last_searched + 1;
    }
    // With a bound below the threshold the loop stops at the bound, while the search after it
    // still starts past the threshold.
    for (; s <= STRICT_CALCULATE_STEP_THRESHOLD && (!bounded || s <= bound); ++s) {
        if (reached(s)) {
            return s;
        }
    }
    const long first_untested = s;

    long t_min = 0;
    long t_max = 0;
    // Until the ball passes the player, he can wait for it where he stands.
    const auto from_distance = [&]() {
        // Example: 20 from the ball at player_speed_max 1.0 gives t_min 19 and t_max 200; at 300
        // both are 299.
        t_min = std::max(
            STRICT_CALCULATE_STEP_THRESHOLD + 1,
            truncated_steps(ball_point.distance(search.estimate_from) / param.player_speed_max() -
                            1.0));
        t_max = std::max(t_min, INITIAL_SEARCH_CEILING);
    };
    // away is the angle between the ball's course and the line from the ball to estimate_from;
    // within 90 degrees the ball comes his way.
    const Angle toward_player = (search.estimate_from - ball_point).theta();
    const double away =
        normalize_angle(ball_velocity.theta().radian() - toward_player.radian(), true);
    if (std::fabs(away) <= Math_Extention::PI / 2.0) {
        from_distance();
    } else {
        // The ball's course is extended as a line, and the player's foot on it is where the ball
        // would pass him.
        const D2_Straight_Line course(ball_point, ball_velocity.theta());
        const D2_Vector passing_point = course.projection(player_point);
        const double travel_step =
            param.ball_step_to_travel(ball_point.distance(passing_point), ball_velocity.r());
        // Written negated so that NaN also goes to the step-by-step search from the first untested
        // step.
        if (!(travel_step <= TRAVEL_STEP_OVERFLOW)) {
            for (s = first_untested; s <= last_searched; ++s) {
                if (reached(s)) {
                    return s;
                }
            }
            return last_searched + 1;
        }
        // A negative travel estimate falls back to the distance bounds.
        if (travel_step < 0.0) {
            from_distance();
        } else {
            const long k = truncated_steps(travel_step);
            const long at_passing = needed(k);
            // When he is already at the passing point by step k, the bisection runs from past the
            // threshold up to the cycles he needs there.
            if (at_passing <= k) {
                t_min = STRICT_CALCULATE_STEP_THRESHOLD + 1;
                t_max = std::max(STRICT_CALCULATE_STEP_THRESHOLD + 1, at_passing);
            } else if (reached(k + 1)) {
                return k + 1;
            } else {
                t_min = std::max(STRICT_CALCULATE_STEP_THRESHOLD + 1, k + 2);
                // Beyond that, a bounded search tops out at bound + 1. An unbounded one raises a
                // ceiling from k + 1 until the player reaches the ball at it or half_time_cycles
                // is passed.
                long ceiling = bound + 1;
                if (!bounded) {
                    ceiling = k + 1 + FAR_SEARCH_INCREMENT;
                    while (ceiling <= last_searched && !reached(ceiling)) {
                        ceiling += FAR_SEARCH_INCREMENT;
                    }
                }
                t_max = std::max({STRICT_CALCULATE_STEP_THRESHOLD + 1, ceiling, t_min});
            }
        }
    }

    assert(t_min >= STRICT_CALCULATE_STEP_THRESHOLD + 1);
    assert(t_max >= t_min);
    // The loop ends when t_max - t_min is 1. It gives the first reaching step only if reached
    // stays true from some step on. Example: 6 and 200 test 103, then 54 or 151, and so on.
    for (;;) {
        // Written so that the largest bounds do not overflow.
        const long mid = t_min + (t_max - t_min) / 2;
        if (mid == t_min) {
            break;
        }
        if (reached(mid)) {
            t_max = mid;
        } else {
            t_min = mid;
        }
    }
    // t_max comes back untested, so a bounded search can end at bound + 1 without the player
    // reaching the ball.
    return reached(t_min) ? t_min : t_max;
}

long player_ball_access_step(const Field_Recog_Interface& interface, const Player_Reference& player,
                             long bound) {
    Reach_Search search;
    search.ball = interface.ball().coordinate().vector;
    search.ball_velocity = interface.ball().velocity().vector;
    search.player = player.coordinate().vector;
    search.control_distance = player.ball_control_distance();
    // The bounds count from the player himself and no penalty is set, so the search uses the
    // estimates unless the ball is beyond reach.
    search.estimate_from = search.player;
    search.bound = bound;
    return first_reaching_step(interface.sserver_param(), search, [&](long s) {
        return player_ball_accessable_step(interface, player, s);
    });
}

long player_ball_accessable_step(const Field_Recog_Interface& interface,
                                 const Player_Reference& player, long step) {
    assert(step >= 0);
    const SServer_Param& param = interface.sserver_param();
    // The ball and the player's drift without dashing are both taken at the same step.
    const D2_Vector ball_point = interface.ball_predict_point(step);
    const D2_Vector player_point =
        param.player_future_point(player.coordinate().vector, player.velocity().vector, step);
    const D2_Vector relative = ball_point - player_point;
    const double distance = relative.r();
    const double control_distance = player.ball_control_distance();
    const double turn =
        std::fabs(normalize_angle((relative.theta() - player.body_angle()).radian(), true));
    // This is the angle the control circle subtends as seen from the player, and never less than 2
    // degrees. Control 1.0 at distance 10 gives about 5.7 degrees, so a smaller turn costs
    // nothing.
    const double tolerance =
        std::max(std::fabs(normalize_angle(std::atan2(control_distance, distance), true)),
                 least_turn_tolerance().radian());
    long result = 0;
    // No turn is counted without a valid body angle or with the ball already inside the control
    // distance; in the second case the result is 0.
    if (player.body_angle().valid() && turn >= tolerance && distance > control_distance) {
        const int turns = param.n_step_to_turn(Radian(turn), player.velocity().vector.r());
        // -1 is no count: a turn that never ends is as far as a distance beyond counting.
        if (turns < 0) {
            return std::numeric_limits<long>::max();
        }
        result = turns;
    }
    if (distance - control_distance > 0.0) {
        const long dashes = param.n_step_to_reach(distance - control_distance);
        // A distance beyond counting stays beyond counting with the turns added.
        result = dashes > std::numeric_limits<long>::max() - result
                     ? std::numeric_limits<long>::max()
                     : result + dashes;
    }
    return result;
}
