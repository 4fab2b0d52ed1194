#include "skills/act_harnel_basic_mode.h"

#include "basic_action/act_face_to_ball.h"
#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/turn_neck_face_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/goalie_best_position.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <ostream>

Act_Harnel_Basic_Mode::Act_Harnel_Basic_Mode(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    queue_controler.register_queue(&find_ball_queue);
    queue_controler.register_queue(&move_queue);
    queue_controler.register_queue(&face_queue);
}

Soccer_Composite_Command Act_Harnel_Basic_Mode::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Harnel_Basic_Mode::action()" << std::endl;
    }
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Basic_Mode::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Basic_Mode(*this));
}

bool Act_Harnel_Basic_Mode::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Basic_Mode::with_neck_command(
    const Soccer_Composite_Command& body) {
    const Field_Recog_Interface& world = field_recog_interface();
    // Near our goal the ball alone matters; further out the keeper also looks around.
    const Soccer_Composite_Command neck = world.self().coordinate().vector.x() < -30.0
                                              ? turn_neck_face_to_ball(world, body)
                                              : turn_neck_face_to_ball_and_around(world, body);
    return body.merged(neck);
}

Soccer_Composite_Command Act_Harnel_Basic_Mode::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    if (world.game_state().is_play_mode(Play_Mode::Before_Kick_Off)) {
        return Soccer_Command::no_command();
    }
    trace_line("Act Basic Mode");

    if (!self_position_queue.has_next()) {
        self_position_queue.push(new Act_Guarantee_Self_Position(world));
    }
    if (self_position_queue.has_next()) {
        return self_position_queue.pop();
    }

    const SServer_Param& param = world.sserver_param();
    const Player_Reference& self = world.self();
    const D2_Vector my = self.coordinate().vector;
    const Angle body = self.body_angle();
    debug_stream.print_formatted("my coordinate [% -3.4f % -3.4f % -3.4f]\n", my.x(), my.y(),
                                 body.degree());

    // Near our goal the ball must have been seen within two cycles; further out an older
    // estimate will do.
    const Ball_Reference& ball = world.ball();
    const int required_accuracy =
        my.x() >= -30.0 ? -static_cast<int>(std::max(world.strict_ball_loose_step(10, -50), 6L))
                        : -2;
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
    const D2_Vector relative = ball_point - my;
    if (debug_stream.good()) {
        debug_stream << "ball found" << std::endl;
        debug_stream << "ball coordinate = [" << ball_point << "]" << std::endl;
    }

    // Cover the ball where it will be when someone else can first play it.
    bool fallback_used = false;
    bool off_bisector = false;
    bool advanced = false;
    D2_Vector best;
    if (ball.velocity().accuracy_level < -2) {
        best =
            goalie_best_position(world, ball_point, my, &fallback_used, &off_bisector, &advanced);
    } else {
        const long loose = world.strict_ball_loose_step(15, -50);
        if (debug_stream.good()) {
            debug_stream << "ball_loose_step = " << loose << std::endl;
        }
        if (loose != 0) {
            const D2_Vector future = param.ball_future_point(ball_point, ball_velocity, loose);
            best =
                goalie_best_position(world, future, my, &fallback_used, &off_bisector, &advanced);
            // A ball that would roll into the goal is better covered where it is now.
            if (fallback_used) {
                bool now_fallback_used = false;
                bool now_off_bisector = false;
                bool now_advanced = false;
                const D2_Vector now_best = goalie_best_position(
                    world, ball_point, my, &now_fallback_used, &now_off_bisector, &now_advanced);
                if (!now_fallback_used) {
                    best = now_best;
                    fallback_used = now_fallback_used;
                    off_bisector = now_off_bisector;
                    advanced = now_advanced;
                }
            }
        } else {
            best = goalie_best_position(world, ball_point + ball_velocity * 0.8, my, &fallback_used,
                                        &off_bisector, &advanced);
        }
    }
    if (debug_stream.good()) {
        debug_stream << "best_position = [" << best << "]" << std::endl;
    }

    double tolerance = 0.7;
    double max_dash_power = param.max_power();
    bool back_dash_when_near = true;
    const double way = (best - my).r();
    if (advanced) {
        // Far from a ball out in the field the exact spot matters less, and a long way out is
        // walked to save stamina.
        if (relative.r() >= 30.0) {
            tolerance = 2.0;
        }
        if (way > 15.0) {
            max_dash_power = param.stamina_inc_max();
            back_dash_when_near = false;
        }
    }
    if (off_bisector && way >= tolerance) {
        tolerance = 1.9;
    }

    if (way >= tolerance) {
        if (debug_stream.good()) {
            debug_stream << "Move to Best Position [" << best << "]" << std::endl;
        }
        // A move under way keeps its target until it finishes with its dash.
        if (move_queue.has_next()) {
            return move_queue.pop();
        }
        queue_controler.push(&move_queue,
                             new Act_Move_To_Fragment(world, best, tolerance, back_dash_when_near,
                                                      max_dash_power, false));
        if (move_queue.has_next()) {
            return move_queue.pop();
        }
    }

    if (debug_stream.good()) {
        debug_stream << "ball_angle = " << (relative.theta() - body).degree() << std::endl;
    }
    // A facing under way finishes when a fresh one would, so one at a time is enough.
    if (!face_queue.has_next()) {
        queue_controler.push(
            &face_queue,
            new Act_Face_To_Ball(world, Act_Face_To_Ball::DEFAULT_TOLERANCE, Degree(0.0)));
    }
    if (face_queue.has_next()) {
        trace_line("Face_To_Ball");
        return face_queue.pop();
    }
    return Soccer_Command::no_command();
}
