#include "player/act_harnel_sweeper.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_find_ball.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_stop.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/act_clear_ball.h"
#include "skills/get_ball_fragment.h"
#include "skills/goalie_best_position.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

// The sweeper's line, 2 in front of our goal line.
constexpr double cover_x = -50.5;

void trace_motion(const char* name, const D2_Vector_with_Accuracy& velocity) {
    debug_stream << name << "[" << velocity.vector << "]"
                 << " [r = " << velocity.vector.r() << ", "
                 << "theta = " << velocity.vector.theta().degree() << "]"
                 << " (" << velocity.accuracy_level << ")" << std::endl;
}

// The play modes in which the sweeper plays on; in the others he only turns. Our goal kick is
// the goalkeeper's restart, so the sweeper leaves the ball to him there.
bool plays_in(Play_Mode mode) {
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

}  // namespace

void trace_situation(const Field_Recog_Interface& field_recog) {
    if (!debug_stream.good()) {
        return;
    }
    const Game_State_Reference game_state = field_recog.game_state();
    debug_stream << "Play_Mode = " << play_mode_name(game_state.play_mode()) << " ["
                 << play_mode_reason_name(game_state.referee_message().reason) << "]" << std::endl;
    const Ball_Reference& ball = field_recog.ball();
    const Player_Reference& self = field_recog.self();
    debug_stream << "ball.coordinate = [" << ball.coordinate().vector << "]"
                 << " (" << ball.coordinate().accuracy_level << ")" << std::endl;
    trace_motion("ball.velocity   = ", ball.velocity());
    debug_stream << "self.coordinate = [" << self.coordinate().vector << "]"
                 << " (" << self.coordinate().accuracy_level << ")" << std::endl;
    trace_motion("self.velocity   = ", self.velocity());
    debug_stream << "self.body_angle = " << self.body_angle().degree() << std::endl;
    debug_stream << "self.neck_angle = " << self.neck_angle().degree() << std::endl;

    const ref_count_ptr<const Fullstate_Info>& truth = field_recog.fullstate_info().info;
    if (truth.is_null()) {
        return;
    }
    debug_stream << "true ball: [" << truth->ball_coordinate << "]"
                 << "[" << truth->ball_velocity << "]" << std::endl;
    debug_stream << "true self: [" << truth->self.coordinate << "]"
                 << "[" << truth->self.velocity << "]" << std::endl;
    for (const Fullstate_Player& player : truth->teammate) {
        debug_stream << "true teammate: [" << player.coordinate << "]"
                     << "[" << player.velocity << "]" << std::endl;
    }
    for (const Fullstate_Player& player : truth->opponent) {
        debug_stream << "true opponent: [" << player.coordinate << "]"
                     << "[" << player.velocity << "]" << std::endl;
    }
}

Act_Harnel_Sweeper::Act_Harnel_Sweeper(const Field_Recog_Interface& field_recog, int side_mode)
    : Soccer_Action(field_recog), side_mode(side_mode) {}

Soccer_Composite_Command Act_Harnel_Sweeper::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Harnel_Sweeper::action()" << std::endl;
    }
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Sweeper::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Sweeper(*this));
}

bool Act_Harnel_Sweeper::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Sweeper::with_neck_command(
    const Soccer_Composite_Command& body) {
    return body.merged(turn_neck_face_to_ball_and_around(field_recog_interface(), body));
}

D2_Vector Act_Harnel_Sweeper::cover_target(const Field_Recog_Interface& field_recog) const {
    const D2_Vector ball_point = field_recog.ball_predict_point(SMALLEST_LONG);
    bool shortened = false;
    const Player_Reference goalie = field_recog.our_team().goalie();
    if (goalie.is_valid()) {
        goalie_best_position(field_recog, ball_point, goalie.coordinate().vector, nullptr,
                             &shortened, nullptr);
    }
    double y = 0.0;
    if (shortened) {
        // The keeper comes out less far: help him at the post on the ball's side.
        y = ball_point.y() >= 0.0 ? 4.75 : -4.75;
    } else {
        y = ball_point.y() >= 0.0 ? -1.75 : 1.75;
    }
    return D2_Vector(D2_Vector::XY, cover_x, y);
}

