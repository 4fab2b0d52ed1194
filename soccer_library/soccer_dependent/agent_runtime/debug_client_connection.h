#pragma once

#include "agent_runtime/communication_cannel.h"

#include "udp_connection/udp_connection.h"

#include <string>

// The connection to the debug server, which only receives the agent's debug views.
class Debug_Client_Connection : public Communication_Cannel<UDP_Connection> {
public:
    // The socket may fail to open; the object is built anyway.
    Debug_Client_Connection(const std::string& host, int port, int timeout_usec);
    ~Debug_Client_Connection() override;

    virtual int descriptor() const;
};
