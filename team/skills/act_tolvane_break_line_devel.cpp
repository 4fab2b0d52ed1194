/*
 * Picks one move for the ball carrier on the first decision and then plays it out. choose lists
 * candidate kicks in a fixed order: the far-corner put, then through balls for a window reaching
 * the goal line, then the 20, 10 and 5 m windows, then three puts unless the ball is in the wing
 * zone. For each candidate it simulates who reaches the kicked ball first and takes the first one
 * our side wins by the margin. If no candidate wins, it dribbles or puts toward the corner. decide
 * then feeds the queued action's commands until the queue is empty.
 */
#include "skills/act_tolvane_break_line_devel.h"

#include "basic_action/act_single_hard_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/act_put_to_corner.h"
#include "skills/act_test_dribble_to_fragment.h"
#include "skills/simulator.h"
#include "skills/team_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

// Through balls go to teammates no more than this behind us.
const double behind_window = 10.0;
// The through-ball windows tried after the goal-line window, in this order: the longest advance
// first.
const double fixed_advances[] = {20.0, 10.0, 5.0};
// Ahead of the ball the first window ends this far, so its targets reach the goal line.
const double first_advance_margin = 3.0;
// Beyond this x and this |y| the points in front of the goal are not tried.
const double wing_least_x = 36.0;
const double wing_least_abs_y = 12.5;
// Corner-area points lie this far inside the goal line and the touch lines; the point before
// the goal this far inside the goal line and a metre inside the post.
const double corner_inset = 3.0;
// The second far-side point lies this far inside the touch line, on the side away from us.
const double far_side_inset = 10.0;
const double goal_front_inset = 1.5;
const double goal_post_inset = 1.0;

// The kicked ball changes its velocity one cycle from now; we lose two kicking.
const long kick_velocity_change_step = 1;
const long kick_self_penalty_step = 2;
const int simulation_accuracy = -50;
// Our side must be there more than this many cycles before theirs.
const long clear_margin = 3;
// For a kick along a direction, the target point set for others lies this far from the ball along
// that direction.
const double direction_target_distance = 50.0;

// A dribble toward the goal begins this far up the field; in front of the goal it ends within
// this distance.
const double dribble_least_x = 35.0;
const double dribble_arrival_distance = 1.0;
// Near the corner their side must be first by this step at the latest for us to dribble.
const long corner_contest_step = 4;

// +1 when we stand at y >= 0, including exactly 0, else -1. The targets use sign for the near post
// and -sign for the far side.
double side_sign(const Field_Recog_Interface& field_recog) {
    return field_recog.self().coordinate().vector.y() >= 0.0 ? 1.0 : -1.0;
}

Break_Target put_target(double x, double y) {
    return Break_Target{Break_Target::Put, D2_Vector(D2_Vector::XY, x, y), Angle()};
}

// Any kind other than Put and Hard_Kick_To_Point, including Hard_Kick_To_Direction, is judged by
// the target's angle instead of its point.
D2_Vector kick_velocity(const Field_Recog_Interface& field_recog, const Break_Target& target) {
    switch (target.type) {
        case Break_Target::Put:
            return single_put_velocity(field_recog, target.point);
        case Break_Target::Hard_Kick_To_Point:
            return single_hard_kick_velocity(field_recog, target.point);
        default:
            return single_hard_kick_velocity(field_recog, target.angle);
    }
}

// Returns a new action that choose pushes onto the queue. Its kinds match kick_velocity case by
// case, so the action played is the kick that was simulated.
Soccer_Action* kick_action(const Field_Recog_Interface& field_recog, const Break_Target& target) {
    switch (target.type) {
        case Break_Target::Put:
            return new Act_Single_Put_To(field_recog, target.point);
        case Break_Target::Hard_Kick_To_Point:
            return new Act_Single_Hard_Kick_To(field_recog, target.point);
        default:
            return new Act_Single_Hard_Kick_To(field_recog, target.angle);
    }
}

// Cycles each group needs to reach the ball, as filled in by the simulator.
struct Access_Steps {
    long self = 0;
    long teammate = 0;
    long opponent = 0;
    long unknown = 0;

    // ours is the better of self and teammates; theirs is the better of opponents and unknown
    // players.
    long ours() const { return std::min(self, teammate); }
    long theirs() const { return std::min(opponent, unknown); }
};

