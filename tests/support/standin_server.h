#pragma once

// A scripted stand-in for the soccer server, on loopback, for tests of the agent's connection
// and of whole agent programs started as child processes.
//
// Use:
//   Standin_Server server;                 // serving at once, on its own thread
//   ... start the agent against 127.0.0.1 and server.port() ...
//   server.start_cycles();                 // sense_body and see every cycle
//   server.step();                         // with Options::stepped: one cycle, now
//   auto init = server.wait_for("(init ", 1s);   // first datagram with that text, or nothing
//   server.send("(hear 0 referee play_on)");     // to the first client, from its own port
//   server.reply_to("(dash ", "(error illegal_command_form)");
//   server.set_silent(true);               // a server that stops talking
//   server.send_empty_datagrams(20ms);     // empty datagrams instead of handshake replies
//   server.set_see_fate(Standin_Server::See_Fate::Lost);  // sees lost on the way
//   for (const auto& d : server.received()) ... d.bytes, d.arrival, d.server_port ...
//   server.stop();                         // also done by the destructor
//
// It behaves as the recorded real server does (tests/data/protocol):
// - It listens on 127.0.0.1, port 0. "(init TEAM [(version V)] [(goalie)])" registers a
//   player: the first team plays left, the second right, a third is refused; numbers go 1 to
//   11 in order of registration, one goalie a team. The reply "(init l N MODE)", MODE
//   being before_kick_off until a referee call changes it (with Options::coach: "(init l ok)"),
//   comes from a new port that the stand-in dedicates to that client, followed by the recorded
//   server_param, player_param and player_type messages. "(reconnect TEAM N)" of a known team gets
//   "(reconnect l MODE)" the same way. Refusals ("(error ...)") come from the init port, as do the
//   answers to anything else sent there.
// - Every datagram it sends ends with one NUL byte.
// - On a client's port it checks each command's form ("(error illegal_command_form)"),
//   answers "(compression N)" for N 0 to 9 with "(ok compression N)" (and compresses nothing
//   afterwards), warns of a move into the opponents' half, takes "(bye)", and answers every
//   datagram of a version-8 client that does not end with a NUL with
//   "(warning message_not_null_terminated)". Such answers leave reply_delay later.
// - start_cycles() sends every registered player "(sense_body T ...)" each cycle_period and
//   "(see T ...)" see_delay later (recorded texts with the time put in). The game time stays
//   at 0 until a referee call leaves before_kick_off (hear_referee("kick_off_l")). A thread
//   that wakes late keeps that order; one a whole cycle late starts the cycle then, no burst.
// - With Options::stepped no cycle runs by itself: each step() is one cycle, its messages sent
//   at once, the see right after the sense_body (or right before it, with Options::see_first),
//   so that a test decides when a cycle comes.
// - set_see_fate() does to the later sees what the network may do to the real server's: it
//   loses them, or delays each by a cycle (stepped: to just after the next sense_body).
// - An online coach (Options::coach) gets no sense_body and no see, only referee calls; after
//   "(eye on)" (answered "(ok eye on)") it gets "(see_global T ...)" every cycle. Any other
//   command from it but "(eye off)" and "(bye)" is answered "(error unknown_command)", as the
//   real server answers a coach's "(ear (off opp))".
//
// With send_empty_datagrams() it plays a peer that the real server never is: every datagram at
// the init port is answered there with an empty datagram, which goes again to each such sender
// every period.
//
// Every call may come from the test's thread. Every wait has a time-out, and the destructor
// stops the thread, so no test can hang on the stand-in.

