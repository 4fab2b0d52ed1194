/*
 * Tests SServer_Player_Connection against a Standin_Server on the loopback address, one fresh
 * server per test through the fixture. The tests cover the init and reconnect handshakes, the
 * errors and reports for refused requests, the handshake timeout, send pacing, compression
 * replies, how incoming datagrams are classified and the opponent team name. Each test builds
 * connections with connect(), registers them with register_player() where it needs to, and then
 * checks two things: what the connection returns and reports, and the exact bytes and ports the
 * server logged. Printed reports are checked by capturing stderr or stdout around the one call
 * that should print them.
 */
#include "agent_runtime/sserver_player_connection.h"

#include "debug_stream/debug_stream.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One second in microseconds, the default handshake timeout. Bounds are derived from it:
// timeout_usec / 2000 is 500 ms, half the timeout.
constexpr int timeout_usec = 1000000;

// Every request the server logs ends in a nul byte. For example, with_nul("(dash 50)\n") is 11
// bytes, which is also what send_command returns for that dash.
std::string with_nul(const std::string& text) { return text + '\0'; }

// Whole milliseconds, truncated. Lower bounds therefore allow one less than the interval, such as
// 199 for a 200 ms wait.
long msec_since(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Options for every fixture server. They differ from the defaults only in send_parameters being
// false.
Standin_Server::Options quiet_options() {
    Standin_Server::Options options;
    options.send_parameters = false;
    return options;
}

// A connection to a stand-in server, registered by the test when it needs to be.
class Server_Player_Connection : public testing::Test {
protected:
    // Constructed afresh for each test; connect() and the handshakes use its port.
    Standin_Server server{quiet_options()};
    // Default-constructed parameters, handed unchanged to every connection.
    SServer_Param params;

    // The -1 sits in the send-interval override position, so the connection takes its default
    // interval (110000 µs, as DefaultSendIntervalIsATenthMoreThanAStepUnlessOverridden shows).
    std::unique_ptr<SServer_Player_Connection> connect(int compression_level = 0,
                                                       int timeout = timeout_usec) {
        return std::make_unique<SServer_Player_Connection>(params, "127.0.0.1", server.port(),
                                                           compression_level, timeout, -1, 1);
    }

    // Registers as a field player of team; number -1 when the reply could not be read.
    int register_player(SServer_Player_Connection& connection, const std::string& team = "CapA") {
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        // The version arguments 8 and 5 appear in the request as "(version 8.05)". A failed init
        // is reported here, but the number is still returned so the caller can check it.
        EXPECT_NE(connection.init(team, false, side, number, mode, 8, 5), -1);
        return number;
    }

    // The next message, which the test knows to be on its way.
    SServer_Message receive(SServer_Player_Connection& connection) {
        SServer_Message message;
        // Passing true makes the receive block, unlike ReceiveWaitsAtMostAsLongAsAsked's false,
        // which returns at once.
        EXPECT_TRUE(connection.receive_message(message, true));
        return message;
    }
};

TEST_F(Server_Player_Connection, InitSendsTheRequestEndedByANulAndThenTalksToTheReplyPort) {
    // The goalie flag only adds " (goalie)" before the closing parenthesis of the request.
    const struct {
        bool goalie;
        std::string request;
    } cases[] = {
        {false, "(init CapA (version 8.05))\n"},
        {true, "(init CapA (version 8.05) (goalie))\n"},
    };
    // Both connections are kept alive, so the second becomes number 2 of the same team (number ==
    // i + 1).
    std::vector<std::unique_ptr<SServer_Player_Connection>> connections;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].request);
        connections.push_back(connect());
        SServer_Player_Connection& connection = *connections.back();
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        // init returns the bytes sent: 27 characters plus the nul gives 28 for the field player,
        // and 36 plus the nul gives 37 for the goalie.
        EXPECT_EQ(connection.init("CapA", cases[i].goalie, side, number, mode, 8, 5),
                  static_cast<int>(cases[i].request.size()) + 1);
        EXPECT_EQ(side, 1);
        EXPECT_EQ(number, i + 1);
        EXPECT_EQ(mode, Play_Mode::Before_Kick_Off);
        EXPECT_EQ(connection.team_name(), "CapA");
        EXPECT_EQ(connection.side(), 1);
        EXPECT_EQ(connection.uniform_number(), i + 1);

        // The third argument picks the i-th matching datagram, counting from 0, because each pass
        // adds one more init and one more dash.
        const auto init = server.wait_for("(init ", 10s, i);
        ASSERT_TRUE(init);
        EXPECT_EQ(init->bytes, with_nul(cases[i].request));
        // The init goes to the server's published port. The later dash must go to the per-client
        // port that answered it, which is why 100 and 101 check both equalities.
        EXPECT_EQ(init->server_port, server.port());

        EXPECT_EQ(connection.send_command(Soccer_Command::dash(50), 0), 11);
        const auto dash = server.wait_for("(dash ", 10s, i);
        ASSERT_TRUE(dash);
        EXPECT_EQ(dash->bytes, with_nul("(dash 50)\n"));
        EXPECT_EQ(dash->server_port, server.client_port(i));
        EXPECT_NE(dash->server_port, server.port());

        // The last argument addresses client i, so each pass checks that its own connection
        // receives.
        server.send("(hear 0 referee play_on)", i);
        EXPECT_EQ(receive(connection).type(), Referee_Message);
    }
}

