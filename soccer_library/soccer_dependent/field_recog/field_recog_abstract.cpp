/*
 * Supplies the base world model's behaviour and the shared parts of a snapshot: a game state
 * starts with a zeroed referee message and its own player type table, while the base model ignores
 * every input and builds a fresh default snapshot on each request.
 */
#include "field_recog/field_recog_abstract.h"

namespace {

Referee_Info zero_referee_message() {
    Referee_Info message;
    message.player_number = 0;
    return message;
}

}  // namespace

Game_State::Game_State(const SServer_Param& param)
    : referee_message(zero_referee_message()), player_type_table(new Player_Type_Table(param)) {}

Referee_Info Game_State::current_referee_message() const {
    // A referee message counts only in the cycle its play mode began, or one cycle later for an
    // offside call; e.g. referee_time 100 with reason Offside gives the message at play_mode_time
    // 100 or 101, and zeros at 102.
    if (play_mode_time == referee_time || (play_mode_time == referee_time + 1 &&
                                           referee_message.reason == Play_Mode_Reason::Offside)) {
        return referee_message;
    }
    return zero_referee_message();
}

const SServer_Param& default_server_param() {
    static const SServer_Param param;
    return param;
}

Field_Recog_Abstract::Field_Recog_Snapshot::Field_Recog_Snapshot(const SServer_Param& param)
    : params(&param), teammate(MAX_PLAYER), opponent(MAX_PLAYER), game_state(param) {}

void Field_Recog_Abstract::receive_message(const SServer_Message&, const Time_Stamp&) {}

void Field_Recog_Abstract::sent_turn_neck(const Angle&, const Time_Stamp&) {}

void Field_Recog_Abstract::sent_command(const Soccer_Command&) {}

void Field_Recog_Abstract::set_opponent_team_name(const std::string&) {}

void Field_Recog_Abstract::update() {}

ref_count_ptr<const Field_Recog_Abstract::Field_Recog_Snapshot> Field_Recog_Abstract::snapshot()
    const {
    // A new allocation per call means an interface still holding the previous snapshot sees a
    // different one at every step.
    return ref_count_ptr<const Field_Recog_Snapshot>(
        new Field_Recog_Snapshot(default_server_param()));
}

Soccer_Composite_Command Field_Recog_Abstract::last_command() const {
    return Soccer_Composite_Command();
}

bool Field_Recog_Abstract::make_say_message(std::string* out,
                                            const Soccer_Composite_Command&) const {
    // With a null out nothing is written; the answer is false either way.
    if (out != nullptr) {
        out->clear();
    }
    return false;
}
