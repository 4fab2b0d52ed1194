/*
 * Wraps an IPv4 UDP socket that talks to one peer: either a named host and port, or whoever sends
 * to a bound local port. Each incoming datagram passes through accepts, which checks the sender
 * against the peer, and take_from. take_from also records the receive time that is_connected
 * measures, and it can learn the peer's port. The receive_bytes overloads do the reading, and the
 * receive_buffer and receive overloads build a fresh char array and then a string on top of them.
 * Datagrams cut short by the buffer are dropped rather than returned.
 */
#include "udp_connection/udp_connection.h"

#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The sender check needs whole bytes of the source address, so it is read as sockaddr_in.
// truncated tells a datagram longer than size, of which only the first size bytes were read.
ssize_t receive_from(int descriptor, char* buffer, int size, sockaddr_in* sender, bool* truncated) {
    std::memset(sender, 0, sizeof(*sender));
    iovec bytes{buffer, static_cast<size_t>(size)};
    msghdr message{};
    message.msg_name = sender;
    message.msg_namelen = sizeof(*sender);
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    const ssize_t count = ::recvmsg(descriptor, &message, 0);
    *truncated = count != -1 && (message.msg_flags & MSG_TRUNC) != 0;
    return count;
}

// A cut datagram would be read as a different, shorter message.
void report_truncated_datagram() {
    write_error_line("Dropped a datagram longer than the receive buffer.");
}

long usec_since(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

}  // namespace

UDP_Connection::UDP_Connection(const std::string& host, int port, bool trace, int buffer_size,
                               int timeout_usec, bool close_on_exec)
    : buffer_size(std::max(buffer_size, 0)), timeout_usec(timeout_usec), trace(trace) {
    // Local port 0 lets the system pick the sending port.
    if (!open_socket(0, close_on_exec)) {
        return;
    }
    const hostent* entry = ::gethostbyname(host.c_str());
    // Only the first listed address is used; a failed lookup closes the socket again.
    if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) {
        std::perror("gethostbyname");
        ::close(descriptor);
        descriptor = -1;
        return;
    }
    peer.sin_family = AF_INET;
    // Copies at most the size of sin_addr, and nothing for a negative h_length.
    const size_t length =
        std::min(static_cast<size_t>(std::max(entry->h_length, 0)), sizeof(peer.sin_addr));
    std::memcpy(&peer.sin_addr, entry->h_addr_list[0], length);
    // The port is cut to 16 bits and put in network byte order.
    peer.sin_port = htons(static_cast<uint16_t>(port));
    last_receive.update();
}

UDP_Connection::UDP_Connection(int local_port, bool trace, int buffer_size, int timeout_usec,
                               bool close_on_exec)
    : buffer_size(std::max(buffer_size, 0)), timeout_usec(timeout_usec), trace(trace) {
    if (!open_socket(local_port, close_on_exec)) {
        return;
    }
    // Sending before a port is learned goes to 0.0.0.0 port 0, which sendto refuses and reports.
    peer.sin_family = AF_INET;
    last_receive.update();
}

UDP_Connection::~UDP_Connection() {
    if (is_open()) {
        close();
    }
}

bool UDP_Connection::open_socket(int local_port, bool close_on_exec) {
    descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (descriptor == -1) {
        std::perror("socket");
        return false;
    }
    const char* failed = nullptr;
    if (close_on_exec && ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == -1) {
        failed = "fcntl";
    } else {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(static_cast<uint16_t>(local_port));
        if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == -1) {
            failed = "bind";
        }
    }
    // Either failure closes the socket and leaves descriptor at -1, so is_open reports false.
    if (failed != nullptr) {
        std::perror(failed);  // before close, which may change errno
        ::close(descriptor);
        descriptor = -1;
        return false;
    }
    return true;
}

bool UDP_Connection::is_open() const { return socket_descriptor() != -1; }

bool UDP_Connection::is_connected() const {
    // Stays false until an accepted datagram has arrived. With a positive timeout_usec, it turns
    // false again once that much time has passed since the last accepted datagram.
    if (!is_open() || !received) {
        return false;
    }
    if (timeout_usec <= 0) {
        return true;
    }
    return (Time_Stamp(Time_Stamp::now) - last_receive).usec() < timeout_usec;
}

