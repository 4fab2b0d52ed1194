#include "player/act_eleven_goalies.h"

#include "basic_action/act_face_to_ball.h"
#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_shoot.h"
#include "basic_action/turn_neck_face_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "d2_region/d2_region.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/act_defensive_kick.h"
#include "skills/goalie_best_position.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ostream>

namespace {

// Nobody stands deeper than this, so that he stays in front of our goal line.
constexpr double deepest_x = -50.7;
// The depth of player 1, and how much nearer than his depth a point must be before he stops
// a step short of it instead.
constexpr double first_depth = 15.5;
constexpr double near_margin = 1.8;

void set_flag(bool* flag, bool value) {
    if (flag != nullptr) {
        *flag = value;
    }
}

// The play modes in which the ball is in play or about to be.
bool ball_in_play(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Corner_Kick:
        case Play_Mode::Opponent_Free_Kick:
        case Play_Mode::Opponent_Goal_Kick:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Corner_Kick:
            return true;
        default:
            return false;
    }
}

}  // namespace

Act_Eleven_Goalies::Act_Eleven_Goalies(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    queue_controler.register_queue(&find_ball_queue);
    queue_controler.register_queue(&kick_queue);
    queue_controler.register_queue(&move_queue);
    queue_controler.register_queue(&reserve_queue);
    queue_controler.register_queue(&face_queue);
}

Soccer_Composite_Command Act_Eleven_Goalies::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Eleven_Goalies::action()" << std::endl;
    }
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Eleven_Goalies::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Eleven_Goalies(*this));
}

bool Act_Eleven_Goalies::finished() { return false; }

Soccer_Composite_Command Act_Eleven_Goalies::with_neck_command(
    const Soccer_Composite_Command& body) {
    const Field_Recog_Interface& world = field_recog_interface();
    // Near our goal the ball alone matters; further out we also look around.
    const Soccer_Composite_Command neck = world.self().coordinate().vector.x() >= -30.0
                                              ? turn_neck_face_to_ball_and_around(world, body)
                                              : turn_neck_face_to_ball(world, body);
    return body.merged(neck);
}

D2_Vector Act_Eleven_Goalies::best_position(const Field_Recog_Interface& field_recog,
                                            const D2_Vector& point, bool* near) {
    const Team_Reference our_team = field_recog.our_team();
    const D2_Vector goal = our_team.goal_point();
    // Each number stands one eleventh further out toward the opponents' defense line.
    const double depth =
        first_depth + (field_recog.self().player_number() - 1) *
                          (field_recog.opponent_team().defense_line() - goal.x() - first_depth) /
                          11.0;

    set_flag(near, true);
    if (point.x() < -52.5 &&
        std::fabs(point.y()) <= field_recog.sserver_param().goal_half_width()) {
        return D2_Vector(D2_Vector::XY, deepest_x, point.y());
    }

    try {
        const D2_Vector mouth_point = goal_mouth_bisector(our_team, point).mouth_point;

        set_flag(near, false);
        double distance = depth;
        const double point_distance = (point - mouth_point).r();
        // A point nearer than our depth is covered from a step closer to the goal than it.
        if (depth - near_margin > point_distance) {
            distance = point_distance - 1.0;
            set_flag(near, true);
        }
        D2_Vector position = mouth_point + (point - mouth_point).normalize() * distance;
        if (position.x() < deepest_x) {
            position = D2_Vector(D2_Vector::XY, deepest_x, position.y());
        }
        return position;
    } catch (const D2_Region::No_Region_Error&) {
        set_flag(near, true);
        return goal_line_fallback(our_team, point, deepest_x);
    }
}

