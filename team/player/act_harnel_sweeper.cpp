/*
 * Drives a defender who sweeps in front of our goal on the line x = -50.5, sharing the goal with
 * our goalkeeper. decide first works out the sweeper's target from the part of the mouth the
 * keeper leaves open. It then tries, in order, the stoppage stance, a search for a ball not seen
 * lately, clearing a ball at his feet, a move already under way, a run for the ball, and finally
 * positioning. Runs, moves, stops and turns all share move_queue, so one under way is seen through
 * before a new one is chosen.
 */
#include "player/act_harnel_sweeper.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_stop.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "d2_straight_line/d2_straight_line.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/act_clear_ball.h"
#include "skills/get_ball_fragment.h"
#include "skills/goalie_best_position.h"
#include "skills/goalkeeping_steps.h"
#include "skills/opening_steps.h"
#include "skills/situation_trace.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

// The sweeper's line, 2 in front of our goal line.
constexpr double cover_x = -50.5;

// The play modes in which the sweeper plays on; in the others he only turns. Our goal kick is
// the goalkeeper's restart, so the sweeper leaves the ball to him there.
bool sweeper_plays_in(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Corner_Kick:
            return true;
        default:
            return false;
    }
}

// The fewest steps to the ball in each group of those racing for it: everybody but our
// goalkeeper.
struct Access_Steps {
    long self = 0;
    long teammate = 0;
    long opponent = 0;
    long unknown = 0;
};

// A negated goalie predicate keeps our keeper's steps out of every count; the four minimums come
// back through the pointers.
Access_Steps access_steps(const Field_Recog_Interface& world) {
    const std::vector<Player_Reference> racers =
        world.players(ref_count_ptr<const Player_Predicate_Entity>(new Not_Player_Predicate(
            ref_count_ptr<const Player_Predicate_Entity>(new Our_Team_Goalie_Predicate()))));
    Access_Steps steps;
    world.player_set_ball_access_step(racers, &steps.self, &steps.teammate, &steps.opponent,
                                      &steps.unknown, -1, -50);
    if (debug_stream.good()) {
        debug_stream << "self_access_step = " << steps.self << std::endl;
        debug_stream << "teammate_access_step = " << steps.teammate << std::endl;
        debug_stream << "opponent_access_step = " << steps.opponent << std::endl;
        debug_stream << "unknown_access_step = " << steps.unknown << std::endl;
    }
    return steps;
}

}  // namespace

// side_mode 1 or 2 pins the sweeper's target; other values let the target follow the keeper.
Act_Harnel_Sweeper::Act_Harnel_Sweeper(const Field_Recog_Interface& field_recog, int side_mode)
    : Soccer_Action(field_recog), side_mode(side_mode) {}

