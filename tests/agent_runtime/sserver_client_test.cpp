/*
 * Checks SServer_Client against a Standin_Server on loopback: the init and reconnect handshakes
 * with their retries and start delay, how cycles end and world models are updated, how commands
 * leave and are reported, the drain after a body command, the game-over flag and the debug view.
 * Recording_World_Model turns each call from the client into a short text event, which tests take
 * and compare with expected lists, while the server records what the agent sent. The Server_Client
 * fixture wires one client to a main and a second world model; Online_Coach does the same for a
 * coach over its own stepped server.
 */
#include "agent_runtime/sserver_client.h"

#include "debug_stream/debug_stream.h"
#include "protocol_corpus.h"
#include "standin_server.h"
#include "udp_peer.h"
#include "write_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;
using Strings = std::vector<std::string>;

// Long enough that a loaded machine never makes a quiet stretch of a test look like a silent
// server, which the client stops reading from.
constexpr int timeout_usec = 5000000;

// Whole milliseconds on the steady clock, truncated, so a lower bound such as 1000 is met only
// once a full second has passed.
long msec_since(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The lines of text, each with its newline: what one write a line gives.
Strings lines_of(const std::string& text) {
    Strings lines;
    // Each text given here ends with its newline, so find always finds one; "a\nb\n" gives {"a\n",
    // "b\n"}, and an empty text gives no lines, as from a stream nothing was written to.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// A world model that writes down how the client drives it.
class Recording_World_Model : public Field_Recog_Abstract {
public:
    explicit Recording_World_Model(const SServer_Param& params)
        : published(new Snapshot(params)), params(params) {}

    void receive_message(const SServer_Message& message, const Time_Stamp&) override {
        const std::string text = message.raw_message().is_null() ? "" : *message.raw_message();
        // The event is the message's first word: from index 1, past the opening parenthesis, up to
        // the first space, ')' or NUL (the three-character string keeps the NUL). "(hear 0 referee
        // play_on)" gives "message hear".
        events.push_back("message " +
                         text.substr(1, text.find_first_of(std::string(" )\0", 3)) - 1));
    }
    void sent_turn_neck(const Angle& neck_turn, const Time_Stamp&) override {
        // Degrees rounded to the nearest whole number, so Degree(-40) is logged as "neck -40".
        events.push_back("neck " + std::to_string(std::lround(neck_turn.degree())));
    }
    void sent_command(const Soccer_Command& body) override {
        // The raw number of the command kind; tests compare it as a plain number, e.g. a dash
        // gives "command 1".
        events.push_back("command " + std::to_string(body.command));
    }
    void set_opponent_team_name(const std::string& name) override {
        // At each cycle's end in these tests the name is empty, which is why the expected events
        // read "opponent " with a trailing space.
        events.push_back("opponent " + name);
    }
    // Each update publishes a fresh snapshot whose time counts the updates so far, 1 on the first
    // and 2 on the second, with side 1, player number 7 and the game-over flag as set before the
    // call; the debug view test expects "(time 1)" and the 7 from these.
    void update() override {
        events.push_back("update");
        ref_count_ptr<Snapshot> next(new Snapshot(params));
        next->game_state.time = Game_Time(++updates, 0);
        next->game_state.side = 1;
        next->game_state.self_player_number = 7;
        next->game_state.game_over = game_over_after_update;
        // Replacing the pointer instead of changing the old snapshot leaves any earlier holder of
        // it with the values it had.
        published = next;
    }
    ref_count_ptr<const Snapshot> snapshot() const override { return published; }

    // The events since the last call.
    Strings take_events() {
        Strings taken;
        // Swapping leaves the list empty, so each call returns only what was logged after the
        // previous one.
        taken.swap(events);
        return taken;
    }

    // Public so a test can read the log without clearing it and then compare it with another
    // model's.
    Strings events;
    ref_count_ptr<const Snapshot> published;
    // Read only by the next update, which copies it into the new snapshot's game_over.
    bool game_over_after_update = false;

private:
    // A reference: the SServer_Param must outlive this model, which the tests ensure by owning the
    // params before building the models.
    const SServer_Param& params;
    // Counts calls to update and gives each new snapshot its time.
    long updates = 0;
};

// An online coach over a stepped stand-in server of its own.
struct Online_Coach {
    // Stepped, so cycles come only when the test steps the server; coach, so the init is answered
    // as a coach's.
    static Standin_Server::Options coach_options() {
        Standin_Server::Options options;
        options.send_parameters = false;
        options.stepped = true;
        options.coach = true;
        return options;
    }

    // The server member is declared first, so it is built, and its port known, before the
    // connection that uses server.port().
    explicit Online_Coach(const ref_count_ptr<SServer_Param>& params)
        : connection(*params, "127.0.0.1", server.port(), 0, timeout_usec, -1, 1),
          client(params, &connection, false),
          world(*params) {
        // The connection is marked as an online coach before any init is sent.
        connection.set_online_coach(true);
        // The recording world model is added as the main one.
        client.add_field_recog(&world, true);
    }

    // The number the reply gives, 0 for a coach; -1 when the init fails.
    int register_coach() {
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        // The last argument 2 allows two attempts, as the retry test counts; on success the number
        // init wrote is returned, which a coach's reply sets to 0.
        return client.init("CapA", true, side, number, mode, 8, 5, 2) == -1 ? -1 : number;
    }

    Standin_Server server{coach_options()};
    SServer_Player_Connection connection;
    SServer_Client client;
    Recording_World_Model world;
};

// A client over a connection to a stand-in server, with two world models, the first the main one.
class Server_Client : public testing::Test {
protected:
    // Stepped: each cycle comes when the test says.
    static Standin_Server::Options quiet_options() {
        Standin_Server::Options options;
        options.send_parameters = false;
        options.stepped = true;
        return options;
    }

    // Members are built in declaration order: the server before the connection needs its port,
    // params before the connection and the models that keep a reference to it, the connection
    // before the client that holds its address.
    Standin_Server server{quiet_options()};
    ref_count_ptr<SServer_Param> params{new SServer_Param};
    SServer_Player_Connection connection{*params, "127.0.0.1", server.port(), 0, timeout_usec, -1,
                                         1};
    SServer_Client client{params, &connection, false};
    Recording_World_Model world{*params};
    Recording_World_Model other_world{*params};
    // Counts the "(done)" markers already sent; wait_for gets this count along with the marker's
    // text.
    int markers_sent = 0;

    void SetUp() override {
        // world is added first and as the main model; other_world gets the same calls but is not
        // main.
        client.add_field_recog(&world, true);
        client.add_field_recog(&other_world, false);
    }

    // As a goalkeeper, which registers without the start delay.
    void register_agent() {
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        // Goalie true skips the start delay; the Standin_Server's reply makes the agent number 1.
        ASSERT_NE(client.init("CapA", true, side, number, mode, 8, 5, 2), -1);
        ASSERT_EQ(number, 1);
    }

    // Waits until a datagram from the server is ready for the agent, unread.
    void wait_until_arrived() {
        // Only waits for readability, so the datagram stays queued for the client's next receive
        // or for the drain after a body command.
        ASSERT_TRUE(UDP_Peer::wait_readable(connection.descriptor(), 5000));
    }

    // The texts the agent sent to its dedicated port, in order, up to the marker that this
    // sends last: loopback keeps the order of one socket's datagrams.
    Strings sent_after_registration() {
        // The marker goes out on the agent's own socket after every earlier command, so once the
        // server has it, all of those have arrived too.
        connection.send_message("(done)", 0);
        EXPECT_TRUE(server.wait_for("(done)", 10s, markers_sent++));
        Strings texts;
        // Only datagrams to the first client's dedicated port count, not those to server.port().
        // The list covers everything since registration, not just since the last call, so callers
        // slice it themselves.
        for (const Standin_Server::Datagram& d : server.received()) {
            if (d.server_port == server.client_port(0) && d.text() != "(done)") {
                texts.push_back(d.text());
            }
        }
        return texts;
    }
};

TEST(Server_Client_Handshake, InitSucceedsWithAPlayerNumberOrTheCoachsZero) {
    // Once as a field player and once as an online coach, each with a fresh server, connection and
    // client.
    for (const bool coach : {false, true}) {
        SCOPED_TRACE(coach);
        Standin_Server::Options options;
        options.coach = coach;
        options.send_parameters = false;
        Standin_Server server(options);
        ref_count_ptr<SServer_Param> params(new SServer_Param);
        SServer_Player_Connection connection(*params, "127.0.0.1", server.port(), 0, timeout_usec,
                                             -1, 1);
        connection.set_online_coach(coach);
        SServer_Client client(params, &connection, false);
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        testing::internal::CaptureStderr();
        // The result is the init text's length plus one: "(init CapA (version 8.05))\n" has 27
        // characters, so 28 is expected; the 8 and 5 become the version 8.05.
        EXPECT_EQ(client.init("CapA", false, side, number, mode, 8, 5, 2),
                  static_cast<int>(std::string("(init CapA (version 8.05))\n").size()) + 1);
        // A successful handshake writes nothing to the error stream.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(side, 1);
        // A coach's reply gives number 0 and leaves the play mode Unknown; the player learns
        // Before_Kick_Off.
        EXPECT_EQ(number, coach ? 0 : 1);
        EXPECT_EQ(mode, coach ? Play_Mode::Unknown : Play_Mode::Before_Kick_Off);
        // One datagram: the first attempt succeeded, so no retry was sent.
        EXPECT_EQ(server.received().size(), 1u);
    }
}

TEST(Server_Client_Handshake, OnlyAFieldPlayersInitWaitsUpTo300Milliseconds) {
    // The stand-in takes every init as the coach's, so that any number of agents may register.
    Standin_Server::Options options;
    options.coach = true;
    options.send_parameters = false;
    Standin_Server server(options);
    ref_count_ptr<SServer_Param> params(new SServer_Param);
    const struct {
        bool goalie;
        int agents;
    } cases[] = {{true, 5}, {false, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goalie);
        long total_msec = 0;
        for (int i = 0; i < c.agents; ++i) {
            // Each agent gets its own connection and client, so each handshake is a new
            // registration.
            SServer_Player_Connection connection(*params, "127.0.0.1", server.port(), 0,
                                                 timeout_usec, -1, 1);
            connection.set_online_coach(true);
            SServer_Client client(params, &connection, false);
            int side = 0;
            int number = -1;
            Play_Mode mode = Play_Mode::Unknown;
            const auto start = Clock::now();
            // The last argument 1 allows a single attempt, so a refusal fails the test at once
            // instead of adding a retry pause to the timing.
            ASSERT_NE(client.init("CapA", c.goalie, side, number, mode, 8, 5, 1), -1);
            const long msec = msec_since(start);
            total_msec += msec;
            if (!c.goalie) {
                // One field player's delay stays under 300 ms; the other 300 ms is room for the
                // handshake itself.
                EXPECT_LT(msec, 300 + 300);
            }
        }
        // Ten delays drawn from 0 to 299 ms stay below 600 ms in all hardly ever; without the
        // delay ten handshakes take far less, even on a loaded machine.
        if (c.goalie) {
            EXPECT_LT(total_msec, 600);
        } else {
            EXPECT_GE(total_msec, 300);
        }
    }
}

TEST(Server_Client_Handshake, FailedAttemptsAreRetriedASecondApartThenInitFails) {
    const struct {
        const char* what;
        bool silent;
        std::string error;
        // Two replies or two time-outs of 200 ms, and the pause between.
        long least_msec;
    } cases[] = {
        {"refused", false,
         "\"(error no_more_team)\" : Unexpected initial message from server.\n"
         "not registered. (Retrying)\n"
         "\"(error no_more_team)\" : Unexpected initial message from server.\n"
         "not registered.\n",
         1000},
        {"no answer", true, "not registered. (Retrying)\nnot registered.\n", 200 + 300 + 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built with default options; every init is answered with a refusal or, when silent, not
        // at all.
        Standin_Server server;
        server.reply_to("(init ", "(error no_more_team)");
        server.set_silent(c.silent);
        ref_count_ptr<SServer_Param> params(new SServer_Param);
        // A time-out of 200000 µs, so a silent server costs 200 ms per attempt.
        SServer_Player_Connection connection(*params, "127.0.0.1", server.port(), 0, 200000, -1, 1);
        SServer_Client client(params, &connection, false);
        // The refusal keeps the second's pause; the silent server a shorter one.
        if (c.silent) {
            // 300000 µs, so the silent case takes at least 200 + 300 + 200 = 700 ms.
            client.set_retry_pause(300000);
        }
        int side = 0;
        int number = -1;
        Play_Mode mode = Play_Mode::Unknown;
        const auto start = Clock::now();
        {
            // Agents of a side share one error stream: each line goes out in one write.
            Write_Capture error(std::cerr);
            EXPECT_EQ(client.init("CapA", true, side, number, mode, 8, 5, 2), -1);
            // Compared write by write: each line must reach std::cerr in one write, and the last
            // attempt's line has no "(Retrying)".
            EXPECT_EQ(error.writes(), lines_of(c.error));
        }
        const long msec = msec_since(start);
        EXPECT_EQ(number, -1);
        const std::vector<Standin_Server::Datagram> requests = server.received();
        // Two attempts, two requests; the second still carries "(goalie)" since goalie was true.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].text(), "(init CapA (version 8.05) (goalie))\n");
        // Waits never end early; only gross delays count above: a loaded machine may stretch
        // them.
        EXPECT_GE(msec, c.least_msec);
        // The upper bound allows two seconds of slack over the least time.
        EXPECT_LT(msec, c.least_msec + 2000);
    }
}

TEST(Server_Client_Handshake, ReconnectSucceedsForAKnownTeamAndRetriesARefusal) {
    Standin_Server server;
    ref_count_ptr<SServer_Param> params(new SServer_Param);
    // A teammate registers CapA first through the connection's own init, so that team is known
    // when the clients reconnect.
    SServer_Player_Connection teammate(*params, "127.0.0.1", server.port(), 0, timeout_usec, -1, 1);
    int side = 0;
    int number = -1;
    Play_Mode mode = Play_Mode::Unknown;
    ASSERT_NE(teammate.init("CapA", false, side, number, mode, 8, 5), -1);

    // For CapA the result is "(reconnect CapA 5)\n", 19 characters, plus one: 20. A refusal of
    // CapZ is retried once and then fails with -1, leaving side at 0.
    const struct {
        std::string team;
        int result;
        int side;
        std::string error;
        std::size_t requests;
    } cases[] = {
        {"CapA", static_cast<int>(std::string("(reconnect CapA 5)\n").size()) + 1, 1, "", 1},
        {"CapZ", -1, 0,
         "\"(error no_such_team_or_player)\" : Unexpected reconnect message from server.\n"
         "not registered. (Retrying)\n"
         "\"(error no_such_team_or_player)\" : Unexpected reconnect message from server.\n"
         "not registered.\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        SServer_Player_Connection connection(*params, "127.0.0.1", server.port(), 0, timeout_usec,
                                             -1, 1);
        SServer_Client client(params, &connection, false);
        const auto start = Clock::now();
        {
            Write_Capture error(std::cerr);
            // The same side and mode variables serve every case: after the CapA success side is 1,
            // after the CapZ failure it must be 0.
            EXPECT_EQ(client.reconnect(c.team, 5, side, mode, 2), c.result);
            EXPECT_EQ(error.writes(), lines_of(c.error));
        }
        const long msec = msec_since(start);
        EXPECT_EQ(side, c.side);
        std::vector<Standin_Server::Datagram> requests;
        for (const Standin_Server::Datagram& d : server.received()) {
            // rfind at position 0 is a prefix test; it keeps this case's reconnects and drops the
            // teammate's init and the other case's requests.
            if (d.text().rfind("(reconnect " + c.team, 0) == 0) {
                requests.push_back(d);
            }
        }
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_EQ(requests[0].text(), "(reconnect " + c.team + " 5)\n");
        if (requests.size() == 2) {
            EXPECT_GE(msec, 1000);  // the pause between the attempts
        }
    }
}

TEST_F(Server_Client, ACycleEndsWithItsBodyStateAndSightAndThenUpdatesEveryWorldModel) {
    register_agent();
    // Built over world; after each cycle its snapshot must be the very object the world model
    // publishes.
    Field_Recog_Interface interface(world);
    client.add_field_recog_interface(&interface);
    server.send(recorded_server_text("(server_param "));
    server.send("(hear 0 referee play_on)");
    // Still 3500: the parameters are sent but not yet read, and only after the client reads them
    // in the first cycle is 8000 expected.
    EXPECT_EQ(params->stamina_max(), 3500);

    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // The sight follows the body state by more than 20 ms, however late either is read:
        // the synchroniser picks narrow view, which keeps the sight.
        server.send(recorded_server_text("(sense_body ", cycle));
        Strings events;
        // Receives until the body state has reached the world model, gathering events on the way;
        // on the first cycle the server_param and hear sent earlier come before it.
        while (events.empty() || events.back() != "message sense_body") {
            client.receive_message(true);
            // Stops the loop if the client gave up on the server, which would never log the body
            // state.
            ASSERT_FALSE(client.no_server_response());
            const Strings more = world.take_events();
            events.insert(events.end(), more.begin(), more.end());
        }
        std::this_thread::sleep_for(25ms);
        server.send(recorded_server_text("(see ", cycle));
        // Returns once the sight has come: the cycle then has both, and both models are updated.
        client.wait_for_next_cycle();
        Strings expected = {"message sense_body", "message see", "opponent ", "update"};
        if (cycle == 0) {
            expected.insert(expected.begin(), {"message server_param", "message hear"});
        }
        const Strings more = world.take_events();
        events.insert(events.end(), more.begin(), more.end());
        EXPECT_EQ(events, expected);
        // The second model must get exactly the same calls in the same order.
        EXPECT_EQ(other_world.take_events(), events);
        EXPECT_EQ(&interface.snapshot(), world.snapshot().get());
    }
    EXPECT_EQ(params->stamina_max(), 8000);
    EXPECT_FALSE(client.no_server_response());

    // The synchroniser switched to narrow view at once, and only once.
    EXPECT_EQ(sent_after_registration(), Strings{"(change_view narrow high)\n"});
}

TEST_F(Server_Client, WithoutSightACycleEndsWithTheNextBodyStateWhichEveryWorldModelGetsOnce) {
    register_agent();
    // Lost: the server drops every sight, so only body states and referee messages arrive.
    server.set_see_fate(Standin_Server::See_Fate::Lost);
    // The first body state opens a cycle, each later one ends it and opens the next. Before
    // kick-off every body state has the same time; after it each its own.
    const struct {
        bool kick_off;
        int steps;
        Strings events;
    } cycles[] = {
        {false, 2, {"message sense_body", "message sense_body", "opponent ", "update"}},
        {false, 1, {"message sense_body", "opponent ", "update"}},
        {true, 1, {"message hear", "message sense_body", "opponent ", "update"}},
        {false, 1, {"message sense_body", "opponent ", "update"}},
    };
    int cycle = 0;
    for (const auto& c : cycles) {
        SCOPED_TRACE(cycle++);
        if (c.kick_off) {
            // Queued before the step, so the kick-off is heard ahead of that cycle's body state.
            server.hear_referee("kick_off_l");
        }
        for (int step = 0; step < c.steps; ++step) {
            // Each step brings one body state; the first cycle needs two, one to open it and one
            // to end it.
            server.step();
        }
        client.wait_for_next_cycle();
        ASSERT_FALSE(client.no_server_response());
        EXPECT_EQ(world.take_events(), c.events);
        EXPECT_EQ(other_world.take_events(), c.events);
    }
}

TEST_F(Server_Client, TheOnlineCoachsCycleEndsWithItsGlobalView) {
    Online_Coach coach(params);
    ASSERT_EQ(coach.register_coach(), 0);
    testing::internal::CaptureStderr();
    // The reply is read as one message and logged as "message ok".
    coach.connection.send_message("(eye on)", 0);
    coach.client.receive_message(true);
    EXPECT_EQ(coach.world.take_events(), Strings{"message ok"});

    // Neither body state nor sight: the global view alone ends each cycle.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // Queued before the step, so each cycle logs the hear ahead of the global view.
        coach.server.hear_referee("before_kick_off");
        coach.server.step();
        coach.client.wait_for_next_cycle();
        EXPECT_EQ(coach.world.take_events(),
                  (Strings{"message hear", "message see_global", "opponent ", "update"}));
        EXPECT_FALSE(coach.client.no_server_response());
    }
    // Nothing in either cycle was reported as unreadable.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Server_Client, TheOnlineCoachReportsOnlyTheDatagramsItCannotRead) {
    Online_Coach coach(params);
    ASSERT_EQ(coach.register_coach(), 0);
    // What the real server sends a coach when an opponent's goalkeeper talks, when an opponent
    // announces his coach language and when a player of either team gets a new type; then the
    // first two cut short.
    const std::string texts[] = {
        "(hear 110 (p \"Opp\" 1 goalie) \"Paihs9\")",
        "(clang (ver (p \"Opp\" 3) 7 8))",
        "(change_player_type 2)",
        "(change_player_type 3 0)",
        "(hear 110 (p \"Opp\" 1 goalie \"Paihs9\")",
        "(clang (ver (p \"Opp\" 3) 7 8)",
    };
    testing::internal::CaptureStderr();
    // Each text is sent and read in turn; all six reach the world model, even the two cut short,
    // but only those two are reported on the error stream, each as "Unknown format: [text]" on its
    // own line.
    for (const std::string& text : texts) {
        coach.server.send(text);
        coach.client.receive_message(true);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unknown format: [(hear 110 (p \"Opp\" 1 goalie \"Paihs9\")]\n"
              "Unknown format: [(clang (ver (p \"Opp\" 3) 7 8)]\n");
    EXPECT_EQ(coach.world.take_events(),
              (Strings{"message hear", "message clang", "message change_player_type",
                       "message change_player_type", "message hear", "message clang"}));
}

TEST_F(Server_Client, ASilentServerEndsTheCycleAfterTheTimeOut) {
    register_agent();
    server.set_silent(true);
    // Not yet silent: the client decides that only after a time-out.
    EXPECT_FALSE(client.no_server_response());
    const auto start = Clock::now();
    client.wait_for_next_cycle();
    // At least the 5000 ms time-out less 100 ms of tolerance, and under 15000 ms.
    EXPECT_GE(msec_since(start), timeout_usec / 1000 - 100);
    EXPECT_LT(msec_since(start), 3 * timeout_usec / 1000);
    // The cycle still ends as usual, with the opponent name and an update, though no message came.
    EXPECT_EQ(world.take_events(), (Strings{"opponent ", "update"}));
    EXPECT_TRUE(client.no_server_response());
    // Nothing more is received once the server counts as silent.
    server.send("(hear 0 referee play_on)");
    wait_until_arrived();
    // The hear has arrived, yet receiving passes nothing on to the world model.
    client.receive_message(true);
    EXPECT_EQ(world.take_events(), Strings{});
}

TEST_F(Server_Client, ACycleCommandLeavesPartByPartAfterTheBodyAndWhatArrivedMeanwhile) {
    // The sent lists give the order on the wire: body first, then neck turn, view, sense_body,
    // say, point and attention, whatever order the parts were added in; only "(sense_body)" goes
    // without a newline. An empty composite reports command 11 for its body, and an illegal body
    // sends none of the parts, the neck turn not even reported.
    const struct {
        const char* what;
        Soccer_Composite_Command command;
        Strings sent;
        Strings events;
    } cases[] = {
        {"every part",
         Soccer_Composite_Command(Soccer_Command::dash(50))
             .add_attention_to(true, S_Side::Our_Team, 2)
             .add_point_to(true, 10, Degree(20))
             .add_say("hello")
             .add_sense_body()
             .add_change_view(View_Width::Wide, View_Quality::Low)
             .add_turn_neck(Degree(30)),
         {"(dash 50)\n", "(turn_neck 30)\n", "(change_view wide low)\n", "(sense_body)",
          "(say hello)\n", "(pointto 10 20)\n", "(attentionto our 2)\n"},
         {"command 1", "message hear", "neck 30"}},
        {"no body, a neck turn",
         Soccer_Composite_Command().add_turn_neck(Degree(-40)),
         {"(turn_neck -40)\n"},
         {"command 11", "message hear", "neck -40"}},
        {"illegal body",
         Soccer_Composite_Command(Soccer_Command::illegal())
             .add_change_view(View_Width::Narrow, View_Quality::High)
             .add_turn_neck(Degree(10)),
         {},
         {"command 16", "message hear"}},
    };
    register_agent();
    std::size_t already_sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first queues a referee hear, so the drain after the command has a message to
        // take.
        server.send("(hear 0 referee play_on)");
        wait_until_arrived();
        // Reported in order: the body command, then the drained hear, then the neck turn.
        client.send_command(c.command, 0);
        // Read without taking, so the next line can take both logs and compare them.
        EXPECT_EQ(world.events, c.events);
        EXPECT_EQ(other_world.take_events(), world.take_events());
        const Strings sent = sent_after_registration();
        // The list is cumulative since registration, so the slice from already_sent holds this
        // case's datagrams only.
        EXPECT_EQ(Strings(sent.begin() + static_cast<long>(already_sent), sent.end()), c.sent);
        already_sent = sent.size();
    }
}

TEST_F(Server_Client, OnlyBodyCommandsAndNeckTurnsAreReportedToTheWorldModels) {
    const struct {
        Soccer_Command command;
        bool sent;
        Strings events;
    } cases[] = {
        {Soccer_Command::tackle(50), true, {"command 4"}},
        {Soccer_Command::catch_ball(Degree(-20)), true, {"command 5"}},
        {Soccer_Command::wait(), false, {"command 10"}},
        {Soccer_Command::turn_neck(Degree(-45)), true, {"neck -45"}},
        {Soccer_Command::change_view(View_Width::Normal, View_Quality::High), true, {}},
        {Soccer_Command::sense_body(), true, {}},
        {Soccer_Command::say("hi"), true, {}},
        {Soccer_Command::point_to(false), true, {}},
        {Soccer_Command::attention_to(false), true, {}},
    };
    register_agent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.command);
        // -1 means nothing was sent: a wait is reported as "command 10" but never leaves the
        // agent. Body commands are reported by number, a neck turn by its angle, and view,
        // sense_body, say, point and attention not at all.
        const int result = client.send_single_command(c.command, 0);
        EXPECT_EQ(result != -1, c.sent);
        EXPECT_EQ(world.take_events(), c.events);
        EXPECT_EQ(other_world.take_events(), c.events);
    }
}

TEST_F(Server_Client, SightIsKeptFromTheWorldModelsWhileTheViewIsNarrowAndLow) {
    const struct {
        const char* what;
        std::function<void(View_Width, View_Quality)> change_view;
    } cases[] = {
        {"single command",
         [&](View_Width width, View_Quality quality) {
             client.send_single_command(Soccer_Command::change_view(width, quality), 0);
         }},
        {"part of a cycle's command",
         [&](View_Width width, View_Quality quality) {
             client.send_command(Soccer_Composite_Command().add_change_view(width, quality), 0);
         }},
    };
    register_agent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool narrow_low : {true, false}) {
            if (narrow_low) {
                // Narrow and low: the next sight must reach neither model.
                c.change_view(View_Width::Narrow, View_Quality::Low);
            } else {
                c.change_view(View_Width::Normal, View_Quality::High);
            }
            // Discards what the view change itself logged, so only the sight's fate is checked.
            world.take_events();
            server.send(recorded_server_text("(see ", 0));
            wait_until_arrived();
            client.receive_message(true);
            // After the change back to normal and high the sight is passed on again; both ways of
            // changing the view have the same effect.
            EXPECT_EQ(world.take_events(), narrow_low ? Strings{} : Strings{"message see"});
        }
    }
}