int UDP_Connection::send(const std::string& text) {
    if (!is_open()) {
        return -1;
    }
    const ssize_t sent = ::sendto(descriptor, text.data(), text.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&peer), sizeof(peer));
    if (sent == -1) {
        std::perror("sendto");
        return -1;
    }
    if (trace && debug_stream.good()) {
        debug_stream << "send[" << text << "]" << std::endl;
    }
    // A partial send counts as a failure. Trace output is written only after sendto succeeds.
    return static_cast<size_t>(sent) == text.size() ? static_cast<int>(sent) : -1;
}

bool UDP_Connection::accepts(const sockaddr_in& sender, bool update_peer_port) const {
    // The local-port form has no peer address (0.0.0.0) to check against, so any host may talk.
    if (peer.sin_addr.s_addr != htonl(INADDR_ANY) &&
        sender.sin_addr.s_addr != peer.sin_addr.s_addr) {
        return false;
    }
    // Port 0 means no port learned yet, so there is nothing to hold the sender to.
    return update_peer_port || peer.sin_port == 0 || sender.sin_port == peer.sin_port;
}

bool UDP_Connection::take_from(const sockaddr_in& sender, bool update_peer_port) {
    if (!accepts(sender, update_peer_port)) {
        return false;
    }
    // Only accepted datagrams refresh last_receive and received, so rejected datagrams do not keep
    // is_connected true.
    last_receive.update();
    received = true;
    // A sender port of 0 is never learned, because 0 stands for no port yet.
    if (update_peer_port && sender.sin_port != 0) {
        peer.sin_port = sender.sin_port;
    }
    return true;
}

int UDP_Connection::receive_bytes(char* buffer, int size, bool null_terminate, int wait_usec,
                                  bool update_peer_port) {
    if (!is_open() || buffer == nullptr || size < 0) {
        return -1;
    }
    // Dropped datagrams must not stretch the wait, and a wall-clock jump must not either.
    const auto start = std::chrono::steady_clock::now();
    // remaining is the wait left for the next select. E.g. with wait_usec 500000 and a rejected
    // datagram after 200000, the next select waits 300000.
    long remaining = wait_usec;
    int result = -1;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(descriptor, &readable);
        timeval limit{};
        limit.tv_sec = remaining / 1000000L;
        limit.tv_usec = remaining % 1000000L;
        if (::select(descriptor + 1, &readable, nullptr, nullptr, &limit) <= 0) {
            break;  // time-out, or failure (a signal included): not worth a report
        }
        sockaddr_in sender;
        bool truncated = false;
        const ssize_t count = receive_from(descriptor, buffer, size, &sender, &truncated);
        if (count == -1) {
            std::perror("recvfrom");
            break;
        }
        // Cut datagrams from the peer are reported and dropped. Other rejected datagrams are
        // dropped silently, and the loop waits again.
        if (truncated && accepts(sender, update_peer_port)) {
            report_truncated_datagram();
        } else if (!truncated && take_from(sender, update_peer_port)) {
            result = static_cast<int>(count);
            break;
        }
        // Once the wait is used up, remaining is 0, so select only polls; the loop ends when no
        // datagram is queued.
        remaining = std::max(0L, wait_usec - usec_since(start));
    }
    // Writing at buffer[result] means the buffer needs size + 1 bytes, because a datagram of
    // exactly size bytes is not truncated and fills all of them. A failed receive leaves an empty
    // C string.
    if (null_terminate) {
        buffer[result == -1 ? 0 : result] = '\0';
    }
    if (result != -1 && trace && debug_stream.good()) {
        debug_stream << "recv[";
        debug_stream.write(buffer, result);
        debug_stream << "]" << std::endl;
    }
    return result;
}