Soccer_Composite_Command Act_Harnel_Sweeper::action() {
    trace_line("Act_Harnel_Sweeper::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Sweeper::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Sweeper(*this));
}

bool Act_Harnel_Sweeper::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Sweeper::with_neck_command(
    const Soccer_Composite_Command& body) {
    // The neck turn is worked out from the body command and then merged into it.
    return body.merged(turn_neck_face_to_ball_and_around(field_recog_interface(), body));
}

D2_Vector Act_Harnel_Sweeper::cover_target(const Field_Recog_Interface& field_recog) const {
    const D2_Vector ball_point = field_recog.ball_predict_point(SMALLEST_LONG);
    bool shortened = false;
    const Player_Reference goalie = field_recog.our_team().goalie();
    // goalie_best_position is called only to learn whether the keeper's spot was shortened;
    // without a valid keeper, shortened stays false.
    if (goalie.is_valid()) {
        goalie_best_position(field_recog, ball_point, goalie.coordinate().vector, nullptr,
                             &shortened, nullptr);
    }
    double y = 0.0;
    // Ball at y 3: shortened gives y 4.75, at the near post; otherwise -1.75, just off the middle
    // on the far side. A ball at y 0 counts as the positive side.
    if (shortened) {
        // The keeper comes out less far: help him at the post on the ball's side.
        y = ball_point.y() >= 0.0 ? 4.75 : -4.75;
    } else {
        y = ball_point.y() >= 0.0 ? -1.75 : 1.75;
    }
    return D2_Vector(D2_Vector::XY, cover_x, y);
}

D2_Vector Act_Harnel_Sweeper::goal_cover_range(const Field_Recog_Interface& field_recog) const {
    // Side modes 1 and 2 skip the keeper's cone altogether and hold y 4.
    if (side_mode == 1 || side_mode == 2) {
        return D2_Vector(D2_Vector::XY, cover_x, 4.0);
    }
    const Player_Reference goalie = field_recog.our_team().goalie();
    if (!goalie.is_valid()) {
        return cover_target(field_recog);
    }
    try {
        const double w = field_recog.sserver_param().goal_half_width();
        // Half the angle under which the mouth is seen from 15 in front of it.
        const double alpha = std::atan2(w, 15.0);
        const D2_Vector ball = field_recog.ball().coordinate().vector;
        const double t1 = normalize_angle(
            (field_recog.our_team().goal_post_plus() - ball).theta().radian(), true);
        const double t2 = normalize_angle(
            (field_recog.our_team().goal_post_minus() - ball).theta().radian(), true);
        // t1 and t2 point from the ball to the two posts; beta, their mean, halves the angle the
        // mouth makes at the ball. The keeper's cover cone is taken as beta plus and minus alpha,
        // drawn from where he stands.
        const double beta = normalize_angle((t1 + t2) / 2.0, true);

        const D2_Vector keeper = goalie.coordinate().vector;
        const D2_Straight_Line plus_edge(keeper, Radian(beta + alpha));
        const D2_Straight_Line minus_edge(keeper, Radian(beta - alpha));
        const D2_Straight_Line goal_line(field_recog.our_team().goal_point(), Degree(90.0));
        // Where the two edges of that cone cross the goal line marks the stretch of the mouth the
        // keeper covers.
        const double y1 = goal_line.cross_point(plus_edge).y();
        const double y2 = goal_line.cross_point(minus_edge).y();
        double y_min = std::min(y1, y2);
        double y_max = std::max(y1, y2);
        debug_stream << "goalie_cover_y_min = " << y_min << std::endl;
        debug_stream << "goalie_cover_y_max = " << y_max << std::endl;

        // Clamped into the mouth, so a cone reaching past a post counts only up to that post.
        y_min = std::max(std::min(y_min, w), -w);
        y_max = std::max(std::min(y_max, w), -w);
        debug_stream << "limited goalie_cover_y_min = " << y_min << std::endl;
        debug_stream << "limited goalie_cover_y_max = " << y_max << std::endl;

        const double positive = w - y_max;
        const double negative = w + y_min;
        debug_stream << "positive_side_uncover_width = " << positive << std::endl;
        debug_stream << "negative_side_uncover_width = " << negative << std::endl;
        // With less than 5 left open in all, the keeper covers enough, and the sweeper takes
        // cover_target instead.
        if (positive + negative < 5.0) {
            return cover_target(field_recog);
        }
        // The middle of the wider open part.
        const double y = positive > negative ? (w + y_max) / 2.0 : (y_min - w) / 2.0;
        return D2_Vector(D2_Vector::XY, cover_x, y);
    } catch (...) {
        return cover_target(field_recog);
    }
}

Soccer_Composite_Command Act_Harnel_Sweeper::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    situation_trace::trace_situation(world);
    // The target is worked out before the stoppage stance, which also places him by it.
    const D2_Vector target = goal_cover_range(world);
    if (auto command = opening_steps::stoppage_stance(world, target, sweeper_plays_in)) {
        return *command;
    }
    if (auto command = opening_steps::search_stale_ball(world, find_ball_queue, -4)) {
        return *command;
    }
    if (auto command = clear_ball()) {
        return *command;
    }
    // An interception, a positioning move, a stop or a turn under way is seen through.
    if (auto command = team_rules::next_of(move_queue)) {
        return *command;
    }
    if (auto command = go_for_ball()) {
        return *command;
    }
    return take_position(target);
}

