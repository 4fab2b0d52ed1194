/*
 * Decides the goalkeeper's command in open play by taking the first rule, in a fixed order, that
 * yields one. A queued recovery runs first, and a lost own position or ball queues a new recovery.
 * Then come a catch, a kick with the ball under control, the rest of a running kick or
 * interception, a run to a catch point, a run to a kick point, and finally the basic positioning
 * mode. Four Command_Queue members carry multi-cycle actions between cycles. Two flags remember
 * last cycle's catch-point or kick-point run, so a run under way need not prove its lead again.
 */
#include "goalie/act_harnel_play_on.h"

#include "basic_action/act_find_ball.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_option_turn_neck.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"
#include "field_recog/field_recog_interface.h"
#include "goalie/act_catch_ball.h"
#include "skills/act_defensive_kick.h"
#include "skills/act_harnel_basic_mode.h"
#include "skills/get_ball_fragment.h"
#include "skills/goalkeeping_steps.h"
#include "skills/pass_cource_table.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>
#include <ostream>

namespace {

const char* flag_text(bool flag) { return flag ? "true" : "false"; }

// The fallback when a freshly queued recovery yields no command yet.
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

void trace_self(const Field_Recog_Interface& world) {
    const Player_Reference& self = world.self();
    const D2_Vector my = self.coordinate().vector;
    debug_stream.print_formatted("self coordinate [% -3.4f % -3.4f % -3.4f]\n", my.x(), my.y(),
                                 self.body_angle().degree());
}

void trace_ball(const Field_Recog_Interface& world) {
    const D2_Vector ball_point = world.ball().coordinate().vector;
    const D2_Vector ball_velocity = world.ball().velocity().vector;
    debug_stream.print_formatted("ball coordinate [% -3.4f % -3.4f]\n", ball_point.x(),
                                 ball_point.y());
    debug_stream.print_formatted("ball velocity [% -3.4f % -3.4f] [% -3.4f % -3.4f]\n",
                                 ball_velocity.x(), ball_velocity.y(), ball_velocity.r(),
                                 ball_velocity.theta().degree());
    if (debug_stream.good()) {
        const Player_Reference& self = world.self();
        debug_stream << "self_body_angle = " << self.body_angle().degree() << std::endl;
        debug_stream << "self_face_angle = " << self.face_angle().degree() << std::endl;
    }
}

// Our penalty area as the catch takes it.
bool inside_catch_area(const D2_Vector& point) {
    // x must be strictly short of the penalty line and |y| strictly inside the half width, but a
    // point exactly on the goal line counts as inside.
    return point.x() < SServer_Param::our_penalty_area_line_x() &&
           std::fabs(point.y()) < SServer_Param::penalty_area_half_width() &&
           point.x() >= -SServer_Param::pitch_half_length();
}

// Catching is the goalkeeper's privilege, in play and inside his own area only; the server
// also calls a catch of a ball outside the area a fault and gives the opponents a free kick.
bool catchable(const Field_Recog_Interface& world) {
    const Player_Reference& self = world.self();
    const D2_Vector my = self.coordinate().vector;
    const D2_Vector ball = world.ball().coordinate().vector;
    // Both the keeper and the ball must be inside; a ball within reach but over the area's line
    // gives no catch.
    return self.is_goalie() && world.game_state().is_play_on() &&
           (ball - my).r() <= catch_reach(world) && inside_catch_area(my) &&
           inside_catch_area(ball);
}

// Nobody else can play the ball before lead cycles after step.
bool leads_by(const Field_Recog_Interface& world, long step, long lead) {
    // Example: step 6 with lead 4 asks whether the ball stays loose up to at least step 10.
    return world.strict_ball_loose_step(step + lead, -50) >= step + lead;
}

}  // namespace

Act_Harnel_Play_On::Act_Harnel_Play_On(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog), basic_mode_queue(new Act_Harnel_Basic_Mode(field_recog)) {}

