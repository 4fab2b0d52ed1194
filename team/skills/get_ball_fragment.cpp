/*
 * Answers how many cycles the agent needs to get the ball, where, and with what command now. Each
 * unit keeps a process-wide cache keyed by game time, reach and the two flags. search estimates,
 * for one future cycle t, the turns and dashes needed to be at the ball's predicted point then,
 * and the first command. The standard update takes the first t the agent can make. The forward
 * update keeps going up to a margin before the opponents, taking later points while the ball stays
 * in the field and moves forward. The two actions send the cached command once.
 */
#include "skills/get_ball_fragment.h"

#include "basic_action/act_turn_actual.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// Traced on each cache miss and at each search call, naming the unit.
const char* const standard_cache_text = "Get_Ball_Fragment_Devel(cache)";
const char* const forward_cache_text = "Get_Ball_Forward_Fragment(cache)";

// Reaches this close are one key.
const double reach_key_tolerance = 0.001;
// Kept between the reach circle and the body, and added to the collision radius.
const double reach_margin = 0.2;
// The dash tolerance: 2.5 degrees plus one degree per metre, never under 25 metres' worth.
const double dash_tolerance_base = 0.04363323129985824;
const double dash_tolerance_per_metre = 0.017453292519943295;
const double dash_tolerance_least_distance = 25.0;
// A back dash is tried only for a ball this close, and only with this much stamina to spare above
// the need.
const double back_dash_distance = 10.0;
const double back_dash_stamina_margin = 1.0;
// Turns are counted at most twice in the spend time, however many are needed.
const int most_turns_counted = 2;
// A spend time that no cycle reaches.
const int never = std::numeric_limits<int>::max();

// The forward unit looks at most this many cycles past the first reachable one, and three
// fewer than the opponents leave.
const long forward_look_limit = 30;
const long forward_opponent_margin = 3;
// Later forward points must lie this far inside the goal line and the touch lines, with the ball's
// x velocity still above forward_least_speed.
const double forward_field_margin = 2.0;
const double forward_least_speed = 0.5;

// One cache per unit, shared by the whole process. Only reset_get_ball_caches clears them.
Get_Ball_Cache standard_cache;
Get_Ball_Cache forward_cache;

// A negative reach means the agent's kickable distance. Any value >= 0, including 0, is used as it
// is.
double own_reach(const Field_Recog_Interface& field_recog, double reach_distance) {
    return reach_distance < 0.0 ? field_recog.self().kickable_distance() : reach_distance;
}

// The ball is in the agent's hands once it lies within the reach.
bool ball_within_reach(const Field_Recog_Interface& field_recog, double reach_distance) {
    return field_recog.ball().coordinate().vector.distance(
               field_recog.self().coordinate().vector) <= reach_distance;
}

// A hit needs the same game time, a reach within 0.001 and equal flags; anything else recomputes.
bool is_hit(const Get_Ball_Cache& cache, const Game_Time& now, double reach,
            bool dash_to_ball_point, bool allow_back_dash) {
    return cache.time == now && std::fabs(reach - cache.reach_distance) <= reach_key_tolerance &&
           cache.dash_to_ball_point == dash_to_ball_point &&
           cache.allow_back_dash == allow_back_dash;
}

// Whether the cache holds the answer to the question already; if not, the question becomes its
// key and the unit's cache text is traced.
bool answered(const Field_Recog_Interface& field_recog, Get_Ball_Cache& cache,
              const char* cache_text, double reach, bool dash_to_ball_point, bool allow_back_dash) {
    const Game_Time now = field_recog.time();
    if (is_hit(cache, now, reach, dash_to_ball_point, allow_back_dash)) {
        return true;
    }
    trace_line(cache_text);
    cache.time = now;
    cache.reach_distance = reach;
    cache.dash_to_ball_point = dash_to_ball_point;
    cache.allow_back_dash = allow_back_dash;
    return false;
}

// t is stored narrowed to int, together with the ball's predicted point at t and the command.
void store_answer(const Field_Recog_Interface& field_recog, Get_Ball_Cache& cache, long t,
                  const Soccer_Command& command) {
    cache.step = static_cast<int>(t);
    cache.gettable_point = field_recog.ball_predict_point(t);
    cache.command = command;
}

