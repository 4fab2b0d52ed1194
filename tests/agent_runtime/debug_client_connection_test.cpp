/*
 * Checks that Debug_Client_Connection opens a UDP socket to a local peer, exposes that socket's
 * descriptor, uses no compression, and sends each text as exactly one datagram that the peer
 * receives whole.
 */
#include "agent_runtime/debug_client_connection.h"

#include "udp_peer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Debug_Client_Connection, SendsEachTextAsOneDatagramWithoutTerminator) {
    UDP_Peer debug_server;
    Debug_Client_Connection connection("127.0.0.1", debug_server.port(), 1000000);
    ASSERT_TRUE(connection.udp_connection().is_open());
    EXPECT_EQ(connection.descriptor(), connection.udp_connection().socket_descriptor());
    EXPECT_EQ(connection.active_compression_level(), 0);

    // Larger than a server datagram: a view may need the room.
    const std::string large =
        "((debug (format-version 2)) (message \"" + std::string(20000, 'x') + "\"))";
    // Both a minimal text and one over 20000 bytes must arrive unchanged, and send must return
    // their full length.
    for (const std::string& text : {std::string("((debug (format-version 2)))"), large}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(connection.udp_connection().send(text), static_cast<int>(text.size()));
        EXPECT_EQ(debug_server.receive(1000), text);
    }
}

}  // namespace
