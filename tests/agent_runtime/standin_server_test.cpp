// The stand-in server against the recorded traffic of the real one.

#include "standin_server.h"

#include "protocol_corpus.h"
#include "udp_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

bool is_control_reply(const std::string& text) {
    return text.rfind("(warning ", 0) == 0 || text.rfind("(error ", 0) == 0 ||
           text.rfind("(ok ", 0) == 0;
}

// The next datagram the peer gets begins with start.
void expect_next_begins(const UDP_Peer& peer, const std::string& start) {
    const std::optional<std::string> got = peer.receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->rfind(start, 0), 0u) << *got;
}

// A datagram from the stand-in with its kind ("sense_body", "see", "hear") and time; empty
// when none comes.
struct Message {
    std::string bytes;
    std::string kind;
    int time = -1;
};

Message next_message(const UDP_Peer& peer) {
    const std::optional<std::string> got = peer.receive();
    if (!got) {
        return {};
    }
    const std::size_t space = got->find(' ');
    return {*got, got->substr(1, space - 1), std::atoi(got->c_str() + space + 1)};
}

// The player joins the server as the left side's first player.
void join_first(const Standin_Server& server, const UDP_Peer& player) {
    ASSERT_TRUE(player.send_to(server.port(), std::string("(init CapA (version 8.05))\n\0", 28)));
    ASSERT_EQ(player.receive(), std::string("(init l 1 before_kick_off)\0", 27));
}

// The recorded clients' datagrams, sent again from one peer socket each; a datagram that went
// to the init port goes to the stand-in's init port, any other to that client's own port.
class Replay {
public:
    explicit Replay(Standin_Server& server) : server(server) {}

    void send(const Recorded_Datagram& d) {
        std::unique_ptr<UDP_Peer>& peer = peers[d.client];
        if (!peer) {
            peer = std::make_unique<UDP_Peer>();
        }
        const int port = d.port == 6000 ? server.port() : client_ports.at(d.client);
        ASSERT_TRUE(peer->send_to(port, d.bytes));
        // Taken one by one: datagrams to two ports could otherwise be read out of order.
        ASSERT_TRUE(server.wait_for_count(++sent, 1s));
    }

    // The next datagram to the client: its text and whether it came from the init port.
    std::optional<std::pair<std::string, bool>> receive(const std::string& client) {
        int from = 0;
        const std::optional<std::string> bytes = peers.at(client)->receive(500, &from);
        if (!bytes) {
            return std::nullopt;
        }
        if (from != server.port()) {
            client_ports[client] = from;
        }
        EXPECT_EQ(bytes->find('\0'), bytes->size() - 1) << *bytes;
        return std::make_pair(bytes->substr(0, bytes->find('\0')), from == server.port());
    }

private:
    Standin_Server& server;
    std::map<std::string, std::unique_ptr<UDP_Peer>> peers;
    std::map<std::string, int> client_ports;
    std::size_t sent = 0;
};

TEST(Standin_Server, AnswersTheRecordedInitRequestsAsTheRealServerDid) {
    Standin_Server::Options options;
    options.send_parameters = false;
    Standin_Server server(options);
    Replay replay(server);
    const std::vector<Recorded_Datagram> traffic = load_recorded_traffic("init_requests.txt");
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const Recorded_Datagram& d = traffic[i];
        if (d.from_server) {
            continue;
        }
        SCOPED_TRACE("line " + std::to_string(d.line));
        replay.send(d);
        if (i + 1 == traffic.size() || !traffic[i + 1].from_server) {
            continue;  // the real server said nothing to this one
        }
        const Recorded_Datagram& answer = traffic[i + 1];
        const auto got = replay.receive(d.client);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->first, answer.text());
        EXPECT_EQ(got->second, answer.port == 6000);
    }
}

TEST(Standin_Server, AnswersARecordedPlayersCommandsWithTheRecordedWarningsAndErrors) {
    Standin_Server::Options options;
    options.send_parameters = false;
    options.reply_delay = 1ms;
    Standin_Server server(options);
    Replay replay(server);
    // After "(compression 0)" and its "ok" the real server compressed everything.
    const std::vector<Recorded_Datagram> traffic = load_recorded_traffic("player_commands.txt");
    std::vector<std::string> expected;
    for (const Recorded_Datagram& d : traffic) {
        if (d.client == "A1" && d.from_server && is_control_reply(d.text())) {
            expected.push_back(d.text());
            if (d.text() == "(ok compression 0)") {
                break;
            }
        }
    }
    for (const Recorded_Datagram& d : traffic) {
        if (d.client != "A1" || d.from_server) {
            continue;
        }
        replay.send(d);
        if (d.port == 6000 && d.text().rfind("(init ", 0) == 0) {
            ASSERT_TRUE(replay.receive("A1"));  // learns the client's port
        }
        if (d.text().rfind("(compression 0)", 0) == 0) {
            break;
        }
    }
    ASSERT_EQ(expected.back(), "(ok compression 0)");
    std::vector<std::string> replies;
    while (replies.size() < expected.size()) {
        const auto got = replay.receive("A1");
        if (!got) {
            break;
        }
        replies.push_back(got->first);
    }
    ASSERT_EQ(replies.size(), expected.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i], expected[i]) << i;
    }
}

