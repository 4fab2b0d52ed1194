// The goalie program itself, run as a child process against the stand-in server, which steps
// its cycles at the test's call.

#include "agent_runtime/soccer_option_analyzer.h"

#include "child_process.h"
#include "program_command_line.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

Strings goalie_arguments(const Standin_Server& server, const Strings& options) {
    return program_arguments(GOALIE_PATH, server, options);
}

// The moves that bring the keeper from where the stand-in's sight places him, (-3, -37), to
// the front of our goal in four equal steps.
const Strings moves_to_goal{"(move -14.75 -27.75)\n", "(move -26.5 -18.5)\n",
                            "(move -38.25 -9.25)\n", "(move -50 0)\n"};

// A cycle's messages that reach the keeper while he is still sending his last command are
// read there and complete no cycle of his: when his answer does not come, the stand-in steps
// again. Extra cycles cost nothing here, as each cycle gets at most one answer.
constexpr Standin_Server::Milliseconds answer_wait = 1s;
constexpr int step_attempts = 10;

// Steps the stand-in until the keeper has sent count moves; false when they do not come.
bool step_until_moves(Standin_Server& server, int count) {
    for (int move = 0; move < count; ++move) {
        int attempt = 0;
        do {
            if (++attempt > step_attempts) {
                return false;
            }
            server.step();
        } while (!server.wait_for("(move ", answer_wait, move));
    }
    return true;
}

// The referee ends the game; the keeper ends with the next cycle he completes.
std::optional<int> end_game(Standin_Server& server, Child_Process& goalie) {
    server.hear_referee("time_over");
    std::optional<int> status;
    for (int attempt = 0; attempt < step_attempts && !status; ++attempt) {
        server.step();
        status = goalie.wait_for_exit(answer_wait);
    }
    // The goodbye leaves just before the process ends.
    server.wait_for("(bye)", program_patience);
    return status;
}

// What he sent to his port, view changes left out: the view follows the see delays measured
// on the wall clock, which a loaded machine changes.
Strings sent_without_view_changes(Standin_Server& server) {
    Strings texts = texts_at(server.received(), server.client_port(0));
    texts.erase(
        std::remove_if(texts.begin(), texts.end(),
                       [](const std::string& text) { return text.rfind("(change_view ", 0) == 0; }),
        texts.end());
    return texts;
}

}  // namespace

TEST(Goalie_Program, HelpVersionAndBadOptionsEndBeforeAnyConnection) {
    expect_program_early_exits(GOALIE_PATH, "harnel", true);
}

TEST(Goalie_Program, RegistersAsTheGoalkeeperAndWalksToTheGoalBeforeKickOff) {
    // The role and the coach option change nothing; -f only changes the registration.
    const struct {
        Strings options;
        std::string init;
    } cases[] = {
        {{}, "(init harnel (version 8.05) (goalie))\n"},
        {{"--role", "Sweeper", "-t", "Keepers"}, "(init Keepers (version 8.05) (goalie))\n"},
        {{"-f"}, "(init harnel (version 8.05))\n"},
        {{"-c", "-R", "test"}, "(init harnel (version 8.05) (goalie))\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.init);
        Standin_Server server(stepped_server());
        Child_Process goalie(goalie_arguments(server, c.options));
        ASSERT_TRUE(server.wait_for("(ear ", program_patience)) << goalie.error_output();
        ASSERT_TRUE(step_until_moves(server, 4)) << goalie.error_output();
        // In place and facing the opponents' goal, he waits for the kick-off.
        server.step();
        server.step();

        const std::optional<int> status = end_game(server, goalie);
        ASSERT_TRUE(status);
        EXPECT_EQ(described_status(*status), "exit 0");
        EXPECT_EQ(goalie.output(), "Game is Over\n");
        EXPECT_EQ(goalie.error_output(), "");
        const std::vector<Standin_Server::Datagram> received = server.received();
        ASSERT_FALSE(received.empty());
        // The first datagram; the goalie mark is also what spares a keeper the start delay.
        EXPECT_EQ(received.front().text(), c.init);
        Strings expected{"(ear (off opp))"};
        expected.insert(expected.end(), moves_to_goal.begin(), moves_to_goal.end());
        expected.push_back("(bye)\n");
        EXPECT_EQ(sent_without_view_changes(server), expected);
    }
}

TEST(Goalie_Program, IsSilentAtTimeOverThoughHisWalkIsNotDone) {
    Standin_Server server(stepped_server());
    Child_Process goalie(goalie_arguments(server, {}));
    ASSERT_TRUE(server.wait_for("(ear ", program_patience)) << goalie.error_output();
    ASSERT_TRUE(step_until_moves(server, 2)) << goalie.error_output();

    const std::optional<int> status = end_game(server, goalie);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 0");
    EXPECT_EQ(goalie.output(), "Game is Over\n");
    EXPECT_EQ(goalie.error_output(), "");
    EXPECT_EQ(sent_without_view_changes(server),
              (Strings{"(ear (off opp))", moves_to_goal[0], moves_to_goal[1], "(bye)\n"}));
}
