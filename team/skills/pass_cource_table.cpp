/*
 * Builds, for one world time, a table of the team's options and then chooses the ball holder's
 * move. Each teammate's row records whether he can shoot or push, the angular width of the pass
 * course to every teammate, his distance to the nearest opponent and a value for the chain ending
 * with him. build fills the rows once. search explores chains of up to chain_depth passes through
 * chain_evaluation, which is memoised by passes left and player, and stores its choice once.
 * next_pass, result and make_action each call search first and then read that stored choice, so
 * the first call's field_recog decides for all.
 */
#include "skills/pass_cource_table.h"

#include "basic_action/act_find_teammate.h"
#include "basic_action/act_hard_kick_to.h"
#include "basic_action/act_keep_ball.h"
#include "basic_action/act_shoot.h"
#include "basic_action/act_single_put_to.h"
#include "basic_action/act_stop_ball.h"
#include "basic_action/command_queue.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/self_ball_kickable_predicate.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

namespace {

// The passes a chain may take from the ball holder; a step's level is chain_depth minus the passes
// still left, so it counts passes made.
constexpr int chain_depth = 6;
// Courses narrower than this are not passed along in a chain.
constexpr double chain_width = 14.5;

// Guards every index into rows and the memo, which are kept by uniform number starting at 1.
bool is_uniform_number(int number) { return 1 <= number && number <= MAX_PLAYER; }

const char* kind_name(Pass_Cource_Kind kind) {
    switch (kind) {
        case Pass_Cource_Kind::Hold:
            return "Hold";
        case Pass_Cource_Kind::Find_Pass_Receiver:
            return "Find_Pass_Receiver";
        case Pass_Cource_Kind::Pass:
            return "Pass";
        case Pass_Cource_Kind::Push:
            return "Push";
        case Pass_Cource_Kind::Shoot:
            return "Shoot";
    }
    // Reached only for a value outside the enumerators, which then prints as Hold.
    return "Hold";
}

// During these modes a player may not pass to himself, and no one pushes.
bool kick_off_or_free_kick(const Field_Recog_Interface& field_recog) {
    return field_recog.game_state().is_play_mode(Play_Mode::Our_Kick_Off) ||
           field_recog.game_state().is_play_mode(Play_Mode::Our_Free_Kick);
}

// The angular radius of the kicking reach of an obstacle at that distance; pi / 2 on or
// within the reach, without dividing by a zero distance.
double reach_radius(double reach, double distance) {
    // For example, a reach of 1 m seen from 2 m away gives asin(0.5), which is pi / 6 or 30
    // degrees.
    return distance <= reach ? Math_Extention::PI / 2.0 : std::asin(reach / distance);
}

// Where the receiver will take the ball.
D2_Vector receiving_point(const Player_Reference& receiver) {
    // The point is 2.5 cycles of the receiver's current velocity ahead of him; at (10, 0) moving
    // (0.4, 0) it is (11, 0).
    return receiver.coordinate().vector + receiver.velocity().vector * 2.5;
}

// Returns the angle in radians between the pass direction and the obstacle as seen from
// passing_point. A result of 2 pi, above any real offset, means the obstacle does not count.
double clearance_from(const Player_Reference& obstacle, const D2_Vector& passing_point,
                      double direction, double reach_limit, bool from_self, double kickable) {
    // Obstacles with an accuracy below -50 are too uncertain to block a course.
    if (obstacle.coordinate().accuracy_level < -50) {
        return 2.0 * Math_Extention::PI;
    }
    const D2_Vector relative = obstacle.coordinate().vector - passing_point;
    const double distance = relative.r();
    // Obstacles farther away than the receiving point plus its margin are ignored.
    if (distance > reach_limit) {
        return 2.0 * Math_Extention::PI;
    }
    // The absolute value of the normalised angle gives the same offset to an obstacle on either
    // side of the course.
    double off = std::fabs(normalize_angle(relative.theta().radian() - direction, true));
    if (from_self) {
        // When the holder kicks, the obstacle's own kickable reach eats into the gap, and the gap
        // is clamped at 0 once that reach covers the line.
        off = std::max(0.0, off - reach_radius(kickable, distance));
    }
    return off;
}

}  // namespace

