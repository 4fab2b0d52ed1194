#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

// A bare UDP socket on a loopback address that plays the far end of a connection in tests.
class UDP_Peer {
public:
    // Bound to port 0 so that tests running side by side never collide.
    explicit UDP_Peer(const char* address = "127.0.0.1")
        : descriptor(::socket(AF_INET, SOCK_DGRAM, 0)) {
        const sockaddr_in local = make_address(address, 0);
        if (descriptor == -1 ||
            ::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == -1) {
            if (descriptor != -1) {
                ::close(descriptor);
            }
            throw std::runtime_error(std::string("UDP_Peer cannot bind ") + address);
        }
    }
    ~UDP_Peer() { ::close(descriptor); }

    UDP_Peer(const UDP_Peer&) = delete;
    UDP_Peer& operator=(const UDP_Peer&) = delete;

    int socket_descriptor() const { return descriptor; }
    int port() const { return local_port(descriptor); }

    bool send_to(int port, const std::string& data, const char* address = "127.0.0.1") const {
        const sockaddr_in target = make_address(address, port);
        return ::sendto(descriptor, data.data(), data.size(), 0,
                        reinterpret_cast<const sockaddr*>(&target),
                        sizeof(target)) == static_cast<ssize_t>(data.size());
    }

    // The next datagram within timeout_msec; sender_port gets the port it came from. The
    // default is a wait for something expected, generous for a loaded machine; a test that
    // expects nothing gives its own short wait.
    std::optional<std::string> receive(int timeout_msec = 5000, int* sender_port = nullptr) const {
        if (!wait_readable(descriptor, timeout_msec)) {
            return std::nullopt;
        }
        std::vector<char> buffer(65536);
        sockaddr_in sender{};
        socklen_t length = sizeof(sender);
        const ssize_t count = ::recvfrom(descriptor, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&sender), &length);
        if (count < 0) {
            return std::nullopt;
        }
        if (sender_port != nullptr) {
            *sender_port = ntohs(sender.sin_port);
        }
        return std::string(buffer.data(), static_cast<size_t>(count));
    }

    // Port (host order) a socket is bound to.
    static int local_port(int descriptor) {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) == -1) {
            return -1;
        }
        return ntohs(local.sin_port);
    }

    // Lets a test make sure a datagram has arrived before a receive that must not wait.
    static bool wait_readable(int descriptor, int timeout_msec) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(descriptor, &readable);
        timeval limit{timeout_msec / 1000, (timeout_msec % 1000) * 1000};
        return ::select(descriptor + 1, &readable, nullptr, nullptr, &limit) == 1;
    }

private:
    static sockaddr_in make_address(const char* address, int port) {
        sockaddr_in result{};
        result.sin_family = AF_INET;
        result.sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, address, &result.sin_addr) != 1) {
            throw std::runtime_error(std::string("UDP_Peer: not an IPv4 address: ") + address);
        }
        return result;
    }

    int descriptor;
};
