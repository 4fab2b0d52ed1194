#include "field_recog/motion_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

constexpr double PI = Math_Extention::PI;
// Slack of the agreement test between a prediction and an observation.
constexpr double neck_agreement_slack = 1.7453292519943295e-08;  // 1e-6 degree
constexpr double stamina_agreement_slack = 1e-6;

Angle middle(const Angle_Range& range) { return (range.min + range.max) * 0.5; }

Ranged_Angle ranged_angle(const Angle_Range& range, const Angle& value) {
    Ranged_Angle result;
    result.valid = true;
    result.range = range;
    result.value = value;
    return result;
}

Ranged_Double ranged_double(double min, double max, double value) {
    Ranged_Double result;
    result.valid = true;
    result.min = min;
    result.max = max;
    result.value = value;
    return result;
}

// Nothing is known of the body direction: every direction is possible.
Ranged_Angle unknown_body_angle() {
    Ranged_Angle result;
    result.range = Angle_Range(Radian(-PI), Radian(PI));
    return result;
}

// Shifts the range by whole turns so that its middle lies in [-pi, pi), and caps it at one full
// turn, which already holds every direction; repeated turns would otherwise let it drift.
Angle_Range tidy_direction_range(double min, double max) {
    double mid = (min + max) * 0.5;
    const double shift = normalize_angle(mid, true) - mid;
    mid += shift;
    if (max - min >= 2.0 * PI) {
        return Angle_Range(Radian(mid - PI), Radian(mid + PI));
    }
    return Angle_Range(Radian(min + shift), Radian(max + shift));
}

// The sense_body record of this cycle; the caller says that there is one.
const Body_Info& current_body(const Field_Recog_State& state) {
    assert(state.latest_body);
    return *state.latest_body;
}

}  // namespace

void estimate_neck_angle(Field_Recog_State& state, const Snapshot& previous,
                         const SServer_Param& param, bool body_current, bool neck_turn_executed) {
    Angle_Range prediction = previous.self.neck_angle.range;
    if (neck_turn_executed) {
        prediction.min += state.turn_neck_angle;
        prediction.max += state.turn_neck_angle;
    }
    prediction = Angle_Range::intersection(
        Angle_Range(param.min_neck_angle(), param.max_neck_angle()), prediction);
    // A sense_body record of the oldest layout carries no head angle; its 0 says nothing.
    if (body_current && current_body(state).head_angle_known) {
        const Angle_Range observed =
            param.observed_neck_angle_range(current_body(state).head_angle);
        const double predicted = middle(prediction).radian();
        if (!(observed.min.radian() - neck_agreement_slack < predicted &&
              predicted < observed.max.radian() + neck_agreement_slack)) {
            prediction = observed;
        }
    }
    state.self.neck_angle = ranged_angle(prediction, middle(prediction));
}

void estimate_stamina_and_effort(Field_Recog_State& state, const Snapshot& previous,
                                 const SServer_Param& param, bool body_current) {
    if (!body_current) {
        state.self.stamina = previous.self.stamina;
        state.self.effort = previous.self.effort;
        return;
    }
    const Body_Info& body = current_body(state);
    state.self.effort = ranged_double(body.effort, body.effort, body.effort);

    double low = previous.self.stamina.min;
    double high = previous.self.stamina.max;
    if (state.last_body_command.command == Dash_Command) {
        const double cost = param.dash_stamina_cost(state.last_body_command.dash_power());
        low = std::max(0.0, low - cost);
        high = std::max(0.0, high - cost);
    }
    low = std::min(low + param.stamina_inc_max(), param.stamina_max());
    high = std::min(high + param.stamina_inc_max(), param.stamina_max());

    const Double_Range observed = param.observed_stamina_range(body.stamina);
    const double predicted = (low + high) * 0.5;
    if (observed.min - stamina_agreement_slack < predicted &&
        predicted < observed.max + stamina_agreement_slack) {
        state.self.stamina = ranged_double(low, high, predicted);
    } else {
        state.self.stamina =
            ranged_double(observed.min, observed.max, (observed.min + observed.max) * 0.5);
    }
}

void estimate_speed(Field_Recog_State& state, const SServer_Param& param, bool body_current) {
    if (body_current) {
        const double sensed = current_body(state).speed;
        const Double_Range observed = param.observed_speed_range(sensed);
        state.self.speed = ranged_double(observed.min, observed.max, sensed);
    } else {
        state.self.speed = ranged_double(-param.player_speed_max(), param.player_speed_max(), 0.0);
    }
}