Pass_Cource_Table::Pass_Cource_Table() = default;

// Takes the smallest angular clearance left by any known or unknown opponent and by any player of
// unknown side. The width is returned in degrees only when it beats a threshold, so 0 always means
// no pass.
double Pass_Cource_Table::pass_cource_width(const Field_Recog_Interface& field_recog,
                                            const Player_Reference& from,
                                            const Player_Reference& to) {
    const SServer_Param& param = field_recog.sserver_param();
    // Covers the course from a player to himself during our kick-off or free kick; build also asks
    // for these courses.
    if (kick_off_or_free_kick(field_recog) && from.player_number() == to.player_number()) {
        return 0.0;
    }
    // If either end is too uncertain, the course cannot be used.
    if (from.coordinate().accuracy_level < -40 || to.coordinate().accuracy_level < -40) {
        return 0.0;
    }
    const D2_Vector target = receiving_point(to);
    const char* rejection = nullptr;
    // The checks run in order; the first that fails names the rejection for the debug stream.
    if ((target - from.coordinate().vector).r() >= 45.0) {
        rejection = "too far";
    } else if (target.x() >= from.team().offside_line() + 3.0) {
        rejection = "offside";
    } else if (target.x() <= param.our_penalty_area_line_x() + 10.0 &&
               std::fabs(target.y()) <= param.penalty_area_half_width() + 5.0) {
        rejection = "in penalty area";
    } else if (std::fabs(target.x()) >= param.pitch_half_length() ||
               std::fabs(target.y()) >= param.pitch_half_width()) {
        rejection = "out of field";
    }
    if (rejection != nullptr) {
        if (debug_stream.good()) {
            debug_stream << rejection << std::endl;
        }
        return 0.0;
    }

    const bool from_self = from.is_self();
    // The ball holder kicks from where the ball is.
    const D2_Vector passing_point =
        from_self ? field_recog.ball().coordinate().vector : from.coordinate().vector;
    const D2_Vector course = target - passing_point;
    const double direction = normalize_angle(course.theta().radian(), true);
    // Obstacles count up to 5 m beyond the course length, or 2 m when the receiver stands at x 25
    // or more; a 20 m course to a receiver at x 10 reaches 25 m.
    const double reach_limit = course.r() + (to.coordinate().vector.x() >= 25.0 ? 2.0 : 5.0);

    // Starts at 2 pi, so a course with no obstacle counted passes every threshold.
    double width = 2.0 * Math_Extention::PI;
    const double kickable = param.kickable_area();
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        width = std::min(width, clearance_from(field_recog.opponent(n), passing_point, direction,
                                               reach_limit, from_self, kickable));
    }
    for (int i = 0; i < field_recog.n_unknown_opponents(); ++i) {
        width = std::min(width, clearance_from(field_recog.unknown_opponent(i), passing_point,
                                               direction, reach_limit, from_self, kickable));
    }
    for (int i = 0; i < field_recog.n_unknown_players(); ++i) {
        width = std::min(width, clearance_from(field_recog.unknown_player(i), passing_point,
                                               direction, reach_limit, from_self, kickable));
    }

    const double from_x = from.coordinate().vector.x();
    const double to_x = to.coordinate().vector.x();
    // The threshold is in degrees: 14.5 for a forward pass, 17.5 for a square or backward one
    // (from_x at least to_x - 2), and 5 when both players are at x 25 or more. A goalie always
    // needs 17.5, since that check comes last.
    double threshold = 14.5;
    if (from_x >= to_x - 2.0) {
        threshold = 17.5;
    }
    if (from_x >= 25.0 && to_x >= 25.0) {
        threshold = 5.0;
    }
    if (from.is_goalie()) {
        threshold = 17.5;
    }
    const double degrees = width * 180.0 / Math_Extention::PI;
    // The width is compared in radians but returned in degrees; 0.3 rad is about 17.2 degrees,
    // which is enough for a forward pass but not for a back pass.
    if (width > threshold * Math_Extention::PI / 180.0) {
        return degrees;
    }
    if (debug_stream.good()) {
        debug_stream << "pass cource too narrow: " << degrees << std::endl;
    }
    return 0.0;
}

