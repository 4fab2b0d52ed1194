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
    if (debug_stream.good()) {
        debug_stream << "Act_Test_Dribble_To_Fragment::action()" << std::endl;
    }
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
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const SServer_Param& param = field_recog.sserver_param();
    const Player_Reference& self = field_recog.self();
    const double dash_power = param.limit_dash_power(self.stamina(), param.max_power());
    const double acceleration = param.dash_accel(dash_power);

    if (started) {
        if (command_queue.has_next()) {
            return command_queue.pop();
        }
        return Soccer_Composite_Command(Soccer_Command());
    }
    started = true;

    const D2_Vector self_point = self.coordinate().vector;
    const D2_Vector ball_point = field_recog.ball().coordinate().vector;
    const D2_Vector target =
        to_point ? to
                 : self_point + D2_Vector(D2_Vector::Pole, direction_form_target_distance, dir);

    if (!pressing_players(field_recog, target).empty()) {
        command_queue.push(
            new Time_Limit_Queue(field_recog, keep_cycles, new Act_Keep_Ball(field_recog)));
        if (command_queue.has_next()) {
            return command_queue.pop();
        }
    }

    // Where we and the ball are next cycle if we leave both alone, and where a full dash takes
    // us.
    const double kickable = self.kickable_distance();
    const Angle body = self.body_angle();
    const D2_Vector self_next = self_point + self.velocity().vector;
    const D2_Vector ball_next = ball_point + field_recog.ball().velocity().vector;
    const bool control = kickable - control_margin > (ball_next - self_next).r();
    const D2_Vector self_dashed = self_next + D2_Vector(D2_Vector::Pole, acceleration, body);

    if (arrival_distance >= (target - self_point).r() &&
        field_recog.ball().velocity().vector.r() >= rest_speed) {
        trace_line("Stop Ball");
        command_queue.push(new Act_Stop_Ball(field_recog, rest_speed));
    } else if (std::fabs(normalize_angle(((target - self_next).theta() - body).radian(), true)) >
               facing_tolerance) {
        if (control) {
            trace_line("Face_To");
            command_queue.push(
                new Act_Face_To(field_recog, target, Act_Face_To::DEFAULT_TOLERANCE));
        } else {
            trace_line("Stop Ball");
            command_queue.push(new Act_Stop_Ball(field_recog, rest_speed));
        }
    } else if (kickable - control_margin > (ball_next - self_dashed).r() &&
               (target - self_dashed).r() > (target - ball_next).r()) {
        if (debug_stream.good()) {
            debug_stream << "Dash( " << dash_power << " )" << std::endl;
        }
        command_queue.push(Soccer_Composite_Command(Soccer_Command::dash(dash_power)));
    } else if (std::fabs(std::sin(normalize_angle(
                   ((ball_next - self_next).theta() - (target - ball_next).theta()).radian(),
                   true))) > side_sine &&
               control) {
        trace_line("Handle_Ball");
        command_queue.push(new Act_Handle_Ball_Relative(
            field_recog, D2_Vector(D2_Vector::Pole, handle_distance, Degree(0)), handle_tolerance,
            false));
    }
    if (command_queue.has_next()) {
        return command_queue.pop();
    }

    // The strongest kick ahead that leaves the ball within reach next cycle without running
    // into us.
    const double soft_speed_limit = param.max_power() * param.kick_power_rate() * soft_speed_share;
    for (int power = highest_soft_power; power >= lowest_soft_power && command_queue.empty();
         --power) {
        const D2_Vector velocity = single_kick_velocity(field_recog, target, power);
        if (velocity.r() > soft_speed_limit) {
            continue;
        }
        const double distance = (ball_point + velocity - self_next).r();
        if (kickable - soft_reach_margin > distance &&
            distance > param.collision_distance() + soft_collision_margin) {
            if (debug_stream.good()) {
                debug_stream << "Kick( " << power << " )" << std::endl;
            }
            command_queue.push(new Act_Single_Kick_To(field_recog, target, power));
        }
    }
    if (command_queue.empty()) {
        command_queue.push(new Act_Single_Put_To(
            field_recog, ball_point + (target - ball_point).normalize() * put_ahead_distance));
    }
    if (command_queue.has_next()) {
        return command_queue.pop();
    }
    return Soccer_Composite_Command(Soccer_Command());
}
