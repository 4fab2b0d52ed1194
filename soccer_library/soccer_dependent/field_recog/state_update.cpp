/*
 * Advances the field-recognition state by one cycle. It sets the game time from the previous
 * snapshot and the latest message, then runs the estimators in a fixed order, each reading what
 * the earlier ones wrote. A Sight_Analyzer is built only when a sight arrived this cycle, and the
 * later steps share it. A current full state either replaces the estimates or serves only to
 * report where they went wrong.
 */
#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"
#include "field_recog/field_recog_state.h"
#include "field_recog/motion_model.h"
#include "field_recog/sight_analyzer.h"

#include <cmath>
#include <ostream>

namespace {

constexpr double radian_to_degree = 180.0 / Math_Extention::PI;
// Slack of the body-angle check: 0.05 degrees.
constexpr double body_angle_slack = 0.0008726646259971648;

double degrees_between(const Angle& a, const Angle& b) {
    // The difference a - b, passed through normalize_angle and turned into degrees for the debug
    // report.
    return normalize_angle((a - b).radian(), true) * radian_to_degree;
}

D2_Vector_with_Region exactly(const D2_Vector& value) {
    // A valid estimate whose region is the single point itself, for values taken from the full
    // state.
    return D2_Vector_with_Region{true, D2_Region(value), value};
}

Ranged_Angle exactly(const Angle& value) {
    return Ranged_Angle{true, Angle_Range(value, value), value};
}

// Reports where the estimates disagree with the full state; changes nothing.
void compare_with_fullstate(const Field_Recog_State& state, const Fullstate_Player& truth) {
    const Self_Info& self = state.self;
    if (debug_stream) {
        debug_stream << "&&& neck_angle_error "
                     << degrees_between(self.neck_angle.value, truth.neck_angle)
                     << "\n&&& body_angle_error "
                     << degrees_between(self.body_angle.value, truth.body_angle)
                     << "\n&&& coordinate_error "
                     << self.coordinate.vector.distance(truth.coordinate)
                     << "\n&&& coordinate_x_error "
                     << self.coordinate.vector.x() - truth.coordinate.x()
                     << "\n&&& coordinate_y_error "
                     << self.coordinate.vector.y() - truth.coordinate.y() << std::endl;
    }
    const Angle_Range& range = self.body_angle.range;
    // Ranges whose max is below min are skipped.
    if (range.max >= range.min) {
        const Angle middle = (range.min + range.max) * 0.5;
        const double off = std::fabs(normalize_angle((middle - truth.body_angle).radian(), true));
        // The middle must lie within half the width plus the slack: for a range of 10 to 20
        // degrees, the middle is 15 and the limit is 5.05, so a true angle of 20.04 passes and
        // 20.1 is reported.
        const double allowed = (range.max - range.min).radian() / 2.0 + body_angle_slack;
        if (off > allowed) {
            write_error_line("body angle error!!");
            if (debug_stream) {
                debug_stream << "body angle error!!\nbody angle range = " << range.min.degree()
                             << "," << range.max.degree()
                             << "\ntrue body angle = " << truth.body_angle.degree() << std::endl;
            }
        }
    }
    // Only a valid coordinate is checked, and its region must hold the true position.
    if (self.coordinate.valid && !self.coordinate.region.contains(truth.coordinate)) {
        write_error_line("coordinate error!!");
        if (debug_stream) {
            debug_stream << "coordinate error!!" << std::endl;
        }
    }
}

void copy_player(Field_Recog_Abstract::Player_Info& player, const Fullstate_Player& truth,
                 const Game_Time& time) {
    player.coordinate = exactly(truth.coordinate);
    player.velocity = exactly(truth.velocity);
    player.coordinate_accuracy_level = 0;
    player.velocity_accuracy_level = 0;
    player.body_angle = exactly(truth.body_angle);
    player.face_angle = exactly(truth.neck_angle);
    player.time = time;
}

// Takes a current full state as the truth.
void copy_fullstate(Field_Recog_State& state, const Fullstate_Info& truth) {
    const Game_Time now = state.game_state.time;
    state.self.coordinate = exactly(truth.self.coordinate);
    state.self.velocity = exactly(truth.self.velocity);
    Ball_Info& ball = state.ball;
    ball.coordinate = exactly(truth.ball_coordinate);
    ball.coordinate_accuracy_level = 0;
    ball.coordinate_sight_accuracy_level = 0;
    ball.coordinate_time = now;
    ball.velocity = exactly(truth.ball_velocity);
    ball.velocity_accuracy_level = 0;
    ball.velocity_sight_accuracy_level = 0;
    ball.velocity_time = now;
    // Only players that the full state marks known are overwritten; the others keep this cycle's
    // estimates.
    for (int i = 0; i < MAX_PLAYER; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        if (truth.teammate[index].known) {
            copy_player(state.teammate[index], truth.teammate[index], now);
        }
        if (truth.opponent[index].known) {
            copy_player(state.opponent[index], truth.opponent[index], now);
        }
    }
    // The lists of players seen without a number are emptied, so they add nothing beside the
    // copied truth.
    state.unknown_teammate.clear();
    state.unknown_opponent.clear();
    state.unknown_player.clear();
}

}  // namespace

