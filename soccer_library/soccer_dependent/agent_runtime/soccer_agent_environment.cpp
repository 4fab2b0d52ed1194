#include "agent_runtime/soccer_agent_environment.h"

#include "basic_action/command_queue.h"
#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"
#include "soccer_basic_lib/command_message.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <set>
#include <string>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int initial_attempts = 2;
constexpr int reconnect_attempts = 60;
constexpr int hand_written_see_parser = 1;
constexpr int default_send_interval = -1;
constexpr int goodbye_signals[] = {SIGHUP, SIGINT, SIGQUIT};

struct By_Object {
    bool operator()(const ref_count_ptr<SServer_Player_Connection>& a,
                    const ref_count_ptr<SServer_Player_Connection>& b) const {
        return std::less<SServer_Player_Connection*>()(a.get(), b.get());
    }
};

// The server connections to say goodbye on when a signal ends the process. The shares keep
// them open until the process ends, after their environment is gone.
std::set<ref_count_ptr<SServer_Player_Connection>, By_Object> registered_connections;

Field_Recog_Interface default_field_recog_interface;

// What the signal handler sends, prepared in advance: a handler may only make raw system
// calls, since the signal may interrupt an allocation or a send.
struct Goodbye_Target {
    int descriptor;
    sockaddr_in address;
};
std::array<Goodbye_Target, 16> goodbye_targets;
volatile std::sig_atomic_t goodbye_target_count = 0;
std::array<char, 16> goodbye_datagram;
std::size_t goodbye_datagram_size = 0;

