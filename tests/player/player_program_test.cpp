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
    Child_Process player(player_arguments(server, {"--role", "sweeper"}));
    const std::optional<int> status = player.wait_for_exit(patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(player.error_output(), "Can't allocate action!!\n");
    // It registered, and the environment still said goodbye.
    const Strings texts = texts_at(server.received(), server.client_port(0));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "(bye)\n");
}

TEST(Player_Program, OnlineCoachSendsNoBodyTracesTheTypesAndEndsAtTimeOver) {
    Standin_Server::Options options;
    options.coach = true;
    Standin_Server server(options);
    server.start_cycles();
    // The coach option wins over any role; -D switches the trace on.
    Child_Process coach(player_arguments(server, {"-c", "--role", "Sweeper", "-D"}));
    // The coach's handshake reply names no play mode; the referee's next call does.
    ASSERT_TRUE(server.wait_for("(ear (off opp))", patience)) << coach.error_output();
    server.hear_referee("before_kick_off");
    ASSERT_TRUE(coach.wait_for_output("Type 17\n speed max = ", patience)) << coach.error_output();
    EXPECT_TRUE(coach.wait_for_output("Act_Tolvane_Coach::action()", patience));
    server.hear_referee("time_over");
    const std::optional<int> status = coach.wait_for_exit(patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 0");
    EXPECT_NE(coach.output().find("Game is Over\n"), std::string::npos);
    EXPECT_EQ(coach.error_output(), "");

    const std::vector<Standin_Server::Datagram> received = server.received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().bytes, std::string("(init Tolvane (version 8.05))\n") + '\0');
    // Nothing but the standing request, the view changes of the synchroniser and the goodbye.
    for (const std::string& text : texts_at(received, server.client_port(0))) {
        EXPECT_TRUE(text == "(ear (off opp))" || text == "(bye)\n" ||
                    text.rfind("(change_view ", 0) == 0)
            << text;
    }
}
