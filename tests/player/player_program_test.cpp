// The player program itself, run as a child process (against the stand-in server where it
// registers).

#include "agent_runtime/soccer_option_analyzer.h"

#include "child_process.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

constexpr Standin_Server::Milliseconds patience = 10s;

// The usage text the program writes, from the analyser with the program's defaults.
std::string player_usage() {
    Soccer_Option_Analyzer options("Tolvane", false, false, "localhost", 6000, false, "", 0, 8, 5);
    std::vector<char*> argv{const_cast<char*>(PLAYER_PATH), nullptr};
    options.analyze(1, argv.data());
    std::ostringstream usage;
    options.usage(usage);
    return usage.str();
}

Strings player_arguments(const Standin_Server& server, const Strings& options) {
    Strings arguments{PLAYER_PATH, "--host", "127.0.0.1", "--port", std::to_string(server.port())};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

}  // namespace

TEST(Player_Program, HelpVersionAndBadOptionsEndBeforeAnyConnection) {
    const std::string usage = player_usage();
    ASSERT_FALSE(usage.empty());
    const struct {
        Strings options;
        std::string status;
        std::string error;
    } cases[] = {
        {{"--help"}, "exit 0", usage},
        {{"--help", "--version"}, "exit 0", usage},
        {{"--version"}, "exit 0", ""},
        {{"--colour"}, "exit 1", "Unknown option \"-\"\n" + usage},
        {{"-p", "70000"}, "exit 1", "port number must in [1,65535].\n" + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front());
        Strings arguments{PLAYER_PATH};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Child_Process player(arguments);
        const std::optional<int> status = player.wait_for_exit(patience);
        ASSERT_TRUE(status);
        EXPECT_EQ(described_status(*status), c.status);
        EXPECT_EQ(player.output(), "");
        EXPECT_EQ(player.error_output(), c.error);
    }
}

TEST(Player_Program, ARoleWithoutItsStrategyEndsTheProgramAfterRegistering) {
    Standin_Server server;
    Child_Process player(player_arguments(server, {"--role", "Sweeper"}));
    const std::optional<int> status = player.wait_for_exit(patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(player.error_output(), "Can't allocate action!!\n");
    // It registered, and the environment still said goodbye.
    const Strings texts = texts_at(server.received(), server.client_port(0));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "(bye)\n");
}

TEST(Player_Program, OnlineCoachAsksForTheGlobalViewTracesTheTypesAndEndsAtTimeOver) {
    // As the real server, the stand-in sends an online coach no body state and no sight: the
    // global view that the coach asks for makes its cycles, one each step.
    Standin_Server::Options options;
    options.coach = true;
    options.stepped = true;
    Standin_Server server(options);
    // The coach option wins over any role; -D switches the trace on.
    Child_Process coach(player_arguments(server, {"-c", "--role", "Sweeper", "-D"}));
    ASSERT_TRUE(server.wait_for("(eye on)", patience)) << coach.error_output();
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
