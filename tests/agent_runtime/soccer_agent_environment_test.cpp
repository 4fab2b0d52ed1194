// Whole agents: the sample agent, built on the environment, runs as a child process against
// the stand-in server.

#include "child_process.h"
#include "protocol_corpus.h"
#include "standin_server.h"
#include "udp_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Datagram = Standin_Server::Datagram;

// Far above what a sanitised agent on a loaded machine needs; only a fault waits this long.
constexpr Standin_Server::Milliseconds patience = 10s;

std::string described(int status) { return described_status(status); }

long msec_since(Standin_Server::Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Standin_Server::Clock::now() - start)
            .count());
}

Strings agent_arguments(const Standin_Server& server, const Strings& options) {
    Strings arguments{
        SAMPLE_AGENT_PATH, "--host", "127.0.0.1", "--port", std::to_string(server.port()),
        "--move-to",       "-10",    "5"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// A stepped stand-in server and the sample agent, which sends its debug views to a debug
// server and has registered.
struct Debugged_Stepped_Agent {
    static Standin_Server::Options stepped(bool see_first) {
        Standin_Server::Options options;
        options.stepped = true;
        options.see_first = see_first;
        return options;
    }

    explicit Debugged_Stepped_Agent(bool see_first = false)
        : server(stepped(see_first)),
          agent(agent_arguments(server, {"--with-debug-server", "--debug-host", "127.0.0.1",
                                         "--debug-port", std::to_string(debug_server.port())})) {}

    Standin_Server server;
    UDP_Peer debug_server;
    Child_Process agent;
};

// A stand-in server and the sample agent run against it.
class Sample_Agent : public testing::Test {
protected:
    void start(const Strings& options) { agent.emplace(agent_arguments(server, options)); }

    // The agent has registered and asked for its one standing request.
    void wait_until_registered() {
        ASSERT_TRUE(server.wait_for("(ear (off opp))", patience)) << agent->error_output();
    }

    // The agent's wait status once it has ended within timeout.
    std::string wait_for_end(Standin_Server::Milliseconds timeout = patience) {
        const std::optional<int> status = agent->wait_for_exit(timeout);
        return status ? described(*status) : "still running";
    }

    // What the agent sent to the port the stand-in dedicated to it, in order.
    Strings texts_at_own_port() const { return texts_at(server.received(), server.client_port(0)); }

    Standin_Server server;
    // Declared last: a child still running is killed before the stand-in stops.
    std::optional<Child_Process> agent;
};

TEST(Sample_Agent_Options, HelpVersionAndABadOptionEndTheProgramBeforeAnyConnection) {
    const std::string usage_start = std::string("Usage: ") + SAMPLE_AGENT_PATH + " [option ...]\n";
    const std::string usage_end = "      --pop-empty-queue    let the top action's queue run dry\n";
    const struct {
        Strings options;
        std::string status;
        std::string error_start;
        bool usage;
    } cases[] = {
        {{"--help"}, "exit 0", usage_start, true},
        {{"--version"}, "exit 0", "", false},
        {{"--port", "x"}, "exit 1", "integer number option error [x]\n" + usage_start, true},
        {{"--move-to", "1"}, "exit 1", usage_start, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front());
        Strings arguments{SAMPLE_AGENT_PATH};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Child_Process program(arguments);
        const std::optional<int> status = program.wait_for_exit(patience);
        ASSERT_TRUE(status);
        EXPECT_EQ(described(*status), c.status);
        EXPECT_EQ(program.output(), "");
        const std::string& error = program.error_output();
        EXPECT_EQ(error.substr(0, c.error_start.size()), c.error_start);
        if (c.usage) {
            ASSERT_GE(error.size(), usage_end.size());
            EXPECT_EQ(error.substr(error.size() - usage_end.size()), usage_end);
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

TEST_F(Sample_Agent, RegistersThenSendsEachCyclesCommandPartByPartInTheFixedOrder) {
    server.start_cycles();
    start({"--full-command"});
    // The last part of the fourth cycle's command.
    ASSERT_TRUE(server.wait_for("(attentionto ", patience, 3)) << agent->error_output();

    const std::vector<Datagram> received = server.received();
    ASSERT_EQ(texts_at(received, server.port()), Strings{"(init Tolvane (version 8.05))\n"});
    EXPECT_EQ(received.front().bytes, std::string("(init Tolvane (version 8.05))\n") + '\0');
    const Strings texts = texts_at(received, server.client_port(0));
    EXPECT_EQ(texts.front(), "(ear (off opp))");
    // The view synchroniser may send a change_view of its own while a cycle is received, but
    // nothing comes between the parts of one cycle's command.
    for (int decision = 1; decision <= 4; ++decision) {
        SCOPED_TRACE(decision);
        const std::string say = "(say c" + std::to_string(decision) + ")\n";
        const auto found = std::find(texts.begin(), texts.end(), say);
        ASSERT_NE(found, texts.end());
        ASSERT_GE(found - texts.begin(), 4);
        ASSERT_LE(found + 3, texts.end());
        const Strings expected{decision == 1 ? "(move -10 5)\n" : "(turn 10)\n",
                               "(turn_neck 5)\n",
                               "(change_view narrow high)\n",
                               "(sense_body)",
                               say,
                               "(pointto 10 20)\n",
                               "(attentionto our 2)\n"};
        EXPECT_EQ(Strings(found - 4, found + 3), expected);
    }
    EXPECT_EQ(agent->error_output(), "");
}

TEST_F(Sample_Agent, AnIllegalBodySendsNothingInItsCycle) {
    server.start_cycles();
    start({"--full-command", "--illegal-body"});
    ASSERT_TRUE(server.wait_for("(say c5)", patience)) << agent->error_output();

    Strings texts = texts_at_own_port();
    texts.erase(std::find(texts.begin(), texts.end(), "(say c5)\n") + 1, texts.end());
    Strings says;
    int bodies = 0;
    int neck_turns = 0;
    for (const std::string& text : texts) {
        if (text.rfind("(say ", 0) == 0) {
            says.push_back(text);
        }
        bodies += text.rfind("(move ", 0) == 0 || text.rfind("(turn ", 0) == 0 ? 1 : 0;
        neck_turns += text == "(turn_neck 5)\n" ? 1 : 0;
    }
    EXPECT_EQ(says, (Strings{"(say c1)\n", "(say c3)\n", "(say c5)\n"}));
    EXPECT_EQ(bodies, 3);
    EXPECT_EQ(neck_turns, 3);
}

TEST_F(Sample_Agent, TimeOverEndsTheGameOnceThenTheAgentSaysGoodbye) {
    server.start_cycles();
    start({});
    ASSERT_TRUE(server.wait_for("(move ", patience)) << agent->error_output();
    server.hear_referee("time_over");

    EXPECT_EQ(wait_for_end(), "exit 0");
    EXPECT_EQ(agent->output(), "Game is Over\n");
    EXPECT_EQ(agent->error_output(), "");
    const Strings texts = texts_at_own_port();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "(bye)\n"), 1);
    EXPECT_EQ(texts.back(), "(bye)\n");
}

TEST_F(Sample_Agent, ASilentServerEndsTheRunAfterTheNoResponseTimeOut) {
    // The programs wait five seconds; the test agent half a second.
    const auto started = Standin_Server::Clock::now();
    start({"--no-response-timeout", "500"});
    wait_until_registered();

    EXPECT_EQ(wait_for_end(), "exit 0");
    // Waits never end early; a loaded machine may only stretch them.
    const long msec = msec_since(started);
    EXPECT_GE(msec, 500);
    EXPECT_LT(msec, 5000);
    EXPECT_EQ(agent->output(), "No Server Response\n");
    EXPECT_EQ(agent->error_output(), "");
    const std::optional<Datagram> bye = server.wait_for("(bye)", 10s);
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->server_port, server.client_port(0));
}

TEST(Sample_Agent_Signals, HangUpInterruptAndQuitSayGoodbyeAndEndWithStatusZero) {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        Standin_Server server;
        server.start_cycles();
        Child_Process agent(agent_arguments(server, {}));
        ASSERT_TRUE(server.wait_for("(move ", patience)) << agent.error_output();
        agent.send_signal(signal);

        const std::optional<int> status = agent.wait_for_exit(patience);
        ASSERT_TRUE(status);
        EXPECT_EQ(described(*status), "exit 0");
        EXPECT_EQ(agent.output(), "");
        EXPECT_EQ(agent.error_output(), "");
        const std::optional<Datagram> bye = server.wait_for("(bye)", 10s);
        ASSERT_TRUE(bye);
        EXPECT_EQ(bye->bytes, std::string("(bye)\n") + '\0');
        EXPECT_EQ(bye->server_port, server.client_port(0));
    }
}

TEST(Sample_Agent_Handshake, InitFailsAfterTwoUnansweredAttemptsAndTheAgentStillSaysGoodbye) {
    const struct {
        const char* what;
        std::function<void(Standin_Server&)> peer;
        long timeout_msec;
    } cases[] = {
        {"silent", [](Standin_Server& server) { server.set_silent(true); }, 300},
        // Empty datagrams come all the while; each wait still ends at its time-out.
        {"only empty datagrams", [](Standin_Server& server) { server.send_empty_datagrams(20ms); },
         500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Standin_Server server;
        c.peer(server);
        const auto started = Standin_Server::Clock::now();
        Child_Process agent(agent_arguments(
            server,
            {"--no-response-timeout", std::to_string(c.timeout_msec), "--retry-pause", "200"}));

        // Two waits for a reply, a retry pause apart.
        const std::optional<int> status = agent.wait_for_exit(patience);
        ASSERT_TRUE(status);
        EXPECT_EQ(described(*status), "exit 1");
        EXPECT_GE(msec_since(started), c.timeout_msec + 200 + c.timeout_msec);
        EXPECT_EQ(agent.output(), "");
        EXPECT_EQ(agent.error_output(),
                  "not registered. (Retrying)\nnot registered.\ninit failed.\n");
        ASSERT_TRUE(server.wait_for("(bye)", patience));
        EXPECT_EQ(texts_at(server.received(), server.port()),
                  (Strings{"(init Tolvane (version 8.05))\n", "(init Tolvane (version 8.05))\n",
                           "(bye)\n"}));
    }
}

TEST_F(Sample_Agent, ReconnectRegistersWithTheGivenNumberAndSendsNoInit) {
    // The team must be known to the server before one of its players can come back.
    UDP_Peer teammate;
    ASSERT_TRUE(
        teammate.send_to(server.port(), std::string("(init Tolvane (version 8.05))") + '\0'));
    ASSERT_TRUE(teammate.receive(5000));
    UDP_Peer debug_server;
    server.start_cycles();
    start({"--reconnect", "5", "-d", "-H", "127.0.0.1", "-P", std::to_string(debug_server.port())});
    wait_until_registered();

    const Strings requests = texts_at(server.received(), server.port());
    EXPECT_EQ(requests, (Strings{"(init Tolvane (version 8.05))", "(reconnect Tolvane 5)\n"}));
    // The world model was built with the number asked for: the debug view shows it.
    std::optional<std::string> view = debug_server.receive(static_cast<int>(patience.count()));
    ASSERT_TRUE(view);
    EXPECT_NE(view->find(" (s l 5 "), std::string::npos) << *view;
}

TEST_F(Sample_Agent, AnEmptyQueuePoppedByTheTopActionAbortsWithoutGoodbye) {
    // Abnormal ends of the agent leave no core file behind.
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    server.start_cycles();
    start({"--pop-empty-queue"});

    EXPECT_EQ(wait_for_end(), "signal " + std::to_string(SIGABRT));
    EXPECT_EQ(agent->output(), "");
    EXPECT_EQ(agent->error_output(), "empty queue popped!!\n");
    // The queue's one command went out before it ran dry.
    EXPECT_TRUE(server.wait_for("(move -10 5)", 0ms));
    EXPECT_FALSE(server.wait_for("(bye)", 300ms));
}

TEST(Sample_Agent_Stepped, TheDebugViewGoesOutOncePerCycleWithTheTopActionsItems) {
    Debugged_Stepped_Agent run;
    Standin_Server& server = run.server;
    UDP_Peer& debug_server = run.debug_server;
    Child_Process& agent = run.agent;
    ASSERT_TRUE(server.wait_for("(ear (off opp))", patience)) << agent.error_output();
    // The game time stands still until kick-off; from then on every cycle has its own.
    server.hear_referee("kick_off_l");

    // The view of a cycle leaves once the agent has sent that cycle's command and waits for the
    // next: only then does the next cycle come. A cycle that the synchroniser lets end only
    // with the next body state (a sight measured as narrow and low) sends no view until the
    // next step.
    std::vector<long> times;
    int steps = 0;
    while (times.size() < 4) {
        ASSERT_LT(steps++, 100) << agent.error_output();
        server.step();
        const std::optional<std::string> view = debug_server.receive(1000);
        if (!view) {
            continue;
        }
        ASSERT_EQ(view->rfind("((debug (format-version 2)) (time ", 0), 0u) << *view;
        const long time = std::stol(view->substr(view->find("(time ") + 6));
        if (time == 0) {
            continue;
        }
        SCOPED_TRACE(time);
        // The target point that the action left in the previous cycle.
        EXPECT_NE(view->find(" (target-point -10 5)"), std::string::npos) << *view;
        times.push_back(time);
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i], times[i - 1]);
    }
    EXPECT_EQ(agent.error_output(), "");
}

