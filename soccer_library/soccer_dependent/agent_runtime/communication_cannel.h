#pragma once

#include <utility>

// What the server connection and the debug-server connection share: their socket and the
// compression level that the peer has confirmed.
template <typename Connection>
class Communication_Cannel {
public:
    template <typename... Arguments>
    explicit Communication_Cannel(Arguments&&... arguments)
        : connection(std::forward<Arguments>(arguments)...) {}
    virtual ~Communication_Cannel() = default;

    Communication_Cannel(const Communication_Cannel&) = delete;
    Communication_Cannel& operator=(const Communication_Cannel&) = delete;

    Connection& udp_connection() { return connection; }
    const Connection& udp_connection() const { return connection; }

    // 0 = off. The level only records the peer's answer: no bytes are ever compressed.
    int active_compression_level() const { return compression_level; }

protected:
    Connection connection;
    int compression_level = 0;
};
