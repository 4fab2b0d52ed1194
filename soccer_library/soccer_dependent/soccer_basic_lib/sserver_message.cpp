/*
 * Holds one parsed server message and is reused for each datagram: a kind, a time, a shared raw
 * text and at most one record pointer, the one matching the kind. Every setter for a record kind
 * goes through hold, which empties all record slots before storing the new record and its kind, so
 * no record of the previous message survives beside it. Time and raw text are set by their own
 * calls and clear leaves them, so a caller has to set them for each message.
 */
#include "soccer_basic_lib/sserver_message.h"

// The constructor allocates an empty string so raw_message() points at a string before any text is
// set.
SServer_Message::SServer_Message()
    : message_type(Unknown_Message), message_time(0), raw_text(new std::string()) {}

SServer_Message::~SServer_Message() = default;

// Each record slot is reset to an empty pointer; a reader that kept its own pointer still holds
// the record. message_time and raw_text are not touched.
void SServer_Message::clear() {
    message_type = Unknown_Message;
    see_info = ref_count_ptr<const Sight_Info>();
    hear_info = ref_count_ptr<const Hear_Info>();
    referee_info = ref_count_ptr<const Referee_Info>();
    body_info = ref_count_ptr<const Body_Info>();
    server_response_info = ref_count_ptr<const Server_Response_Info>();
    server_param_info = ref_count_ptr<const Server_Param_Info>();
    player_param_info = ref_count_ptr<const Player_Param_Info>();
    player_type_info = ref_count_ptr<const Player_Type_Info>();
    fullstate_info = ref_count_ptr<const Fullstate_Info>();
    change_player_type_info = ref_count_ptr<const Change_Player_Type_Info>();
}

template <typename Info>
void SServer_Message::hold(SServer_Message_Type kind, ref_count_ptr<const Info>& slot,
                           const ref_count_ptr<const Info>& info) {
    // info may be the very slot that clear() empties.
    const ref_count_ptr<const Info> kept(info);
    // Without the copy, a call such as set_see(msg.see()) would store the pointer that clear just
    // emptied, ending with kind See_Message and no record.
    clear();
    message_type = kind;
    slot = kept;
}

void SServer_Message::set_time(long time) { message_time = time; }

// The caller's string is shared, not copied.
void SServer_Message::set_raw_message(const ref_count_ptr<std::string>& text) { raw_text = text; }

void SServer_Message::set_see(const ref_count_ptr<const Sight_Info>& info) {
    hold(See_Message, see_info, info);
}

void SServer_Message::set_hear(const ref_count_ptr<const Hear_Info>& info) {
    hold(Hear_Message, hear_info, info);
}

void SServer_Message::set_referee(const ref_count_ptr<const Referee_Info>& info) {
    hold(Referee_Message, referee_info, info);
}

void SServer_Message::set_sense_body(const ref_count_ptr<const Body_Info>& info) {
    hold(Sense_Body_Message, body_info, info);
}

void SServer_Message::set_server_response(const ref_count_ptr<const Server_Response_Info>& info) {
    hold(Server_Response_Message, server_response_info, info);
}

void SServer_Message::set_server_param(const ref_count_ptr<const Server_Param_Info>& info) {
    hold(Server_Param_Message, server_param_info, info);
}

void SServer_Message::set_player_param(const ref_count_ptr<const Player_Param_Info>& info) {
    hold(Player_Param_Message, player_param_info, info);
}

void SServer_Message::set_player_type(const ref_count_ptr<const Player_Type_Info>& info) {
    hold(Player_Type_Message, player_type_info, info);
}

void SServer_Message::set_fullstate(const ref_count_ptr<const Fullstate_Info>& info) {
    hold(Fullstate_Message, fullstate_info, info);
}

void SServer_Message::set_change_player_type(
    const ref_count_ptr<const Change_Player_Type_Info>& info) {
    hold(Change_Player_Type_Message, change_player_type_info, info);
}

// set_empty, set_see_global and set_clang have no record, so they only clear the slots and set the
// kind; time and raw text stay.
void SServer_Message::set_empty() {
    clear();
    message_type = Empty_Message;
}

void SServer_Message::set_see_global() {
    clear();
    message_type = See_Global_Message;
}

void SServer_Message::set_clang() {
    clear();
    message_type = Clang_Message;
}