TEST_F(Server_Client, MessagesDrainedAfterTheBodyCommandBypassTheSynchroniser) {
    register_agent();
    server.send(recorded_server_text("(sense_body ", 0));
    server.send(recorded_server_text("(see ", 0));
    wait_until_arrived();
    // The first datagram is there; the drain after the dash takes only what has arrived, so the
    // see may be left for a later command.
    client.send_command(Soccer_Command::dash(10), 0);
    // The drain does not wait: a see still on its way is taken by the next one.
    Strings events = world.take_events();
    while (events.size() < 3) {
        wait_until_arrived();
        // Empty composites, whose body is reported as "command 11", drain again until the body
        // state and the sight have both been seen; those reports are filtered out.
        client.send_command(Soccer_Composite_Command(), 0);
        for (const std::string& event : world.take_events()) {
            if (event != "command 11") {
                events.push_back(event);
            }
        }
    }
    EXPECT_EQ(events, (Strings{"command 1", "message sense_body", "message see"}));
    // Drained messages never reach the synchroniser, so the cycle counts as incomplete though both
    // arrived.
    EXPECT_FALSE(client.cycle_information_complete());

    server.send(recorded_server_text("(sense_body ", 0));
    server.send(recorded_server_text("(see ", 0));
    // Read by receive_message instead, the same two make the cycle's information complete.
    client.receive_message(true);
    client.receive_message(true);
    EXPECT_TRUE(client.cycle_information_complete());
}