// The length of a chord's half at offset from the centre of a circle of radius, or 0 when the
// offset is not inside it.
double half_chord(double radius, double offset) {
    const double square = radius * radius - offset * offset;
    return square > 0.0 ? std::sqrt(square) : 0.0;
}

enum class Approach { Forward, Backward, Turn };

// Returns the cycles needed to reach the ball's place at cycle t and writes the command to send
// now. It reads and writes no cache.
int search(const Field_Recog_Interface& field_recog, const char* cache_text, int t,
           double reach_distance, bool dash_to_ball_point, bool allow_back_dash,
           Soccer_Command* out) {
    const bool tracing = debug_stream.good();
    const double reach = own_reach(field_recog, reach_distance);
    if (tracing) {
        debug_stream << cache_text << std::endl;
        debug_stream << "t = " << t << std::endl;
    }
    const SServer_Param& param = field_recog.sserver_param();
    const Player_Reference& self = field_recog.self();
    // The agent touches the ball at radius. The collision distance adds the 0.2 margin.
    const double radius = param.ball_size() + self.player_size();
    const double collision_distance = radius + reach_margin;

    const D2_Vector ball_t = field_recog.ball_predict_point(t);
    // Where we would drift to in t cycles with our present velocity and no command.
    const D2_Vector self_t =
        param.player_future_point(self.coordinate().vector, self.velocity().vector, t);
    // Ahead of the body along x, to its left along y.
    const D2_Vector rel = (ball_t - self_t).rotate(-self.body_angle());
    const double x = rel.x();
    const double y = rel.y();
    const double dist = rel.r();
    const double a = normalize_angle(rel.theta().radian(), true);
    const double abs_a = std::fabs(a);
    // A ball estimate beyond numbers can be reached at no cycle, and no command goes toward it.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dist) || !std::isfinite(a)) {
        return never;
    }

    // The angle the reach subtends at the ball's distance. Example: reach 1 at 1 m gives 45
    // degrees.
    const double tol_reach = std::atan2(reach, dist);
    // Example: at 10 m the 25 m floor applies, giving about 0.48 radians, roughly 27.5 degrees.
    const double tol_dash = dash_tolerance_base + std::max(dist, dash_tolerance_least_distance) *
                                                      dash_tolerance_per_metre;
    const double tol = std::max(tol_reach, tol_dash);
    // The ball's sideways offset fits inside the reach, less the margin and less the drift a
    // tol_dash error causes over dist. Example: reach 1, dist 1 and |y| 0.3 give 0.8 - 0.46 = 0.34
    // > 0.3. With reach 1, every ball farther than about 1.7 m fails.
    const bool on_the_body_line = (reach - reach_margin) - dist * std::sin(tol_dash) > std::fabs(y);

    Approach approach = Approach::Turn;
    // Forward when the ball lies within the tolerance angle, or lies on the body line ahead.
    // Backward can only be chosen when neither holds, so it means a ball on the body line behind
    // us. It also needs play on, a ball within 10 m and enough stamina.
    if (tol > abs_a || (on_the_body_line && x >= 0.0)) {
        approach = Approach::Forward;
        if (tracing) {
            debug_stream << "straight forward" << std::endl;
        }
    } else if (allow_back_dash && field_recog.game_state().is_play_mode(Play_Mode::Play_On) &&
               dist <= back_dash_distance &&
               self.stamina() - back_dash_stamina_margin >=
                   std::max(0.5 * param.stamina_max(), param.stamina_needed_for_full_dash(true)) &&
               on_the_body_line) {
        approach = Approach::Backward;
        if (tracing) {
            debug_stream << "straight backward" << std::endl;
        }
    } else if (tracing) {
        debug_stream << "turn needed" << std::endl;
    }

    long turn_step = 0;
    double dist_for_step = 0.0;
    double dist_for_action = 0.0;
    switch (approach) {
        case Approach::Forward:
        case Approach::Backward: {
            // dist_for_step is the dash until the ball's point enters the reach circle. Example: x
            // 5, y 0.6 and reach 1 give 5 + 0.2 - 0.8 = 4.4. dist_for_action either goes to the
            // ball's point or stops where the collision circle begins.
            const double along = approach == Approach::Forward ? x : std::fabs(x);
            dist_for_step = along + reach_margin - half_chord(reach, y);
            dist_for_action =
                dash_to_ball_point ? along : along - half_chord(collision_distance, y);
            break;
        }
        case Approach::Turn:
            // Turning first, the dash counts from the straight distance less the reach.
            turn_step = param.n_step_to_turn(Radian(abs_a), self.velocity().vector.r());
            dist_for_step = dist - reach + reach_margin;
            dist_for_action = dash_to_ball_point ? dist : dist - radius;
            break;
    }
    turn_step = std::min<long>(turn_step, most_turns_counted);
    long spend_time = turn_step;
    // A non-positive dist_for_step means the ball is reached after the turns alone. Dash steps
    // that would overflow past never saturate to never.
    if (dist_for_step > 0.0) {
        const long dash_steps = param.n_step_to_reach(dist_for_step);
        spend_time = dash_steps > never - turn_step ? never : turn_step + dash_steps;
    }

    if (tracing) {
        debug_stream << "rel = [" << rel << "]" << std::endl;
        debug_stream << "turn_step = " << turn_step << std::endl;
        debug_stream << "dist_for_step = " << dist_for_step << std::endl;
        debug_stream << "dist_for_action = " << dist_for_action << std::endl;
        debug_stream << "spend_time = " << spend_time << std::endl;
        debug_stream << std::endl;
    }

    Soccer_Command command;
    // With no turn counted we dash: negative acceleration for the backward case, with the power
    // capped by stamina. Otherwise we turn by the ball's relative angle.
    if (turn_step == 0) {
        if (tracing) {
            debug_stream << "turn not needed" << std::endl;
        }
        const double accel = approach == Approach::Backward ? -dist_for_action : dist_for_action;
        command = Soccer_Command::dash(
            param.limit_dash_power(self.stamina(), param.dash_power_for_accel(accel)));
    } else {
        if (tracing) {
            debug_stream << "turn needed" << std::endl;
        }
        command = Soccer_Command::turn(turn_actual(field_recog, Radian(a)));
    }
    // out may be null when only the time is wanted.
    if (out != nullptr) {
        *out = command;
    }
    return static_cast<int>(spend_time);
}