Soccer_Composite_Command Act_Harnel_Play_On::action() {
    trace_line("Act_Harnel_Play_On::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel_Play_On::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Play_On(*this));
}

bool Act_Harnel_Play_On::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Play_On::with_ball_neck(
    const Soccer_Composite_Command& command) const {
    // The neck option is given this cycle's body command before it chooses.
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
    trace_line("Act Play On");
    // A queued recovery answers before everything else, even a catch, until it runs out.
    if (auto command = run_recovery()) {
        return *command;
    }
    const Player_Reference& self = world.self();
    // Every later rule reads the own position or body angle, so an unusable one is recovered
    // first.
    if (self.coordinate().accuracy_level < 0 || !self.body_angle().valid()) {
        write_error_line("Can't get self coordinate!!");
        return recover(new Act_Guarantee_Self_Position(world));
    }
    trace_self(world);
    if (world.ball().coordinate().accuracy_level < goalkeeping_steps::required_ball_level(world)) {
        trace_line("Ball Lost!!");
        return recover(new Act_Find_Ball(world, 0));
    }
    trace_ball(world);
    // Catching outranks kicking, so inside the area the keeper catches a ball he could also kick.
    if (auto command = catch_ball()) {
        return *command;
    }
    if (auto command = kick_ball()) {
        return *command;
    }
    if (auto command = run_kick_or_interception()) {
        return *command;
    }
    // Reached only when neither the kick queue nor the interception queue had a command, so each
    // interception pushed below starts afresh.
    const Interception_Points points = interception_points();
    if (auto command = intercept_toward_catch_point(points)) {
        return *command;
    }
    if (auto command = intercept_toward_kick_point(points)) {
        return *command;
    }
    return basic_mode();
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::run_recovery() {
    if (base_queue.has_next()) {
        trace_line("Play On: Base Queue is not empty");
        // The recovery's command goes out without a neck turn.
        return base_queue.pop();
    }
    trace_line("Play On: Queue is empty");
    return std::nullopt;
}

Soccer_Composite_Command Act_Harnel_Play_On::recover(Soccer_Action* recovery) {
    base_queue.push(recovery);
    // An interception under way is dropped, so it does not resume after the recovery; a kick in
    // the kick queue is kept.
    get_ball_queue.clear();
    return team_rules::next_of(base_queue).value_or(turn_45_degrees());
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::catch_ball() {
    const Field_Recog_Interface& world = field_recog_interface();
    if (!catchable(world)) {
        return std::nullopt;
    }
    trace_line("Ball Catch!!");
    // The catch replaces any interception in the queue, and Act_Catch_Ball finishes after its one
    // command.
    get_ball_queue.clear();
    get_ball_queue.push(new Act_Catch_Ball(world));
    return next_with_ball_neck(get_ball_queue);
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::kick_ball() {
    const Field_Recog_Interface& world = field_recog_interface();
    const Player_Reference& self = world.self();
    // For a goalkeeper inside his area the world model's control distance is the catchable
    // length rather than the kickable one, and that is the reach meant here.
    if (!kick_queue.has_next() && self.ball_kickable_with_margin(0.0) &&
        self.coordinate().vector.x() >= -SServer_Param::pitch_half_length()) {
        // A new kick starts only when no kick is running, the ball is under control and the keeper
        // stands on or in front of the goal line.
        trace_line("Ball Clear!!");
        Pass_Cource_Table* table = pass_cource_table(world);
        // In the opponents' half (x > 0), or whenever the pass table offers anything but Hold, the
        // table's action is used. In our half with only Hold, a defensive kick is used.
        if (world.ball().coordinate().vector.x() > 0.0 ||
            table->next_pass(world).first != Pass_Cource_Kind::Hold) {
            kick_queue.push(table->make_action(world));
        } else {
            kick_queue.push(new Act_Defensive_Kick(world));
        }
        // The kick's first command goes as it is: it may turn the neck itself.
        return team_rules::next_of(kick_queue);
    }
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::run_kick_or_interception() {
    // A running kick outranks an interception, and its later commands get the neck turn that also
    // looks around.
    if (kick_queue.has_next()) {
        return with_around_neck(kick_queue.pop());
    }
    return next_with_ball_neck(get_ball_queue);
}

Act_Harnel_Play_On::Interception_Points Act_Harnel_Play_On::interception_points() const {
    const Field_Recog_Interface& world = field_recog_interface();
    Interception_Points points;
    // Example: with a catchable length of 2, catch_reach gives 1.999, so the catch-point run aims
    // to stop at 1.899.
    points.catch_reach = catch_reach(world) - catch_interception_margin;
    points.catch_step = get_ball_fragment_devel_step(world, points.catch_reach, true, true);
    points.catch_point = get_ball_fragment_devel_point(world, points.catch_reach, true, true);
    points.kick_step = get_ball_fragment_devel_step(world, -1.0, false, true);
    points.kick_point = get_ball_fragment_devel_point(world, -1.0, false, true);
    // Only for tracing; the flags printed are those left by the last cycle.
    if (debug_stream.good()) {
        debug_stream << "ball_loose_step = "
                     << world.strict_ball_loose_step(points.kick_step + interception_lead, -50)
                     << std::endl;
        debug_stream << "catch_gettable_step = " << points.catch_step << std::endl;
        debug_stream << "catch_gettable_point = [" << points.catch_point << "]" << std::endl;
        debug_stream << "kick_gettable_step = " << points.kick_step << std::endl;
        debug_stream << "kick_gettable_point = [" << points.kick_point << "]" << std::endl;
        debug_stream << "catch_get_ball_flag = " << flag_text(catch_get_ball_flag) << std::endl;
        debug_stream << "kick_get_ball_flag = " << flag_text(kick_get_ball_flag) << std::endl;
    }
    return points;
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::intercept_toward_catch_point(
    const Interception_Points& points) {
    const Field_Recog_Interface& world = field_recog_interface();
    // A ball out of sight cannot show that someone else got there first, so a run under way
    // goes on without the lead.
    const bool run_under_way = catch_get_ball_flag && world.ball().coordinate().accuracy_level != 0;
    // Example: a catch step of 12 with the point inside the box qualifies if nobody else can play
    // the ball before step 16, or if a catch-point run began last cycle. A catch step of 16 is
    // left to the kick-point rule.
    if (points.catch_step <= catch_interception_max_step &&
        (leads_by(world, points.catch_step, interception_lead) || run_under_way) &&
        team_rules::inside_our_penalty_box(points.catch_point)) {
        const double goal_line_x = -SServer_Param::pitch_half_length();
        if (points.catch_point.x() < goal_line_x) {
            // Caught behind the line would be too late: meet the ball on the line, or a metre
            // in front of it when the ball rolls along it.
            const D2_Vector target = goalkeeping_steps::where_ball_path_crosses(
                world, world.our_team().goal_point(),
                D2_Vector(D2_Vector::XY, goal_line_x + 1.0, points.catch_point.y()));
            get_ball_queue.push(
                new Act_Move_To_Fragment(world, target, points.catch_reach, true, -1.0, false));
        } else {
            get_ball_queue.push(
                new Act_Get_Ball_Fragment_Devel(world, points.catch_reach, true, true));
        }
        if (auto command = next_with_ball_neck(get_ball_queue)) {
            // The flag is set only when the run yields a command, and is cleared below whenever
            // the conditions fail, so a run counts as under way only while it keeps being chosen.
            catch_get_ball_flag = true;
            return command;
        }
    }
    catch_get_ball_flag = false;
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::intercept_toward_kick_point(
    const Interception_Points& points) {
    const Field_Recog_Interface& world = field_recog_interface();
    const Ball_Reference& ball = world.ball();
    if (debug_stream.good()) {
        debug_stream << "can't get ball in penalty area" << std::endl;
        debug_stream << "f.strict_ball_loose_step( kick_gettable_step + 4 ) = "
                     << world.strict_ball_loose_step(points.kick_step + interception_lead, -50)
                     << std::endl;
        debug_stream << "kick_gettable_step = " << points.kick_step << std::endl;
        debug_stream << "kick_get_ball_flag = " << kick_get_ball_flag << std::endl;
        debug_stream << "f.ball().coordinate().accuracy_level() = "
                     << ball.coordinate().accuracy_level << std::endl;
        debug_stream << "kick_gettable_point.y() = " << points.kick_point.y() << std::endl;
        debug_stream << "kick_gettable_point.x() = " << points.kick_point.x() << std::endl;
    }
    const bool run_under_way = kick_get_ball_flag && ball.coordinate().accuracy_level != 0;
    // Example: a kick step of 8 needs the ball loose until step 12 for the short lead and until
    // step 28 for the long one.
    const bool short_lead = leads_by(world, points.kick_step, interception_lead);
    const bool long_lead = leads_by(world, points.kick_step, kick_interception_long_lead);
    // Applies only in the Play On mode itself. A kick point behind the goal line is never chased,
    // and the short lead is enough only within the penalty area's width.
    if (world.game_state().is_play_mode(Play_Mode::Play_On) &&
        points.kick_point.x() >= -SServer_Param::pitch_half_length() &&
        (run_under_way || long_lead ||
         (short_lead &&
          std::fabs(points.kick_point.y()) <= SServer_Param::penalty_area_half_width()))) {
        get_ball_queue.push(new Act_Get_Ball_Fragment_Devel(world, -1.0, false, true));
        if (auto command = next_with_ball_neck(get_ball_queue)) {
            kick_get_ball_flag = true;
            return command;
        }
    }
    kick_get_ball_flag = false;
    return std::nullopt;
}

Soccer_Composite_Command Act_Harnel_Play_On::basic_mode() {
    trace_line("can't get ball out of penalty area");
    // A fresh basic mode is queued whenever the last one has nothing left to run.
    if (!basic_mode_queue.has_next()) {
        basic_mode_queue.push(new Act_Harnel_Basic_Mode(field_recog_interface()));
    }
    Soccer_Composite_Command answer;
    if (auto command = team_rules::next_of(basic_mode_queue)) {
        answer.merge(*command);
    }
    // The ball-facing neck turn is added only when the basic mode gave no neck command of its own.
    // With no body command at all, only the neck turn is sent.
    if (answer.turn_neck_command().is_null()) {
        answer = with_ball_neck(answer);
    }
    return answer;
}

std::optional<Soccer_Composite_Command> Act_Harnel_Play_On::next_with_ball_neck(
    Command_Queue& queue) const {
    // Pops from the given queue and merges in a ball-facing neck turn. An empty queue gives
    // nothing, so the caller falls through to its next rule.
    if (queue.has_next()) {
        return with_ball_neck(queue.pop());
    }
    return std::nullopt;
}
