/*
 * Opens the UDP socket to the debug server with a receive buffer sized for a whole debug view, and
 * hands out its descriptor for the agent environment to list beside the server connection's.
 */
#include "agent_runtime/debug_client_connection.h"

namespace {

// A debug view may fill a whole datagram.
constexpr int receive_buffer_size = 65536;

}  // namespace

Debug_Client_Connection::Debug_Client_Connection(const std::string& host, int port,
                                                 int timeout_usec)
    : Communication_Cannel<UDP_Connection>(host, port, false, receive_buffer_size, timeout_usec,
                                           false) {}

Debug_Client_Connection::~Debug_Client_Connection() = default;

// Gives the descriptor even when the socket did not open; the environment checks is_open() before
// using it.
int Debug_Client_Connection::descriptor() const { return connection.socket_descriptor(); }