void Field_Recog_State::update(const ref_count_ptr<const Snapshot>& previous,
                               const SServer_Param& param,
                               const Soccer_Composite_Command& last_command, bool true_view) {
    const Snapshot& before = *previous;
    game_state.version = before.game_state.version;

    // When no newer message came, the time stays and the stopped count rises: previous (100, 2)
    // with message time 100 gives (100, 3), and message time 101 gives (101, 0).
    if (latest_message_time == before.game_state.time.time) {
        game_state.time =
            Game_Time(before.game_state.time.time, before.game_state.time.stopped + 1);
    } else {
        game_state.time = Game_Time(latest_message_time, 0);
    }
    const long now = game_state.time.time;
    // An input counts only if it is present and stamped with this cycle's time.
    const bool body_current = body_time == now && !latest_body.is_null();
    const bool sight_current = sight_time == now && !latest_sight.is_null();
    const bool fullstate_current = fullstate_time == now && !latest_fullstate.is_null();

    // The previous cycle's neck turn counts unless the server's counter shows it was not done.
    const Field_Recog_State* before_state = dynamic_cast<const Field_Recog_State*>(&before);
    // dynamic_cast yields null for a snapshot of another type; the turn is then assumed done. A
    // count that did not grow marks it as not done.
    bool neck_turn_executed = true;
    if (body_current && before_state != nullptr && !before_state->latest_body.is_null() &&
        latest_body->turn_neck_count <= before_state->latest_body->turn_neck_count) {
        neck_turn_executed = false;
    }
    if (fullstate_current) {
        fullstate.info = latest_fullstate;
    }

    // The neck estimate comes first because the analyser is built with the neck range.
    estimate_neck_angle(*this, before, param, body_current, neck_turn_executed);

    ref_count_ptr<Sight_Analyzer> sight;
    if (sight_current) {
        sight = ref_count_ptr<Sight_Analyzer>(
            new Sight_Analyzer(latest_sight, param, self.neck_angle.range));
    }

    // The goalie numbers carry over; the sight is asked only while one is still -1, so a known
    // number is never replaced.
    our_goalie_number = before.our_goalie_number;
    opponent_goalie_number = before.opponent_goalie_number;
    if (!sight.is_null() && (our_goalie_number == -1 || opponent_goalie_number == -1)) {
        int our = -1;
        int their = -1;
        sight->goalie_numbers(&our, &their);
        if (our_goalie_number == -1 && our != -1) {
            our_goalie_number = our;
        }
        if (opponent_goalie_number == -1 && their != -1) {
            opponent_goalie_number = their;
        }
    }
    game_state.opponent_team_name = before.game_state.opponent_team_name;

    estimate_stamina_and_effort(*this, before, param, body_current);
    estimate_speed(*this, param, body_current);
    // The body angle reads the sight; the self velocity and coordinate follow, in this order.
    estimate_body_angle(*this, before, param, sight);
    estimate_self_velocity(*this, body_current);
    estimate_self_coordinate(*this, before, sight);
    if (!sight.is_null()) {
        // The velocity must be given before the ball and players are placed; without it the
        // analyser uses zero.
        sight->set_self_velocity(self.velocity);
    }
    estimate_ball(previous, param, sight, last_command);
    estimate_players(previous, param, sight);

    if (fullstate_current) {
        // The truth replaces the estimates only with true_view; otherwise it is compared only when
        // a body sense is current and play is on.
        if (true_view) {
            copy_fullstate(*this, *latest_fullstate);
        } else if (body_current && game_state.play_mode == Play_Mode::Play_On) {
            compare_with_fullstate(*this, latest_fullstate->self);
        }
    }
    // The defense lines come last, after the players are placed.
    estimate_defense_lines();
}