D2_Vector Act_Harnel_Sweeper::goal_cover_range(const Field_Recog_Interface& field_recog) const {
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
        const double beta = normalize_angle((t1 + t2) / 2.0, true);

        const D2_Vector keeper = goalie.coordinate().vector;
        const D2_Straight_Line plus_edge(keeper, Radian(beta + alpha));
        const D2_Straight_Line minus_edge(keeper, Radian(beta - alpha));
        const D2_Straight_Line goal_line(field_recog.our_team().goal_point(), Degree(90.0));
        const double y1 = goal_line.cross_point(plus_edge).y();
        const double y2 = goal_line.cross_point(minus_edge).y();
        double y_min = std::min(y1, y2);
        double y_max = std::max(y1, y2);
        debug_stream << "goalie_cover_y_min = " << y_min << std::endl;
        debug_stream << "goalie_cover_y_max = " << y_max << std::endl;

        y_min = std::max(std::min(y_min, w), -w);
        y_max = std::max(std::min(y_max, w), -w);
        debug_stream << "limited goalie_cover_y_min = " << y_min << std::endl;
        debug_stream << "limited goalie_cover_y_max = " << y_max << std::endl;

        const double positive = w - y_max;
        const double negative = w + y_min;
        debug_stream << "positive_side_uncover_width = " << positive << std::endl;
        debug_stream << "negative_side_uncover_width = " << negative << std::endl;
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
    const SServer_Param& param = world.sserver_param();
    const Player_Reference& self = world.self();
    const Ball_Reference& ball = world.ball();
    trace_situation(world);

    const D2_Vector target = goal_cover_range(world);
    const Play_Mode mode = world.game_state().play_mode();
    if (mode == Play_Mode::Before_Kick_Off) {
        if (self.coordinate().vector.distance(target) >= 1.0) {
            return Soccer_Command::move(target.x(), target.y());
        }
        return Soccer_Command::turn(Degree(30.0));
    }
    if (!plays_in(mode)) {
        return Soccer_Command::turn(Degree(30.0));
    }

    if (find_ball_queue.has_next()) {
        return find_ball_queue.pop();
    }
    if (ball.coordinate().accuracy_level < -4) {
        find_ball_queue.push(new Act_Find_Ball(world, 0));
        if (find_ball_queue.has_next()) {
            return find_ball_queue.pop();
        }
    }

    if (kick_queue.has_next()) {
        return kick_queue.pop();
    }
    if (self.ball_kickable_with_margin(0.0)) {
        kick_queue.push(new Act_Clear_Ball(world));
        if (kick_queue.has_next()) {
            return kick_queue.pop();
        }
    }

    if (move_queue.has_next()) {
        return move_queue.pop();
    }

    // Everybody but our goalkeeper races for the ball.
    const std::vector<Player_Reference> racers =
        world.players(ref_count_ptr<const Player_Predicate_Entity>(new Not_Player_Predicate(
            ref_count_ptr<const Player_Predicate_Entity>(new Our_Team_Goalie_Predicate()))));
    long self_step = 0;
    long teammate_step = 0;
    long opponent_step = 0;
    long unknown_step = 0;
    world.player_set_ball_access_step(racers, &self_step, &teammate_step, &opponent_step,
                                      &unknown_step, -1, -50);
    if (debug_stream.good()) {
        debug_stream << "self_access_step = " << self_step << std::endl;
        debug_stream << "teammate_access_step = " << teammate_step << std::endl;
        debug_stream << "opponent_access_step = " << opponent_step << std::endl;
        debug_stream << "unknown_access_step = " << unknown_step << std::endl;
    }

    const double reach = self.kickable_distance() - 0.2;
    const D2_Vector gettable = get_ball_fragment_devel_point(world, reach, true, true);
    const D2_Vector goal = world.our_team().goal_point();
    const D2_Vector self_at = self.coordinate().vector;
    const bool early_and_close = self_step <= teammate_step + 2 && self_step - 1 <= opponent_step &&
                                 self_step < unknown_step &&
                                 self_at.distance(ball.coordinate().vector) < 15.0;
    const bool behind_goal_line = gettable.x() < goal.x();
    if (early_and_close || (self_at.x() < goal.x() + 10.0 && behind_goal_line)) {
        if (behind_goal_line) {
            // Stop the ball on our line instead of following it behind the goal.
            D2_Vector meet;
            try {
                const D2_Straight_Line path(ball.coordinate().vector,
                                            ball.velocity().vector.theta());
                const D2_Straight_Line line(goal + D2_Vector(D2_Vector::XY, 2.0, 0.0),
                                            Degree(90.0));
                meet = path.cross_point(line);
            } catch (const D2_Region::No_Region_Error&) {
                meet = D2_Vector(D2_Vector::XY, -(param.pitch_half_length() - 2.0), gettable.y());
            }
            debug_stream << "Get_Ball(Move To) !! [" << meet << "]" << std::endl;
            world.set_message("Get Ball(Move To) !!");
            world.set_target_point(meet);
            move_queue.push(new Act_Move_To_Fragment(world, meet, self.kickable_distance() - 0.1,
                                                     true, -1.0, false));
        } else {
            debug_stream << "Get Ball !! [" << gettable << "]" << std::endl;
            world.set_message("Get Ball !!");
            world.set_target_point(gettable);
            move_queue.push(new Act_Get_Ball_Fragment_Devel(world, reach, true, true));
        }
        if (move_queue.has_next()) {
            return move_queue.pop();
        }
    }

    debug_stream << "Positioning [" << target << "]" << std::endl;
    world.set_message("Positioning");
    world.set_target_point(target);
    const bool back_dash = self_at.x() < param.goal_area_length() / 3.0 - param.pitch_half_length();
    move_queue.push(
        new Act_Move_To_Fragment(world, target, 1.0, true, param.max_power(), back_dash));
    if (move_queue.has_next()) {
        return move_queue.pop();
    }

    move_queue.push(new Act_Stop(world, 0.01));
    if (move_queue.has_next()) {
        return move_queue.pop();
    }

    const Angle side = ball.coordinate().vector.y() >= self_at.y() ? Degree(90.0) : Degree(-90.0);
    move_queue.push(new Act_Face_To(world, side, Act_Face_To::DEFAULT_TOLERANCE));
    if (move_queue.has_next()) {
        return move_queue.pop();
    }
    return Soccer_Command::wait();
}