D2_Vector traced_point(const Get_Ball_Cache& cache) {
    if (debug_stream.good()) {
        debug_stream << "gettable_point = [" << cache.gettable_point << "]" << std::endl;
    }
    return cache.gettable_point;
}

// The cycles searched; past them the ball counts as out of reach, so that a corrupt ball
// estimate cannot keep the agent searching.
long last_searched_cycle(const Field_Recog_Interface& field_recog) {
    return field_recog.sserver_param().half_time_cycles();
}

}  // namespace

// Same as search; the trace text names the standard unit.
int get_ball_fragment_devel_search(const Field_Recog_Interface& field_recog, int t,
                                   double reach_distance, bool dash_to_ball_point,
                                   bool allow_back_dash, Soccer_Command* out) {
    return search(field_recog, standard_cache_text, t, reach_distance, dash_to_ball_point,
                  allow_back_dash, out);
}

// Same as search; the trace text names the forward unit.
int get_ball_forward_search(const Field_Recog_Interface& field_recog, int t, double reach_distance,
                            bool dash_to_ball_point, bool allow_back_dash, Soccer_Command* out) {
    return search(field_recog, forward_cache_text, t, reach_distance, dash_to_ball_point,
                  allow_back_dash, out);
}

// The first t whose spend time is <= t is the cycle the agent can be where the ball is. Example:
// spend times 4, 3, 2 at t 0, 1, 2 answer 2. With no such t up to the bound, the answer is the
// bound plus one, with the command from the last search.
const Get_Ball_Cache& get_ball_fragment_devel_cache_update(const Field_Recog_Interface& field_recog,
                                                           double reach_distance,
                                                           bool dash_to_ball_point,
                                                           bool allow_back_dash) {
    const double reach = own_reach(field_recog, reach_distance);
    Get_Ball_Cache& cache = standard_cache;
    if (answered(field_recog, cache, standard_cache_text, reach, dash_to_ball_point,
                 allow_back_dash)) {
        return cache;
    }
    const long last = last_searched_cycle(field_recog);
    Soccer_Command command;
    for (long t = 0; t <= last; ++t) {
        command = Soccer_Command();
        if (get_ball_fragment_devel_search(field_recog, static_cast<int>(t), reach,
                                           dash_to_ball_point, allow_back_dash, &command) <= t) {
            store_answer(field_recog, cache, t, command);
            return cache;
        }
    }
    store_answer(field_recog, cache, last + 1, command);
    return cache;
}

