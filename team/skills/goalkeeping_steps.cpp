/*
 * Holds the steps of keeping our goal that several keeper roles share. Multi-cycle actions live in
 * Command_Queues that the caller keeps from cycle to cycle. New ones are pushed through the
 * Exclusive_Queue_Controler, and team_rules::next_of yields a queue's next command, if any.
 * find_self_and_ball chains the checks in their required order: our own position first, then the
 * ball's accuracy, and a search for whichever is missing. covered_ball, walk_to_best_position,
 * where_ball_path_crosses and face_ball then supply the point to cover, the walk there and the
 * turn to the ball.
 */
#include "skills/goalkeeping_steps.h"

#include "basic_action/act_face_to_ball.h"
#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/turn_neck_face_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <ostream>

namespace goalkeeping_steps {

Soccer_Composite_Command with_goalkeeper_neck(const Field_Recog_Interface& world,
                                              const Soccer_Composite_Command& body) {
    // The -30 boundary is the same one required_ball_level uses, so the keeper who watches only
    // the ball is also the one who needs it seen within two cycles.
    const Soccer_Composite_Command neck = world.self().coordinate().vector.x() < -30.0
                                              ? turn_neck_face_to_ball(world, body)
                                              : turn_neck_face_to_ball_and_around(world, body);
    return body.merged(neck);
}

int required_ball_level(const Field_Recog_Interface& world) {
    // The ball counts as lost when its accuracy level is below this value. Example: a loose step
    // of 3 gives -max(3, 6) = -6 and one of 12 gives -12, so a ball at level -4 passes -6 but
    // fails the -2 used near goal.
    return world.self().coordinate().vector.x() >= -30.0
               ? -static_cast<int>(std::max(world.strict_ball_loose_step(10, -50), 6L))
               : -2;
}

std::optional<Soccer_Composite_Command> keep_position_known(const Field_Recog_Interface& world,
                                                            Command_Queue& self_position_queue) {
    // The check runs every call: an empty queue always gets a fresh self-position search. When
    // next_of yields nothing, the caller goes on with the cycle.
    if (!self_position_queue.has_next()) {
        self_position_queue.push(new Act_Guarantee_Self_Position(world));
    }
    return team_rules::next_of(self_position_queue);
}

void trace_own_place(const Field_Recog_Interface& world) {
    const Player_Reference& self = world.self();
    const D2_Vector my = self.coordinate().vector;
    debug_stream.print_formatted("my coordinate [% -3.4f % -3.4f % -3.4f]\n", my.x(), my.y(),
                                 self.body_angle().degree());
}

Soccer_Composite_Command search_lost_ball(const Field_Recog_Interface& world,
                                          Exclusive_Queue_Controler& queue_controler,
                                          Command_Queue& find_ball_queue) {
    trace_line("ball not found");
    trace_line("Find_Ball");
    // A search already under way is continued by popping its queue directly, without going through
    // the controller again.
    if (find_ball_queue.has_next()) {
        trace_line("Continue");
        return find_ball_queue.pop();
    }
    trace_line("new Act_Find_Ball");
    queue_controler.push(&find_ball_queue, new Act_Find_Ball(world, 0));
    // An illegal command rather than nullopt means find_self_and_ball still returns a value, so
    // its caller does not treat the ball as found.
    return team_rules::next_of(find_ball_queue).value_or(Soccer_Command::illegal());
}

void trace_ball_found(const Field_Recog_Interface& world) {
    if (debug_stream.good()) {
        debug_stream << "ball found" << std::endl;
        debug_stream << "ball coordinate = [" << world.ball().coordinate().vector << "]"
                     << std::endl;
    }
}

std::optional<Soccer_Composite_Command> find_self_and_ball(
    const Field_Recog_Interface& world, Command_Queue& self_position_queue,
    Exclusive_Queue_Controler& queue_controler, Command_Queue& find_ball_queue) {
    // Self position comes first: while its search yields a command, the ball is not checked at
    // all.
    if (auto command = keep_position_known(world, self_position_queue)) {
        return command;
    }
    trace_own_place(world);
    // Because the required level depends on where we stand, the same ball estimate can count as
    // lost near our goal and as known further out.
    if (world.ball().coordinate().accuracy_level < required_ball_level(world)) {
        return search_lost_ball(world, queue_controler, find_ball_queue);
    }
    trace_ball_found(world);
    return std::nullopt;
}

Covered_Ball covered_ball(const Field_Recog_Interface& world) {
    const Ball_Reference& ball = world.ball();
    const D2_Vector ball_point = ball.coordinate().vector;
    Covered_Ball covered{ball_point};
    // A velocity below level -2 is not used to extrapolate, so the covered point is the ball's own
    // position and loose_step stays 0.
    if (ball.velocity().accuracy_level < -2) {
        return covered;
    }
    const D2_Vector ball_velocity = ball.velocity().vector;
    covered.loose_step = world.strict_ball_loose_step(15, -50);
    if (debug_stream.good()) {
        debug_stream << "ball_loose_step = " << covered.loose_step << std::endl;
    }
    // Example: a velocity of (1.0, 0.5) with loose_step 0 puts the point 0.8 × (1.0, 0.5) = (0.8,
    // 0.4) ahead of the ball. Otherwise the server parameters roll the ball forward loose_step
    // cycles.
    covered.point = covered.loose_step == 0 ? ball_point + ball_velocity * 0.8
                                            : world.sserver_param().ball_future_point(
                                                  ball_point, ball_velocity, covered.loose_step);
    return covered;
}

void trace_best_position(const D2_Vector& best) {
    if (debug_stream.good()) {
        debug_stream << "best_position = [" << best << "]" << std::endl;
    }
}

std::optional<Soccer_Composite_Command> walk_to_best_position(
    const Field_Recog_Interface& world, Exclusive_Queue_Controler& queue_controler,
    Command_Queue& move_queue, const Walk& walk) {
    // Within tolerance the move queue is not consulted at all, so a walk under way is not
    // continued this cycle and nullopt is returned.
    if ((walk.best - world.self().coordinate().vector).r() >= walk.tolerance) {
        if (debug_stream.good()) {
            debug_stream << "Move to Best Position [" << walk.best << "]" << std::endl;
        }
        // A walk under way keeps its target until it finishes.
        if (auto command = team_rules::next_of(move_queue)) {
            return command;
        }
        queue_controler.push(&move_queue, new Act_Move_To_Fragment(world, walk.best, walk.tolerance,
                                                                   walk.back_dash_when_near,
                                                                   walk.max_dash_power, false));
        return team_rules::next_of(move_queue);
    }
    return std::nullopt;
}

D2_Vector where_ball_path_crosses(const Field_Recog_Interface& world, const D2_Vector& line_point,
                                  const D2_Vector& fallback) {
    const Ball_Reference& ball = world.ball();
    try {
        // The path runs through the ball along its velocity direction. The other line has
        // direction 90 degrees, so it keeps line_point's x, and the result is the ball's y when
        // the ball reaches that x.
        const D2_Straight_Line path(ball.coordinate().vector, ball.velocity().vector.theta());
        const D2_Straight_Line line(line_point, Degree(90.0));
        return path.cross_point(line);
    } catch (const D2_Region::No_Region_Error&) {
        return fallback;
    }
}

Soccer_Composite_Command face_ball(const Field_Recog_Interface& world,
                                   Exclusive_Queue_Controler& queue_controler,
                                   Command_Queue& face_queue) {
    const Player_Reference& self = world.self();
    if (debug_stream.good()) {
        const D2_Vector relative = world.ball().coordinate().vector - self.coordinate().vector;
        // Debug only: the ball's bearing relative to the body, in degrees.
        debug_stream << "ball_angle = " << (relative.theta() - self.body_angle()).degree()
                     << std::endl;
    }
    // A facing under way finishes when a fresh one would, so one at a time is enough.
    if (!face_queue.has_next()) {
        queue_controler.push(
            &face_queue,
            new Act_Face_To_Ball(world, Act_Face_To_Ball::DEFAULT_TOLERANCE, Degree(0.0)));
    }
    // The queue is checked again after the push. If it is still empty, no_command is sent instead
    // of popping an empty queue.
    if (face_queue.has_next()) {
        trace_line("Face_To_Ball");
        return face_queue.pop();
    }
    return Soccer_Command::no_command();
}

}  // namespace goalkeeping_steps