// Only players with accuracy of at least -40 and within 27.5 m of the opponents' goal point are
// tested. The self uses the shot check from its own view; others use the course check from their
// place, with -200 as its second argument at x 30 or less and -40 beyond.
bool Pass_Cource_Table::can_shoot(const Field_Recog_Interface& field_recog,
                                  const Player_Reference& player) {
    if (player.coordinate().accuracy_level < -40) {
        return false;
    }
    const D2_Vector& at = player.coordinate().vector;
    if ((at - field_recog.opponent_team().goal_point()).r() > 27.5) {
        return false;
    }
    if (player.is_self()) {
        return ::can_shoot(field_recog, -20);
    }
    return can_shoot_from(field_recog, at.x() <= 30.0 ? -200 : -40, at);
}

// A push is open to a player who is far enough forward and has no accurate opponent or unknown
// player in a box from 0 to 5 m ahead and less than 3 m to either side.
bool Pass_Cource_Table::can_push(const Field_Recog_Interface& field_recog,
                                 const Player_Reference& player) {
    if (kick_off_or_free_kick(field_recog)) {
        return false;
    }
    if (player.coordinate().accuracy_level < -50) {
        return false;
    }
    const D2_Vector& at = player.coordinate().vector;
    const Team_Reference team = player.team();
    // A player is too deep to push when he is both within 20 m of the defence line and 15 m or
    // more behind the offside line. With lines at -30 and 20, x -15 is refused and x 6 is allowed.
    if (at.x() <= team.defense_line() + 20.0 && at.x() <= team.offside_line() - 15.0) {
        return false;
    }
    // Obstacles are players with accuracy of at least -50 who are opponents or of unknown side.
    const ref_count_ptr<const Player_Predicate_Entity> obstacle(new And_Player_Predicate(
        ref_count_ptr<const Player_Predicate_Entity>(new Coordinate_Accurate_Player_Predicate(-50)),
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate())));
    for (const Player_Reference& other : field_recog.players(obstacle)) {
        const D2_Vector& o = other.coordinate().vector;
        // The test is strict, so a player level with the pusher or exactly 5 m ahead does not
        // block.
        if (at.x() < o.x() && o.x() < at.x() + 5.0 && std::fabs(o.y() - at.y()) < 3.0) {
            return false;
        }
    }
    return true;
}

// Gives the distance to the nearest opponent with accuracy of at least -100, or the pitch diagonal
// when none qualifies. An uncertain player gets 0, which adds nothing in evaluation.
double Pass_Cource_Table::opponent_distance(const Field_Recog_Interface& field_recog,
                                            const Player_Reference& player) {
    if (player.coordinate().accuracy_level < -40) {
        return 0.0;
    }
    double nearest = field_recog.sserver_param().pitch_diagonal();
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        const Player_Reference& opponent = field_recog.opponent(n);
        if (opponent.coordinate().accuracy_level >= -100) {
            nearest =
                std::min(nearest, (opponent.coordinate().vector - player.coordinate().vector).r());
        }
    }
    return nearest;
}

// The value of a chain ending with this teammate adds up x counted twice, 1000 plus ten times the
// shot width for a shooter (or 500 for a pusher), up to 150 for being near the goal, and five
// times the opponent distance. For a shooter at x 40 with a 10 degree shot, 12 m from goal and 6 m
// from an opponent: 40 + 1000 + 200 + 30 + 40 + 30 = 1340.
double Pass_Cource_Table::evaluation(const Field_Recog_Interface& field_recog, int number) {
    if (field_recog.game_state().is_play_mode(Play_Mode::Our_Kick_Off) &&
        number == field_recog.self().player_number()) {
        // The kicker may not play the ball twice: any teammate is better.
        return -DBL_MAX / 2.0;
    }
    const D2_Vector& at = field_recog.teammate(number).coordinate().vector;
    const Pass_Cource_Record& row = rows[number];
    double value = at.x();
    if (row.goal) {
        const double shot = shoot_course_width_from(field_recog, -20, at).degree();
        // The shot width is floored at 20 degrees, so any shooter gains at least 1200.
        value += 1000.0 + 10.0 * std::max(shot, 20.0);
    } else if (row.push) {
        value += 500.0;
    }
    const double to_goal = (at - field_recog.opponent_team().goal_point()).r();
    if (to_goal <= 15.0) {
        value += (15.0 - to_goal) * 10.0;
    }
    // x counts twice.
    return value + at.x() + 5.0 * row.opponent_distance;
}

