/*
 * Plays the goalkeeper's side of our free kicks and goal kicks. Act_Harnel_Free_Kick_Mode reads
 * the referee's message once. It queues Act_Harnel_Feed_Kick_Mode after his own catch and
 * Act_Harnel_Goal_Kick_Mode otherwise, then relays that action. Each mode fills its own
 * Command_Queue with a sequence of sub-actions and passes on the next command every cycle, merged
 * with a neck turn. The feed kick then falls back through a timed look-around, a pass, a clear
 * after too many idle cycles, and a plain look for information.
 */
#include "goalie/act_harnel_free_kick_mode.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_find_ball.h"
#include "basic_action/act_get_info.h"
#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_scan_field.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "goalie/act_catch_ball.h"
#include "skills/act_clear_ball.h"
#include "skills/get_ball_fragment.h"
#include "skills/pass_cource_table.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>

namespace {

// Turns of 40 degrees after the first in each scan: a full circle.
constexpr int scan_turns = 8;
// A defence line this deep leaves no one to feed at once: look around first.
constexpr double deep_defense_line_x = -25.0;
// Where the keeper carries a caught ball: out of the goal area, across the goal from where he
// caught it.
constexpr double feed_x = -40.0;
// A catch at y >= 0 sends him to (-40, -5), any other catch to (-40, 5).
constexpr double feed_side_y = 5.0;
// Cycles allowed to the look-around after the opening sequence.
constexpr int look_cycles = 10;
// Idle cycles without a pass before the keeper gives up on feeding and clears.
constexpr int idle_limit = 20;
// How far off the clearing direction the body may point before he turns first.
constexpr double clear_aim_degrees = 2.5;

}  // namespace

Act_Harnel_Goal_Kick_Mode::Act_Harnel_Goal_Kick_Mode(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog), face_target(D2_Vector::XY, 0.0, 0.0) {
    // The scan and ball search come first, so the ball's side is known when the rest of the plan
    // is built.
    queue.push(new Act_Scan_Field(field_recog, false, scan_turns));
    queue.push(new Act_Find_Ball(field_recog, 0));
}

Soccer_Composite_Command Act_Harnel_Goal_Kick_Mode::action() {
    trace_line("Act_Harnel_Goal_Kick_Mode::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Goal_Kick_Mode::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Goal_Kick_Mode(*this));
}

bool Act_Harnel_Goal_Kick_Mode::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Ball_Reference& ball = field_recog.ball();
    const D2_Vector& at = ball.coordinate().vector;
    // This test needs a ball position of usable accuracy, so a lost ball cannot end the mode this
    // way. A ball past the penalty line in x, or beyond the half width in |y|, counts as out.
    if (ball.coordinate().accuracy_level >= 0 &&
        (at.x() > SServer_Param::our_penalty_area_line_x() ||
         std::fabs(at.y()) > SServer_Param::penalty_area_half_width())) {
        return true;
    }
    // Example: the play mode turns to Play On at cycle 100. At cycle 101 the difference is 1 and
    // the mode goes on; at cycle 102 it ends.
    const Game_State_Reference game_state = field_recog.game_state();
    // Two cycles of grace after the kick: the play mode changes as the ball leaves.
    return game_state.is_not_play_mode(Play_Mode::Our_Goal_Kick) &&
           game_state.is_not_play_mode(Play_Mode::Our_Free_Kick) &&
           field_recog.time().time - game_state.play_mode_time() > 1;
}

Soccer_Composite_Command Act_Harnel_Goal_Kick_Mode::decide() {
    trace_line("Goal_Kick_Mode");
    if (auto command = team_rules::next_of(queue)) {
        return *command;
    }
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const double side = field_recog.ball().coordinate().vector.y() >= 0.0 ? 1.0 : -1.0;
    // The second phase is built only once, from the ball's side after the scan and search have
    // drained; y = 0 counts as the positive side. Once this phase drains too, every cycle returns
    // no command.
    if (!built) {
        built = true;
        // Its x is one less than the goal area's line and its |y| one more than the goal area's
        // half width, on the ball's side.
        const D2_Vector corner(D2_Vector::XY, SServer_Param::our_goal_area_line_x() - 1.0,
                               side * (SServer_Param::goal_area_half_width() + 1.0));
        queue.push(new Continual_Queue(
            new Act_Move_To_Fragment(field_recog, corner, 1.0, true, -1.0, false)));
        queue.push(
            new Continual_Queue(new Act_Get_Ball_Fragment_Devel(field_recog, -1.0, false, true)));
        queue.push(new Act_Recover_Stamina(field_recog, -1.0));
        // side * 0.0 is zero on either side, so both corners face the same point, (-37, 0).
        face_target = D2_Vector(D2_Vector::XY, -37.0, side * 0.0);
        queue.push(new Act_Face_To(field_recog, face_target, Act_Face_To::DEFAULT_TOLERANCE));
        queue.push(
            new Continual_Queue(new Act_Get_Ball_Fragment_Devel(field_recog, -1.0, false, true)));
        queue.push(new Act_Clear_Ball(field_recog));
    }
    return team_rules::next_of(queue).value_or(Soccer_Command::no_command());
}

Soccer_Composite_Command Act_Harnel_Goal_Kick_Mode::with_neck_command(
    const Soccer_Composite_Command& body) {
    // The neck command is worked out from this cycle's body command and merged into it.
    return body.merged(turn_neck_face_to_ball(field_recog_interface(), body));
}