// Rebuilds the goodbye table from the registered connections, with the goodbye signals blocked
// so that the handler never reads a half-written table. The peer of a connection changes at the
// handshake, so this runs again after it.
void prepare_goodbye() {
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (const int signal : goodbye_signals) {
        sigaddset(&blocked, signal);
    }
    sigprocmask(SIG_BLOCK, &blocked, &previous);

    // The server wants the NUL that ends every datagram of a version-8 client.
    const std::string datagram = make_bye_message() + '\0';
    goodbye_datagram_size = std::min(datagram.size(), goodbye_datagram.size());
    std::memcpy(goodbye_datagram.data(), datagram.data(), goodbye_datagram_size);
    std::sig_atomic_t count = 0;
    for (const ref_count_ptr<SServer_Player_Connection>& connection : registered_connections) {
        if (!connection.is_null() && connection->udp_connection().is_open() &&
            count < static_cast<std::sig_atomic_t>(goodbye_targets.size())) {
            goodbye_targets[static_cast<std::size_t>(count++)] = {
                connection->descriptor(), connection->udp_connection().peer_address()};
        }
    }
    goodbye_target_count = count;

    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

Soccer_Agent_Environment::Soccer_Agent_Environment(const Soccer_Option_Analyzer& options) {
    try {
        running = set_up(options);
    } catch (const std::exception& exception) {
        write_error_line(std::string("exception caught!! [") + exception.what() + "]");
        running = false;
    } catch (...) {
        write_error_line("exception caught!!");
        running = false;
    }
}

bool Soccer_Agent_Environment::set_up(const Soccer_Option_Analyzer& options) {
    std::cout.precision(15);
    std::cerr.precision(15);
    running = true;

    params = new SServer_Param;
    debug_stream.set_quiet(options.debug());

    const int udp_timeout_usec = options.no_response_timeout_usec();
    connection = new SServer_Player_Connection(*params, options.host(), options.port(),
                                               options.compression_level(), udp_timeout_usec,
                                               default_send_interval, hand_written_see_parser);
    if (!connection->udp_connection().is_open()) {
        write_error_line("Illegal server connenction");
        return false;
    }
    connection->set_online_coach(options.online_coach());
    registered_connections.insert(connection);
    prepare_goodbye();

    for (const int signal : goodbye_signals) {
        if (std::signal(signal, bye_signal_handler) == SIG_ERR) {
            std::perror("signal");
            return false;
        }
    }

    client = new SServer_Client(params, connection.get(), options.true_view());
    client->set_retry_pause(options.retry_pause_usec());
    int side = 0;
    int number = -1;
    Play_Mode play_mode = Play_Mode::Unknown;
    const bool registered = register_with_server(options, side, number, play_mode);
    prepare_goodbye();
    if (!registered) {
        return false;
    }

    if (options.with_debug_server()) {
        // A debug server that cannot be reached costs only its datagrams.
        debug_connection = new Debug_Client_Connection(options.debug_host(), options.debug_port(),
                                                       udp_timeout_usec);
        client->set_debug_connection(debug_connection.get());
    }

    world_model = new Field_Recog(*params, side, number, options.team_name(), play_mode,
                                  options.goalie(), options.true_view());
    client->add_field_recog(world_model.get(), true);
    interface = new Field_Recog_Interface(*world_model);
    client->add_field_recog_interface(interface.get());

    if (options.online_coach()) {
        // The server sends an online coach no body state and no sight, only the referee's
        // calls; its global view, every cycle, is what drives the coach's cycles.
        connection->send_message("(eye on)", connection->default_send_interval());
    } else {
        // The opponents' talk would only cost parsing.
        connection->send_message("(ear (off opp))", connection->default_send_interval());
    }
    return true;
}

bool Soccer_Agent_Environment::register_with_server(const Soccer_Option_Analyzer& options,
                                                    int& side, int& number, Play_Mode& play_mode) {
    if (options.reconnect_requested()) {
        number = options.reconnect_player_number();
        if (client->reconnect(options.team_name(), number, side, play_mode, reconnect_attempts) ==
            -1) {
            write_error_line("reconnect failed.");
            return false;
        }
        return true;
    }
    if (client->init(options.team_name(), options.goalie(), side, number, play_mode,
                     options.server_version_major(), options.server_version_minor(),
                     initial_attempts) == -1) {
        write_error_line("init failed.");
        return false;
    }
    return true;
}

Soccer_Agent_Environment::~Soccer_Agent_Environment() {
    if (!client.is_null()) {
        client->bye(0);
    }
    // The members go in the reverse order of their declaration: top action first, server
    // parameters last.
}

bool Soccer_Agent_Environment::alive() {
    if (!client.is_null() && client->game_over()) {
        if (running) {
            std::cout << "Game is Over" << std::endl;
        }
        running = false;
    } else if (!client.is_null() && client->no_server_response()) {
        if (running) {
            std::cout << "No Server Response" << std::endl;
        }
        running = false;
    }
    return running;
}

std::vector<int> Soccer_Agent_Environment::socket_descriptors() const {
    std::vector<int> descriptors;
    if (!connection.is_null() && connection->udp_connection().is_open()) {
        descriptors.push_back(connection->descriptor());
    }
    if (!debug_connection.is_null() && debug_connection->udp_connection().is_open()) {
        descriptors.push_back(debug_connection->descriptor());
    }
    return descriptors;
}

bool Soccer_Agent_Environment::cycle_information_complete() const {
    return !client.is_null() && client->cycle_information_complete();
}

void Soccer_Agent_Environment::receive_message(bool wait) {
    if (!client.is_null()) {
        client->receive_message(wait);
    }
}

void Soccer_Agent_Environment::wait_for_next_cycle() {
    if (client.is_null() || interface.is_null()) {
        return;
    }
    if (interface->has_target_teammate()) {
        client->set_target_teammate(interface->target_teammate());
    }
    if (interface->has_target_point()) {
        client->set_target_point(interface->target_point());
    }
    if (interface->has_message()) {
        client->set_message(interface->message());
    }
    for (const Debug_View_Line& line : interface->lines()) {
        client->add_line(line.from, line.to);
    }
    client->wait_for_next_cycle();
}

int Soccer_Agent_Environment::send_command(const Soccer_Composite_Command& command) {
    if (client.is_null()) {
        return -1;
    }
    return client->send_command(command, 0);
}

Field_Recog_Interface& Soccer_Agent_Environment::field_recog_interface() {
    return interface.is_null() ? default_field_recog_interface : *interface;
}

void Soccer_Agent_Environment::set_action(const ref_count_ptr<Soccer_Action>& action) {
    top_action = action;
}

void Soccer_Agent_Environment::run() {
    while (alive()) {
        wait_for_next_cycle();
        try {
            if (!top_action.is_null() && !top_action->finished()) {
                send_command(top_action->command());
            }
        } catch (const Command_Queue::Empty_Queue_Pop_Exception&) {
            // A queue that ran dry is a fault of the behaviour; the process stops as a failed
            // consistency check stops it.
            write_error_line("empty queue popped!!");
            std::abort();
        }
    }
}

void Soccer_Agent_Environment::bye_signal_handler(int) {
    const std::sig_atomic_t count = goodbye_target_count;
    for (std::sig_atomic_t i = 0; i < count; ++i) {
        const Goodbye_Target& target = goodbye_targets[static_cast<std::size_t>(i)];
        ::sendto(target.descriptor, goodbye_datagram.data(), goodbye_datagram_size, 0,
                 reinterpret_cast<const sockaddr*>(&target.address), sizeof(target.address));
    }
    ::_exit(0);
}