std::optional<Soccer_Composite_Command> Act_Harnel_Sweeper::clear_ball() {
    // A clear under way is served first; a new one starts only when the ball is kickable with no
    // margin.
    if (auto command = team_rules::next_of(kick_queue)) {
        return command;
    }
    const Field_Recog_Interface& world = field_recog_interface();
    if (world.self().ball_kickable_with_margin(0.0)) {
        return team_rules::run(kick_queue, new Act_Clear_Ball(world));
    }
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> Act_Harnel_Sweeper::go_for_ball() {
    const Field_Recog_Interface& world = field_recog_interface();
    const Player_Reference& self = world.self();
    const Ball_Reference& ball = world.ball();
    const Access_Steps steps = access_steps(world);
    const double reach = self.kickable_distance() - 0.2;
    const D2_Vector gettable = get_ball_fragment_devel_point(world, reach, true, true);
    const D2_Vector goal = world.our_team().goal_point();
    const D2_Vector self_at = self.coordinate().vector;
    // He goes when he is at most 2 steps behind the best teammate and 1 behind the best opponent,
    // strictly ahead of every unknown player, and within 15 of the ball. For example, self 5,
    // teammate 4, opponent 6 and unknown 7 at 12 away qualifies. Near our line he also goes for a
    // ball he could only get behind that line.
    const bool early_and_close = steps.self <= steps.teammate + 2 &&
                                 steps.self - 1 <= steps.opponent && steps.self < steps.unknown &&
                                 self_at.distance(ball.coordinate().vector) < 15.0;
    const bool behind_goal_line = gettable.x() < goal.x();
    const bool near_our_line = self_at.x() < goal.x() + 10.0;
    if (!(early_and_close || (near_our_line && behind_goal_line))) {
        return std::nullopt;
    }
    if (behind_goal_line) {
        // Stop the ball on our line instead of following it behind the goal.
        const D2_Vector meet = goalkeeping_steps::where_ball_path_crosses(
            world, goal + D2_Vector(D2_Vector::XY, 2.0, 0.0),
            D2_Vector(D2_Vector::XY, -(world.sserver_param().pitch_half_length() - 2.0),
                      gettable.y()));
        debug_stream << "Get_Ball(Move To) !! [" << meet << "]" << std::endl;
        world.set_message("Get Ball(Move To) !!");
        world.set_target_point(meet);
        move_queue.push(new Act_Move_To_Fragment(world, meet, self.kickable_distance() - 0.1, true,
                                                 -1.0, false));
    } else {
        debug_stream << "Get Ball !! [" << gettable << "]" << std::endl;
        world.set_message("Get Ball !!");
        world.set_target_point(gettable);
        move_queue.push(new Act_Get_Ball_Fragment_Devel(world, reach, true, true));
    }
    // decide reaches this only when move_queue gave no command, so the run just pushed is the one
    // served.
    return team_rules::next_of(move_queue);
}

Soccer_Composite_Command Act_Harnel_Sweeper::take_position(const D2_Vector& target) {
    const Field_Recog_Interface& world = field_recog_interface();
    const SServer_Param& param = world.sserver_param();
    const D2_Vector self_at = world.self().coordinate().vector;
    debug_stream << "Positioning [" << target << "]" << std::endl;
    world.set_message("Positioning");
    world.set_target_point(target);
    // Back dashing is allowed only deeper than a third of the goal area from our end line; with a
    // 5.5 goal area and half length 52.5, that means x < 5.5 / 3 - 52.5 ≈ -50.67.
    const bool back_dash = self_at.x() < param.goal_area_length() / 3.0 - param.pitch_half_length();
    if (auto command = team_rules::run(
            move_queue,
            new Act_Move_To_Fragment(world, target, 1.0, true, param.max_power(), back_dash))) {
        return *command;
    }
    // A stop is tried only when the move yields no command, and the face turn only when the stop
    // yields none too.
    if (auto command = team_rules::run(move_queue, new Act_Stop(world, 0.01))) {
        return *command;
    }
    // At his point and still, he faces along the line toward the ball.
    const Angle side =
        world.ball().coordinate().vector.y() >= self_at.y() ? Degree(90.0) : Degree(-90.0);
    return team_rules::run(move_queue, new Act_Face_To(world, side, Act_Face_To::DEFAULT_TOLERANCE))
        .value_or(Soccer_Command::wait());
}