// Looks past the first reachable cycle for a better point ahead of the ball. It first takes the
// standard step with kickable reach, no dash to the point and back dashes allowed. That call
// replaces the standard cache's entry when its key differs.
const Get_Ball_Cache& get_ball_forward_cache_update(const Field_Recog_Interface& field_recog,
                                                    double reach_distance, bool dash_to_ball_point,
                                                    bool allow_back_dash) {
    const double reach = own_reach(field_recog, reach_distance);
    Get_Ball_Cache& cache = forward_cache;
    const bool tracing = debug_stream.good();
    if (answered(field_recog, cache, forward_cache_text, reach, dash_to_ball_point,
                 allow_back_dash)) {
        return cache;
    }

    const long own = get_ball_fragment_devel_step(field_recog, -1.0, false, true);
    const std::vector<Player_Reference> opponents = field_recog.players(
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate()));
    long opponent_step = 0;
    long unknown_step = 0;
    // Only the opponent and unknown steps are wanted, so the teammate outputs are null.
    field_recog.player_set_ball_access_step(opponents, nullptr, nullptr, &opponent_step,
                                            &unknown_step, -1, -50);
    // The window is the opponents' lead over us less 3 cycles, capped at 30. Example: own 4 and
    // opponents 12 give 5, so the search ends 5 cycles past the first reachable one. A window of 0
    // or less ends it at that first cycle.
    long diff = std::min(std::min(opponent_step, unknown_step) - own - forward_opponent_margin,
                         forward_look_limit);
    if (tracing) {
        debug_stream << "diff = " << diff << std::endl;
    }

    const SServer_Param& param = field_recog.sserver_param();
    const D2_Vector ball_velocity = field_recog.ball().velocity().vector;
    const long last = last_searched_cycle(field_recog);
    bool found = false;
    Soccer_Command command;
    for (long t = 0; t <= last; ++t) {
        if (tracing) {
            debug_stream << "t = " << t << std::endl;
            debug_stream << "diff = " << diff << std::endl;
        }
        // The window shrinks once per cycle after the first find, starting on the next cycle.
        if (found) {
            --diff;
        }
        command = Soccer_Command();
        if (get_ball_forward_search(field_recog, static_cast<int>(t), reach, dash_to_ball_point,
                                    allow_back_dash, &command) <= t) {
            if (tracing) {
                debug_stream << "found" << std::endl;
            }
            // The first reachable cycle is always stored. A later one replaces it only while the
            // ball stays inside the margins and still moves forward, so the last such cycle in the
            // window wins.
            if (!found) {
                store_answer(field_recog, cache, t, command);
                found = true;
            } else {
                // Later points only while the ball stays inside the field by a margin and keeps
                // moving forward.
                const D2_Vector ball_t = field_recog.ball_predict_point(t);
                if (ball_t.x() < param.pitch_half_length() - forward_field_margin &&
                    std::fabs(ball_t.y()) < param.pitch_half_width() - forward_field_margin &&
                    param.ball_future_velocity(ball_velocity, t).x() > forward_least_speed) {
                    store_answer(field_recog, cache, t, command);
                }
            }
        }
        if (found && diff <= 0) {
            return cache;
        }
    }
    // Nothing reachable: the bound plus one, as in the standard unit.
    if (!found) {
        store_answer(field_recog, cache, last + 1, command);
    }
    return cache;
}