// The sample agent's body commands to the stand-in, in order, once there are count of them or
// patience is up.
Strings body_commands(const Standin_Server& server, std::size_t count) {
    const auto until = Standin_Server::Clock::now() + patience;
    for (;;) {
        const std::vector<Datagram> received = server.received();
        const Strings bodies = body_commands_at(received, server.client_port(0));
        if (bodies.size() >= count || Standin_Server::Clock::now() > until) {
            return bodies;
        }
        server.wait_for_count(received.size() + 1, 100ms);
    }
}

TEST(Sample_Agent_Stepped, WithoutItsSeeACycleEndsAtTheNextBodyStateAndTheAgentKeepsActing) {
    using Fate = Standin_Server::See_Fate;
    const struct {
        const char* what;
        bool kick_off;
        Fate fate;
        std::string first_body;
    } cases[] = {
        {"sees lost while the clock stands still", false, Fate::Lost, "(move -10 5)\n"},
        {"sees lost", true, Fate::Lost, "(turn 10)\n"},
        {"each see a cycle late", true, Fate::A_Cycle_Late, "(turn 10)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Debugged_Stepped_Agent run;
        Standin_Server& server = run.server;
        UDP_Peer& debug_server = run.debug_server;
        Child_Process& agent = run.agent;
        ASSERT_TRUE(server.wait_for("(ear (off opp))", patience)) << agent.error_output();
        if (c.kick_off) {
            server.hear_referee("kick_off_l");
        }
        server.set_see_fate(c.fate);

        // The cycle of each step ends with the next step's body state. Its view leaves once its
        // command has and the agent waits again; stepping only then keeps the next body state
        // out of the drain after the command, which the synchroniser does not see.
        Strings expected;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            server.step();
            if (step == 1) {
                continue;
            }
            const std::optional<std::string> view =
                debug_server.receive(static_cast<int>(patience.count()));
            ASSERT_TRUE(view) << agent.error_output();
            // The world model has the body state that ended the cycle.
            const int time = c.kick_off ? step - 1 : 0;
            EXPECT_EQ(
                view->rfind("((debug (format-version 2)) (time " + std::to_string(time) + ") ", 0),
                0u)
                << *view;
            expected.push_back(step == 2 ? c.first_body : "(turn 10)\n");
            EXPECT_EQ(body_commands(server, expected.size()), expected);
        }
        EXPECT_EQ(agent.error_output(), "");
    }
}

