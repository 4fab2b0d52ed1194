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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
