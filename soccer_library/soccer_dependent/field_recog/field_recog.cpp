/*
 * Keeps two field states: working, which collects the sensor messages and commands of the current
 * cycle, and published, the snapshot that update last produced. receive_message stores see,
 * sense_body and fullstate messages with their times in working, applies referee messages to its
 * game state, and reads teammates' ball reports from hear messages. Parameter messages are written
 * straight into published. update estimates working from the previous published snapshot and the
 * last body command, publishes it, and starts a new working state as a copy of it. Snapshots, last
 * commands and say messages are all read from published.
 */
#include "field_recog/field_recog.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/ball_report.h"
#include "field_recog/referee_rules.h"

#include <algorithm>

// Seeds the first state with what is known before any sensor input: full stamina, effort 1,
// standing still at the initial position for side and number, and the ball still at the centre,
// all valid with point regions.
Field_Recog::Field_Recog(const SServer_Param& param, int side, int uniform_number,
                         const std::string& team_name, Play_Mode play_mode, bool goalie,
                         bool true_view)
    : params(&param), goalie(goalie), true_view(true_view), working(new Field_Recog_State(param)) {
    Game_State& game = working->game_state;
    game.side = side;
    game.self_player_number = uniform_number;
    game.team_name = team_name;
    game.play_mode = play_mode;
    game.play_mode_time = 0;
    // -1 when we are not the goalie.
    working->our_goalie_number = goalie ? uniform_number : -1;

    Self_Info& self = working->self;
    self.view_width.valid = true;
    self.view_width.value = View_Width::Normal;
    self.view_quality.valid = true;
    self.view_quality.value = View_Quality::High;
    self.stamina =
        Ranged_Double{true, param.stamina_max(), param.stamina_max(), param.stamina_max()};
    self.effort = Ranged_Double{true, 1.0, 1.0, 1.0};
    self.speed = Ranged_Double{true, 0.0, 0.0, 0.0};
    self.neck_angle = Ranged_Angle{true, Angle_Range(), Angle()};
    self.body_angle = Ranged_Angle{true, Angle_Range(), Angle()};
    const D2_Vector start = param.initial_position(side, uniform_number);
    self.coordinate = D2_Vector_with_Region{true, D2_Region(start), start};
    const D2_Vector zero(D2_Vector::XY, 0.0, 0.0);
    self.velocity = D2_Vector_with_Region{true, D2_Region(zero), zero};
    working->ball.coordinate = D2_Vector_with_Region{true, D2_Region(zero), zero};
    working->ball.velocity = D2_Vector_with_Region{true, D2_Region(zero), zero};

    // published starts as a copy of this seed, so snapshot() and the first update already have a
    // previous state.
    published = ref_count_ptr<Field_Recog_State>(
        new Field_Recog_State(static_cast<const Field_Recog_Snapshot&>(*working)));
}

void Field_Recog::counts(long time) {
    // Takes the maximum, so an older message that arrives late never moves the time back.
    working->latest_message_time = std::max(working->latest_message_time, time);
}

void Field_Recog::receive_message(const SServer_Message& message, const Time_Stamp& received) {
    switch (message.type()) {
        case See_Message:
            working->latest_sight = message.see();
            working->sight_time = message.time();
            working->sight_receipt_time = received;
            counts(message.time());
            break;
        case Hear_Message: {
            const Hear_Info& heard = *message.hear();
            if (debug_stream) {
                debug_stream << "%%% message = [" << heard.message << "]" << std::endl;
            }
            // Only texts starting with '_' are tried as ball reports, and the compact choice
            // follows the published protocol version.
            const bool report = !heard.message.empty() && heard.message[0] == '_' &&
                                read_ball_report(working->heard_ball, heard, message.time(),
                                                 published->game_state.team_name,
                                                 published->game_state.version > 7);
            // A ball report does not advance latest_message_time; any other hear message does,
            // even an empty one.
            if (!report) {
                counts(message.time());
            }
            break;
        }
        case Referee_Message:
            apply_referee_rules(working->game_state, *message.referee(), message.time());
            counts(message.time());
            break;
        case Sense_Body_Message:
            working->latest_body = message.sense_body();
            working->body_time = message.time();
            working->body_receipt_time = received;
            counts(message.time());
            break;
        case Server_Param_Message:
            // Parameters are written into published rather than working, and they change the
            // snapshot readers already hold.
            published->game_state.version = message.server_param()->version;
            published->game_state.player_type_table->set_server_param(*message.server_param());
            break;
        case Player_Param_Message:
            published->game_state.player_type_table->set_player_param(message.player_param());
            break;
        case Player_Type_Message:
            published->game_state.player_type_table->set_player_type(message.player_type());
            break;
        case Fullstate_Message:
            working->latest_fullstate = message.fullstate();
            working->fullstate_time = message.time();
            working->fullstate_receipt_time = received;
            counts(message.time());
            break;
        default:
            break;
    }
}

void Field_Recog::sent_turn_neck(const Angle& neck_turn, const Time_Stamp& sent) {
    // The neck turn is clamped to the server's neck moment range before it is stored.
    working->turn_neck_angle =
        std::clamp(neck_turn, SServer_Param::min_neck_moment(), SServer_Param::max_neck_moment());
    working->turn_neck_send_time = sent;
    working->turn_neck_sent = true;
}

void Field_Recog::update() {
    // Taken before published is replaced, so the estimation works against last cycle's snapshot.
    const ref_count_ptr<const Field_Recog_Snapshot> previous(published);
    const Soccer_Composite_Command last(working->last_body_command);
    working->update(previous, *params, last, true_view);
    published = working;
    // The next working state is built from the snapshot part of what was just published, so its
    // estimates carry over; published is then left alone except by parameter messages.
    working = ref_count_ptr<Field_Recog_State>(
        new Field_Recog_State(static_cast<const Field_Recog_Snapshot&>(*published)));
}

// Only the body command is kept here; the neck turn is recorded separately by sent_turn_neck.
void Field_Recog::sent_command(const Soccer_Command& body) { working->last_body_command = body; }

void Field_Recog::set_opponent_team_name(const std::string& name) {
    published->game_state.opponent_team_name = name;
}

ref_count_ptr<const Field_Recog_Abstract::Field_Recog_Snapshot> Field_Recog::snapshot() const {
    // update replaces the published pointer rather than changing the state, so a caller keeps the
    // snapshot it got.
    return ref_count_ptr<const Field_Recog_Snapshot>(published);
}

Soccer_Composite_Command Field_Recog::last_command() const {
    // Commands are read from published, so after update they are the ones of the cycle just
    // estimated.
    Soccer_Composite_Command command(published->last_body_command);
    if (published->turn_neck_sent) {
        command.add_turn_neck(published->turn_neck_angle);
    }
    return command;
}

bool Field_Recog::make_say_message(std::string* out,
                                   const Soccer_Composite_Command& command) const {
    // The report is built from the published snapshot, not from the working state.
    return write_ball_report(out, *published, *params, command);
}