// These four accessors share the caches, so for one key within one game time they cost one search
// loop.
long get_ball_fragment_devel_step(const Field_Recog_Interface& field_recog, double reach_distance,
                                  bool dash_to_ball_point, bool allow_back_dash) {
    return get_ball_fragment_devel_cache_update(field_recog, reach_distance, dash_to_ball_point,
                                                allow_back_dash)
        .step;
}

D2_Vector get_ball_fragment_devel_point(const Field_Recog_Interface& field_recog,
                                        double reach_distance, bool dash_to_ball_point,
                                        bool allow_back_dash) {
    return traced_point(get_ball_fragment_devel_cache_update(field_recog, reach_distance,
                                                             dash_to_ball_point, allow_back_dash));
}

long get_ball_forward_step(const Field_Recog_Interface& field_recog, double reach_distance,
                           bool dash_to_ball_point, bool allow_back_dash) {
    return get_ball_forward_cache_update(field_recog, reach_distance, dash_to_ball_point,
                                         allow_back_dash)
        .step;
}

D2_Vector get_ball_forward_point(const Field_Recog_Interface& field_recog, double reach_distance,
                                 bool dash_to_ball_point, bool allow_back_dash) {
    return traced_point(get_ball_forward_cache_update(field_recog, reach_distance,
                                                      dash_to_ball_point, allow_back_dash));
}

// Both caches are cleared, so the next query recomputes even at the same time and key.
void reset_get_ball_caches() {
    standard_cache = Get_Ball_Cache();
    forward_cache = Get_Ball_Cache();
}

// A negative reach is resolved to the kickable distance now, and that value is the one used for
// the cache key and for finished.
Get_Ball_Fragment_Action::Get_Ball_Fragment_Action(const Field_Recog_Interface& field_recog,
                                                   double reach_distance, bool dash_to_ball_point,
                                                   bool allow_back_dash, Cache_Update cache_update)
    : Soccer_Action(field_recog),
      reach_distance(own_reach(field_recog, reach_distance)),
      dash_to_ball_point(dash_to_ball_point),
      allow_back_dash(allow_back_dash),
      cache_update(cache_update) {}

// Done once the ball is within the reach, or after the single decision.
bool Get_Ball_Fragment_Action::finished() {
    return ball_within_reach(field_recog_interface(), reach_distance) || Soccer_Action::finished();
}

// Finishes itself and returns the cached first command, computed by the unit's update function,
// standard or forward.
Soccer_Composite_Command Get_Ball_Fragment_Action::decide() {
    set_finished();
    return cache_update(field_recog_interface(), reach_distance, dash_to_ball_point,
                        allow_back_dash)
        .command;
}

Act_Get_Ball_Fragment_Devel::Act_Get_Ball_Fragment_Devel(const Field_Recog_Interface& field_recog,
                                                         double reach_distance,
                                                         bool dash_to_ball_point,
                                                         bool allow_back_dash)
    : Get_Ball_Fragment_Action(field_recog, reach_distance, dash_to_ball_point, allow_back_dash,
                               &get_ball_fragment_devel_cache_update) {}

Soccer_Composite_Command Act_Get_Ball_Fragment_Devel::action() {
    trace_line("Act_Get_Ball_Fragment_Devel::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Get_Ball_Fragment_Devel::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Get_Ball_Fragment_Devel(*this));
}

Act_Get_Ball_Forward_Fragment::Act_Get_Ball_Forward_Fragment(
    const Field_Recog_Interface& field_recog, double reach_distance, bool dash_to_ball_point,
    bool allow_back_dash)
    : Get_Ball_Fragment_Action(field_recog, reach_distance, dash_to_ball_point, allow_back_dash,
                               &get_ball_forward_cache_update) {}

Soccer_Composite_Command Act_Get_Ball_Forward_Fragment::action() {
    trace_line("Act_Get_Ball_Forward_Fragment::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Get_Ball_Forward_Fragment::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Get_Ball_Forward_Fragment(*this));
}