TEST_F(Server_Player_Connection, HandshakeRepliesGiveSideNumberAndModeOrLeaveThemUnknown) {
    auto left = connect();
    auto right = connect();
    auto third = connect();
    EXPECT_EQ(register_player(*left, "CapA"), 1);
    EXPECT_EQ(register_player(*right, "CapB"), 1);
    EXPECT_EQ(right->side(), 2);

    // The exact stderr text is part of the contract, so it is captured and compared whole.
    testing::internal::CaptureStderr();
    // Two teams take both sides, so a third team is refused with (error no_more_team). The number
    // stays -1 and the side stays 0.
    EXPECT_EQ(register_player(*third, "CapC"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\"(error no_more_team)\" : Unexpected initial message from server.\n");
    EXPECT_EQ(third->side(), 0);

    // A second server with the coach option answers an online coach. The number it registers with
    // is expected to be 0 rather than a uniform number.
    Standin_Server::Options options = quiet_options();
    options.coach = true;
    Standin_Server coach_server(options);
    SServer_Player_Connection coach(params, "127.0.0.1", coach_server.port(), 0, timeout_usec, -1,
                                    1);
    coach.set_online_coach(true);
    EXPECT_EQ(register_player(coach, "CapA"), 0);
    EXPECT_EQ(coach.side(), 1);
}

TEST_F(Server_Player_Connection, ReconnectAsksForTheNumberAndThenTalksToTheReplyPort) {
    auto first = connect();
    register_player(*first);
    auto returning = connect();
    int side = 0;
    Play_Mode mode = Play_Mode::Unknown;
    // 20 is "(reconnect CapA 3)\n", 19 characters, plus the nul. Side and mode come from the
    // reply, and the number comes from the request.
    EXPECT_EQ(returning->reconnect("CapA", 3, side, mode, 0), 20);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(mode, Play_Mode::Before_Kick_Off);
    EXPECT_EQ(returning->uniform_number(), 3);
    EXPECT_EQ(returning->team_name(), "CapA");
    const auto request = server.wait_for("(reconnect ", 10s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->bytes, with_nul("(reconnect CapA 3)\n"));

    // The bye must reach client_port(1), the port answering the second client, because the
    // reconnect moved this connection onto it.
    returning->bye(0);
    const auto bye = server.wait_for("(bye)", 10s);
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->bytes, with_nul("(bye)\n"));
    EXPECT_EQ(bye->server_port, server.client_port(1));

    auto stranger = connect();
    testing::internal::CaptureStderr();
    // The request is sent, so the call does not return -1. The refusal shows up only in the report
    // and in side being reset to 0.
    EXPECT_NE(stranger->reconnect("CapZ", 3, side, mode, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\"(error no_such_team_or_player)\" : Unexpected reconnect message from server.\n");
    EXPECT_EQ(side, 0);
}

TEST_F(Server_Player_Connection, RequestThatCannotBeWrittenFailsAtOnceWithNothingSent) {
    auto connection = connect();
    int side = 0;
    int number = -1;
    Play_Mode mode = Play_Mode::Unknown;
    // 4097 characters is over the limit the connection reports as too long. Numbers 0 and 12 are
    // refused below, while 1 and 3 are accepted elsewhere.
    const std::string long_name(4097, 'N');
    const auto start = Clock::now();
    testing::internal::CaptureStderr();
    EXPECT_EQ(connection->init(long_name, false, side, number, mode, 8, 5), -1);
    EXPECT_EQ(connection->reconnect("CapA", 0, side, mode, 0), -1);
    EXPECT_EQ(connection->reconnect("CapA", 12, side, mode, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "team name too long: \"" + long_name +
                                                          "\"\nbad player number: 0\n"
                                                          "bad player number: 12\n");
    // Under half the timeout, so none of the three refusals waited for a reply.
    EXPECT_LT(msec_since(start), timeout_usec / 2000);
    EXPECT_EQ(connection->team_name(), "");

    // Nothing went before this init: loopback keeps the order of one socket's datagrams.
    register_player(*connection);
    ASSERT_TRUE(server.wait_for("(init ", 10s));
    // The first datagram the server logged is the good init, so none of the refused requests
    // reached it.
    EXPECT_EQ(server.received().front().text(), "(init CapA (version 8.05))\n");
}

TEST_F(Server_Player_Connection, InitWithoutReplyFailsAfterTheTimeOut) {
    // A silent server still logs what it gets (checked at the end) but answers nothing, so init
    // can end only by its 200 ms timeout.
    server.set_silent(true);
    auto connection = connect(0, 200000);
    int side = 0;
    int number = -1;
    Play_Mode mode = Play_Mode::Unknown;
    const auto start = Clock::now();
    EXPECT_EQ(connection->init("CapA", false, side, number, mode, 8, 5), -1);
    // 199 rather than 200 because msec_since truncates.
    EXPECT_GE(msec_since(start), 199);
    EXPECT_LT(msec_since(start), 2000);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(connection->team_name(), "");
    EXPECT_TRUE(server.wait_for("(init CapA", 10s));
}

TEST_F(Server_Player_Connection, EmptyDatagramsNeitherAnswerNorStretchTheWaitForAHandshakeReply) {
    // Empty datagrams every 20 ms, which, as standin_server_test shows, come from the init port
    // instead of a reply.
    server.send_empty_datagrams(20ms);
    auto connection = connect(0, 200000);
    int side = 0;
    int number = -1;
    Play_Mode mode = Play_Mode::Unknown;
    const struct {
        const char* what;
        std::function<int()> handshake;
    } cases[] = {
        {"init", [&] { return connection->init("CapA", false, side, number, mode, 8, 5); }},
        {"reconnect", [&] { return connection->reconnect("CapA", 3, side, mode, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case turns the datagrams back on, because the previous case ended by silencing the
        // server.
        server.set_silent(false);
        const auto start = Clock::now();
        std::future<int> result = std::async(std::launch::async, c.handshake);
        // The 5 s bound turns a handshake that never ends into a test failure instead of a hang.
        const bool ended = result.wait_for(5s) == std::future_status::ready;
        // Silence ends a wait that the empty datagrams would otherwise hold for ever.
        server.set_silent(true);
        EXPECT_TRUE(ended);
        EXPECT_EQ(result.get(), -1);
        // The empty datagrams arrive every 20 ms yet do not restart the timeout: the call fails
        // with -1 after the full 200 ms and no sooner.
        EXPECT_GE(msec_since(start), 199);
    }
    EXPECT_EQ(connection->team_name(), "");
}

TEST_F(Server_Player_Connection, SendsWaitOutTheirMinimumIntervalSinceThePreviousSend) {
    auto connection = connect();
    register_player(*connection);
    const auto dash = Soccer_Command::dash(10);
    const struct {
        const char* what;
        std::function<int()> send;
        // The least gap expected between the preceding plain send and this one, in milliseconds.
        long interval_msec;
    } cases[] = {
        {"unpaced command", [&] { return connection->send_command(dash, 0); }, 0},
        {"paced command", [&] { return connection->send_command_paced(dash, true); }, 110},
        {"paced goodbye", [&] { return connection->bye_paced(true); }, 110},
        {"compression pace", [&] { return connection->send_message("(ear (off opp))", 200000); },
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain send just before each case gives pacing a known previous send to measure from.
        ASSERT_NE(connection->send_message("(turn 1)", 0), -1);
        const auto previous = Clock::now();
        ASSERT_NE(c.send(), -1);
        const long gap = msec_since(previous);
        // One millisecond of slack for msec_since's truncation.
        EXPECT_GE(gap, c.interval_msec - 1);
        // Generous: a loaded machine may wake a sleeper late, but never early; an unpaced
        // send must still not wait a pacing interval.
        EXPECT_LT(gap, c.interval_msec == 0 ? 100 : c.interval_msec + 1000);
    }
    // Only the rest of the interval is waited, here about 50 of the 200 ms.
    ASSERT_NE(connection->send_message("(turn 1)", 0), -1);
    // 150 of the 200 ms pass in the sleep, so the paced send should wait only the remaining 50 or
    // so, well under 199.
    std::this_thread::sleep_for(150ms);
    const auto start = Clock::now();
    ASSERT_NE(connection->send_message("(ear (off opp))", 200000), -1);
    EXPECT_LT(msec_since(start), 199);
    // Index 1 is the second "(ear " logged, so this one reached the server too.
    EXPECT_TRUE(server.wait_for("(ear ", 10s, 1));
}

TEST_F(Server_Player_Connection, InitIsNotPacedButAReconnectWaitsFromTheConstruction) {
    // Paced, the init would wait a second from the construction.
    auto start = Clock::now();
    // A one-second interval override. A paced init would take at least 1000 ms, so finishing under
    // that shows init is not paced.
    SServer_Player_Connection first(params, "127.0.0.1", server.port(), 0, timeout_usec, 1000000,
                                    1);
    register_player(first);
    EXPECT_LT(msec_since(start), 1000);

    start = Clock::now();
    auto returning = connect();
    int side = 0;
    Play_Mode mode = Play_Mode::Unknown;
    // The default 110 ms interval counts from the construction at the start of this block, so the
    // reconnect cannot finish sooner.
    EXPECT_NE(returning->reconnect_paced("CapA", 1, side, mode, true), -1);
    EXPECT_GE(msec_since(start), 110);
    EXPECT_EQ(side, 1);
}

TEST_F(Server_Player_Connection, DefaultSendIntervalIsATenthMoreThanAStepUnlessOverridden) {
    const struct {
        int override_usec;
        long expected;
    } cases[] = {{-1, 110000}, {50000, 50000}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override_usec);
        SServer_Player_Connection connection(params, "127.0.0.1", server.port(), 0, timeout_usec,
                                             c.override_usec, 1);
        EXPECT_EQ(connection.default_send_interval(), c.expected);
    }
}

TEST_F(Server_Player_Connection, CompressionIsNeverRequestedAndAWantedLevelIsReported) {
    const struct {
        int level;
        std::string error;
    } cases[] = {
        {0, ""},
        {3, "compression level 3 is not supported; going on at level 0\n"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].level);
        // Level 3 is wanted, but the connection stays at 0 and says so once on stderr during
        // registration.
        auto connection = connect(cases[i].level);
        testing::internal::CaptureStderr();
        register_player(*connection);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), cases[i].error);
        EXPECT_TRUE(connection->compression_settled());
        EXPECT_EQ(connection->active_compression_level(), 0);
        connection->send_command(Soccer_Command::turn(Degree(10)), 0);
        ASSERT_TRUE(server.wait_for("(turn ", 10s, i));
    }
    // No datagram from either pass may carry a compression request.
    for (const Standin_Server::Datagram& d : server.received()) {
        EXPECT_EQ(d.text().find("(compression"), std::string::npos) << d.text();
    }
}

TEST_F(Server_Player_Connection, CompressionRepliesSetTheLevelButNoBytesChange) {
    auto connection = connect();
    register_player(*connection);
    // Every later dash is answered with this error, so a dash step produces a server response
    // without any compression request pending.
    server.reply_to("(dash ", "(error illegal_command_form)");
    const struct {
        // The sequence: an error with no request pending leaves the level at 0; "(ok compression
        // 3)" sets 3; a later error or an unrelated warning keeps 3; and compression_unsupported
        // drops it back to 0.
        std::string reply;  // empty: the server answers a dash
        int level;
    } steps[] = {
        {"", 0},  // no request is pending: an error leaves the level
        {"(ok compression 3)", 3},
        {"", 3},
        {"(warning message_not_null_terminated)", 3},
        {"(warning compression_unsupported)", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.reply);
        if (step.reply.empty()) {
            connection->send_command(Soccer_Command::dash(20), 0);
        } else {
            server.send(step.reply);
        }
        EXPECT_EQ(receive(*connection).type(), Server_Response_Message);
        EXPECT_EQ(connection->active_compression_level(), step.level);
        EXPECT_TRUE(connection->compression_settled());
        if (step.level == 3) {
            // Plain text both ways, byte for byte.
            server.send("(hear 5 referee play_on)");
            const SServer_Message heard = receive(*connection);
            EXPECT_EQ(heard.type(), Referee_Message);
            // At level 3 the received bytes, nul included, are exactly those sent.
            EXPECT_EQ(*heard.raw_message(), with_nul("(hear 5 referee play_on)"));
        }
    }
    const auto dash = server.wait_for("(dash ", 10s, 1);
    ASSERT_TRUE(dash);
    // Index 1 is the second dash, sent at level 3, and its bytes are still plain text.
    EXPECT_EQ(dash->bytes, with_nul("(dash 20)\n"));
}

TEST_F(Server_Player_Connection, OnlyUnparsableDatagramsAreReportedAndAllArePassedOn) {
    auto connection = connect();
    register_player(*connection);
    // Each case is sent raw. "garbage" has no nul, and the report must name only the unparsable
    // ones.
    const struct {
        std::string bytes;
        std::string report;
        SServer_Message_Type type;
    } cases[] = {
        {with_nul("(foo bar)"), "Unknown format: [(foo bar)]\n", Unknown_Message},
        {"garbage", "Unknown format: [garbage]\n", Unknown_Message},
        // Meant for a coach, but a player that gets them has nothing to report either.
        {with_nul("(hear 110 (p \"Opp\" 1 goalie) \"Paihs9\")"), "", Hear_Message},
        {with_nul("(clang (ver (p \"Opp\" 3) 7 8))"), "", Clang_Message},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        server.send_bytes(c.bytes);
        testing::internal::CaptureStderr();
        const SServer_Message message = receive(*connection);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(message.type(), c.type);
        // The raw message keeps the bytes as received, with or without the nul.
        EXPECT_EQ(*message.raw_message(), c.bytes);
    }
}

// A server started without allow_mult_default_type hands out types at kick-off (recorded in
// reconnect_and_errors.txt); the agent says so once, and only for a type of its own team's.
TEST_F(Server_Player_Connection, ANonDefaultTypeOfOurPlayerIsReportedOnce) {
    auto connection = connect();
    register_player(*connection);
    // The connection is player 1. A type 0 and the form without a type draw no report. The first
    // non-zero type for player 2 is reported, and a later one for player 4 is not.
    const struct {
        std::string text;
        std::string report;
    } steps[] = {
        {"(change_player_type 1 0)", ""},
        {"(change_player_type 2)", ""},
        {"(change_player_type 2 2)",
         "player type 2 given to our player 2: this team plays the default type; start the "
         "server with player::allow_mult_default_type=true\n"},
        {"(change_player_type 4 3)", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        server.send(step.text);
        testing::internal::CaptureStderr();
        const SServer_Message message = receive(*connection);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), step.report);
        EXPECT_EQ(message.type(), Change_Player_Type_Message);
    }
}

TEST_F(Server_Player_Connection, CommandsWithoutServerTextAreRefusedWithNothingSent) {
    auto connection = connect();
    register_player(*connection);
    // The first three commands have no text for the server. An attention_to with an unknown side
    // has no team to name and is traced on stdout.
    const struct {
        Soccer_Command command;
        std::string trace;
    } cases[] = {
        {Soccer_Command::no_command(), ""},
        {Soccer_Command::wait(), ""},
        {Soccer_Command::illegal(), ""},
        {Soccer_Command::attention_to(true, S_Side::Unknown, 3),
         "Can't send Attention_To: unknown team player\n"},
    };
    // Unquieted so the trace reaches the captured stdout; quieted again once the cases are done.
    debug_stream.set_quiet(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.command);
        testing::internal::CaptureStdout();
        EXPECT_EQ(connection->send_command(c.command, 0), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace);
    }
    debug_stream.set_quiet(true);
    // Switching attention off names no team and is sent.
    EXPECT_EQ(connection->send_command(Soccer_Command::attention_to(false), 0), 19);
    // Exactly two datagrams, the init and this one, show that none of the refused commands was
    // sent.
    ASSERT_TRUE(server.wait_for_count(2, 1s));
    EXPECT_EQ(server.received()[1].bytes, with_nul("(attentionto off)\n"));
}

