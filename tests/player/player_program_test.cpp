// The player program itself, run as a child process (against the stand-in server where it
// registers).

#include "agent_runtime/soccer_option_analyzer.h"

#include "child_process.h"
#include "program_command_line.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

}  // namespace

TEST(Player_Program, HelpVersionAndBadOptionsEndBeforeAnyConnection) {
    expect_program_early_exits(PLAYER_PATH, "Tolvane", false);
}

TEST(Player_Program, FlatTenMovesToItsSlotInTheLineBeforeKickOff) {
    Standin_Server server;
    Child_Process player(program_arguments(PLAYER_PATH, server, {"-R", "flat-10"}));
    ASSERT_TRUE(server.wait_for("(init ", program_patience)) << player.error_output();
    server.start_cycles();
    // Player 1's slot is the middle of the line, one short of the half-way line before the
    // offside line's margin; where the stand-in leaves that line, the margin keeps it at -2.
    const std::optional<Standin_Server::Datagram> move =
        server.wait_for("(move ", program_patience);
    ASSERT_TRUE(move) << player.error_output();
    EXPECT_EQ(move->text(), "(move -2 0)\n");
    EXPECT_EQ(player.error_output(), "");
}

TEST(Player_Program, TheSweeperMovesToTheGoalLineBeforeKickOff) {
    Standin_Server server;
    server.start_cycles();
    Child_Process player(program_arguments(PLAYER_PATH, server, {"--role", "Sweeper"}));
    // No keeper known and the ball on the centre spot: beside the goal centre, away from it.
    EXPECT_TRUE(server.wait_for("(move -50.5 -1.75)", program_patience)) << player.error_output();
    player.send_signal(SIGINT);
    const std::optional<int> status = player.wait_for_exit(program_patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 0");
    EXPECT_EQ(player.error_output(), "");
}

TEST(Player_Program, OnlineCoachAsksForTheGlobalViewTracesTheTypesAndEndsAtTimeOver) {
    // As the real server, the stand-in sends an online coach no body state and no sight: the
    // global view that the coach asks for makes its cycles, one each step.
    Standin_Server::Options options;
    options.coach = true;
    options.stepped = true;
    Standin_Server server(options);
    // The coach option wins over any role; -D switches the trace on.
    Child_Process coach(program_arguments(PLAYER_PATH, server, {"-c", "--role", "Sweeper", "-D"}));
    ASSERT_TRUE(server.wait_for("(eye on)", program_patience)) << coach.error_output();
    // The coach's handshake reply names no play mode; the referee's next call does.
    server.hear_referee("before_kick_off");
    for (int step = 0; !coach.wait_for_output("Type 17\n speed max = ", 100ms); ++step) {
        ASSERT_LT(step, 100) << coach.error_output();
        server.step();
    }
    EXPECT_TRUE(coach.wait_for_output("Act_Tolvane_Coach::action()", 0ms));

    server.hear_referee("time_over");
    std::optional<int> status;
    for (int step = 0; !(status = coach.wait_for_exit(100ms)); ++step) {
        ASSERT_LT(step, 100) << coach.error_output();
        server.step();
    }
    EXPECT_EQ(described_status(*status), "exit 0");
    EXPECT_NE(coach.output().find("Game is Over\n"), std::string::npos);
    EXPECT_EQ(coach.output().find("No Server Response"), std::string::npos);
    EXPECT_EQ(coach.error_output(), "");

    const std::vector<Standin_Server::Datagram> received = server.received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().bytes, std::string("(init Tolvane (version 8.05))\n") + '\0');
    // The request for the global view and the goodbye: no ear request, which the server
    // refuses from a coach, no view change and no body command.
    EXPECT_EQ(texts_at(received, server.client_port(0)), (Strings{"(eye on)", "(bye)\n"}));
}

TEST(Player_Program, ElevenGoaliesMovesToItsPlaceBeforeKickOff) {
    Standin_Server server;
    Child_Process player(program_arguments(PLAYER_PATH, server, {"-R", "11-goalies"}));
    ASSERT_TRUE(server.wait_for("(init ", program_patience)) << player.error_output();
    server.start_cycles();
    // Player 1 covers the ball at the centre spot from 15.5 in front of our goal.
    const std::optional<Standin_Server::Datagram> move =
        server.wait_for("(move ", program_patience);
    ASSERT_TRUE(move) << player.error_output();
    EXPECT_EQ(move->text(), "(move -37 0)\n");
    EXPECT_EQ(player.error_output(), "");
}