Ranged_Angle turned_body_angle(const Ranged_Angle& previous, const Angle& moment,
                               const Ranged_Double& speed_at_turn, const SServer_Param& param) {
    if (!previous.valid) {
        return unknown_body_angle();
    }
    // A speed is an amount; a record that does not know it spans negative values too.
    const auto amount = [&param](double speed) {
        return std::clamp(speed, 0.0, param.player_speed_max());
    };
    // The server scales every turn by a random factor within 1 -+ player_rand.
    const double smallest_factor = 1.0 - param.player_rand();
    const double largest_factor = 1.0 + param.player_rand();
    const double fastest_turn =
        param.turn_angle_of_moment(moment, amount(speed_at_turn.max)).radian();
    const double slowest_turn =
        param.turn_angle_of_moment(moment, amount(speed_at_turn.min)).radian();
    const double smallest = fastest_turn * smallest_factor;
    const double largest = slowest_turn * largest_factor;

    const double min = previous.range.min.radian() + std::min(smallest, largest);
    const double max = previous.range.max.radian() + std::max(smallest, largest);
    const Angle turn = param.turn_angle_of_moment(moment, amount(speed_at_turn.value));
    return ranged_angle(tidy_direction_range(min, max),
                        Radian(normalize_angle((previous.value + turn).radian(), true)));
}

void estimate_body_angle(Field_Recog_State& state, const Snapshot& previous,
                         const SServer_Param& param, const ref_count_ptr<Sight_Analyzer>& sight) {
    Ranged_Angle seen;
    if (sight && sight->body_angle(seen)) {
        state.self.body_angle = seen;
        return;
    }
    // No field line seen, or no sight at all: predict. The turn was carried out at the speed
    // that the previous cycle reported, before this cycle's slowing down.
    const Ranged_Angle& before = previous.self.body_angle;
    if (state.last_body_command.command == Turn_Command) {
        state.self.body_angle = turned_body_angle(before, state.last_body_command.turn_moment(),
                                                  previous.self.speed, param);
    } else {
        state.self.body_angle = before.valid ? before : unknown_body_angle();
    }
}

void estimate_self_velocity(Field_Recog_State& state, bool body_current) {
    Self_Info& self = state.self;
    self.velocity.region = D2_Region::universal_region();
    if (!body_current) {
        self.velocity.valid = true;
        self.velocity.vector = D2_Vector(D2_Vector::XY, 0.0, 0.0);
        return;
    }
    // The sensed direction is relative to the face; without a body direction the velocity's
    // direction is a guess.
    self.velocity.valid = self.body_angle.valid;
    const Angle direction = Radian(normalize_angle(
        (self.body_angle.value + current_body(state).speed_direction + self.neck_angle.value)
            .radian(),
        true));
    self.velocity.vector = D2_Vector(D2_Vector::Pole, self.speed.value, direction);
}

void estimate_self_coordinate(Field_Recog_State& state, const Snapshot& previous,
                              const ref_count_ptr<Sight_Analyzer>& sight) {
    Self_Info& self = state.self;
    const Soccer_Command& command = state.last_body_command;
    const bool move = command.command == Move_Command;
    if (move && command.move_x() < 0.0) {
        const D2_Vector target(D2_Vector::XY, command.move_x(), command.move_y());
        self.coordinate.valid = true;
        self.coordinate.region = D2_Region(target);
        self.coordinate.vector = target;
        return;
    }
    // Between goals and the kick-off the agent stands where it moved to; a sight would only
    // blur that.
    const Play_Mode mode = state.game_state.play_mode;
    const bool waiting_for_kick_off = mode == Play_Mode::Before_Kick_Off ||
                                      mode == Play_Mode::Our_Goal ||
                                      mode == Play_Mode::Opponent_Goal;
    if (waiting_for_kick_off && !move && previous.self.coordinate.vector.x() < 0.0) {
        self.coordinate = previous.self.coordinate;
        return;
    }
    D2_Vector_with_Region located;
    if (sight && sight->self_coordinate(located)) {
        self.coordinate = located;
        Ranged_Angle refined;
        if (sight->body_angle(refined)) {
            self.body_angle = refined;
        }
        return;
    }
    self.coordinate = previous.self.coordinate;
}