Soccer_Composite_Command Act_Eleven_Goalies::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    const SServer_Param& param = world.sserver_param();
    const Player_Reference& self = world.self();
    const Ball_Reference& ball = world.ball();
    const D2_Vector my = self.coordinate().vector;

    const D2_Vector kick_off_position = best_position(world, ball.coordinate().vector, nullptr);
    const Play_Mode mode = world.game_state().play_mode();
    if (mode == Play_Mode::Before_Kick_Off) {
        if ((kick_off_position - my).r() >= 1.0) {
            return Soccer_Command::move(kick_off_position.x(), kick_off_position.y());
        }
        return Soccer_Command::turn(Degree(30.0));
    }
    // Keep looking around while the ball is out of play.
    if (!ball_in_play(mode)) {
        return Soccer_Command::turn(Degree(30.0));
    }

    if (!self_position_queue.has_next()) {
        self_position_queue.push(new Act_Guarantee_Self_Position(world));
    }
    if (self_position_queue.has_next()) {
        return self_position_queue.pop();
    }

    const Angle body = self.body_angle();
    debug_stream.print_formatted("my coordinate [% -3.4f % -3.4f % -3.4f]\n", my.x(), my.y(),
                                 body.degree());

    // Near our goal the ball must have been seen within two cycles; further out an older
    // estimate will do.
    const int required_accuracy =
        my.x() < -30.0 ? -2
                       : -static_cast<int>(std::max(6L, world.strict_ball_loose_step(10, -50)));
    if (ball.coordinate().accuracy_level < required_accuracy) {
        trace_line("ball not found");
        trace_line("Find_Ball");
        if (find_ball_queue.has_next()) {
            trace_line("Continue");
            return find_ball_queue.pop();
        }
        trace_line("new Act_Find_Ball");
        queue_controler.push(&find_ball_queue, new Act_Find_Ball(world, 0));
        if (find_ball_queue.has_next()) {
            return find_ball_queue.pop();
        }
        return Soccer_Command::illegal();
    }

    const D2_Vector ball_point = ball.coordinate().vector;
    const D2_Vector ball_velocity = ball.velocity().vector;
    if (debug_stream.good()) {
        debug_stream << "ball found" << std::endl;
        debug_stream << "ball coordinate = [" << ball_point << "]" << std::endl;
    }

    if (!kick_queue.has_next() && self.ball_kickable_with_margin(0.0)) {
        if (can_shoot(world, -20)) {
            queue_controler.push(&kick_queue, new Act_Shoot(world));
        } else {
            queue_controler.push(&kick_queue, new Act_Defensive_Kick(world));
        }
    }
    if (kick_queue.has_next()) {
        return kick_queue.pop();
    }

    const double stamina = self.stamina();
    const bool recovery_needed =
        (stamina <= 1200.0 && (ball_point - my).r() < 10.0) ||
        (my.x() <= 25.0 && stamina <= 1500.0) ||
        (self.in_offside_position() && my.x() > world.opponent_team().defense_line() &&
         self.effort() < 0.999);
    if (recovery_needed) {
        // One recovery at a time: the next would finish on the same stamina.
        if (!recovery_queue.has_next()) {
            recovery_queue.push(new Act_Recover_Stamina(world, -1.0));
        }
        if (recovery_queue.has_next()) {
            return recovery_queue.pop();
        }
    }

    // Cover the ball where it will be when someone else can first play it.
    D2_Vector target_point = ball_point;
    long loose = 0;
    if (ball.velocity().accuracy_level >= -2) {
        loose = world.strict_ball_loose_step(15, -50);
        if (debug_stream.good()) {
            debug_stream << "ball_loose_step = " << loose << std::endl;
        }
        target_point = loose == 0 ? ball_point + ball_velocity * 0.8
                                  : param.ball_future_point(ball_point, ball_velocity, loose);
    }
    bool near = false;
    D2_Vector best = best_position(world, target_point, &near);
    // A ball that will come close is better covered, at our own depth, where it is now.
    if (loose > 0 && near) {
        bool now_near = false;
        const D2_Vector now_best = best_position(world, ball_point, &now_near);
        if (!now_near) {
            best = now_best;
        }
    }
    if (debug_stream.good()) {
        debug_stream << "best_position = [" << best << "]" << std::endl;
    }
    position_flag = false;

    if ((best - my).r() >= 0.7) {
        if (debug_stream.good()) {
            debug_stream << "Move to Best Position [" << best << "]" << std::endl;
        }
        // A move under way keeps its target until it arrives.
        if (move_queue.has_next()) {
            return move_queue.pop();
        }
        queue_controler.push(&move_queue, new Act_Move_To_Fragment(world, best, 0.7, true,
                                                                   param.max_power(), false));
        if (move_queue.has_next()) {
            return move_queue.pop();
        }
    }

    if (debug_stream.good()) {
        debug_stream << "ball_angle = " << ((ball_point - my).theta() - body).degree() << std::endl;
    }
    // A facing under way finishes when a fresh one would, so one at a time is enough.
    if (!face_queue.has_next()) {
        queue_controler.push(&face_queue, new Act_Face_To_Ball(world, Degree(1.5), Degree(0.0)));
    }
    if (face_queue.has_next()) {
        trace_line("Face_To_Ball");
        return face_queue.pop();
    }
    return Soccer_Command::no_command();
}