Act_Harnel_Feed_Kick_Mode::Act_Harnel_Feed_Kick_Mode(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Harnel_Feed_Kick_Mode::action() {
    trace_line("Act_Harnel_Feed_Kick_Mode::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Feed_Kick_Mode::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Feed_Kick_Mode(*this));
}

bool Act_Harnel_Feed_Kick_Mode::finished() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const D2_Vector to_ball =
        field_recog.ball().coordinate().vector - field_recog.self().coordinate().vector;
    // Once the ball is farther away than the catch reach it has left his hands, whatever the queue
    // still holds.
    return to_ball.r() > catch_reach(field_recog) || Soccer_Action::finished();
}

Soccer_Composite_Command Act_Harnel_Feed_Kick_Mode::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    // Built on the first call rather than in the constructor, so catch_y and the defence line are
    // read when the mode starts running.
    if (!built) {
        queue.push(new Act_Recover_Stamina(field_recog, -1.0));
        // A defence line at x <= -25 adds a full scan before the move.
        if (field_recog.our_team().defense_line() <= deep_defense_line_x) {
            queue.push(new Act_Scan_Field(field_recog, true, scan_turns));
        }
        catch_y = field_recog.self().coordinate().vector.y();
        queue.push(Soccer_Composite_Command(
            Soccer_Command::move(feed_x, catch_y >= 0.0 ? -feed_side_y : feed_side_y)));
        // The scan's direction follows the side of the catch, the same test that chose the move's
        // side.
        queue.push(new Act_Scan_Field(field_recog, catch_y >= 0.0, scan_turns));
        queue.push(new Act_Face_To(field_recog, Degree(0.0), Act_Face_To::DEFAULT_TOLERANCE));
        built = true;
    }
    if (auto command = team_rules::next_of(queue)) {
        return *command;
    }
    if (!look_queued) {
        // The look-around is wrapped in a Time_Limit_Queue so that it is cut off after look_cycles
        // cycles. The cast reaches its Command_Queue base, so the actions can be pushed before it
        // is queued.
        ref_count_ptr<Soccer_Action> look(new Time_Limit_Queue(field_recog, look_cycles));
        Command_Queue& look_queue = static_cast<Command_Queue&>(*look);
        look_queue.push(new Act_Guarantee_Self_Position(field_recog));
        look_queue.push(new Act_Get_Info(field_recog));
        look_queue.push(new Act_Get_Info(field_recog));
        look_queue.push(new Act_Face_To(field_recog, Degree(0.0), Act_Face_To::DEFAULT_TOLERANCE));
        queue.push(look);
        look_queued = true;
        // The look-around is tried in the same cycle, so the cycle that queues it is not wasted.
        if (auto command = team_rules::next_of(queue)) {
            return *command;
        }
    }
    Pass_Cource_Table* table = pass_cource_table(field_recog);
    const Pass_Cource_Kind kind = table->next_pass(field_recog).first;
    // Hold and Push yield no pass, so such a cycle counts as idle.
    if (kind != Pass_Cource_Kind::Hold && kind != Pass_Cource_Kind::Push) {
        queue.push(table->make_action(field_recog));
        if (auto command = team_rules::next_of(queue)) {
            return *command;
        }
    }
    // Only cycles that reach this point count. With idle_limit 20, the 21st idle cycle is the
    // first to clear.
    ++idle_cycles;
    if (idle_cycles > idle_limit) {
        const Angle direction = clear_direction(field_recog, Act_Clear_Ball::DEFAULT_STEP,
                                                Act_Clear_Ball::DEFAULT_DEPTH);
        // Example: a body at 10 degrees and a clearing direction of 5 degrees give off = 5
        // degrees. That is at least 2.5, so he turns before he clears.
        const double off =
            normalize_angle((field_recog.self().body_angle() - direction).radian(), true);
        if (std::fabs(off) >= Degree(clear_aim_degrees).radian()) {
            if (auto command = team_rules::run(
                    queue,
                    new Act_Face_To(field_recog, direction, Act_Face_To::DEFAULT_TOLERANCE))) {
                return *command;
            }
        }
        if (auto command = team_rules::run(queue, new Act_Clear_Ball(field_recog))) {
            return *command;
        }
    }
    // With nothing else to do, or when neither the turn nor the clear yields a command, he gathers
    // information.
    return team_rules::run(queue, new Act_Get_Info(field_recog))
        .value_or(Soccer_Command::no_command());
}

Soccer_Composite_Command Act_Harnel_Feed_Kick_Mode::with_neck_command(
    const Soccer_Composite_Command& body) {
    return body.merged(turn_neck_to_relative_angle(field_recog_interface(), Degree(0.0)));
}

Act_Harnel_Free_Kick_Mode::Act_Harnel_Free_Kick_Mode(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Harnel_Free_Kick_Mode::action() {
    trace_line("Act_Harnel_Free_Kick_Mode::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel_Free_Kick_Mode::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Free_Kick_Mode(*this));
}

bool Act_Harnel_Free_Kick_Mode::finished() { return started && queue.empty(); }

Soccer_Composite_Command Act_Harnel_Free_Kick_Mode::decide() {
    // Chosen once, from the referee message at the first call; later messages do not change the
    // mode.
    if (!started) {
        const Field_Recog_Interface& field_recog = field_recog_interface();
        const Referee_Info referee = field_recog.game_state().referee_message();
        // Only a free kick the referee gives our side for a goalkeeper catch leads to the feed
        // kick. Every other reason is played as a goal kick.
        if (referee.reason == Play_Mode_Reason::Goalie_Catch_Ball &&
            referee.side == S_Side::Our_Team) {
            queue.push(new Act_Harnel_Feed_Kick_Mode(field_recog));
        } else {
            queue.push(new Act_Harnel_Goal_Kick_Mode(field_recog));
        }
        started = true;
    }
    return team_rules::next_of(queue).value_or(Soccer_Command::no_command());
}