// Who gets first to a ball kicked now with this velocity, every player counted.
Access_Steps access_steps(const Field_Recog_Interface& field_recog, const Simulator& simulator,
                          const D2_Vector& velocity) {
    // The simulation starts where the ball will be one cycle after the kick, that is, the ball
    // moved once by the kick velocity.
    const D2_Vector start = field_recog.ball().coordinate().vector + velocity;
    Access_Steps steps;
    simulator.simulate(field_recog, field_recog.players(Predicate(new All_Player_Predicate())),
                       start, velocity, kick_velocity_change_step, kick_self_penalty_step,
                       &steps.self, &steps.teammate, &steps.opponent, &steps.unknown, -1,
                       simulation_accuracy);
    return steps;
}

}  // namespace

// Each point is advance metres ahead of a receiver along x, at the receiver's y. Example: with
// advance 10, receivers at x 30 and 20 give x 40 first, then 30. A second receiver at the same x
// is dropped, because emplace keeps the key already there.
void break_lines(const Field_Recog_Interface& field_recog, std::vector<Break_Target>& candidates,
                 double advance) {
    const double goal_x = field_recog.opponent_team().goal_line_x();
    const double self_x = field_recog.self().coordinate().vector.x();
    const std::vector<Player_Reference> receivers =
        field_recog.players(Predicate(new And_Player_Predicate(
            Predicate(new Teammate_Except_Self_Predicate()),
            Predicate(new X_Coordinate_Forward_Player_Predicate(self_x - behind_window)),
            Predicate(new X_Coordinate_Backward_Player_Predicate(goal_x - advance)))));
    // Farthest forward first; of points with the same x the first met stays.
    std::map<double, D2_Vector, std::greater<double>> points;
    for (const Player_Reference& receiver : receivers) {
        const D2_Vector& at = receiver.coordinate().vector;
        points.emplace(at.x() + advance, D2_Vector(D2_Vector::XY, at.x() + advance, at.y()));
    }
    // Every hard kick of this advance is tried before any put of it.
    for (const auto& point : points) {
        candidates.push_back(Break_Target{Break_Target::Hard_Kick_To_Point, point.second, Angle()});
    }
    for (const auto& point : points) {
        candidates.push_back(Break_Target{Break_Target::Put, point.second, Angle()});
    }
}

// By default the candidates are judged by Optimistic_Simulator and the corner put by the plain
// Simulator.
Act_Tolvane_Break_Line_Devel::Act_Tolvane_Break_Line_Devel(const Field_Recog_Interface& field_recog)
    : Act_Tolvane_Break_Line_Devel(field_recog,
                                   ref_count_ptr<const Simulator>(new Optimistic_Simulator()),
                                   ref_count_ptr<const Simulator>(new Simulator())) {}

Act_Tolvane_Break_Line_Devel::Act_Tolvane_Break_Line_Devel(
    const Field_Recog_Interface& field_recog,
    const ref_count_ptr<const Simulator>& candidate_simulator,
    const ref_count_ptr<const Simulator>& corner_simulator)
    : Soccer_Action(field_recog),
      candidate_simulator(candidate_simulator),
      corner_simulator(corner_simulator) {}

