// The defender program itself, run as a child process against the stepped stand-in server.

#include "agent_runtime/soccer_option_analyzer.h"

#include "child_process.h"
#include "program_command_line.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// The first body command after registering, and the registration itself.
struct Start {
    std::string init;
    std::string move;
};

Start start_before_kick_off(const Strings& options) {
    Standin_Server server(stepped_server());
    Child_Process df_player(program_arguments(DF_PLAYER_PATH, server, options));
    Start start;
    if (!server.wait_for("(ear (off opp))", program_patience)) {
        ADD_FAILURE() << "no registration: " << df_player.error_output();
        return start;
    }
    const std::optional<Standin_Server::Datagram> move = step_until(server, "(move ");
    if (!move) {
        ADD_FAILURE() << "no move: " << df_player.error_output();
        return start;
    }
    start.init = server.received().front().text();
    start.move = move->text();
    df_player.send_signal(SIGINT);
    const std::optional<int> status = df_player.wait_for_exit(program_patience);
    EXPECT_TRUE(status && described_status(*status) == "exit 0");
    EXPECT_EQ(df_player.error_output(), "");
    return start;
}

}  // namespace

TEST(Df_Player_Program, HelpVersionAndBadOptionsEndBeforeAnyConnection) {
    expect_program_early_exits(DF_PLAYER_PATH, "Vosk02", false);
}

TEST(Df_Player_Program, RegistersAsVosk02AndWalksToItsFormationPointBeforeKickOff) {
    struct Case {
        Strings options;
        std::string init;
        std::string move;
    };
    const Case cases[] = {
        // Number 1 without a role, and a role word of the player program, which is no role
        // here: the back line on the centre line.
        {{}, "(init Vosk02 (version 8.05))", "(move -34 0)\n"},
        {{"--role", "test"}, "(init Vosk02 (version 8.05))", "(move -34 0)\n"},
        {{"--role", "sweeper"}, "(init Vosk02 (version 8.05))", "(move -34 0)\n"},
        // A formation role: the front of the kick-off formation on the plus side, held 5 behind
        // the offside line, the halfway line while no opponent is seen.
        {{"--role", "+FW"}, "(init Vosk02 (version 8.05))", "(move -5 25.5)\n"},
        // A goalkeeper registers as such and plays the same strategy.
        {{"--goalie"}, "(init Vosk02 (version 8.05) (goalie))", "(move -34 0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? std::string("no options") : c.options.back());
        const Start start = start_before_kick_off(c.options);
        EXPECT_EQ(start.init, c.init + "\n");
        EXPECT_EQ(start.move, c.move);
    }
}

TEST(Df_Player_Program, TheSweeperRoleMovesToTheGoalLine) {
    // No keeper known and the ball on the centre spot: beside the goal centre, away from it.
    const Start start = start_before_kick_off({"--role", "Sweeper"});
    EXPECT_EQ(start.move, "(move -50.5 -1.75)\n");
}

TEST(Df_Player_Program, TheCoachOptionWinsOverTheSweeperRole) {
    Standin_Server::Options options = stepped_server();
    options.coach = true;
    Standin_Server server(options);
    Child_Process coach(program_arguments(DF_PLAYER_PATH, server, {"-c", "--role", "Sweeper"}));
    ASSERT_TRUE(server.wait_for("(eye on)", program_patience)) << coach.error_output();
    server.hear_referee("time_over");
    std::optional<int> status;
    for (int step = 0; !(status = coach.wait_for_exit(100ms)); ++step) {
        ASSERT_LT(step, 100) << coach.error_output();
        server.step();
    }
    EXPECT_EQ(described_status(*status), "exit 0");
    EXPECT_EQ(coach.error_output(), "");
    const std::vector<Standin_Server::Datagram> received = server.received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().text(), "(init Vosk02 (version 8.05))\n");
    // The coach's requests only: no body command.
    EXPECT_EQ(texts_at(received, server.client_port(0)), (Strings{"(eye on)", "(bye)\n"}));
}