// The first call builds the rows; later calls return the same rows unchanged.
const std::vector<Pass_Cource_Record>& Pass_Cource_Table::table(
    const Field_Recog_Interface& field_recog) {
    build(field_recog);
    return rows;
}

// The first pass fills goal, push, the course widths and the opponent distance for every row.
// Evaluations wait for a second pass over all rows.
void Pass_Cource_Table::build(const Field_Recog_Interface& field_recog) {
    if (built) {
        return;
    }
    for (int i = 1; i <= MAX_PLAYER; ++i) {
        const Player_Reference player = field_recog.teammate(i);
        Pass_Cource_Record& row = rows[i];
        row.goal = can_shoot(field_recog, player);
        if (debug_stream.good()) {
            debug_stream << "table[" << i << "].goal = " << row.goal << std::endl;
        }
        row.push = can_push(field_recog, player);
        if (debug_stream.good()) {
            debug_stream << "table[" << i << "].push = " << row.push << std::endl;
        }
        for (int j = 1; j <= MAX_PLAYER; ++j) {
            // This includes j equal to i, so a player's course to himself goes through the same
            // checks as any other.
            row.player[j] = pass_cource_width(field_recog, player, field_recog.teammate(j));
            if (debug_stream.good()) {
                debug_stream << "table[" << i << "].player[" << j << "] = " << row.player[j]
                             << std::endl;
            }
        }
        row.opponent_distance = opponent_distance(field_recog, player);
    }
    for (int i = 1; i <= MAX_PLAYER; ++i) {
        rows[i].evaluation = evaluation(field_recog, i);
        if (debug_stream.good()) {
            debug_stream << "table[" << i << "].evaluation = " << rows[i].evaluation << std::endl;
        }
    }
    built = true;
}

// Depth first, each teammate reached by a course at least chain_width wide is tried with one pass
// fewer left. The higher of holding here and the best continuation is kept, together with the last
// step of that chain.
double Pass_Cource_Table::chain_evaluation(const Field_Recog_Interface& field_recog, int remaining,
                                           int player, Pass_Cource_Step& out) {
    assert(is_uniform_number(player));
    build(field_recog);
    // A negative remaining is still computed but never stored, since the memo is indexed by
    // remaining.
    const bool memoised = remaining >= 0;
    if (memoised) {
        // The memo grows on demand to as many depths as the deepest call needs.
        if (static_cast<int>(chain_memo.size()) <= remaining) {
            chain_memo.resize(remaining + 1);
        }
        if (const std::optional<Chain_Memo>& known = chain_memo[remaining][player]) {
            out = known->step;
            return known->value;
        }
    }

    const Pass_Cource_Record& row = rows[player];
    double best = row.evaluation;
    if (row.goal) {
        // A shooter's chain ends with him and no further pass is tried; with chain_depth 6 and 4
        // passes left, his level is 2.
        out = Pass_Cource_Step{Pass_Cource_Kind::Shoot, player, chain_depth - remaining};
    } else {
        out = Pass_Cource_Step{row.push ? Pass_Cource_Kind::Push : Pass_Cource_Kind::Hold, player,
                               chain_depth - remaining};
        // A depth below zero ends the chain too rather than searching without end.
        if (remaining > 0) {
            for (int i = 1; i <= MAX_PLAYER; ++i) {
                // Skips passing to himself and any course below chain_width, which includes the 0
                // of a ruled-out course.
                if (i == player || row.player[i] < chain_width) {
                    continue;
                }
                Pass_Cource_Step step;
                const double value = chain_evaluation(field_recog, remaining - 1, i, step);
                // The comparison is strict, so on a tie the earlier choice is kept, holding here
                // first.
                if (value > best) {
                    best = value;
                    out = step;
                }
            }
        }
    }
    if (memoised) {
        chain_memo[remaining][player] = Chain_Memo{best, out};
    }
    return best;
}

