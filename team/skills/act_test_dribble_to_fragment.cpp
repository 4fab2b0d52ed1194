#include "skills/act_test_dribble_to_fragment.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_handle_ball_relative.h"
#include "basic_action/act_keep_ball.h"
#include "basic_action/act_single_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "basic_action/act_stop_ball.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/team_rules.h"

#include <cmath>
#include <ostream>

namespace {

// A ball slower than this is at rest.
const double rest_speed = 0.01;
const double direction_form_arrival_distance = 1.0;
const double direction_form_target_distance = 10.0;
// Opponents this much beyond their control distance of the ball make us keep it, for so long.
const double pressure_control_margin = 2.0;
const double pressure_target_margin = 1.0;
const int pressure_accuracy = -10;
const int keep_cycles = 2;
// The ball counts as under control when it stays this much inside the kickable distance.
const double control_margin = 0.2;
// 5 degrees: more off the target than this and we turn first.
const double facing_tolerance = 0.08726646259971647;
// The ball counts as beside us beyond this sine of its angle to the course.
const double side_sine = 0.7;
const double handle_distance = 0.7;
const double handle_tolerance = 1.0;
// The soft kick keeps the ball between the collision distance and the kickable distance,
// with these margins, and under this share of the fastest kick.
const int highest_soft_power = 100;
const int lowest_soft_power = 5;
const double soft_speed_share = 0.4;
const double soft_reach_margin = 0.3;
const double soft_collision_margin = 0.1;
const double put_ahead_distance = 9.0;

std::vector<Player_Reference> pressing_players(const Field_Recog_Interface& field_recog,
                                               const D2_Vector& target) {
    using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
    const double distance = (target - field_recog.self().coordinate().vector).r();
    return field_recog.players(Predicate(new And_Player_Predicate(
        Predicate(new Opponent_Or_Unknown_Player_Predicate()),
        Predicate(new Coordinate_Accurate_Player_Predicate(pressure_accuracy)),
        Predicate(new Ball_Controllable_Player_Predicate(field_recog, pressure_control_margin)),
        Predicate(new Point_Close_Player_Predicate(field_recog, target,
                                                   distance + pressure_target_margin)))));
}

// Where we and the ball are now and next cycle if we leave both alone, and where a full dash
// takes us.
struct Dribble_State {
    D2_Vector self_at;
    D2_Vector ball_at;
    D2_Vector self_next;
    D2_Vector ball_next;
    D2_Vector self_dashed;
    Angle body;
    double kickable;
    double dash_power;
    // The ball stays within reach next cycle.
    bool control;
};

Dribble_State dribble_state(const Field_Recog_Interface& field_recog) {
    const SServer_Param& param = field_recog.sserver_param();
    const Player_Reference& self = field_recog.self();
    Dribble_State state;
    state.dash_power = param.limit_dash_power(self.stamina(), param.max_power());
    state.self_at = self.coordinate().vector;
    state.ball_at = field_recog.ball().coordinate().vector;
    state.kickable = self.kickable_distance();
    state.body = self.body_angle();
    state.self_next = state.self_at + self.velocity().vector;
    state.ball_next = state.ball_at + field_recog.ball().velocity().vector;
    state.control = state.kickable - control_margin > (state.ball_next - state.self_next).r();
    state.self_dashed = state.self_next +
                        D2_Vector(D2_Vector::Pole, param.dash_accel(state.dash_power), state.body);
    return state;
}

// Stops the ball at the point, turns to the target (or stops a ball we would lose while
// turning), runs after a ball already ahead, or brings a ball beside us in front of the body;
// queues nothing when none of these applies.
void queue_ball_handling(const Field_Recog_Interface& field_recog, Command_Queue& queue,
                         const D2_Vector& target, double arrival_distance,
                         const Dribble_State& state) {
    if (arrival_distance >= (target - state.self_at).r() &&
        field_recog.ball().velocity().vector.r() >= rest_speed) {
        trace_line("Stop Ball");
        queue.push(new Act_Stop_Ball(field_recog, rest_speed));
    } else if (std::fabs(normalize_angle(((target - state.self_next).theta() - state.body).radian(),
                                         true)) > facing_tolerance) {
        if (state.control) {
            trace_line("Face_To");
            queue.push(new Act_Face_To(field_recog, target, Act_Face_To::DEFAULT_TOLERANCE));
        } else {
            trace_line("Stop Ball");
            queue.push(new Act_Stop_Ball(field_recog, rest_speed));
        }
    } else if (state.kickable - control_margin > (state.ball_next - state.self_dashed).r() &&
               (target - state.self_dashed).r() > (target - state.ball_next).r()) {
        if (debug_stream.good()) {
            debug_stream << "Dash( " << state.dash_power << " )" << std::endl;
        }
        queue.push(Soccer_Composite_Command(Soccer_Command::dash(state.dash_power)));
    } else if (std::fabs(std::sin(normalize_angle(((state.ball_next - state.self_next).theta() -
                                                   (target - state.ball_next).theta())
                                                      .radian(),
                                                  true))) > side_sine &&
               state.control) {
        trace_line("Handle_Ball");
        queue.push(new Act_Handle_Ball_Relative(
            field_recog, D2_Vector(D2_Vector::Pole, handle_distance, Degree(0)), handle_tolerance,
            false));
    }
}

// The strongest kick toward the target that leaves the ball within reach next cycle without
// running into us.
void queue_soft_kick(const Field_Recog_Interface& field_recog, Command_Queue& queue,
                     const D2_Vector& target, const Dribble_State& state) {
    const SServer_Param& param = field_recog.sserver_param();
    const double soft_speed_limit = param.max_power() * param.kick_power_rate() * soft_speed_share;
    for (int power = highest_soft_power; power >= lowest_soft_power && queue.empty(); --power) {
        const D2_Vector velocity = single_kick_velocity(field_recog, target, power);
        if (velocity.r() > soft_speed_limit) {
            continue;
        }
        const double distance = (state.ball_at + velocity - state.self_next).r();
        if (state.kickable - soft_reach_margin > distance &&
            distance > param.collision_distance() + soft_collision_margin) {
            if (debug_stream.good()) {
                debug_stream << "Kick( " << power << " )" << std::endl;
            }
            queue.push(new Act_Single_Kick_To(field_recog, target, power));
        }
    }
}

}  // namespace