TEST_F(Server_Client, TheDrainAfterTheBodyCommandStopsInAFlood) {
    register_agent();
    // Three times the drain's limit of hears, so the drain must stop well before the queue is
    // empty.
    const int flood = 3 * SServer_Client::max_drained_messages;
    for (int i = 0; i < flood; ++i) {
        server.send("(hear 0 referee play_on)");
    }
    wait_until_arrived();
    client.send_command(Soccer_Command::dash(10), 0);
    const Strings drained = world.take_events();
    ASSERT_FALSE(drained.empty());
    EXPECT_EQ(drained.front(), "command 1");
    // The first event is the dash; at most max_drained_messages hears follow it.
    EXPECT_LE(drained.size(), 1u + SServer_Client::max_drained_messages);
    // The rest is left for the next receive, none of it lost.
    for (std::size_t i = drained.size() - 1; i < static_cast<std::size_t>(flood); ++i) {
        client.receive_message(true);
    }
    // Drained and received hears add up to all that were sent, so none was dropped.
    EXPECT_EQ(world.take_events().size() + drained.size() - 1, static_cast<std::size_t>(flood));
    EXPECT_FALSE(client.no_server_response());
}

TEST(Server_Client_Game, GameOverIsTheMainWorldModelsFlag) {
    ref_count_ptr<SServer_Param> params(new SServer_Param);
    // A peer that never sends, so the connection gets nothing.
    UDP_Peer nobody;
    SServer_Player_Connection connection(*params, "127.0.0.1", nobody.port(), 0, timeout_usec, -1,
                                         1);
    SServer_Client client(params, &connection, false);
    EXPECT_FALSE(client.game_over());
    Recording_World_Model side_world(*params);
    side_world.game_over_after_update = true;
    side_world.update();
    // The side model's flag is already set, yet game_over stays false: only the main model's
    // snapshot counts.
    client.add_field_recog(&side_world, false);
    EXPECT_FALSE(client.game_over());

    Recording_World_Model main_world(*params);
    client.add_field_recog(&main_world, true);
    EXPECT_FALSE(client.game_over());  // no snapshot yet
    main_world.update();
    EXPECT_FALSE(client.game_over());
    main_world.game_over_after_update = true;
    main_world.update();
    // Only once the main model publishes a snapshot with the flag does game_over turn true.
    EXPECT_TRUE(client.game_over());
}

