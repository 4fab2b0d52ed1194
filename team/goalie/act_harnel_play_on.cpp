#include "goalie/act_harnel_play_on.h"

#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_option_turn_neck.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "goalie/act_catch_ball.h"
#include "skills/act_defensive_kick.h"
#include "skills/act_harnel_basic_mode.h"
#include "skills/get_ball_fragment.h"
#include "skills/pass_cource_table.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>
#include <iostream>
#include <ostream>

namespace {

const char* flag_text(bool flag) { return flag ? "true" : "false"; }

Soccer_Composite_Command turn_45_degrees() {
    return Soccer_Command::turn(Radian(Math_Extention::PI / 4.0));
}

// Interceptions aimed at a catch stop a little short of the catch reach.
const double catch_interception_margin = 0.1;
// Runs for a catch point longer than this are left to the kick-point interception.
const long catch_interception_max_step = 15;
// The lead over every other player that a new interception needs.
const long interception_lead = 4;
// Far from the box a kick point is worth running for with this much lead, wherever it lies.
const long kick_interception_long_lead = 20;

}  // namespace

Act_Harnel_Play_On::Act_Harnel_Play_On(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog), basic_mode_queue(new Act_Harnel_Basic_Mode(field_recog)) {}

Soccer_Composite_Command Act_Harnel_Play_On::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Harnel_Play_On::action()" << std::endl;
    }
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel_Play_On::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Play_On(*this));
}

bool Act_Harnel_Play_On::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Play_On::with_ball_neck(
    const Soccer_Composite_Command& command) const {
    Act_Option_Turn_Neck_Face_To_Ball neck(field_recog_interface(), command);
    return command.merged(neck.command());
}

Soccer_Composite_Command Act_Harnel_Play_On::with_around_neck(
    const Soccer_Composite_Command& command) const {
    Act_Option_Turn_Neck_Face_To_Ball_And_Around neck(field_recog_interface(), command);
    return command.merged(neck.command());
}