// Chooses once per table. The holder's own kind is the default, and each open first receiver's
// chain is then searched with depth - 1 passes left; the best chain's end, kind and level are
// stored with its first receiver.
void Pass_Cource_Table::search(const Field_Recog_Interface& field_recog, int depth, int start) {
    if (decided) {
        return;
    }
    // Set before any check, so a later call returns at once, even after an invalid start.
    decided = true;
    level = 0;
    chain_end = start;
    // A first_receiver equal to start means no pass; next_pass and make_action test for exactly
    // this.
    first_receiver = start;
    kind = Pass_Cource_Kind::Hold;
    // A number that names no teammate has no row to search from.
    if (!is_uniform_number(start)) {
        return;
    }
    build(field_recog);
    const Pass_Cource_Record& own = rows[start];
    kind = own.goal   ? Pass_Cource_Kind::Shoot
           : own.push ? Pass_Cource_Kind::Push
                      : Pass_Cource_Kind::Hold;

    double best = own.evaluation;
    for (int i = 1; i <= MAX_PLAYER; ++i) {
        if (i == start || own.player[i] < chain_width) {
            continue;
        }
        Pass_Cource_Step step;
        const double value = chain_evaluation(field_recog, depth - 1, i, step);
        const bool better = value > best;
        // Among equal chains a wider first course to a better placed receiver wins.
        const bool preferred_tie = value == best && own.player[i] > chain_width &&
                                   own.player[first_receiver] > chain_width &&
                                   rows[i].evaluation > rows[first_receiver].evaluation;
        if (better || preferred_tie) {
            best = value;
            first_receiver = i;
            kind = step.kind;
            chain_end = step.player;
            level = step.level;
        }
    }
    if (debug_stream.good()) {
        debug_stream << "recursive_level = " << level << std::endl;
    }
    // A holder who can push does so unless the best chain ends in a shot or is longer than three
    // passes. For example, a two-pass chain ending in a hold gives way to the push.
    if (own.push && kind != Pass_Cource_Kind::Shoot && level <= 3) {
        kind = Pass_Cource_Kind::Push;
        first_receiver = start;
    }
}

std::pair<Pass_Cource_Kind, int> Pass_Cource_Table::next_pass(
    const Field_Recog_Interface& field_recog) {
    const int self_number = field_recog.self().player_number();
    // search returns early on an invalid number, so the check below is still needed before
    // indexing rows.
    search(field_recog, chain_depth, self_number);
    if (!is_uniform_number(self_number)) {
        return {Pass_Cource_Kind::Hold, self_number};
    }
    const Pass_Cource_Record& own = rows[self_number];
    // The row is read directly, so a shooter gets Shoot whatever chain search stored.
    if (own.goal) {
        return {Pass_Cource_Kind::Shoot, self_number};
    }
    if (first_receiver == self_number) {
        return {own.push ? Pass_Cource_Kind::Push : Pass_Cource_Kind::Hold, self_number};
    }
    // A receiver with accuracy of 0 or more is passed to; otherwise he must first be found.
    if (field_recog.teammate(first_receiver).coordinate().accuracy_level >= 0) {
        return {Pass_Cource_Kind::Pass, first_receiver};
    }
    return {Pass_Cource_Kind::Find_Pass_Receiver, first_receiver};
}

// Reports the kind and player at the chain's end with its level, not the first receiver that
// next_pass gives.
Pass_Cource_Result Pass_Cource_Table::result(const Field_Recog_Interface& field_recog) {
    search(field_recog, chain_depth, field_recog.self().player_number());
    if (debug_stream.good()) {
        debug_stream << "result = " << kind_name(kind) << std::endl;
    }
    return Pass_Cource_Result{kind, chain_end, level};
}