TEST(Server_Client_Debug_View, TheViewOfACycleGoesOutAsOneDatagramAtTheStartOfTheNext) {
    ref_count_ptr<SServer_Param> params(new SServer_Param);
    UDP_Peer server;
    UDP_Peer debug_server;
    SServer_Player_Connection connection(*params, "127.0.0.1", server.port(), 0, timeout_usec, -1,
                                         1);
    Debug_Client_Connection debug_connection("127.0.0.1", debug_server.port(), timeout_usec);
    // Nothing ever comes from the server here, so each cycle ends at once.
    SServer_Client client(params, &connection, false);
    Recording_World_Model world(*params);
    client.add_field_recog(&world, true);
    client.set_debug_connection(&debug_connection);

    // Set before the first cycle ends; this message appears in no view that follows.
    client.set_message("before any snapshot");
    client.wait_for_next_cycle();
    // A short wait finds no datagram: the first cycle end has no view to send.
    EXPECT_EQ(debug_server.receive(50), std::nullopt);

    client.set_target_teammate(9);
    client.set_target_point(D2_Vector(D2_Vector::XY, 1.5, -2));
    client.set_message("pass");
    client.add_line(D2_Vector(D2_Vector::XY, 0, 0), D2_Vector(D2_Vector::XY, 1, 1));
    // Unmuted only around this wait, so the trace of the view can be captured from stdout, then
    // muted again.
    Debug_Stream::debugstream::instance().set_quiet(false);
    testing::internal::CaptureStdout();
    client.wait_for_next_cycle();
    const std::string trace = testing::internal::GetCapturedStdout();
    Debug_Stream::debugstream::instance().set_quiet(true);
    // Time 1 and player 7 come from the first update's snapshot; the items set since then follow
    // as target teammate, target point, message and line.
    const std::string first =
        "((debug (format-version 2)) (time 1) (s l 7 0 0 0 0 0 0 (c \"-2147483648\"))"
        " (target-teammate 9) (target-point 1.5 -2) (message \"pass\") (line 0 0 1 1))";
    EXPECT_EQ(debug_server.receive(1000), first);
    // The trace starts with two newlines and then the same text inside "%% debug [...]".
    EXPECT_EQ(trace.rfind("\n\n%% debug [" + first + "]\n", 0), 0u) << trace;

    // The items went with that view only.
    client.wait_for_next_cycle();
    // The next view has time 2 from the second update and none of the items, which went out with
    // the earlier view only.
    EXPECT_EQ(debug_server.receive(1000),
              "((debug (format-version 2)) (time 2) (s l 7 0 0 0 0 0 0 (c \"-2147483648\")))");
    // Exactly one datagram per cycle end.
    EXPECT_EQ(debug_server.receive(50), std::nullopt);
}

}  // namespace
