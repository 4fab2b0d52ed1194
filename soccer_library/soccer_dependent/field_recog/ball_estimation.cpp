#include "field_recog/field_recog_state.h"
#include "field_recog/sight_analyzer.h"

#include "debug_stream/debug_stream.h"

#include <cmath>
#include <ostream>

namespace {

// A seen ball farther away than this never corrects the velocity.
constexpr double sight_check_distance = 30.0;
// A seen ball this far from its prediction makes the velocity be derived from the two positions.
constexpr double prediction_error_limit = 2.0;
// Beyond the field by more than this, a predicted ball is not trusted.
constexpr double off_field_margin = 2.0;
constexpr double collision_rebound_factor = -0.1;
// Largest accepted distance between the coordinate calculated after a kick and the seen one.
constexpr double kick_check_tolerance = 0.15;
constexpr double near_sight_margin = 0.5;
// Half the narrow view width less a margin: a ball inside it must have been seen, whatever the
// actual view width.
constexpr double view_cone_half_degrees = 45.0 / 2.0 - 5.0;
constexpr double view_cone_reach = 39.0;
constexpr int penalty = 100;

// Play modes in which the ball lies still (the kick-off modes are handled before).
bool ball_at_rest_by_rule(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Unknown:
        case Play_Mode::Time_Over:
        case Play_Mode::Play_On:
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Opponent_Goal_Kick:
            return false;
        default:
            return true;
    }
}

// Ageing stops at NEVER_ESTIMATED instead of wrapping round to the largest level.
int lowered(int level, int amount) {
    return level < NEVER_ESTIMATED + amount ? NEVER_ESTIMATED : level - amount;
}

void lower_levels(int& level, int& sight_level, int amount) {
    if (level == NEVER_ESTIMATED) {
        return;
    }
    level = lowered(level, amount);
    sight_level = lowered(sight_level, amount);
}

D2_Vector_with_Region exact(const D2_Vector& vector) {
    D2_Vector_with_Region result;
    result.valid = true;
    result.region = D2_Region(vector);
    result.vector = vector;
    return result;
}

D2_Vector_with_Region unbounded(const D2_Vector& vector) {
    D2_Vector_with_Region result;
    result.valid = true;
    result.region = D2_Region::universal_region();
    result.vector = vector;
    return result;
}

// Before a kick-off the ball lies still at the centre.
void place_at_centre(Ball_Info& ball) {
    const D2_Vector origin(D2_Vector::XY, 0.0, 0.0);
    ball.coordinate = exact(origin);
    ball.velocity = exact(origin);
    ball.coordinate_accuracy_level = 0;
    ball.coordinate_sight_accuracy_level = 0;
    ball.velocity_accuracy_level = 0;
    ball.velocity_sight_accuracy_level = 0;
}

// Takes what the sight says of the ball; without a sight nothing is known. False when the
// ball was not seen.
bool take_sight(Ball_Info& ball, const ref_count_ptr<Sight_Analyzer>& sight, const Game_Time& now) {
    if (sight.is_null()) {
        ball.coordinate = D2_Vector_with_Region();
        ball.velocity = D2_Vector_with_Region();
        ball.coordinate_accuracy_level = NEVER_ESTIMATED;
        ball.coordinate_sight_accuracy_level = NEVER_ESTIMATED;
        ball.velocity_accuracy_level = NEVER_ESTIMATED;
        ball.velocity_sight_accuracy_level = NEVER_ESTIMATED;
        return false;
    }
    sight->ball(ball);
    if (ball.velocity.valid) {
        ball.sight_velocity = ball.velocity;
        ball.velocity_time = now;
        ball.velocity_accuracy_level = 0;
        ball.velocity_sight_accuracy_level = 0;
    }
    if (!ball.coordinate.valid) {
        return false;
    }
    ball.sight_coordinate = ball.coordinate;
    ball.coordinate_time = now;
    ball.coordinate_accuracy_level = 0;
    ball.coordinate_sight_accuracy_level = 0;
    return true;
}