TEST(Standin_Server, SendsEmptyDatagramsFromTheInitPortInsteadOfRegistering) {
    Standin_Server server;
    server.send_empty_datagrams(20ms);
    UDP_Peer peer;
    ASSERT_TRUE(peer.send_to(server.port(), std::string("(init CapA (version 8.05))") + '\0'));
    // The answer and two more.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int from = 0;
        const std::optional<std::string> bytes = peer.receive(1000, &from);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, "");
        EXPECT_EQ(from, server.port());
    }
    EXPECT_EQ(server.client_count(), 0);
}

TEST(Standin_Server, RunsCyclesOfSenseBodyAndSeeWhoseTimeStartsWithTheKickOff) {
    Standin_Server::Options options;
    options.cycle_period = 40ms;
    options.see_delay = 15ms;
    options.send_parameters = false;
    Standin_Server server(options);
    UDP_Peer player;
    join_first(server, player);

    server.start_cycles();
    Message previous = next_message(player);
    ASSERT_EQ(previous.bytes.rfind("(sense_body 0 (view_mode high normal) ", 0), 0u)
        << previous.bytes;
    server.hear_referee("kick_off_l");

    // However late either thread runs: each see follows its sense_body, and the time stays 0
    // until the hear, which may come before or after cycles of 0 and their sees.
    bool heard = false;
    while (!(previous.kind == "see" && previous.time == 1)) {
        const Message next = next_message(player);
        SCOPED_TRACE(next.bytes.substr(0, 16));
        if (next.kind == "hear") {
            ASSERT_FALSE(heard);
            ASSERT_EQ(next.bytes, std::string("(hear 0 referee kick_off_l)\0", 28));
            heard = true;
            continue;
        }
        if (previous.kind == "sense_body") {
            ASSERT_EQ(next.kind, "see");
            ASSERT_EQ(next.time, previous.time);
        } else {
            ASSERT_EQ(next.kind, "sense_body");
            ASSERT_EQ(next.time, heard ? 1 : 0);
        }
        previous = next;
    }

    server.set_silent(true);
    while (player.receive(0)) {
        // what was sent before: loopback has queued it already
    }
    EXPECT_FALSE(player.receive(3 * 40));
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(Standin_Server, AStepIsOneCycleAndTheOnlineCoachGetsOnlyItsGlobalView) {
    Standin_Server::Options options;
    options.stepped = true;
    options.send_parameters = false;
    options.reply_delay = 0ms;
    Standin_Server server(options);
    UDP_Peer player;
    join_first(server, player);
    options.coach = true;
    Standin_Server coach_server(options);
    UDP_Peer coach;
    int coach_port = 0;
    ASSERT_TRUE(
        coach.send_to(coach_server.port(), std::string("(init CapA (version 8.05))\n\0", 28)));
    ASSERT_EQ(coach.receive(300, &coach_port), std::string("(init l ok)\0", 12));

    // Nothing runs by itself; each step is one cycle, its see right after its sense_body.
    EXPECT_FALSE(player.receive(100));
    server.step();
    expect_next_begins(player, "(sense_body 0 ");
    expect_next_begins(player, "(see 0 ");

    // The real server refuses a player's requests from a coach and sends a coach no body state
    // and no sight; its global view comes once it is asked for.
    const struct {
        std::string request;
        std::string reply;
    } requests[] = {
        {"(ear (off opp))", "(error unknown_command)"},
        {"(change_view narrow high)", "(error unknown_command)"},
        {"(eye on)", "(ok eye on)"},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.request);
        coach_server.step();
        ASSERT_TRUE(coach.send_to(coach_port, r.request + '\0'));
        EXPECT_EQ(coach.receive(), r.reply + '\0');
    }
    coach_server.hear_referee("kick_off_l");
    EXPECT_EQ(coach.receive(), std::string("(hear 0 referee kick_off_l)\0", 28));
    coach_server.step();
    EXPECT_EQ(coach.receive(),
              std::string("(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
                          "((p \"Tolvane\" 1) -3 -37 0 0 0 0))") +
                  '\0');
    EXPECT_FALSE(coach.receive(100));
}

TEST(Standin_Server, ASteppedSeeIsLostOrHeldBackUntilTheNextSenseBody) {
    Standin_Server::Options options;
    options.stepped = true;
    options.send_parameters = false;
    Standin_Server server(options);
    UDP_Peer player;
    join_first(server, player);
    server.hear_referee("kick_off_l");
    ASSERT_TRUE(player.receive());

    using Fate = Standin_Server::See_Fate;
    const struct {
        Fate fate;
        std::vector<std::string> starts;
    } steps[] = {
        {Fate::Lost, {"(sense_body 0 "}},
        {Fate::A_Cycle_Late, {"(sense_body 1 "}},
        {Fate::A_Cycle_Late, {"(sense_body 2 ", "(see 1 "}},
        {Fate::On_Time, {"(sense_body 3 ", "(see 2 ", "(see 3 "}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.starts.front());
        server.set_see_fate(s.fate);
        server.step();
        for (const std::string& start : s.starts) {
            expect_next_begins(player, start);
        }
    }
    EXPECT_FALSE(player.receive(100));
}

}  // namespace