#include "protocol_corpus.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class Standin_Server {
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    struct Options {
        Milliseconds cycle_period{100};
        // After the sense_body of a cycle; the real server's normal/high view gives 30-35 ms.
        Milliseconds see_delay{30};
        // Warnings, errors and "ok" answers to commands, and scripted replies.
        Milliseconds reply_delay{10};
        // Registers every init as the online coach: "(init l ok)".
        bool coach = false;
        // The parameter messages after each handshake reply.
        bool send_parameters = true;
        // Cycles only on step().
        bool stepped = false;
        // With stepped: the see goes before the sense_body, so that an agent measures the see's
        // delay from the body state of the step before, which the test can keep long enough
        // for a view mode that waits for every see.
        bool see_first = false;
    };

    // One datagram that reached the stand-in.
    struct Datagram {
        std::string bytes;    // exactly as received
        int client = -1;      // the registered client that sent it, or -1
        int server_port = 0;  // the stand-in's port it arrived at
        Clock::time_point arrival;

        // Up to the first NUL.
        std::string text() const { return bytes.substr(0, bytes.find('\0')); }
    };

    Standin_Server() : Standin_Server(Options()) {}
    explicit Standin_Server(const Options& options) : options(options) {
        templates();  // a missing recording fails here, not in the thread
        init_socket = open_socket();
        init_port = bound_port(init_socket);
        int pipe_ends[2];
        if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) == -1) {
            ::close(init_socket);
            throw std::runtime_error("Standin_Server: pipe2 failed");
        }
        wake_read = pipe_ends[0];
        wake_write = pipe_ends[1];
        worker = std::thread([this] { serve(); });
    }
    ~Standin_Server() { stop(); }

    Standin_Server(const Standin_Server&) = delete;
    Standin_Server& operator=(const Standin_Server&) = delete;

    // The port for init and reconnect.
    int port() const { return init_port; }

    // The port dedicated to the client-th registration (0 = the first), or -1.
    int client_port(int client = 0) const {
        std::lock_guard<std::mutex> lock(mutex);
        return valid_client(client) ? clients[client].port : -1;
    }
    int client_count() const {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(clients.size());
    }

    // Sends text and a NUL to a client from its port, at once (also while silent).
    void send(const std::string& text, int client = 0) { send_bytes(text + '\0', client); }
    // Sends exactly these bytes.
    void send_bytes(const std::string& bytes, int client = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!valid_client(client)) {
            throw std::logic_error("Standin_Server: no client " + std::to_string(client));
        }
        send_datagram(clients[client].socket, clients[client].address, bytes);
    }

    // "(hear T referee CALL)" to every client at once (also while silent); a play-mode call
    // also sets the play mode.
    void hear_referee(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex);
        if (std::regex_match(call, play_mode_call())) {
            play_mode = call;
        }
        for (const Client& c : clients) {
            if (c.active) {
                send_datagram(
                    c.socket, c.address,
                    "(hear " + std::to_string(game_time) + " referee " + call + ")" + '\0');
            }
        }
    }

    // Every later datagram whose text begins with prefix is answered with reply (and a NUL),
    // reply_delay later, from the port it arrived at, instead of the usual answer.
    void reply_to(const std::string& prefix, const std::string& reply) {
        std::lock_guard<std::mutex> lock(mutex);
        scripted_replies.push_back({prefix, reply});
    }

    // From now on datagrams at the init port get an empty datagram instead of their answer,
    // at once and then every period, until the stand-in stops or falls silent.
    void send_empty_datagrams(Milliseconds period) {
        std::lock_guard<std::mutex> lock(mutex);
        empty_datagram_period = period;
    }

    // A silent stand-in sends nothing of its own (no cycles, no replies) but still records;
    // send and hear_referee still go out.
    void set_silent(bool on) {
        std::lock_guard<std::mutex> lock(mutex);
        silent = on;
    }

    // One cycle now; for a stepped stand-in.
    void step() {
        std::lock_guard<std::mutex> lock(mutex);
        start_cycle(Clock::now());
    }

    void start_cycles() {
        if (options.stepped) {
            throw std::logic_error("Standin_Server: a stepped stand-in runs cycles on step()");
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            cycles_running = true;
            next_cycle = Clock::now();
        }
        wake();
    }
    void stop_cycles() {
        std::lock_guard<std::mutex> lock(mutex);
        cycles_running = false;
    }
    void set_see_delay(Milliseconds delay) {
        std::lock_guard<std::mutex> lock(mutex);
        options.see_delay = delay;
    }

    enum class See_Fate { On_Time, Lost, A_Cycle_Late };
    // For the sees of the cycles from the next one on; a stepped see held back goes out after
    // the next sense_body whatever the fate is by then.
    void set_see_fate(See_Fate fate) {
        std::lock_guard<std::mutex> lock(mutex);
        see_fate = fate;
    }

    // The game time of the latest cycle.
    int time() const {
        std::lock_guard<std::mutex> lock(mutex);
        return game_time;
    }

    std::vector<Datagram> received() const {
        std::lock_guard<std::mutex> lock(mutex);
        return records;
    }

    // The (skip + 1)-th datagram received whose text begins with prefix, waiting for it up to
    // timeout; nothing when it has not come by then.
    std::optional<Datagram> wait_for(const std::string& prefix, Milliseconds timeout,
                                     int skip = 0) const {
        std::unique_lock<std::mutex> lock(mutex);
        std::optional<Datagram> found;
        arrived.wait_for(lock, timeout, [&] {
            int matches = 0;
            for (const Datagram& d : records) {
                if (d.text().compare(0, prefix.size(), prefix) == 0 && matches++ == skip) {
                    found = d;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Whether count datagrams have been received within timeout.
    bool wait_for_count(std::size_t count, Milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, timeout, [&] { return records.size() >= count; });
    }

    // Stops the thread and closes every socket; later calls find no clients.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                return;
            }
            stopping = true;
        }
        wake();
        worker.join();
        for (const Client& c : clients) {
            ::close(c.socket);
        }
        clients.clear();
        ::close(init_socket);
        ::close(wake_read);
        ::close(wake_write);
    }

private:
    struct Team {
        std::string name;
        char side;
        int players = 0;
        bool has_goalie = false;
    };

    struct Client {
        int socket;
        int port;
        sockaddr_in address;
        std::size_t team;
        int number;  // 0: the online coach
        double version;
        bool active = true;
        bool eye = false;  // a coach that asked for the global view
    };

    struct Outgoing {
        int socket;
        sockaddr_in to;
        std::string bytes;
        int client;  // sent only while this client is active; -1: always
    };

    struct Scripted_Reply {
        std::string prefix;
        std::string reply;
    };

    // Recorded texts of the real server that the stand-in sends, with their times put in.
    struct Templates {
        std::string sense_body;
        std::string see;
        std::vector<std::string> parameters;
        // No coach traffic is recorded; this is what the real server 19 sent an online coach
        // after "(eye on)" with one player on the field.
        std::string see_global =
            "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
            "((p \"Tolvane\" 1) -3 -37 0 0 0 0))";
    };

    static const Templates& templates() {
        static const Templates loaded = [] {
            Templates t;
            for (const Recorded_Datagram& d : load_recorded_traffic("player_commands.txt")) {
                if (!d.from_server || d.client != "A1") {
                    continue;
                }
                const std::string text = d.text();
                if (t.sense_body.empty() && text.rfind("(sense_body ", 0) == 0) {
                    t.sense_body = text;
                } else if (t.see.empty() && text.rfind("(see ", 0) == 0) {
                    t.see = text;
                } else if (text.rfind("(server_param ", 0) == 0 ||
                           text.rfind("(player_param ", 0) == 0 ||
                           text.rfind("(player_type ", 0) == 0) {
                    t.parameters.push_back(text);
                }
            }
            if (t.sense_body.empty() || t.see.empty() || t.parameters.empty()) {
                throw std::runtime_error("Standin_Server: recorded templates missing");
            }
            return t;
        }();
        return loaded;
    }

    static constexpr std::size_t max_text_size = 8192;

    static const std::regex& play_mode_call() {
        static const std::regex pattern(
            "before_kick_off|play_on|time_over|"
            "(kick_off|kick_in|free_kick|corner_kick|goal_kick|indirect_free_kick)_[lr]");
        return pattern;
    }

    // One command of a player, without its parentheses' content checked beyond its form.
    static const std::regex& command_form() {
        static const std::string n = "[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?";
        static const std::regex pattern(
            "\\((dash " + n + "( " + n + ")?|(turn|turn_neck|catch) " + n + "|tackle " + n +
            "( (on|off|true|false))?|(kick|move) " + n + " " + n +
            "|change_view (narrow|normal|wide)( (high|low))?"
            "|say (\"[^\",()]*\"|[^ \",()]+)|sense_body|score|done|synch_see"
            "|pointto (off|" +
            n + " " + n +
            ")|attentionto (off|(our|opp|l|r|left|right) [0-9]+)"
            "|ear \\((on|off)( (our|opp|left|right|l|r))?( (partial|complete))?\\)"
            "|compression -?[0-9]+|bye)\\)");
        return pattern;
    }

    // The top-level parenthesised groups of text; false when it is not only such groups.
    static bool split_commands(const std::string& text, std::vector<std::string>& out) {
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(') {
                if (depth++ == 0) {
                    start = i;
                }
            } else if (c == ')') {
                if (--depth < 0) {
                    return false;
                }
                if (depth == 0) {
                    out.push_back(text.substr(start, i - start + 1));
                }
            } else if (depth == 0 && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return false;
            }
        }
        return depth == 0 && !out.empty();
    }

    static std::string trimmed(const std::string& text) {
        const std::size_t end = text.find_last_not_of(" \n\r\t");
        return end == std::string::npos ? std::string() : text.substr(0, end + 1);
    }

    static int open_socket() {
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s == -1 || ::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == -1) {
            if (s != -1) {
                ::close(s);
            }
            throw std::runtime_error("Standin_Server: cannot bind a loopback socket");
        }
        return s;
    }

    static int bound_port(int s) {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }

    static bool same_sender(const sockaddr_in& a, const sockaddr_in& b) {
        return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
    }

    bool valid_client(int client) const {
        return client >= 0 && client < static_cast<int>(clients.size());
    }

    void wake() const {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_write, &byte, 1);
    }

    static void send_datagram(int s, const sockaddr_in& to, const std::string& bytes) {
        ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof(to));
    }

    void schedule(Clock::time_point when, int s, const sockaddr_in& to, const std::string& text,
                  int client) {
        // Equal times keep their order: multimap inserts after the equal keys.
        outgoing.emplace(when, Outgoing{s, to, text + '\0', client});
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            std::vector<pollfd> watched{{wake_read, POLLIN, 0}, {init_socket, POLLIN, 0}};
            for (const Client& c : clients) {
                watched.push_back({c.socket, POLLIN, 0});
            }
            // A cap on the wait keeps a lost wake-up harmless.
            Clock::time_point until = Clock::now() + Milliseconds(50);
            if (cycles_running) {
                until = std::min(until, next_cycle);
            }
            if (!outgoing.empty()) {
                until = std::min(until, outgoing.begin()->first);
            }
            if (!silent && !empty_datagram_addressees.empty()) {
                until = std::min(until, next_empty_datagram);
            }
            const auto wait = std::max(Clock::duration::zero(), until - Clock::now());
            const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wait);
            timespec limit{static_cast<time_t>(nanoseconds.count() / 1000000000),
                           static_cast<long>(nanoseconds.count() % 1000000000)};
            lock.unlock();
            ::ppoll(watched.data(), watched.size(), &limit, nullptr);
            lock.lock();
            char drain[64];
            while (::read(wake_read, drain, sizeof drain) > 0) {
            }
            for (std::size_t i = 1; i < watched.size(); ++i) {
                if ((watched[i].revents & POLLIN) != 0) {
                    read_datagrams(watched[i].fd);
                }
            }
            run_due(Clock::now());
        }
    }

    void read_datagrams(int s) {
        std::vector<char> buffer(65536);
        for (;;) {
            sockaddr_in sender{};
            socklen_t length = sizeof(sender);
            const ssize_t count = ::recvfrom(s, buffer.data(), buffer.size(), 0,
                                             reinterpret_cast<sockaddr*>(&sender), &length);
            if (count < 0) {
                return;  // drained (EAGAIN) or failed
            }
            take(s, sender, std::string(buffer.data(), static_cast<std::size_t>(count)));
        }
    }

    void take(int s, const sockaddr_in& sender, const std::string& bytes) {
        int client = -1;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (s == init_socket ? same_sender(clients[i].address, sender)
                                 : clients[i].socket == s) {
                client = static_cast<int>(i);
            }
        }
        records.push_back({bytes, client, bound_port(s), Clock::now()});
        arrived.notify_all();
        if (silent) {
            return;
        }
        if (s == init_socket && empty_datagram_period) {
            if (std::none_of(empty_datagram_addressees.begin(), empty_datagram_addressees.end(),
                             [&](const sockaddr_in& a) { return same_sender(a, sender); })) {
                empty_datagram_addressees.push_back(sender);
            }
            next_empty_datagram = Clock::now();
            return;
        }
        const std::string text = records.back().text();
        // The expressions below recurse once a character; a huge datagram must not overflow.
        if (text.size() > max_text_size) {
            schedule(Clock::now() + options.reply_delay, s, sender, "(error illegal_command_form)",
                     -1);
            return;
        }
        const Clock::time_point later = Clock::now() + options.reply_delay;
        if (s != init_socket && clients[client].version >= 8 &&
            (bytes.empty() || bytes.back() != '\0')) {
            schedule(later, s, sender, "(warning message_not_null_terminated)", -1);
        }
        for (const Scripted_Reply& r : scripted_replies) {
            if (text.compare(0, r.prefix.size(), r.prefix) == 0) {
                schedule(later, s, sender, r.reply, -1);
                return;
            }
        }
        if (s != init_socket && clients[client].number == 0) {
            take_coach_commands(client, sender, trimmed(text));
        } else if (s != init_socket) {
            take_commands(client, sender, trimmed(text));
        } else if (text.rfind("(init", 0) == 0) {
            take_init(sender, trimmed(text));
        } else if (text.rfind("(reconnect", 0) == 0) {
            take_reconnect(sender, trimmed(text));
        } else if (client != -1) {
            schedule(later, clients[client].socket, sender,
                     "(error only_init_allowed_on_init_port)", -1);
        } else {
            schedule(later, init_socket, sender, "(error unknown_command)", -1);
        }
    }

    void take_commands(int client, const sockaddr_in& sender, const std::string& text) {
        static const std::regex accepted_compression("\\(compression ([0-9])\\)");
        const Client& c = clients[client];
        const Clock::time_point later = Clock::now() + options.reply_delay;
        std::vector<std::string> commands;
        bool legal = split_commands(text, commands);
        for (const std::string& command : commands) {
            legal = legal && std::regex_match(command, command_form());
        }
        if (!legal) {
            schedule(later, c.socket, sender, "(error illegal_command_form)", -1);
            return;
        }
        for (const std::string& command : commands) {
            std::smatch level;
            if (command == "(bye)") {
                clients[client].active = false;
            } else if (std::regex_match(command, level, accepted_compression)) {
                schedule(later, c.socket, sender, "(ok compression " + level.str(1) + ")", -1);
            } else if (command.rfind("(move ", 0) == 0 &&
                       std::strtod(command.c_str() + 6, nullptr) > 0) {
                // Move coordinates are the player's own: x > 0 is the other half.
                schedule(later, c.socket, sender, "(warning moving_to_opponent_field)", -1);
            }
        }
    }

    void take_coach_commands(int client, const sockaddr_in& sender, const std::string& text) {
        Client& c = clients[client];
        const Clock::time_point later = Clock::now() + options.reply_delay;
        std::vector<std::string> commands;
        if (!split_commands(text, commands)) {
            schedule(later, c.socket, sender, "(error illegal_command_form)", -1);
            return;
        }
        for (const std::string& command : commands) {
            if (command == "(bye)") {
                c.active = false;
            } else if (command == "(eye on)" || command == "(eye off)") {
                c.eye = command == "(eye on)";
                schedule(later, c.socket, sender,
                         std::string("(ok eye ") + (c.eye ? "on)" : "off)"), -1);
            } else {
                schedule(later, c.socket, sender, "(error unknown_command)", -1);
            }
        }
    }

    // Index of the team, joined or newly made; -1 when there is no room for another team.
    int team_of(const std::string& name) {
        for (std::size_t i = 0; i < teams.size(); ++i) {
            if (teams[i].name == name) {
                return static_cast<int>(i);
            }
        }
        if (teams.size() == 2) {
            return -1;
        }
        teams.push_back({name, teams.empty() ? 'l' : 'r'});
        return static_cast<int>(teams.size()) - 1;
    }

    void refuse(const sockaddr_in& sender, const std::string& error) {
        send_datagram(init_socket, sender, "(error " + error + ")" + '\0');
    }

    // A new port for the client and the reply with the parameters from it.
    void register_client(const sockaddr_in& sender, std::size_t team, int number, double version,
                         const std::string& reply) {
        const int s = open_socket();
        clients.push_back({s, bound_port(s), sender, team, number, version});
        send_datagram(s, sender, reply + '\0');
        if (options.send_parameters) {
            for (const std::string& text : templates().parameters) {
                send_datagram(s, sender, text + '\0');
            }
        }
    }

    void take_init(const sockaddr_in& sender, const std::string& text) {
        static const std::regex form(
            "\\(init ?([^()]*?)( ?\\(version ([^()]*)\\))?( \\(goalie\\))?\\)");
        static const std::regex team_name("[-_.A-Za-z0-9]{1,15}");
        static const std::regex version_number("[0-9]+(\\.[0-9]+)?");
        std::smatch m;
        if (!std::regex_match(text, m, form) ||
            (m[2].matched && !std::regex_match(m.str(3), version_number))) {
            refuse(sender, "illegal_command_form");
            return;
        }
        const std::string name = m.str(1);
        if (name.empty() || name.find('"') != std::string::npos) {
            refuse(sender, "illegal_teamname");
            return;
        }
        if (!std::regex_match(name, team_name)) {
            refuse(sender, "illegal_teamname_or_too_long_teamname");
            return;
        }
        // No version means the oldest protocol; the recorded server speaks up to 19.
        const double version = m[2].matched ? std::strtod(m.str(3).c_str(), nullptr) : 3.0;
        const bool goalie = m[4].matched;
        const int team = team_of(name);
        if (team == -1) {
            refuse(sender, "no_more_team");
            return;
        }
        Team& t = teams[static_cast<std::size_t>(team)];
        if (options.coach) {
            register_client(sender, static_cast<std::size_t>(team), 0, version,
                            std::string("(init ") + t.side + " ok)");
            return;
        }
        if (version >= 20 || t.players == 11 || (goalie && t.has_goalie)) {
            refuse(sender, "no_more_player_or_goalie_or_illegal_client_version");
            return;
        }
        t.has_goalie = t.has_goalie || goalie;
        const int number = ++t.players;
        register_client(
            sender, static_cast<std::size_t>(team), number, version,
            std::string("(init ") + t.side + " " + std::to_string(number) + " " + play_mode + ")");
    }

    void take_reconnect(const sockaddr_in& sender, const std::string& text) {
        static const std::regex form("\\(reconnect ([^ ()]+) ([0-9]+)\\)");
        std::smatch m;
        if (!std::regex_match(text, m, form)) {
            refuse(sender, "illegal_command_form");
            return;
        }
        // strtod: a number of any length reads without throwing.
        const double wanted = std::strtod(m.str(2).c_str(), nullptr);
        int team = -1;
        for (std::size_t i = 0; i < teams.size(); ++i) {
            if (teams[i].name == m.str(1)) {
                team = static_cast<int>(i);
            }
        }
        if (team == -1 || wanted < 1 || wanted > 11) {
            refuse(sender, "no_such_team_or_player");
            return;
        }
        const int number = static_cast<int>(wanted);
        if (play_mode == "play_on") {
            refuse(sender, "cannot_reconnect_while_playon");
            return;
        }
        // The returning player keeps its protocol version and replaces its old connection.
        double version = 8.0;
        for (Client& c : clients) {
            if (c.team == static_cast<std::size_t>(team) && c.number == number) {
                version = c.version;
                c.active = false;
            }
        }
        register_client(sender, static_cast<std::size_t>(team), number, version,
                        std::string("(reconnect ") + teams[static_cast<std::size_t>(team)].side +
                            " " + play_mode + ")");
    }

    void run_due(Clock::time_point now) {
        if (!silent && !empty_datagram_addressees.empty() && now >= next_empty_datagram) {
            for (const sockaddr_in& a : empty_datagram_addressees) {
                send_datagram(init_socket, a, "");
            }
            next_empty_datagram = now + *empty_datagram_period;
        }
        if (cycles_running && now >= next_cycle) {
            // A late wake-up keeps the order of an on-time one: what fell due before the
            // cycle's start (the last cycle's see) goes out before the cycle's sense_body.
            send_due(next_cycle - Clock::duration(1));
            // Fallen behind a whole cycle: this one starts now, its see see_delay later, and
            // no burst of cycles follows.
            const Clock::time_point start =
                now - next_cycle >= options.cycle_period ? now : next_cycle;
            start_cycle(start);
            next_cycle = start + options.cycle_period;
        }
        send_due(now);
    }

    // Sends, in order of time, what is scheduled up to until.
    void send_due(Clock::time_point until) {
        while (!outgoing.empty() && outgoing.begin()->first <= until) {
            const Outgoing o = outgoing.begin()->second;
            outgoing.erase(outgoing.begin());
            const bool addressee_gone = o.client != -1 && !clients[o.client].active;
            if (!silent && !addressee_gone) {
                send_datagram(o.socket, o.to, o.bytes);
            }
        }
    }

    void start_cycle(Clock::time_point start) {
        // The game time stands still before kick-off and after time is over.
        if (cycles_started > 0 && play_mode != "before_kick_off" && play_mode != "time_over") {
            ++game_time;
        }
        ++cycles_started;
        if (silent) {
            return;
        }
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const Client& c = clients[i];
            if (!c.active) {
                continue;
            }
            if (c.number == 0) {
                if (c.eye) {
                    send_datagram(c.socket, c.address,
                                  with_time(templates().see_global, game_time) + '\0');
                }
                continue;
            }
            const std::string see = with_time(templates().see, game_time) + '\0';
            const bool on_time = see_fate == See_Fate::On_Time;
            if (options.stepped && options.see_first && on_time) {
                send_datagram(c.socket, c.address, see);
            }
            send_datagram(c.socket, c.address, with_time(templates().sense_body, game_time) + '\0');
            const auto held = late_sees.find(i);
            if (held != late_sees.end()) {
                send_datagram(c.socket, c.address, held->second);
                late_sees.erase(held);
            }
            if (see_fate == See_Fate::Lost) {
                continue;
            }
            if (options.stepped) {
                if (!on_time) {
                    late_sees[i] = see;
                } else if (!options.see_first) {
                    send_datagram(c.socket, c.address, see);
                }
                continue;
            }
            const Milliseconds late = on_time ? Milliseconds(0) : options.cycle_period;
            schedule(start + options.see_delay + late, c.socket, c.address,
                     with_time(templates().see, game_time), static_cast<int>(i));
        }
    }

    Options options;
    int init_socket = -1;
    int init_port = 0;
    int wake_read = -1;
    int wake_write = -1;

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    bool stopping = false;
    bool silent = false;
    bool cycles_running = false;
    See_Fate see_fate = See_Fate::On_Time;
    // By client: a stepped cycle's see held back for the next cycle.
    std::map<std::size_t, std::string> late_sees;
    Clock::time_point next_cycle;
    int cycles_started = 0;
    int game_time = 0;
    std::string play_mode = "before_kick_off";
    std::vector<Team> teams;
    std::vector<Client> clients;
    std::vector<Scripted_Reply> scripted_replies;
    std::optional<Milliseconds> empty_datagram_period;
    std::vector<sockaddr_in> empty_datagram_addressees;
    Clock::time_point next_empty_datagram;
    std::multimap<Clock::time_point, Outgoing> outgoing;
    std::vector<Datagram> records;

    std::thread worker;
};

// The texts of the given datagrams that arrived at port, in order.
inline std::vector<std::string> texts_at(const std::vector<Standin_Server::Datagram>& datagrams,
                                         int port) {
    std::vector<std::string> texts;
    for (const Standin_Server::Datagram& d : datagrams) {
        if (d.server_port == port) {
            texts.push_back(d.text());
        }
    }
    return texts;
}

// The body commands (move, turn, dash, kick, catch, tackle) among the given datagrams that
// arrived at port, in order.
inline std::vector<std::string> body_commands_at(
    const std::vector<Standin_Server::Datagram>& datagrams, int port) {
    std::vector<std::string> bodies;
    for (const std::string& text : texts_at(datagrams, port)) {
        for (const char* kind : {"(move ", "(turn ", "(dash ", "(kick ", "(catch ", "(tackle "}) {
            if (text.rfind(kind, 0) == 0) {
                bodies.push_back(text);
                break;
            }
        }
    }
    return bodies;
}