Soccer_Composite_Command Act_Tolvane_Break_Line_Devel::action() {
    trace_line("Act_Tolvane_Break_Line_Devel::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Tolvane_Break_Line_Devel::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Tolvane_Break_Line_Devel(*this));
}

// Before the first decision this is false even though the queue is empty, so the owner always lets
// choose run once.
bool Act_Tolvane_Break_Line_Devel::finished() { return started && queue.empty(); }

// choose runs only on the first call; later calls only drain the queue, and the world is not
// looked at again.
Soccer_Composite_Command Act_Tolvane_Break_Line_Devel::decide() {
    if (!started) {
        choose();
        started = true;
    }
    // Once the queued action has no more commands, a no-command is returned.
    return team_rules::next_of(queue).value_or(team_rules::no_command());
}

void Act_Tolvane_Break_Line_Devel::choose() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const SServer_Param& param = field_recog.sserver_param();
    const double goal_x = field_recog.opponent_team().goal_line_x();
    const double half_width = param.pitch_half_width();
    const double goal_half_width = param.goal_half_width();
    const double sign = side_sign(field_recog);
    const D2_Vector ball = field_recog.ball().coordinate().vector;
    const bool tracing = debug_stream.good();

    std::vector<Break_Target> candidates;
    // The far-corner put is the first candidate, so it wins over every through ball whenever our
    // side reaches it in time.
    candidates.push_back(put_target(goal_x - corner_inset, -sign * (half_width - corner_inset)));
    break_lines(field_recog, candidates, goal_x - ball.x() - first_advance_margin);
    for (const double advance : fixed_advances) {
        break_lines(field_recog, candidates, advance);
    }
    // The three extra puts are tried when the ball is not both at x >= 36 and at |y| >= 12.5. They
    // are the near post in front of the goal, the far side 10 m in, and the same point as the
    // first candidate.
    if (!(ball.x() >= wing_least_x && std::fabs(ball.y()) >= wing_least_abs_y)) {
        candidates.push_back(
            put_target(goal_x - goal_front_inset, sign * (goal_half_width - goal_post_inset)));
        candidates.push_back(
            put_target(goal_x - corner_inset, -sign * (half_width - far_side_inset)));
        candidates.push_back(
            put_target(goal_x - corner_inset, -sign * (half_width - corner_inset)));
    }

    // The order of candidates is their priority: the first that passes the test is kicked, and the
    // rest are not simulated.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Break_Target& target = candidates[i];
        const Access_Steps steps =
            access_steps(field_recog, *candidate_simulator, kick_velocity(field_recog, target));
        if (tracing) {
            debug_stream << "target[" << i << "].type = "
                         << "[" << target.type << "]" << std::endl;
            debug_stream << "target[" << i << "].point = "
                         << "[" << target.point << "]" << std::endl;
            debug_stream << "target[" << i << "].angle = "
                         << "[" << target.angle.degree() << "]" << std::endl;
            debug_stream << "self_access_step = " << steps.self << std::endl;
            debug_stream << "teammate_access_step = " << steps.teammate << std::endl;
            debug_stream << "opponent_access_step = " << steps.opponent << std::endl;
            debug_stream << "unknown_access_step = " << steps.unknown << std::endl;
            debug_stream << std::endl;
        }
        // A strict margin. Example: ours 5 passes with theirs 9 but not with theirs 8.
        if (steps.ours() + clear_margin < steps.theirs()) {
            // Only a kick along a direction derives its point from the ball and the angle; every
            // other kind sets its own target point.
            field_recog.set_target_point(
                target.type == Break_Target::Hard_Kick_To_Direction
                    ? ball + D2_Vector(D2_Vector::Pole, direction_target_distance, target.angle)
                    : target.point);
            queue.push(kick_action(field_recog, target));
            return;
        }
    }

    // No kick is clear. Past x 35 we dribble toward the same near-post point the goal-front put
    // aims at.
    if (field_recog.self().coordinate().vector.x() > dribble_least_x) {
        field_recog.set_message("Break: Dribble");
        queue.push(
            new Act_Test_Dribble_To_Fragment(field_recog,
                                             D2_Vector(D2_Vector::XY, goal_x - goal_front_inset,
                                                       sign * (goal_half_width - goal_post_inset)),
                                             dribble_arrival_distance));
        return;
    }
    // Otherwise the put toward the corner is judged by corner_simulator, and the outcome decides
    // between dribbling and putting.
    const Access_Steps steps =
        access_steps(field_recog, *corner_simulator, corner_put_velocity(field_recog, 0));
    if (tracing) {
        debug_stream << "our_team_access_step = " << steps.ours() << std::endl;
        debug_stream << "opp_team_access_step = " << steps.theirs() << std::endl;
    }
    // We dribble straight ahead only when their side is strictly first and gets there within 4
    // cycles. Example: theirs 3 and ours 5 gives a dribble; theirs 5, or a tie, gives the put.
    if (steps.theirs() < steps.ours() && steps.theirs() <= corner_contest_step) {
        field_recog.set_message("Break: Dribble");
        queue.push(new Act_Test_Dribble_To_Fragment(field_recog, Degree(0)));
    } else {
        field_recog.set_message("Break: Put to Corner");
        queue.push(new Act_Put_To_Corner(field_recog, 0));
    }
}