Soccer_Composite_Command Act_Harnel_Play_On::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    const SServer_Param& param = world.sserver_param();
    trace_line("Act Play On");

    if (base_queue.has_next()) {
        trace_line("Play On: Base Queue is not empty");
        return base_queue.pop();
    }
    trace_line("Play On: Queue is empty");

    const Player_Reference& self = world.self();
    if (self.coordinate().accuracy_level < 0 || !self.body_angle().valid()) {
        std::cerr << "Can't get self coordinate!!" << std::endl;
        base_queue.push(new Act_Guarantee_Self_Position(world));
        get_ball_queue.clear();
        if (base_queue.empty()) {
            return turn_45_degrees();
        }
        return base_queue.pop();
    }
    const D2_Vector my = self.coordinate().vector;
    debug_stream.print_formatted("self coordinate [% -3.4f % -3.4f % -3.4f]\n", my.x(), my.y(),
                                 self.body_angle().degree());

    // Near our goal the ball must have been seen lately; further out an older estimate will
    // do, the older the longer nobody else can play it.
    const Ball_Reference& ball = world.ball();
    int required_accuracy = -2;
    if (my.x() >= -30.0) {
        const long loose = world.strict_ball_loose_step(10, -50);
        required_accuracy = loose <= 5 ? -6 : -static_cast<int>(loose);
    }
    if (ball.coordinate().accuracy_level < required_accuracy) {
        trace_line("Ball Lost!!");
        base_queue.push(new Act_Find_Ball(world, 0));
        get_ball_queue.clear();
        if (base_queue.has_next()) {
            return base_queue.pop();
        }
        return turn_45_degrees();
    }

    const D2_Vector ball_point = ball.coordinate().vector;
    const D2_Vector ball_velocity = ball.velocity().vector;
    debug_stream.print_formatted("ball coordinate [% -3.4f % -3.4f]\n", ball_point.x(),
                                 ball_point.y());
    debug_stream.print_formatted("ball velocity [% -3.4f % -3.4f] [% -3.4f % -3.4f]\n",
                                 ball_velocity.x(), ball_velocity.y(), ball_velocity.r(),
                                 ball_velocity.theta().degree());
    if (debug_stream.good()) {
        debug_stream << "self_body_angle = " << self.body_angle().degree() << std::endl;
        debug_stream << "self_face_angle = " << self.face_angle().degree() << std::endl;
    }

    const double goal_line_x = -param.pitch_half_length();
    const double area_line_x = param.our_penalty_area_line_x();
    const double area_half_width = param.penalty_area_half_width();

    // Catching is the goalkeeper's privilege inside his own area only.
    const D2_Vector relative = ball_point - my;
    if (self.is_goalie() && world.game_state().is_play_on() && relative.r() <= catch_reach(world) &&
        my.x() < area_line_x && std::fabs(my.y()) < area_half_width && my.x() >= goal_line_x) {
        trace_line("Ball Catch!!");
        get_ball_queue.clear();
        get_ball_queue.push(new Act_Catch_Ball(world));
        if (get_ball_queue.has_next()) {
            return with_ball_neck(get_ball_queue.pop());
        }
    }

    // For a goalkeeper inside his area the world model's control distance is the catchable
    // length rather than the kickable one, and that is the reach meant here.
    if (!kick_queue.has_next() && self.ball_kickable_with_margin(0.0) && my.x() >= goal_line_x) {
        trace_line("Ball Clear!!");
        Pass_Cource_Table* table = pass_cource_table(world);
        if (ball_point.x() > 0.0 || table->next_pass(world).first != Pass_Cource_Kind::Hold) {
            kick_queue.push(table->make_action(world));
        } else {
            kick_queue.push(new Act_Defensive_Kick(world));
        }
        // The kick's first command goes as it is: it may turn the neck itself.
        if (kick_queue.has_next()) {
            return kick_queue.pop();
        }
    }

    if (kick_queue.has_next()) {
        return with_around_neck(kick_queue.pop());
    }
    if (get_ball_queue.has_next()) {
        return with_ball_neck(get_ball_queue.pop());
    }

    const double catch_interception_reach = catch_reach(world) - catch_interception_margin;
    const long catch_gettable_step =
        get_ball_fragment_devel_step(world, catch_interception_reach, true, true);
    const D2_Vector catch_gettable_point =
        get_ball_fragment_devel_point(world, catch_interception_reach, true, true);
    const long kick_gettable_step = get_ball_fragment_devel_step(world, -1.0, false, true);
    const D2_Vector kick_gettable_point = get_ball_fragment_devel_point(world, -1.0, false, true);
    if (debug_stream.good()) {
        debug_stream << "ball_loose_step = "
                     << world.strict_ball_loose_step(kick_gettable_step + interception_lead, -50)
                     << std::endl;
        debug_stream << "catch_gettable_step = " << catch_gettable_step << std::endl;
        debug_stream << "catch_gettable_point = [" << catch_gettable_point << "]" << std::endl;
        debug_stream << "kick_gettable_step = " << kick_gettable_step << std::endl;
        debug_stream << "kick_gettable_point = [" << kick_gettable_point << "]" << std::endl;
        debug_stream << "catch_get_ball_flag = " << flag_text(catch_get_ball_flag) << std::endl;
        debug_stream << "kick_get_ball_flag = " << flag_text(kick_get_ball_flag) << std::endl;
    }

    // A ball out of sight cannot show that someone else got there first, so a run under way
    // goes on without the lead.
    const bool ball_unseen = ball.coordinate().accuracy_level != 0;
    const long catch_lead_step = catch_gettable_step + interception_lead;
    if (catch_gettable_step <= catch_interception_max_step &&
        (world.strict_ball_loose_step(catch_lead_step, -50) >= catch_lead_step ||
         (catch_get_ball_flag && ball_unseen)) &&
        catch_gettable_point.x() < area_line_x - 1.0 &&
        std::fabs(catch_gettable_point.y()) < area_half_width - 0.2) {
        if (catch_gettable_point.x() < goal_line_x) {
            // Caught behind the line would be too late: meet the ball on the line.
            D2_Vector target(D2_Vector::XY, goal_line_x + 1.0, catch_gettable_point.y());
            try {
                const D2_Straight_Line path(ball_point, ball_velocity.theta());
                const D2_Straight_Line line(world.our_team().goal_point(), Degree(90));
                target = path.cross_point(line);
            } catch (const D2_Region::No_Region_Error&) {
                // A ball rolling parallel to the line never crosses it: wait a metre in front.
            }
            get_ball_queue.push(new Act_Move_To_Fragment(world, target, catch_interception_reach,
                                                         true, -1.0, false));
        } else {
            get_ball_queue.push(
                new Act_Get_Ball_Fragment_Devel(world, catch_interception_reach, true, true));
        }
        if (get_ball_queue.has_next()) {
            catch_get_ball_flag = true;
            return with_ball_neck(get_ball_queue.pop());
        }
    }

    catch_get_ball_flag = false;
    const long kick_lead_step = kick_gettable_step + interception_lead;
    if (debug_stream.good()) {
        debug_stream << "can't get ball in penalty area" << std::endl;
        debug_stream << "f.strict_ball_loose_step( kick_gettable_step + 4 ) = "
                     << world.strict_ball_loose_step(kick_lead_step, -50) << std::endl;
        debug_stream << "kick_gettable_step = " << kick_gettable_step << std::endl;
        debug_stream << "kick_get_ball_flag = " << kick_get_ball_flag << std::endl;
        debug_stream << "f.ball().coordinate().accuracy_level() = "
                     << ball.coordinate().accuracy_level << std::endl;
        debug_stream << "kick_gettable_point.y() = " << kick_gettable_point.y() << std::endl;
        debug_stream << "kick_gettable_point.x() = " << kick_gettable_point.x() << std::endl;
    }

    const bool kick_run_under_way = kick_get_ball_flag && ball_unseen;
    const long kick_long_lead_step = kick_gettable_step + kick_interception_long_lead;
    const bool short_lead = world.strict_ball_loose_step(kick_lead_step, -50) >= kick_lead_step;
    const bool long_lead =
        world.strict_ball_loose_step(kick_long_lead_step, -50) >= kick_long_lead_step;
    if (world.game_state().is_play_mode(Play_Mode::Play_On) &&
        kick_gettable_point.x() >= goal_line_x &&
        (kick_run_under_way || long_lead ||
         (short_lead && std::fabs(kick_gettable_point.y()) <= area_half_width))) {
        get_ball_queue.push(new Act_Get_Ball_Fragment_Devel(world, -1.0, false, true));
        if (get_ball_queue.has_next()) {
            kick_get_ball_flag = true;
            return with_ball_neck(get_ball_queue.pop());
        }
    }

    kick_get_ball_flag = false;
    trace_line("can't get ball out of penalty area");
    if (!basic_mode_queue.has_next()) {
        basic_mode_queue.push(new Act_Harnel_Basic_Mode(world));
    }
    Soccer_Composite_Command answer;
    if (basic_mode_queue.has_next()) {
        answer.merge(basic_mode_queue.pop());
    }
    if (answer.turn_neck_command().is_null()) {
        answer = with_ball_neck(answer);
    }
    return answer;
}