Act_Test_Dribble_To_Fragment::Act_Test_Dribble_To_Fragment(const Field_Recog_Interface& field_recog,
                                                           const D2_Vector& to,
                                                           double arrival_distance)
    : Soccer_Action(field_recog), to(to), to_point(true), arrival_distance(arrival_distance) {
    if (debug_stream.good()) {
        debug_stream << "Test_Dribble_To_Fragment: to = [" << to << "]" << std::endl;
    }
}

Act_Test_Dribble_To_Fragment::Act_Test_Dribble_To_Fragment(const Field_Recog_Interface& field_recog,
                                                           const Angle& dir)
    : Soccer_Action(field_recog),
      dir(dir),
      to_point(false),
      arrival_distance(direction_form_arrival_distance) {
    if (debug_stream.good()) {
        debug_stream << "Test_Dribble_To_Fragment: dir = [" << dir.degree() << "]" << std::endl;
    }
}

Soccer_Composite_Command Act_Test_Dribble_To_Fragment::action() {
    trace_line("Act_Test_Dribble_To_Fragment::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Test_Dribble_To_Fragment::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Test_Dribble_To_Fragment(*this));
}

bool Act_Test_Dribble_To_Fragment::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    if (!self.ball_kickable_with_margin(0.0)) {
        return true;
    }
    if (to_point && arrival_distance >= (to - self.coordinate().vector).r() &&
        field_recog.ball().velocity().vector.r() < rest_speed) {
        return true;
    }
    if (started && command_queue.empty()) {
        return true;
    }
    return Soccer_Action::finished();
}

Soccer_Composite_Command Act_Test_Dribble_To_Fragment::decide() {
    if (started) {
        return team_rules::next_of(command_queue).value_or(team_rules::no_command());
    }
    started = true;
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const D2_Vector target =
        to_point ? to
                 : field_recog.self().coordinate().vector +
                       D2_Vector(D2_Vector::Pole, direction_form_target_distance, dir);

    if (!pressing_players(field_recog, target).empty()) {
        if (auto command = team_rules::run(
                command_queue,
                new Time_Limit_Queue(field_recog, keep_cycles, new Act_Keep_Ball(field_recog)))) {
            return *command;
        }
    }
    const Dribble_State state = dribble_state(field_recog);
    queue_ball_handling(field_recog, command_queue, target, arrival_distance, state);
    if (auto command = team_rules::next_of(command_queue)) {
        return *command;
    }
    queue_soft_kick(field_recog, command_queue, target, state);
    if (command_queue.empty()) {
        command_queue.push(new Act_Single_Put_To(
            field_recog,
            state.ball_at + (target - state.ball_at).normalize() * put_ahead_distance));
    }
    return team_rules::next_of(command_queue).value_or(team_rules::no_command());
}