namespace {

bool is_body_command(const std::string& text) {
    for (const char* kind : {"(move ", "(turn ", "(dash ", "(kick ", "(catch ", "(tackle "}) {
        if (text.rfind(kind, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The body commands that reached the stand-in from the client-th registration, in order.
Strings body_commands(const Standin_Server& server, int client) {
    Strings bodies;
    for (const std::string& text : texts_at(server.received(), server.client_port(client))) {
        if (is_body_command(text)) {
            bodies.push_back(text);
        }
    }
    return bodies;
}

// A folder holding only the player program, so that the start script runs it for every
// uniform number, the goalkeeper's too; removed with everything in it.
class Player_Only_Folder {
public:
    Player_Only_Folder() {
        char pattern[] = "/tmp/player_only.XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder = pattern;
        if (::symlink(PLAYER_PATH, (folder + "/player").c_str()) == -1) {
            throw std::runtime_error("symlink failed");
        }
    }
    ~Player_Only_Folder() {
        ::unlink((folder + "/player").c_str());
        ::rmdir(folder.c_str());
    }
    Player_Only_Folder(const Player_Only_Folder&) = delete;
    Player_Only_Folder& operator=(const Player_Only_Folder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};

}  // namespace

TEST(Player_Program, AWholeSideStartedByTheScriptMovesToItsKickOffPlacesAndThenTurns) {
    Standin_Server::Options options;
    options.stepped = true;
    // An agent that chose the narrow low view (a see 15 to 20 ms after its body state) ends
    // each cycle only with the next body state, a step later than the wait below allows for.
    // With the see first, its delay runs from the body state of the step before, at least the
    // pause below: an agent keeps taking every see.
    options.see_first = true;
    constexpr Standin_Server::Milliseconds pause_between_steps = 25ms;
    Standin_Server server(options);
    const Player_Only_Folder bin;
    Child_Process side({START_SCRIPT_PATH, "-h", "127.0.0.1", "-p", std::to_string(server.port()),
                        "-b", bin.path()});
    // Every player has registered and ended its set-up with the ear request.
    // Eleven processes start one after another: generous for a loaded machine.
    ASSERT_TRUE(server.wait_for("(ear ", 90s, 10)) << side.error_output();
    ASSERT_EQ(server.client_count(), 11);

    // Each cycle waits for every player's body command of the cycle before the next one.
    constexpr int steps = 3;
    for (int step = 1; step <= steps; ++step) {
        if (step > 1) {
            std::this_thread::sleep_for(pause_between_steps);
        }
        server.step();
        for (int client = 0; client < 11; ++client) {
            SCOPED_TRACE(client);
            bool answered = false;
            for (int wait = 0; wait < 300 && !answered; ++wait) {
                answered = static_cast<int>(body_commands(server, client).size()) >= step;
                if (!answered) {
                    server.wait_for_count(server.received().size() + 1, 100ms);
                }
            }
            ASSERT_TRUE(answered) << side.error_output();
        }
    }

    struct Place {
        double x;
        double y;
    };
    const Place places[11] = {{-34, 0},        {-34, -13.6},   {-34, 0},       {-34, 13.6},
                              {-22.45, 8.5},   {-22.45, -8.5}, {-12.55, 22.1}, {-10.9, 0},
                              {-12.55, -22.1}, {-2.65, -8.5},  {-2.65, 8.5}};
    for (int client = 0; client < 11; ++client) {
        SCOPED_TRACE(client);
        const Strings bodies = body_commands(server, client);
        ASSERT_GE(bodies.size(), static_cast<std::size_t>(steps));
        // Uniform numbers follow the order of registration.
        const Place& place = places[client];
        double x = 0.0;
        double y = 0.0;
        ASSERT_EQ(std::sscanf(bodies[0].c_str(), "(move %lf %lf)", &x, &y), 2) << bodies[0];
        EXPECT_NEAR(x, place.x, 0.01);
        EXPECT_NEAR(y, place.y, 0.01);
        for (std::size_t i = 1; i < bodies.size(); ++i) {
            EXPECT_EQ(bodies[i].rfind("(turn ", 0), 0u) << bodies[i];
        }
    }

    // As Ctrl-C does: every player says goodbye.
    side.send_signal(SIGINT);
    ASSERT_TRUE(side.wait_for_exit(program_patience));
    for (int client = 0; client < 11; ++client) {
        EXPECT_EQ(texts_at(server.received(), server.client_port(client)).back(), "(bye)\n");
    }
}