TEST_F(Server_Player_Connection, ReceiveWaitsAtMostAsLongAsAsked) {
    auto connection = connect();
    register_player(*connection);
    SServer_Message message;
    auto start = Clock::now();
    // Non-blocking: with nothing queued it returns false at once and leaves the message empty.
    EXPECT_FALSE(connection->receive_message(message, false));
    EXPECT_TRUE(message.empty());
    EXPECT_LT(msec_since(start), 100);

    start = Clock::now();
    // 100000 µs is 100 ms, so the call must wait that long and no much longer.
    EXPECT_FALSE(connection->receive_message_within(message, 100000));
    EXPECT_GE(msec_since(start), 99);
    EXPECT_LT(msec_since(start), 500);

    server.send("(hear 0 referee kick_off_l)");
    EXPECT_TRUE(connection->receive_message_within(message, timeout_usec));
    EXPECT_EQ(message.type(), Referee_Message);
}

TEST_F(Server_Player_Connection, OpponentTeamNameIsTakenFromTheFirstMessageNamingIt) {
    auto connection = connect();
    register_player(*connection);
    EXPECT_EQ(connection->opponent_team_name(), "");
    server.send("(see 0 ((p \"CapB\" 2) 10 20))");
    receive(*connection);
    // The first see naming a team other than CapA sets the name. The later "CapX" must not replace
    // it.
    EXPECT_EQ(connection->opponent_team_name(), "CapB");
    server.send("(see 1 ((p \"CapX\" 2) 10 20))");
    receive(*connection);
    EXPECT_EQ(connection->opponent_team_name(), "CapB");
}

}  // namespace
