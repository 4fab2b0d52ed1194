#pragma once

#include "soccer_basic_lib/body_info.h"
#include "soccer_basic_lib/change_player_type_info.h"
#include "soccer_basic_lib/fullstate_info.h"
#include "soccer_basic_lib/hear_info.h"
#include "soccer_basic_lib/player_param_info.h"
#include "soccer_basic_lib/player_type_info.h"
#include "soccer_basic_lib/referee_info.h"
#include "soccer_basic_lib/server_param_info.h"
#include "soccer_basic_lib/server_response_info.h"
#include "soccer_basic_lib/sight_info.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Kind of a parsed server message; the numbers are part of the interface.
enum SServer_Message_Type : int {
    Unknown_Message = 0,
    Empty_Message = 1,
    See_Message = 2,
    Hear_Message = 3,
    Referee_Message = 4,
    Sense_Body_Message = 5,
    Server_Response_Message = 6,
    Server_Param_Message = 7,
    Player_Param_Message = 8,
    Player_Type_Message = 9,
    Fullstate_Message = 10,
    // The online coach's view of the whole field; only its time is read.
    See_Global_Message = 11,
    // A player's announcement of the coach languages he understands, passed on to a coach:
    // "(clang (ver (p "Opp" 3) 7 8))". No one acts on it.
    Clang_Message = 12,
    // A player given a new player type: "(change_player_type 3 7)", "(change_player_type 3)".
    Change_Player_Type_Message = 13,
};

// One parsed datagram of the server: its kind, time and raw text, and the one record of its kind.
// The holder is reused from message to message; the records it hands out never change, so a
// reader that keeps one shares it beyond the holder's next message.
class SServer_Message {
public:
    // Unknown, time 0, an empty text of its own and no record.
    SServer_Message();
    ~SServer_Message();

    // Unknown and without record; time and raw text stay.
    void clear();
    void set_time(long time);
    void set_raw_message(const ref_count_ptr<std::string>& text);

    // Each setter drops whatever record was held, takes the kind of the new one and shares it.
    void set_see(const ref_count_ptr<const Sight_Info>& info);
    void set_hear(const ref_count_ptr<const Hear_Info>& info);
    void set_referee(const ref_count_ptr<const Referee_Info>& info);
    void set_sense_body(const ref_count_ptr<const Body_Info>& info);
    void set_server_response(const ref_count_ptr<const Server_Response_Info>& info);
    void set_server_param(const ref_count_ptr<const Server_Param_Info>& info);
    void set_player_param(const ref_count_ptr<const Player_Param_Info>& info);
    void set_player_type(const ref_count_ptr<const Player_Type_Info>& info);
    void set_fullstate(const ref_count_ptr<const Fullstate_Info>& info);
    void set_change_player_type(const ref_count_ptr<const Change_Player_Type_Info>& info);
    void set_empty();
    // No record: the time is all that is kept.
    void set_see_global();
    // No record either.
    void set_clang();

    SServer_Message_Type type() const { return message_type; }
    // The simulation time that the message carries; -1 when it carries none.
    long time() const { return message_time; }
    const ref_count_ptr<std::string>& raw_message() const { return raw_text; }
    bool empty() const { return message_type == Empty_Message; }
    bool unknown() const { return message_type == Unknown_Message; }

    // Each getter is empty unless the message is of that kind.
    const ref_count_ptr<const Sight_Info>& see() const { return see_info; }
    const ref_count_ptr<const Hear_Info>& hear() const { return hear_info; }
    const ref_count_ptr<const Referee_Info>& referee() const { return referee_info; }
    const ref_count_ptr<const Body_Info>& sense_body() const { return body_info; }
    const ref_count_ptr<const Server_Response_Info>& server_response() const {
        return server_response_info;
    }
    const ref_count_ptr<const Server_Param_Info>& server_param() const { return server_param_info; }
    const ref_count_ptr<const Player_Param_Info>& player_param() const { return player_param_info; }
    const ref_count_ptr<const Player_Type_Info>& player_type() const { return player_type_info; }
    const ref_count_ptr<const Fullstate_Info>& fullstate() const { return fullstate_info; }
    const ref_count_ptr<const Change_Player_Type_Info>& change_player_type() const {
        return change_player_type_info;
    }

private:
    template <typename Info>
    void hold(SServer_Message_Type kind, ref_count_ptr<const Info>& slot,
              const ref_count_ptr<const Info>& info);

    SServer_Message_Type message_type;
    long message_time;
    ref_count_ptr<std::string> raw_text;
    ref_count_ptr<const Sight_Info> see_info;
    ref_count_ptr<const Hear_Info> hear_info;
    ref_count_ptr<const Referee_Info> referee_info;
    ref_count_ptr<const Body_Info> body_info;
    ref_count_ptr<const Server_Response_Info> server_response_info;
    ref_count_ptr<const Server_Param_Info> server_param_info;
    ref_count_ptr<const Player_Param_Info> player_param_info;
    ref_count_ptr<const Player_Type_Info> player_type_info;
    ref_count_ptr<const Fullstate_Info> fullstate_info;
    ref_count_ptr<const Change_Player_Type_Info> change_player_type_info;
};
