/*
 * Holds the UDP exchange with the soccer server for one agent. The init and reconnect handshakes
 * send a request, wait a bounded time for the reply and record team, side and number, which later
 * parsing needs. Every send appends a NUL and may first sleep until a minimum interval has passed
 * since the previous send, tracked in last_send_time. Received datagrams are parsed into messages,
 * filling in the opponent's name once, and control replies such as player-type changes, unparsable
 * texts and compression answers are handled as they pass. Compression is never requested, so the
 * level stays 0 after any handshake.
 */
#include "agent_runtime/sserver_player_connection.h"

#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/server_message_parser.h"

#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr int receive_buffer_size = 4096;

// The server wants every datagram of a version-8 client to end with a NUL; without it each
// command is answered with a warning.
std::string datagram_of(const std::string& text) { return text + '\0'; }

// A short send counts as a failure: 12 bytes sent of a 13-byte datagram gives -1.
int checked_size(int sent, const std::string& datagram) {
    return sent == static_cast<int>(datagram.size()) ? sent : -1;
}

// The receive calls take an int, so a longer wait is capped at INT_MAX and a negative remaining
// time becomes 0, a poll that does not wait.
int clamped_usec(long usec) { return static_cast<int>(std::clamp(usec, 0L, long{INT_MAX})); }

// Steady clock, so changes to the wall clock cannot lengthen or shorten a handshake's wait.
long usec_until(std::chrono::steady_clock::time_point deadline) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                 deadline - std::chrono::steady_clock::now())
                                 .count());
}

// Follows "player type T given to our player U".
constexpr const char* default_type_advice =
    ": this team plays the default type; "
    "start the server with player::allow_mult_default_type=true";

// The server ends its texts with a NUL; the reported text stops there.
std::string printable_text(const ref_count_ptr<std::string>& text) {
    // A null text gives an empty string; a text without NUL is kept whole, since find gives npos
    // and substr takes everything.
    return text.is_null() ? std::string() : text->substr(0, text->find('\0'));
}

}  // namespace

SServer_Player_Connection::SServer_Player_Connection(SServer_Param& params, const std::string& host,
                                                     int port, int compression_level,
                                                     int timeout_usec, int send_interval_override,
                                                     int see_parser_mode)
    : Communication_Cannel<UDP_Connection>(host, port, true, receive_buffer_size, timeout_usec,
                                           false),
      params(&params),
      reply_timeout_usec(timeout_usec),
      send_interval_override(send_interval_override),
      see_parser(see_parser_mode),
      requested_compression_level(compression_level),
      last_send_time(Time_Stamp::now) {}

SServer_Player_Connection::~SServer_Player_Connection() = default;

int SServer_Player_Connection::descriptor() const { return connection.socket_descriptor(); }

const std::string& SServer_Player_Connection::opponent_team_name() const { return opponent_team; }

int SServer_Player_Connection::reserved_number() const { return reserved_uniform_number; }

// -1 means no override. For example, a simulator step of 100 gives 100 * 1000 * 1.1 = 110000
// microseconds.
long SServer_Player_Connection::default_send_interval() const {
    if (send_interval_override != -1) {
        return send_interval_override;
    }
    // A tenth more than one simulation step.
    return static_cast<long>(params->simulator_step() * 1000 * 1.1);
}

// With no compression requested the connection is always settled.
bool SServer_Player_Connection::compression_settled() const {
    return requested_compression_level == 0 || !compression_pending;
}

// min_interval_usec 0 sends at once. With 110000 and 30000 already elapsed the wait is 80000; with
// elapsed negative, say -50000, the clamp cuts 160000 to 110000; with elapsed above the interval
// the wait is 0.
int SServer_Player_Connection::send_message(const std::string& text, long min_interval_usec) {
    if (min_interval_usec != 0) {
        const long elapsed = (Time_Stamp(Time_Stamp::now) - last_send_time).usec();
        // A wall clock set back must not stretch the wait beyond the interval.
        const long wait = std::clamp(min_interval_usec - elapsed, 0L, min_interval_usec);
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
        }
    }
    const std::string datagram = datagram_of(text);
    const int sent = connection.send(datagram);
    last_send_time.update();
    return checked_size(sent, datagram);
}