ref_count_ptr<Soccer_Action> Pass_Cource_Table::make_action(
    const Field_Recog_Interface& field_recog) {
    const int self_number = field_recog.self().player_number();
    search(field_recog, chain_depth, self_number);
    const long now = field_recog.time().time;
    const bool numbered = is_uniform_number(self_number);
    // The order matches next_pass: shoot, then push or keep when there is no receiver, then find
    // or pass.
    if (numbered && rows[self_number].goal) {
        if (debug_stream.good()) {
            debug_stream << now << ": Shoot" << std::endl;
        }
        field_recog.set_message("Shoot");
        return ref_count_ptr<Soccer_Action>(new Act_Shoot(field_recog));
    }
    if (first_receiver == self_number) {
        if (numbered && rows[self_number].push) {
            if (debug_stream.good()) {
                debug_stream << now << ": Push" << std::endl;
            }
            const D2_Vector& ball = field_recog.ball().coordinate().vector;
            const double push_limit = field_recog.sserver_param().pitch_half_length() - 3.0;
            // The push point lies up to 12 m ahead in x and stops 3 m short of the goal line. With
            // a half length of 52.5 and the ball at x 45, it is 45 + min(12, 4.5) = 49.5.
            const D2_Vector push_point(D2_Vector::XY,
                                       ball.x() + std::min(12.0, push_limit - ball.x()), ball.y());
            return ref_count_ptr<Soccer_Action>(
                new Command_Queue(new Act_Single_Put_To(field_recog, push_point)));
        }
        if (debug_stream.good()) {
            debug_stream << now << ": Keep_Ball" << std::endl;
        }
        field_recog.set_message("Keep_Ball");
        // Keeping runs inside a Time_Limit_Queue with a limit of 2.
        return ref_count_ptr<Soccer_Action>(
            new Time_Limit_Queue(field_recog, 2, new Act_Keep_Ball(field_recog)));
    }
    const int receiver = first_receiver;
    // A receiver whose accuracy is below 0 is searched for instead of kicked to.
    if (field_recog.teammate(receiver).coordinate().accuracy_level < 0) {
        if (debug_stream.good()) {
            debug_stream << now << ": Find_Teammate(" << receiver << ")" << std::endl;
        }
        // Only while we can still kick it: stop the ball, then turn to find the receiver.
        ref_count_ptr<Condition_Queue> find(new Condition_Queue(
            field_recog, ref_count_ptr<Field_Predicate>(new Self_Ball_Kickable_Predicate())));
        find->push(new Act_Stop_Ball(field_recog, 0.01));
        find->push(
            new Time_Limit_Queue(field_recog, 3, new Act_Find_Teammate(field_recog, receiver)));
        field_recog.set_message("Find_Teammate");
        return find;
    }
    if (debug_stream.good()) {
        debug_stream << now << ": Pass(" << receiver << ")" << std::endl;
    }
    // The receiver is recorded in the world before the kick action is made.
    field_recog.set_target_teammate(receiver);
    // Aims at the same 2.5-cycle point that pass_cource_width judged the course by.
    return ref_count_ptr<Soccer_Action>(
        new Act_Hard_Kick_To(field_recog, receiving_point(field_recog.teammate(receiver))));
}

namespace {

// The table of the last world time asked for, and that time.
struct Table_Cache {
    // Starts empty, so the first request builds a table whatever the key holds.
    ref_count_ptr<Pass_Cource_Table> table;
    Game_Time key{-1, 0};
};

Table_Cache& table_cache() {
    static Table_Cache cache;
    return cache;
}

}  // namespace

// The pointer is kept alive only by the cache's handle, until a request at another time or a reset
// replaces it.
Pass_Cource_Table* pass_cource_table(const Field_Recog_Interface& field_recog) {
    Table_Cache& cache = table_cache();
    const Game_Time now = field_recog.time();
    if (cache.table && cache.key == now) {
        return cache.table.get();
    }
    // Replacing the table drops the cache's reference to the previous time's table.
    cache.table = new Pass_Cource_Table();
    cache.key = now;
    return cache.table.get();
}

// Assigning a fresh Table_Cache empties the handle, so the next request always builds a new table.
void reset_pass_cource_table_cache() { table_cache() = Table_Cache(); }
