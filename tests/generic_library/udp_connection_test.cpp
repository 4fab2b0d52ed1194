/*
 * Tests a UDP client connection against a local UDP_Peer acting as the server. A connection is
 * built from a host, port, trace flag, receive buffer size, time-out in microseconds and a final
 * flag. The tests cover single-datagram sends and the receive family: into a string, a
 * reference-counted string or char buffer, or raw bytes. A receive waits for the connection's own
 * time-out when passed true, does not wait when passed false, or waits a given number of
 * microseconds when passed an int. Further cases check that oversized datagrams are dropped,
 * senders other than the peer are skipped, and the peer port is learned from replies. The rest
 * cover connectivity, tracing, construction and close failures, signal interruption, and a
 * subclass that replaces the byte receive.
 */
#include "udp_connection/udp_connection.h"

#include "debug_stream/debug_stream.h"
#include "udp_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// 0.2 s keeps waiting tests quick while leaving time for loopback delivery.
constexpr int timeout_usec = 200000;
// Eight bytes, so a nine-byte datagram is one byte too long and an eight-byte one fits exactly.
constexpr int buffer_size = 8;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long msec_since(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Reads the port the connection's socket is bound to, so the server knows where to send.
int local_port(const UDP_Connection& connection) {
    return UDP_Peer::local_port(connection.socket_descriptor());
}

int peer_port(const UDP_Connection& connection) {
    // sin_port is held in network byte order.
    return ntohs(connection.peer_address().sin_port);
}

// Turns the debug stream on for one scope, so a failing assertion cannot leave it audible.
struct Audible_Debug_Stream {
    Audible_Debug_Stream() { debug_stream.set_quiet(false); }
    ~Audible_Debug_Stream() { debug_stream.set_quiet(true); }
};

// A server socket and a client connection to it, as the agent runtime sets them up.
class Udp_Connection : public testing::Test {
protected:
    UDP_Peer server;
    // Members initialise in declaration order, so server is already bound when its port is read
    // here.
    UDP_Connection connection{"127.0.0.1", server.port(), false, buffer_size, timeout_usec, false};

    void server_sends(const std::string& data) {
        // A failed ASSERT only leaves this helper, so the calling test carries on.
        ASSERT_TRUE(server.send_to(local_port(connection), data));
    }
};

TEST_F(Udp_Connection, SendsExactlyTheTextAsOneDatagram) {
    // An empty text goes out as a zero-length datagram, and send returns 0.
    for (const std::string text : {"(init Team)", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(connection.send(text), static_cast<int>(text.size()));
        EXPECT_EQ(server.receive(), text);
    }
}

TEST_F(Udp_Connection, ReceivesAtMostBufferSizeBytes) {
    const struct {
        std::string sent;
        std::string received;
    } cases[] = {
        {"12345678", "12345678"},
        {std::string("ab\0", 3), std::string("ab\0", 3)},
        {"", ""},
    };
    // An exactly full datagram, an embedded NUL and an empty datagram all arrive intact, replacing
    // the old text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        server_sends(c.sent);
        std::string text = "old";
        EXPECT_EQ(connection.receive(text, timeout_usec, false),
                  static_cast<int>(c.received.size()));
        EXPECT_EQ(text, c.received);
    }
}

constexpr const char* truncation_line = "Dropped a datagram longer than the receive buffer.\n";

// A cut datagram would read as another, shorter message: every form of receive drops it with
// one line and takes the next whole datagram.
TEST_F(Udp_Connection, DatagramLongerThanTheBufferIsDroppedWithOneLine) {
    // Covers the three kinds of receive: an int time-out, a bool wait, and a null-terminated
    // buffer read back up to its NUL.
    const std::function<int(std::string&)> receives[] = {
        [&](std::string& text) { return connection.receive(text, timeout_usec, false); },
        [&](std::string& text) { return connection.receive(text, true, true); },
        [&](std::string& text) {
            ref_count_ptr<char> buffer;
            const int result = connection.receive_buffer(&buffer, true, true, false);
            text = buffer.get();
            return result;
        },
    };
    for (const auto& receive : receives) {
        // The oversized datagram is queued first, so the receive must drop it and return the short
        // one behind it.
        server_sends("123456789");  // one byte more than the buffer holds
        server_sends("1234");
        testing::internal::CaptureStderr();
        std::string text;
        EXPECT_EQ(receive(text), 4);
        EXPECT_EQ(text, "1234");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), truncation_line);
    }

    // Only an oversized datagram is pending this time. The receive does not wait, so waiting for
    // readability first makes sure it has arrived.
    server_sends("123456789AB");
    ASSERT_TRUE(UDP_Peer::wait_readable(connection.socket_descriptor(), 300));
    testing::internal::CaptureStderr();
    std::string text = "old";
    // Dropping the datagram leaves nothing to return, so the result is -1 and the text is emptied.
    EXPECT_EQ(connection.receive(text, false, false), -1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), truncation_line);
}