void stop_by_rule(Ball_Info& ball) {
    ball.velocity = exact(D2_Vector(D2_Vector::XY, 0.0, 0.0));
    ball.velocity_accuracy_level = 0;
    ball.velocity_sight_accuracy_level = 0;
}

// What our last kick added to the ball's velocity; nothing when the ball was out of reach.
D2_Vector kick_acceleration(const Field_Recog_State::Snapshot& previous, const SServer_Param& param,
                            const Soccer_Command& kick) {
    const D2_Vector relative = previous.ball.coordinate.vector - previous.self.coordinate.vector;
    if (relative.r() > param.kickable_area()) {
        return D2_Vector(D2_Vector::XY, 0.0, 0.0);
    }
    const Angle body = previous.self.body_angle.value;
    const Angle direction = Radian(normalize_angle((relative.theta() - body).radian(), true));
    return D2_Vector(D2_Vector::Pole, param.kick_accel(kick.kick_power(), relative.r(), direction),
                     body + kick.kick_direction());
}

// The velocity the ball had during the last cycle: carried over with the kick's acceleration,
// or derived from the two positions when a near seen ball lies far from its prediction; never
// above the ball's top speed.
D2_Vector moving_velocity(const Ball_Info& ball, const Ball_Info& before, const D2_Vector& own,
                          long now, const D2_Vector& acceleration, const SServer_Param& param) {
    const bool derive_from_coordinates =
        before.velocity_accuracy_level != 0 && ball.coordinate.valid &&
        own.distance(ball.coordinate.vector) <= sight_check_distance &&
        (before.coordinate.vector + before.velocity.vector - ball.coordinate.vector).r() >
            prediction_error_limit;

    D2_Vector velocity;
    if (derive_from_coordinates) {
        trace_line("#ball velocity update from coordinate");
        const long elapsed = now - before.coordinate_time.time;
        if (elapsed > 0) {
            const D2_Vector predicted =
                before.coordinate.vector + before.velocity.vector + acceleration;
            const D2_Vector middle = (ball.coordinate.vector + predicted) / 2.0;
            velocity = (ball.coordinate.vector - middle) / (0.5 * static_cast<double>(elapsed));
        } else {
            // A clock that stood still or ran back gives no velocity.
            velocity = D2_Vector(D2_Vector::XY, 0.0, 0.0);
        }
    } else {
        velocity = before.velocity.vector + acceleration;
    }
    if (velocity.r() > param.ball_speed_max()) {
        velocity = velocity.normalize() * param.ball_speed_max();
    }
    return velocity;
}

// The velocity after this cycle's decay, one level less sure than before.
void age_velocity(Ball_Info& ball, const Ball_Info& before, const D2_Vector& velocity,
                  const SServer_Param& param) {
    if (before.velocity_accuracy_level != NEVER_ESTIMATED) {
        ball.velocity_accuracy_level = lowered(before.velocity_accuracy_level, 1);
        ball.velocity_sight_accuracy_level = lowered(before.velocity_sight_accuracy_level, 1);
    }
    ball.velocity = unbounded(velocity * param.ball_decay());
}

// The coordinate moved on by the velocity; a ball predicted off the field is hardly trusted.
void predict_coordinate(Ball_Info& ball, const Ball_Info& before, const D2_Vector& velocity,
                        const SServer_Param& param) {
    if (!before.coordinate.valid) {
        return;
    }
    ball.coordinate = unbounded(before.coordinate.vector + velocity);
    if (before.coordinate_accuracy_level == NEVER_ESTIMATED) {
        return;
    }
    const D2_Vector& place = ball.coordinate.vector;
    const bool off_field = std::fabs(place.x()) > param.pitch_half_length() + off_field_margin ||
                           std::fabs(place.y()) > param.pitch_half_width() + off_field_margin;
    const int amount = off_field ? penalty : 1;
    ball.coordinate_accuracy_level = lowered(before.coordinate_accuracy_level, amount);
    ball.coordinate_sight_accuracy_level = lowered(before.coordinate_sight_accuracy_level, amount);
}