// The time of the next debug view, that is of the cycle whose command has just left; -1 when
// none comes.
long next_view_time(const UDP_Peer& debug_server) {
    const std::optional<std::string> view =
        debug_server.receive(static_cast<int>(patience.count()));
    if (!view || view->rfind("((debug (format-version 2)) (time ", 0) != 0) {
        return -1;
    }
    return std::stol(view->substr(view->find("(time ") + 6));
}

TEST(Sample_Agent_Stepped, ACycleEndedByTheNextBodyStateIsNotEndedAgainByItsOwnSee) {
    // Each see comes more than 20 ms after the body state before it, so that the agent keeps
    // its view narrow and high, in which every see counts.
    constexpr Standin_Server::Milliseconds pause = 25ms;
    Debugged_Stepped_Agent run(true);
    Standin_Server& server = run.server;
    UDP_Peer& debug_server = run.debug_server;
    Child_Process& agent = run.agent;
    ASSERT_TRUE(server.wait_for("(ear (off opp))", patience)) << agent.error_output();
    server.hear_referee("kick_off_l");

    // A cycle's view leaves once its command has; only then comes the next cycle.
    for (long time = 0; time <= 40; ++time) {
        std::this_thread::sleep_for(pause);
        server.step();
        ASSERT_EQ(next_view_time(debug_server), time) << agent.error_output();
    }
    // The see of 41 is lost: the body state of 42 ends the wait. The see of 42 comes after the
    // agent has answered that body state, and ends nothing more.
    server.set_see_fate(Standin_Server::See_Fate::Lost);
    server.step();
    server.step();
    EXPECT_EQ(next_view_time(debug_server), 42);
    std::this_thread::sleep_for(pause);
    server.send(recorded_server_text("(see ", 42));
    server.set_see_fate(Standin_Server::See_Fate::On_Time);
    std::this_thread::sleep_for(pause);
    server.step();
    EXPECT_EQ(next_view_time(debug_server), 43);
    // The time stands still after time over: one more cycle of 43, then goodbye.
    server.hear_referee("time_over");
    std::this_thread::sleep_for(pause);
    server.step();
    const std::optional<int> status = agent.wait_for_exit(patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described(*status), "exit 0");
    EXPECT_EQ(agent.output(), "Game is Over\n");
    EXPECT_EQ(agent.error_output(), "");

    // One body command a cycle: 0 to 40, 42, 43 and 43 after time over.
    ASSERT_TRUE(server.wait_for("(bye)", patience));
    Strings expected{"(ear (off opp))", "(turn 10)\n", "(change_view narrow high)\n"};
    expected.insert(expected.end(), 40 + 3, "(turn 10)\n");
    expected.push_back("(bye)\n");
    EXPECT_EQ(texts_at(server.received(), server.client_port(0)), expected);
}

}  // namespace