TEST(Udp_Connection_Without_Time_Out, DatagramLongerThanTheBufferIsDroppedWithOneLine) {
    UDP_Peer server;
    UDP_Connection connection("127.0.0.1", server.port(), false, buffer_size, 0, false);
    // With a time-out of 0, the blocking receive path also drops the oversized datagram.
    ASSERT_TRUE(server.send_to(local_port(connection), "123456789"));
    ASSERT_TRUE(server.send_to(local_port(connection), "x"));
    testing::internal::CaptureStderr();
    std::string text;
    EXPECT_EQ(connection.receive(text, true, false), 1);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), truncation_line);
}

TEST_F(Udp_Connection, NullTerminatedBufferKeepsAllBytesAndTheTerminator) {
    server_sends("12345678");
    ref_count_ptr<char> buffer;
    // A null-terminated buffer holds all eight bytes plus a terminator, so nine bytes are
    // compared.
    ASSERT_EQ(connection.receive_buffer(&buffer, true, timeout_usec, false), buffer_size);
    EXPECT_EQ(std::string(buffer.get(), buffer_size + 1), std::string("12345678\0", 9));
}

TEST_F(Udp_Connection, FailedReceivesLeaveEmptyDestinations) {
    // After a failed receive the buffer is not null but holds an empty string.
    ref_count_ptr<char> buffer(new char[4]{'o', 'l', 'd', 0});
    EXPECT_EQ(connection.receive_buffer(&buffer, true, false, false), -1);
    ASSERT_FALSE(buffer.is_null());
    EXPECT_EQ(buffer.get()[0], '\0');

    ref_count_ptr<std::string> counted(new std::string("old"));
    EXPECT_EQ(connection.receive(&counted, false, false), -1);
    ASSERT_FALSE(counted.is_null());
    EXPECT_EQ(*counted, "");

    std::string text = "old";
    EXPECT_EQ(connection.receive(text, false, false), -1);
    EXPECT_EQ(text, "");
}

// With a null destination, every variant returns -1 and the pending datagram stays for the receive
// below.
TEST_F(Udp_Connection, NullDestinationFailsWithoutConsumingTheDatagram) {
    server_sends("x");
    ASSERT_TRUE(UDP_Peer::wait_readable(connection.socket_descriptor(), 300));
    EXPECT_EQ(connection.receive(static_cast<ref_count_ptr<std::string>*>(nullptr), true, false),
              -1);
    EXPECT_EQ(connection.receive(static_cast<ref_count_ptr<std::string>*>(nullptr), 0, false), -1);
    EXPECT_EQ(connection.receive_buffer(nullptr, true, true, false), -1);
    EXPECT_EQ(connection.receive_buffer(nullptr, true, 0, false), -1);
    std::string text;
    EXPECT_EQ(connection.receive(text, false, false), 1);
    EXPECT_EQ(text, "x");
}