// A ball inside our body bounces back off it.
void rebound_from_self(Ball_Info& ball, const D2_Vector& own, const SServer_Param& param) {
    // An estimate that is not valid has no place to collide at.
    if (!ball.coordinate.valid) {
        return;
    }
    const D2_Vector from_self = ball.coordinate.vector - own;
    if (from_self.r() < param.collision_distance()) {
        trace_line("collision detected!!");
        ball.velocity = unbounded(ball.velocity.vector * collision_rebound_factor);
        ball.coordinate =
            unbounded(own + from_self.normalize() * (param.ball_size() + param.player_size()));
    }
}

// The coordinate calculated after our kick stands only near the seen one.
void check_kick(Ball_Info& ball, const D2_Vector& sighted) {
    if (ball.coordinate.vector.distance(sighted) >= kick_check_tolerance) {
        trace_line("## bad ball update!!");
        trace_line("## fail back to sight info");
        ball.coordinate.valid = true;
        ball.coordinate.vector = sighted;
    }
    ball.coordinate_accuracy_level = 0;
    ball.coordinate_sight_accuracy_level = 0;
}

// A ball estimated where we should have seen it is not there: its levels drop sharply.
void penalise_unseen(Ball_Info& ball, const Self_Info& self, const SServer_Param& param) {
    const D2_Vector from_self = ball.coordinate.vector - self.coordinate.vector;
    const double distance = from_self.r();
    const Angle face = self.body_angle.value + self.neck_angle.value;
    const double off_face = std::fabs(normalize_angle((from_self.theta() - face).radian(), true));
    const bool in_view_cone =
        off_face <= Degree(view_cone_half_degrees).radian() && distance < view_cone_reach;
    if (distance <= param.visible_distance() - near_sight_margin || in_view_cone) {
        trace_line("## ball coordinate canceled!!");
        if (distance > param.kickable_area()) {
            lower_levels(ball.coordinate_accuracy_level, ball.coordinate_sight_accuracy_level,
                         penalty);
        }
        lower_levels(ball.velocity_accuracy_level, ball.velocity_sight_accuracy_level, penalty);
    }
}

}  // namespace

void Field_Recog_State::estimate_ball(const ref_count_ptr<const Snapshot>& previous,
                                      const SServer_Param& param,
                                      const ref_count_ptr<Sight_Analyzer>& sight,
                                      const Soccer_Composite_Command& last_command) {
    const Play_Mode mode = game_state.play_mode;
    if (mode == Play_Mode::Before_Kick_Off || mode == Play_Mode::Our_Kick_Off ||
        mode == Play_Mode::Opponent_Kick_Off) {
        place_at_centre(ball);
        return;
    }
    const bool at_rest = ball_at_rest_by_rule(mode);
    const bool not_seen = !take_sight(ball, sight, game_state.time);
    if (at_rest) {
        stop_by_rule(ball);
    }

    const Ball_Info& before = previous->ball;
    const bool kicked = last_command.command_type() == Kick_Command;
    // After a kick the ball is calculated from the kick and checked against the seen one.
    const bool use_calculated = kicked && before.coordinate.valid && ball.coordinate.valid;
    const D2_Vector sighted = ball.coordinate.vector;
    if (use_calculated) {
        trace_line("## use_calculated_ball_coordinate!!");
    }
    if (ball.coordinate.valid && ball.velocity.valid && !use_calculated) {
        return;
    }

    const D2_Vector acceleration =
        kicked ? kick_acceleration(*previous, param, last_command.base_command())
               : D2_Vector(D2_Vector::XY, 0.0, 0.0);
    const D2_Vector velocity = moving_velocity(ball, before, self.coordinate.vector,
                                               game_state.time.time, acceleration, param);
    if (!at_rest) {
        age_velocity(ball, before, velocity, param);
    }
    if (!ball.coordinate.valid || use_calculated) {
        predict_coordinate(ball, before, velocity, param);
    }
    rebound_from_self(ball, self.coordinate.vector, param);
    if (use_calculated) {
        check_kick(ball, sighted);
    }
    if (not_seen) {
        penalise_unseen(ball, self, param);
    }
}