int UDP_Connection::receive_bytes(char* buffer, int size, bool null_terminate, bool wait,
                                  bool update_peer_port) {
    if (!is_open() || buffer == nullptr || size < 0) {
        return -1;
    }
    // With a timeout, the timed form does the work; no wait means a zero wait, so select only
    // polls.
    if (timeout_usec > 0) {
        return receive_bytes(buffer, size, null_terminate, wait ? timeout_usec : 0,
                             update_peer_port);
    }
    // Without a timeout and without wait, nothing is read and 0 is returned. With wait, recvmsg is
    // repeated until an accepted, untruncated datagram arrives.
    int result = 0;
    while (wait) {
        sockaddr_in sender;
        bool truncated = false;
        const ssize_t count = receive_from(descriptor, buffer, size, &sender, &truncated);
        if (count == -1) {
            // EAGAIN still gives -1 but is not reported.
            if (errno != EAGAIN) {
                std::perror("recvfrom");
            }
            result = -1;
            break;
        }
        if (truncated && accepts(sender, update_peer_port)) {
            report_truncated_datagram();
        } else if (!truncated && take_from(sender, update_peer_port)) {
            result = static_cast<int>(count);
            break;
        }
    }
    if (null_terminate) {
        buffer[result == -1 ? 0 : result] = '\0';
    }
    return result;
}

namespace {

// A fresh array for one datagram; a failed receive leaves an empty one behind.
template <typename Read_Bytes>
int receive_into_new_buffer(ref_count_ptr<char>* out, int buffer_size, bool null_terminate,
                            Read_Bytes read_bytes) {
    // Assigning to *out releases the array it held, and char arrays are freed with delete[].
    if (out == nullptr) {
        return -1;
    }
    *out = new char[buffer_size + (null_terminate ? 1 : 0)];
    // The array has room for the terminator that receive_bytes writes at buffer[result] when
    // null_terminate is set.
    const int result = read_bytes(out->get());
    if (result == -1) {
        *out = new char[1]{};
    }
    return result;
}

// A fresh string of exactly the received bytes, empty after a failed receive.
template <typename Read_Buffer>
int receive_into_new_string(ref_count_ptr<std::string>* out, Read_Buffer read_buffer) {
    if (out == nullptr) {
        return -1;
    }
    ref_count_ptr<char> bytes;
    // The byte count, not a terminator, bounds the string, so received NUL bytes are kept.
    const int result = read_buffer(&bytes);
    *out = new std::string(result == -1 ? std::string() : std::string(bytes.get(), result));
    return result;
}

}  // namespace

int UDP_Connection::receive_buffer(ref_count_ptr<char>* out, bool null_terminate, bool wait,
                                   bool update_peer_port) {
    return receive_into_new_buffer(out, buffer_size, null_terminate, [&](char* bytes) {
        return receive_bytes(bytes, buffer_size, null_terminate, wait, update_peer_port);
    });
}

int UDP_Connection::receive_buffer(ref_count_ptr<char>* out, bool null_terminate, int wait_usec,
                                   bool update_peer_port) {
    return receive_into_new_buffer(out, buffer_size, null_terminate, [&](char* bytes) {
        return receive_bytes(bytes, buffer_size, null_terminate, wait_usec, update_peer_port);
    });
}

int UDP_Connection::receive(ref_count_ptr<std::string>* out, bool wait, bool update_peer_port) {
    return receive_into_new_string(out, [&](ref_count_ptr<char>* bytes) {
        return receive_buffer(bytes, false, wait, update_peer_port);
    });
}

int UDP_Connection::receive(ref_count_ptr<std::string>* out, int wait_usec, bool update_peer_port) {
    return receive_into_new_string(out, [&](ref_count_ptr<char>* bytes) {
        return receive_buffer(bytes, false, wait_usec, update_peer_port);
    });
}

int UDP_Connection::receive(std::string& out, bool wait, bool update_peer_port) {
    // receive always stores a fresh string in text, so text can be dereferenced below.
    ref_count_ptr<std::string> text;
    const int result = receive(&text, wait, update_peer_port);
    out = *text;  // empty after a failed receive
    return result;
}

int UDP_Connection::receive(std::string& out, int wait_usec, bool update_peer_port) {
    ref_count_ptr<std::string> text;
    const int result = receive(&text, wait_usec, update_peer_port);
    out = *text;  // empty after a failed receive
    return result;
}

int UDP_Connection::socket_descriptor() const { return descriptor; }

// Closing an already closed connection does nothing and returns 0.
int UDP_Connection::close() {
    if (!is_open()) {
        return 0;
    }
    const int result = ::close(descriptor);
    if (result == -1) {
        std::perror("close");
    }
    // descriptor is cleared even when close fails, so the same descriptor is never closed twice.
    descriptor = -1;
    return result;
}