// The runtime's own time-out is long, so any wait well below it comes from the int argument.
TEST(Udp_Connection_Overloads, IntArgumentWaitsThatLongAndFalseDoesNotWait) {
    UDP_Peer server;
    // A 5 s time-out, so a wait near 100 ms can only come from the int argument.
    UDP_Connection connection("127.0.0.1", server.port(), false, buffer_size, 5000000, false);
    std::string text;
    ref_count_ptr<std::string> counted;
    ref_count_ptr<char> buffer;
    // One byte larger than the buffer size to hold the terminator.
    char bytes[buffer_size + 1];
    const std::vector<std::pair<std::string, std::function<int(int)>>> waits = {
        {"string", [&](int usec) { return connection.receive(text, usec, false); }},
        {"counted", [&](int usec) { return connection.receive(&counted, usec, false); }},
        {"buffer", [&](int usec) { return connection.receive_buffer(&buffer, true, usec, false); }},
        {"bytes",
         [&](int usec) { return connection.receive_bytes(bytes, buffer_size, true, usec, false); }},
    };
    const std::vector<std::pair<std::string, std::function<int()>>> looks = {
        {"string", [&] { return connection.receive(text, false, false); }},
        {"counted", [&] { return connection.receive(&counted, false, false); }},
        {"buffer", [&] { return connection.receive_buffer(&buffer, true, false, false); }},
        {"bytes", [&] { return connection.receive_bytes(bytes, buffer_size, true, false, false); }},
    };
    // Neither a timed-out nor a non-waiting receive writes any report.
    testing::internal::CaptureStderr();
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        const auto start = Clock::now();
        EXPECT_EQ(wait(100000), -1);
        // At least the 100 ms asked for, and well short of the 5 s time-out.
        EXPECT_GE(msec_since(start), 100);
        EXPECT_LT(msec_since(start), 1000);
    }
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        const auto start = Clock::now();
        EXPECT_EQ(look(), -1);
        EXPECT_LT(msec_since(start), 50);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Udp_Connection, TimedOutReceiveWaitsItsTimeOutAndReportsNothing) {
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    std::string text;
    EXPECT_EQ(connection.receive(text, true, false), -1);
    // Passing true waits the full 200 ms time-out before giving up.
    EXPECT_GE(msec_since(start), timeout_usec / 1000);
    EXPECT_LT(msec_since(start), 2000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Udp_Connection_Without_Time_Out, NonWaitingReceiveReadsNothing) {
    UDP_Peer server;
    UDP_Connection connection("127.0.0.1", server.port(), false, buffer_size, 0, false);
    ASSERT_TRUE(server.send_to(local_port(connection), "x"));
    ASSERT_TRUE(UDP_Peer::wait_readable(connection.socket_descriptor(), 300));
    std::string text = "old";
    // Without a time-out, a non-waiting receive returns 0 rather than -1 and leaves the datagram
    // for the next, waiting receive.
    EXPECT_EQ(connection.receive(text, false, false), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(connection.receive(text, true, false), 1);
    EXPECT_EQ(text, "x");
}

TEST_F(Udp_Connection, LearnsPeerPortFromReply) {
    ASSERT_EQ(connection.send("(init Team)"), 11);
    ASSERT_TRUE(server.receive().has_value());
    UDP_Peer player_port;
    // The reply comes from a different port than the one the client sent to.
    ASSERT_TRUE(player_port.send_to(local_port(connection), "(init 1)"));
    std::string text;
    // "(init 1)" is exactly eight bytes. Passing true for the last argument adopts the sender's
    // port as the peer port.
    ASSERT_EQ(connection.receive(text, timeout_usec, true), buffer_size);
    EXPECT_EQ(peer_port(connection), player_port.port());

    ASSERT_EQ(connection.send("(move)"), 6);
    EXPECT_EQ(player_port.receive(), "(move)");
    // Later sends go only to the learned port, so the original server gets nothing within 50 ms.
    EXPECT_EQ(server.receive(50), std::nullopt);
}

TEST_F(Udp_Connection, KeepsPeerPortWithoutUpdateOrWithoutDatagram) {
    UDP_Peer other_port;
    const struct {
        const char* name;
        bool other_port_sends;
        bool update_peer_port;
    } cases[] = {{"other port, update off", true, false}, {"nothing, update on", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.other_port_sends) {
            ASSERT_TRUE(other_port.send_to(local_port(connection), "(see)"));
        }
        std::string text;
        EXPECT_EQ(connection.receive(text, 100000, c.update_peer_port), -1);
        EXPECT_EQ(peer_port(connection), server.port());
        // Neither a foreign datagram nor a bare time-out counts as having received.
        EXPECT_FALSE(connection.has_received());
        ASSERT_EQ(connection.send("(turn)"), 6);
        EXPECT_EQ(server.receive(), "(turn)");
    }
}

TEST(Udp_Connection_Sender_Check, ForeignDatagramIsSkippedForTheGenuineOne) {
    const struct {
        const char* name;
        int timeout_usec;
        std::function<int(UDP_Connection&, std::string&)> receive;
    } cases[] = {
        {"time-out", timeout_usec,
         [](UDP_Connection& c, std::string& text) { return c.receive(text, timeout_usec, true); }},
        {"blocking", 0,
         [](UDP_Connection& c, std::string& text) { return c.receive(text, true, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UDP_Peer server;
        // The foreign sender uses a different loopback address from the server's 127.0.0.1.
        UDP_Peer foreign("127.0.0.2");
        UDP_Connection connection("127.0.0.1", server.port(), false, buffer_size, c.timeout_usec,
                                  false);
        ASSERT_TRUE(foreign.send_to(local_port(connection), "intruder"));
        ASSERT_TRUE(server.send_to(local_port(connection), "genuine"));
        std::string text;
        // In both timed and blocking modes, the intruder is skipped and the genuine datagram is
        // returned.
        EXPECT_EQ(c.receive(connection, text), 7);
        EXPECT_EQ(text, "genuine");
        EXPECT_EQ(peer_port(connection), server.port());
    }
}

TEST(Udp_Connection_Sender_Check, ForeignDatagramAloneChangesNothing) {
    UDP_Peer server;
    UDP_Peer foreign("127.0.0.2");
    // Tracing is on here, so the empty stdout shows that a skipped datagram is not traced.
    UDP_Connection connection("127.0.0.1", server.port(), true, buffer_size, timeout_usec, false);
    const Time_Stamp constructed = connection.last_receive_time();
    const struct {
        const char* name;
        int wait_usec;
        long min_msec;
    } cases[] = {{"time-out", 100000, 100}, {"look", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(foreign.send_to(local_port(connection), "intruder"));
        // Wait for arrival so that the non-waiting case actually meets the intruder.
        ASSERT_TRUE(UDP_Peer::wait_readable(connection.socket_descriptor(), 300));
        // Makes the debug stream audible, so any trace line would show up in the captured stdout.
        Audible_Debug_Stream audible;
        testing::internal::CaptureStdout();
        const auto start = Clock::now();
        std::string text = "old";
        EXPECT_EQ(connection.receive(text, c.wait_usec, true), -1);
        EXPECT_GE(msec_since(start), c.min_msec);
        EXPECT_LT(msec_since(start), c.min_msec + 500);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(text, "");
        EXPECT_FALSE(connection.has_received());
        EXPECT_FALSE(connection.is_connected());
        // The receive time set at construction stays unchanged.
        EXPECT_EQ(connection.last_receive_time(), constructed);
        EXPECT_EQ(peer_port(connection), server.port());
    }
}

TEST(Udp_Connection_Sender_Check, ForeignDatagramsDoNotStretchTheTimeOut) {
    UDP_Peer server;
    UDP_Peer foreign("127.0.0.2");
    UDP_Connection connection("127.0.0.1", server.port(), false, buffer_size, timeout_usec, false);
    std::atomic<bool> done{false};
    // Sends an intruder every 10 ms until told to stop, at most 100 times.
    std::thread flood([&] {
        for (int i = 0; i < 100 && !done; ++i) {
            foreign.send_to(local_port(connection), "intruder");
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto start = Clock::now();
    std::string text;
    EXPECT_EQ(connection.receive(text, 100000, false), -1);
    done = true;
    flood.join();
    EXPECT_GE(msec_since(start), 100);
    // The 100 ms wait ends on time despite the stream of intruders, so skipping a datagram does
    // not restart the wait.
    EXPECT_LT(msec_since(start), 600);
}

TEST(Udp_Connection_Sender_Check, LocalPortFormTakesAnyAddressAndLearnsThePort) {
    UDP_Peer foreign("127.0.0.2");
    // The local-port form binds port 0 and names no host, so any sender is accepted.
    UDP_Connection connection(0, false, buffer_size, timeout_usec, false);
    ASSERT_TRUE(connection.is_open());
    ASSERT_TRUE(foreign.send_to(local_port(connection), "hello"));
    std::string text;
    EXPECT_EQ(connection.receive(text, timeout_usec, true), 5);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(peer_port(connection), foreign.port());
    // Only the port is learned; the peer address stays INADDR_ANY.
    EXPECT_EQ(connection.peer_address().sin_addr.s_addr, htonl(INADDR_ANY));
}

TEST(Udp_Connection_State, IsConnectedWhileDatagramsArriveWithinTheTimeOut) {
    UDP_Peer server;
    UDP_Connection timed("127.0.0.1", server.port(), false, buffer_size, 100000, false);
    // The untimed connection is given a host name that has to be resolved.
    UDP_Connection untimed("localhost", server.port(), false, buffer_size, 0, false);
    for (UDP_Connection* connection : {&timed, &untimed}) {
        EXPECT_FALSE(connection->is_connected());
        ASSERT_TRUE(server.send_to(local_port(*connection), "(see)"));
        std::string text;
        ASSERT_EQ(connection->receive(text, true, false), 5);
        EXPECT_TRUE(connection->is_connected());
    }
    // 150 ms is past the 100 ms time-out of the timed connection but does not affect the one with
    // time-out 0.
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(timed.is_connected());
    EXPECT_TRUE(untimed.is_connected());
}

TEST(Udp_Connection_Trace, WritesSentAndReceivedDatagramsWhenOn) {
    const struct {
        const char* name;
        bool trace;
        int timeout_usec;
        std::string expected;
    } cases[] = {
        {"on", true, timeout_usec, std::string("send[hello]\nrecv[a\0b]\n", 22)},
        {"off", false, timeout_usec, ""},
        {"on, blocking without time-out", true, 0, "send[hello]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UDP_Peer server;
        UDP_Connection connection("127.0.0.1", server.port(), c.trace, buffer_size, c.timeout_usec,
                                  false);
        Audible_Debug_Stream audible;
        testing::internal::CaptureStdout();
        EXPECT_EQ(connection.send("hello"), 5);
        ASSERT_TRUE(server.receive().has_value());
        ASSERT_TRUE(server.send_to(local_port(connection), std::string("a\0b", 3)));
        std::string text;
        EXPECT_EQ(connection.receive(text, true, false), 3);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
    }
}

TEST(Udp_Connection_Failure, FailedConstructionIsReportedAndLeavesItClosed) {
    // Holds a port on every address, so binding it again fails with EADDRINUSE.
    UDP_Peer busy("0.0.0.0");
    const struct {
        const char* name;
        std::function<std::unique_ptr<UDP_Connection>()> make;
        std::string report;
    } cases[] = {
        {"unresolvable host",
         [] {
             // Names under the reserved .invalid domain never resolve.
             return std::make_unique<UDP_Connection>("no-such-host.invalid", 6000, false,
                                                     buffer_size, timeout_usec, true);
         },
         "gethostbyname: "},
        {"busy local port",
         [&] {
             return std::make_unique<UDP_Connection>(busy.port(), false, buffer_size, timeout_usec,
                                                     true);
         },
         std::string("bind: ") + std::strerror(EADDRINUSE) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const auto connection = c.make();
        const std::string report = testing::internal::GetCapturedStderr();
        // What gethostbyname leaves in errno is not defined, so only its name is fixed.
        EXPECT_EQ(report.compare(0, c.report.size(), c.report), 0) << report;
        // The report must be exactly one line, with its only newline at the end.
        EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
        // A connection that failed to construct refuses sends and receives, and closing it quietly
        // returns 0.
        EXPECT_FALSE(connection->is_open());
        EXPECT_FALSE(connection->is_connected());
        EXPECT_EQ(connection->send("x"), -1);
        std::string text;
        EXPECT_EQ(connection->receive(text, true, false), -1);
        EXPECT_EQ(connection->receive(text, timeout_usec, false), -1);
        EXPECT_EQ(connection->close(), 0);
    }
}

TEST(Udp_Connection_Failure, SendWithoutPeerIsReported) {
    // Until it has received, the local-port form has no peer to send to, so sendto fails with
    // EINVAL but the socket stays open.
    UDP_Connection connection(0, false, buffer_size, timeout_usec, false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(connection.send("x"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("sendto: ") + std::strerror(EINVAL) + "\n");
    EXPECT_TRUE(connection.is_open());
}

TEST_F(Udp_Connection, CloseReportsOnlyARealFailure) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(connection.close(), 0);
    // A second close is also quiet and returns 0.
    EXPECT_EQ(connection.close(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(connection.is_open());

    UDP_Connection pulled("127.0.0.1", server.port(), false, buffer_size, timeout_usec, false);
    // Capture first: its file would otherwise take the freed descriptor number.
    testing::internal::CaptureStderr();
    // Closing the descriptor behind the object's back makes its own close fail with EBADF.
    EXPECT_EQ(::close(pulled.socket_descriptor()), 0);
    EXPECT_EQ(pulled.close(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("close: ") + std::strerror(EBADF) + "\n");
    EXPECT_FALSE(pulled.is_open());
}

// Installing a handler that does nothing stops SIGALRM from ending the process, while it can still
// interrupt a blocked call.
void ignore_signal(int) {}

TEST_F(Udp_Connection, SignalEndsAWaitingReceive) {
    // sa_flags is left zero.
    struct sigaction action {};
    action.sa_handler = ignore_signal;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval alarm{};
    // A one-shot 50 ms timer, since it_interval stays zero.
    alarm.it_value.tv_usec = 50000;
    ASSERT_EQ(setitimer(ITIMER_REAL, &alarm, nullptr), 0);
    const auto start = Clock::now();
    std::string text;
    // A 2 s wait that must end well before its time-out once the alarm arrives.
    EXPECT_EQ(connection.receive(text, 2000000, false), -1);
    EXPECT_LT(msec_since(start), 1000);
    // Restores the previous SIGALRM disposition for the tests that follow.
    sigaction(SIGALRM, &previous, nullptr);
}

// Every receive reaches the socket through the byte receives, so replacing one replaces all.
class Canned_Connection : public UDP_Connection {
public:
    using UDP_Connection::receive_bytes;
    using UDP_Connection::UDP_Connection;

    // Copies the canned text clipped to size. Writing the terminator at buffer[count] needs one
    // byte beyond size.
    int receive_bytes(char* buffer, int size, bool null_terminate, int, bool) override {
        const std::string canned = "canned";
        const int count = std::min(size, static_cast<int>(canned.size()));
        std::memcpy(buffer, canned.data(), static_cast<size_t>(count));
        if (null_terminate) {
            buffer[count] = '\0';
        }
        return count;
    }
};

TEST(Udp_Connection_Derived, ReplacedByteReceiveFeedsEveryReceive) {
    UDP_Peer server;
    Canned_Connection connection("127.0.0.1", server.port(), false, buffer_size, timeout_usec,
                                 false);
    std::string text;
    EXPECT_EQ(connection.receive(text, true, false), 6);
    EXPECT_EQ(text, "canned");
    // A 1 µs wait still succeeds because no socket is read.
    EXPECT_EQ(connection.receive(text, 1, false), 6);
    EXPECT_EQ(text, "canned");
    ref_count_ptr<std::string> counted;
    EXPECT_EQ(connection.receive(&counted, true, false), 6);
    EXPECT_EQ(*counted, "canned");
    EXPECT_EQ(connection.receive(&counted, 1, false), 6);
    EXPECT_EQ(*counted, "canned");
    ref_count_ptr<char> buffer;
    EXPECT_EQ(connection.receive_buffer(&buffer, true, true, false), 6);
    EXPECT_STREQ(buffer.get(), "canned");
    EXPECT_EQ(connection.receive_buffer(&buffer, true, 1, false), 6);
    EXPECT_STREQ(buffer.get(), "canned");
}

}  // namespace