ref_count_ptr<std::string> SServer_Player_Connection::receive_handshake_reply() {
    // One time-out from the request, whatever arrives meanwhile: a peer that keeps sending
    // empty datagrams must not hold the agent in its handshake for ever.
    const bool limited = reply_timeout_usec > 0;
    // With reply_timeout_usec 0 or less there is no deadline and each receive blocks.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(reply_timeout_usec);
    for (;;) {
        ref_count_ptr<std::string> reply;
        if (limited) {
            // The remaining time shrinks each round, so empty datagrams cannot extend the total
            // wait beyond one time-out.
            connection.receive(&reply, clamped_usec(usec_until(deadline)), true);
        } else {
            connection.receive(&reply, true, true);
        }
        if (!reply.is_null() && !reply->empty()) {
            return reply;
        }
        // Without a time-out the wait goes on while the server is heard from.
        if (limited ? usec_until(deadline) <= 0 : !connection.is_connected()) {
            return ref_count_ptr<std::string>();
        }
    }
}

// Clearing the opponent's name lets take_received learn it anew after a reconnect.
void SServer_Player_Connection::note_registration(const std::string& team, int side, int number) {
    own_team = team;
    opponent_team.clear();
    own_side = side;
    own_number = number;
}

int SServer_Player_Connection::init(const std::string& team, bool goalie, int& side, int& number,
                                    Play_Mode& play_mode, int version_major, int version_minor) {
    // Reset first, so a failed send or missing reply leaves side 0, number -1 and an unknown play
    // mode.
    side = 0;
    number = -1;
    play_mode = Play_Mode::Unknown;
    const std::string request = make_init_message(team, goalie, version_major, version_minor);
    if (request.empty()) {
        return -1;  // the encoder has said why
    }
    // Not paced, and it leaves the time of the last send alone.
    const std::string datagram = datagram_of(request);
    // The send's result is returned only when a reply came; a failed send still waits out the
    // reply time-out.
    const int result = checked_size(connection.send(datagram), datagram);
    const ref_count_ptr<std::string> reply = receive_handshake_reply();
    if (reply.is_null()) {
        return -1;
    }
    int mode = static_cast<int>(Play_Mode::Unknown);
    // online_coach decides whether the coach's form of the reply is accepted.
    parse_init_reply(side, number, mode, reply, online_coach);
    play_mode = static_cast<Play_Mode>(mode);
    note_registration(team, side, number);
    // Runs after every handshake that got a reply, so it reports an unsupported level and resets
    // it to 0.
    request_compression();
    return result;
}

int SServer_Player_Connection::reconnect(const std::string& team, int number, int& side,
                                         Play_Mode& play_mode, long interval_usec) {
    side = 0;
    play_mode = Play_Mode::Unknown;
    const std::string request = make_reconnect_message(team, number);
    if (request.empty()) {
        return -1;  // the encoder has said why
    }
    // Unlike init, the reconnect request goes through send_message, so it can be paced and updates
    // the time of the last send.
    const int result = send_message(request, interval_usec);
    const ref_count_ptr<std::string> reply = receive_handshake_reply();
    if (reply.is_null()) {
        return -1;
    }
    int mode = static_cast<int>(Play_Mode::Unknown);
    parse_reconnect_reply(side, mode, reply);
    play_mode = static_cast<Play_Mode>(mode);
    note_registration(team, side, number);
    request_compression();
    return result;
}

int SServer_Player_Connection::bye(long interval_usec) {
    return send_message(make_bye_message(), interval_usec);
}

int SServer_Player_Connection::send_command(const Soccer_Command& command, long interval_usec) {
    // These kinds have no server text, so nothing is sent and -1 comes back.
    switch (command.command) {
        case Wait_Command:
        case No_Command:
        case Illegal_Command:
            return -1;
        case Attention_To_Command:
            // Switching attention off names no team; switching it on must.
            if (command.attention_to_on_off() && command.attention_to_team() == S_Side::Unknown) {
                if (debug_stream.good()) {
                    debug_stream << "Can't send Attention_To: "
                                 << "unknown team player" << std::endl;
                }
                return -1;
            }
            break;
        default:
            break;
    }
    // An empty encoding also gives -1 with nothing sent.
    const std::string text = make_command_message(command);
    if (text.empty()) {
        return -1;
    }
    return send_message(text, interval_usec);
}

int SServer_Player_Connection::reconnect_paced(const std::string& team, int number, int& side,
                                               Play_Mode& play_mode, bool paced) {
    return reconnect(team, number, side, play_mode, paced ? default_send_interval() : 0);
}

