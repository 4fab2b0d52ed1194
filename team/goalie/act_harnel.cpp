/*
 * Makes the goalkeeper's top-level choice each cycle. Act_Harnel traces the world state, then
 * switches on the play mode to pick which of its four Command_Queue members supplies the command:
 * a preparation queued once per Before Kick Off, a face-to-ball at either kick-off, a free-kick
 * action queued once per start of our free or goal kick, or the open-play action made in the
 * constructor. A free kick still queued outranks open play in the later play modes. Before Kick
 * Off drops any free kick, and the free-kick and open-play modes drop any unfinished preparation.
 */
#include "goalie/act_harnel.h"

#include "basic_action/act_face_to_ball.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"
#include "field_recog/field_recog_interface.h"
#include "goalie/act_harnel_before_kick_off.h"
#include "goalie/act_harnel_free_kick_mode.h"
#include "goalie/act_harnel_play_on.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/play_mode.h"

#include <ostream>

namespace {

Soccer_Composite_Command illegal_command() { return Soccer_Command::illegal(); }

void trace_estimate(const char* name, const D2_Vector_with_Accuracy& estimate) {
    debug_stream << name << " = [" << estimate.vector << "]"
                 << " (" << estimate.accuracy_level << ")" << std::endl;
}

void trace_state(const Field_Recog_Interface& field_recog) {
    // Skips reading the game state and the ball when the debug stream would discard the output
    // anyway.
    if (!debug_stream.good()) {
        return;
    }
    const Game_State_Reference game_state = field_recog.game_state();
    debug_stream << play_mode_name(game_state.current_play_mode()) << "["
                 << play_mode_reason_name(game_state.referee_message().reason) << "]" << std::endl;
    const Player_Reference& self = field_recog.self();
    trace_estimate("self coordinate", self.coordinate());
    trace_estimate("self velocity", self.velocity());
    trace_estimate("ball coordinate", field_recog.ball().coordinate());
    trace_estimate("ball velocity", field_recog.ball().velocity());
}

}  // namespace

Act_Harnel::Act_Harnel(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog), play_on_queue(new Act_Harnel_Play_On(field_recog)) {}

Soccer_Composite_Command Act_Harnel::action() {
    trace_line("Act_Harnel::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Harnel::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel(*this));
}

bool Act_Harnel::finished() { return false; }

Soccer_Composite_Command Act_Harnel::free_kick_or_play_on() {
    if (auto command = team_rules::next_of(free_kick_queue)) {
        return *command;
    }
    return team_rules::next_of(play_on_queue).value_or(illegal_command());
}

Soccer_Composite_Command Act_Harnel::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    trace_state(field_recog);
    const Game_State_Reference game_state = field_recog.game_state();
    const int cycle = static_cast<int>(field_recog.time().time);
    switch (game_state.play_mode()) {
        case Play_Mode::Before_Kick_Off:
            // A free kick still queued would otherwise outrank open play after the kick-off.
            free_kick_queue.clear();
            // Queued only while the queue is idle and the play mode's start cycle differs from the
            // cycle of the last push. For example, a Before Kick Off that starts in cycle 0 and is
            // queued in cycle 0 is not queued again after its preparation ends.
            if (!before_kick_off_queue.has_next() &&
                game_state.play_mode_time() != before_kick_off_cycle) {
                before_kick_off_queue.push(new Act_Harnel_Before_Kick_Off(field_recog));
                before_kick_off_cycle = cycle;
            }
            return team_rules::next_of(before_kick_off_queue)
                .value_or(Soccer_Command::no_command());

        case Play_Mode::Time_Over:
            return Soccer_Command::no_command();

        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Opponent_Kick_Off:
            if (!kick_off_queue.has_next()) {
                kick_off_queue.push(new Act_Face_To_Ball(
                    field_recog, Act_Face_To_Ball::DEFAULT_TOLERANCE, Degree(0)));
            }
            // The neck comes back along the body, so that the body's turn brings the ball into
            // view.
            if (auto command = team_rules::next_of(kick_off_queue)) {
                return command->merged(turn_neck_to_relative_angle(field_recog, Degree(0)));
            }
            return Soccer_Command::no_command();

        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Goal_Kick:
            // An unfinished preparation is dropped, so that the next Before Kick Off queues a
            // fresh one instead of resuming it.
            before_kick_off_queue.clear();
            if (!free_kick_queue.has_next() && game_state.play_mode_time() != free_kick_cycle) {
                free_kick_queue.push(new Act_Harnel_Free_Kick_Mode(field_recog));
                free_kick_cycle = cycle;
            }
            return free_kick_or_play_on();

        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Corner_Kick:
        case Play_Mode::Our_Goal:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Free_Kick:
        case Play_Mode::Opponent_Corner_Kick:
        case Play_Mode::Opponent_Goal_Kick:
        case Play_Mode::Opponent_Goal:
            before_kick_off_queue.clear();
            // A free kick begun earlier keeps answering in these modes until it finishes; only
            // then does open play take over.
            return free_kick_or_play_on();

        default:
            // Every play mode not named above gets an illegal command and an error line.
            write_error_line("Unknown Mode!!");
            return illegal_command();
    }
}
