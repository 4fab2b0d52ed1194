#pragma once

#include "agent_runtime/communication_cannel.h"

#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/sserver_message.h"
#include "soccer_basic_lib/sserver_param.h"

#include "ref_count_ptr/ref_count_ptr.h"
#include "time_stamp/time_stamp.h"
#include "udp_connection/udp_connection.h"

#include <string>

// The agent's connection to the soccer server: registration, paced sends of commands and
// parsing of what the server sends. Every datagram sent ends with one NUL byte, which the
// server asks of version-8 clients.
class SServer_Player_Connection : public Communication_Cannel<UDP_Connection> {
public:
    // The socket may fail to open; the object is built anyway and udp_connection().is_open()
    // tells. see_parser_mode 1 selects the hand-written see parser.
    SServer_Player_Connection(SServer_Param& params, const std::string& host, int port,
                              int compression_level, int timeout_usec, int send_interval_override,
                              int see_parser_mode);
    ~SServer_Player_Connection() override;

    virtual int descriptor() const;
    virtual const std::string& opponent_team_name() const;
    virtual int reserved_number() const;
    // Microseconds.
    virtual long default_send_interval() const;
    // False while a compression request waits for its answer.
    virtual bool compression_settled() const;

    // Sends text (plus the NUL) as one datagram, first sleeping until min_interval_usec have
    // passed since the previous send. The datagram's size, or -1.
    virtual int send_message(const std::string& text, long min_interval_usec);

    // Only the online coach takes the coach's reply to init, "(init l ok)"; a player refuses it.
    void set_online_coach(bool coach) { online_coach = coach; }

    // The handshakes give the bytes sent, or -1 when nothing could be sent or no reply came.
    // The reply itself is not judged here: an unreadable one leaves number -1 (init) or
    // side 0 (reconnect).
    virtual int init(const std::string& team, bool goalie, int& side, int& number,
                     Play_Mode& play_mode, int version_major, int version_minor);
    virtual int reconnect(const std::string& team, int number, int& side, Play_Mode& play_mode,
                          long interval_usec);
    virtual int bye(long interval_usec);
    // -1, with nothing sent, for the kinds that have no server text.
    virtual int send_command(const Soccer_Command& command, long interval_usec);

    // paced: wait out default_send_interval() since the previous send; otherwise no wait.
    virtual int reconnect_paced(const std::string& team, int number, int& side,
                                Play_Mode& play_mode, bool paced);
    virtual int bye_paced(bool paced);
    virtual int send_command_paced(const Soccer_Command& command, bool paced);

    // True when a datagram arrived; an unparsable one counts (kind 0) and is reported.
    virtual bool receive_message(SServer_Message& out, bool wait);
    virtual bool receive_message_within(SServer_Message& out, long timeout_usec);

    // Ends every handshake that got a reply. This system exchanges no compressed messages,
    // so a wanted level is reported as unsupported and never requested.
    void request_compression();
    // Reports unparsable texts and the first non-default type given to one of our players, and
    // takes the server's answers to a compression request.
    void handle_control_reply(const SServer_Message& message);
    bool receive_text(ref_count_ptr<std::string>& out, bool wait);
    bool receive_text_within(ref_count_ptr<std::string>& out, long timeout_usec);

    // Empty until a handshake got a reply.
    const std::string& team_name() const { return own_team; }
    // 0 unknown, 1 left, 2 right.
    int side() const { return own_side; }
    // -1 until registered; 0 for the online coach.
    int uniform_number() const { return own_number; }

private:
    // Waits for the handshake reply, which comes from the port the server dedicates to this
    // agent; every later datagram goes there. Empty when none came within the time-out.
    ref_count_ptr<std::string> receive_handshake_reply();
    void note_registration(const std::string& team, int side, int number);
    // Parses a received text into out (the opponent's name while it is still unknown).
    void take_received(SServer_Message& out, const ref_count_ptr<std::string>& text);
    void report_player_type(const Change_Player_Type_Info& change);

    SServer_Param* params;
    std::string own_team;
    std::string opponent_team;
    int reserved_uniform_number = -1;
    int own_side = 0;
    int own_number = -1;
    int reply_timeout_usec;
    int send_interval_override;
    int see_parser;
    int requested_compression_level;
    bool compression_pending = false;
    bool online_coach = false;
    // One connection serves the agent for its whole life, so this says it once a process.
    bool player_type_reported = false;
    Time_Stamp last_send_time;
};