int SServer_Player_Connection::bye_paced(bool paced) {
    return bye(paced ? default_send_interval() : 0);
}

int SServer_Player_Connection::send_command_paced(const Soccer_Command& command, bool paced) {
    return send_command(command, paced ? default_send_interval() : 0);
}

void SServer_Player_Connection::request_compression() {
    if (requested_compression_level == 0) {
        return;
    }
    // A server that accepts compresses every later datagram both ways, which this system
    // cannot read; so the request is never sent and the level stays 0.
    write_error_line("compression level " + std::to_string(requested_compression_level) +
                     " is not supported; going on at level 0");
    // With the level at 0, compression_settled returns true from here on.
    requested_compression_level = 0;
    compression_pending = false;
}

// Unknown messages are reported with their text up to the first NUL; player-type changes go to
// report_player_type; only server responses with a body reach the switch.
void SServer_Player_Connection::handle_control_reply(const SServer_Message& message) {
    if (message.type() == Unknown_Message) {
        write_error_line("Unknown format: [" + printable_text(message.raw_message()) + "]");
        return;
    }
    if (message.type() == Change_Player_Type_Message) {
        report_player_type(*message.change_player_type());
        return;
    }
    if (message.type() != Server_Response_Message || message.server_response().is_null()) {
        return;
    }
    const Server_Response_Info& response = *message.server_response();
    switch (response.code) {
        case Ok_Compression:
            compression_level = response.compression_level;
            compression_pending = false;
            break;
        case Warning_Compression_Unsupported:
            compression_level = 0;
            compression_pending = false;
            break;
        case Error_Illegal_Command_Form:
        case Error_Other_Reply:
        case Warning_Other_Reply:
            // Any other reply to a pending request is a refusal.
            if (compression_pending) {
                compression_level = 0;
                compression_pending = false;
            }
            break;
        case Warning_Message_Not_Null_Terminated:
        case Ok_Eye:
            break;
    }
}

void SServer_Player_Connection::report_player_type(const Change_Player_Type_Info& change) {
    // The team is built for the default type; a server that hands out others makes its players
    // run, tire and kick unlike what they expect. Once is enough to say so.
    if (!change.our_player || change.player_type == 0 || player_type_reported) {
        return;
    }
    player_type_reported = true;
    write_error_line("player type " + std::to_string(change.player_type) + " given to our player " +
                     std::to_string(change.player_number) + default_type_advice);
}

bool SServer_Player_Connection::receive_text(ref_count_ptr<std::string>& out, bool wait) {
    // At level 0 the connection fills the shared buffer directly; otherwise a text is received and
    // copied into a new string.
    if (compression_level == 0) {
        connection.receive(&out, wait, false);
    } else {
        std::string text;
        connection.receive(text, wait, false);
        out = new std::string(text);
    }
    // An empty text, as left by a receive with nothing waiting, gives false.
    return !out->empty();
}

bool SServer_Player_Connection::receive_text_within(ref_count_ptr<std::string>& out,
                                                    long timeout_usec) {
    if (compression_level == 0) {
        connection.receive(&out, clamped_usec(timeout_usec), false);
    } else {
        std::string text;
        connection.receive(text, clamped_usec(timeout_usec), false);
        out = new std::string(text);
    }
    return !out->empty();
}

void SServer_Player_Connection::take_received(SServer_Message& out,
                                              const ref_count_ptr<std::string>& text) {
    // The opponent's name is passed for filling only while it is empty, so the first name parsed
    // stays; see_parser 1 selects the hand-written see parser.
    parse_server_message(out, opponent_team.empty() ? &opponent_team : nullptr, text, &own_side,
                         own_team, own_number, see_parser == 1);
    // Each parsed message passes through handle_control_reply before the caller sees it.
    handle_control_reply(out);
}

bool SServer_Player_Connection::receive_message(SServer_Message& out, bool wait) {
    ref_count_ptr<std::string> text;
    receive_text(text, wait);
    take_received(out, text);
    // The receive's own result is not used: the answer is whether the parsed message is empty.
    return !out.empty();
}

bool SServer_Player_Connection::receive_message_within(SServer_Message& out, long timeout_usec) {
    ref_count_ptr<std::string> text;
    receive_text_within(text, timeout_usec);
    take_received(out, text);
    // Same as receive_message, but waits at most timeout_usec, clamped to 0 to INT_MAX.
    return !out.empty();
}
