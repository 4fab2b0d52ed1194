#pragma once

#include "ref_count_ptr/ref_count_ptr.h"
#include "time_stamp/time_stamp.h"

#include <string>

#include <netinet/in.h>

// Blocking IPv4 UDP socket that exchanges datagrams, one per message, with a single peer.
class UDP_Connection {
public:
    // Client of the peer at host:port, bound to any local address and port.
    UDP_Connection(const std::string& host, int port, bool trace, int buffer_size, int timeout_usec,
                   bool close_on_exec);
    // Bound to local_port with no peer yet; it learns a peer port only from the peer-port update.
    UDP_Connection(int local_port, bool trace, int buffer_size, int timeout_usec,
                   bool close_on_exec);

    // The object owns its descriptor.
    UDP_Connection(const UDP_Connection&) = delete;
    UDP_Connection& operator=(const UDP_Connection&) = delete;

    virtual ~UDP_Connection();

    virtual bool is_open() const;
    // Open, heard from the peer, and (with a time-out) heard from it within the time-out.
    virtual bool is_connected() const;

    // Bytes sent, or -1.
    virtual int send(const std::string& text);

    // Every receive gives the bytes received or -1. A wait flag waits up to the connection's
    // time-out (or, without one, blocks); an int waits up to that many microseconds.
    // update_peer_port makes later sends go to the port the datagram came from. A datagram
    // longer than the buffer is dropped with one line on the standard error stream.
    virtual int receive(ref_count_ptr<std::string>* out, bool wait, bool update_peer_port);
    virtual int receive(ref_count_ptr<std::string>* out, int timeout_usec, bool update_peer_port);
    virtual int receive(std::string& out, bool wait, bool update_peer_port);
    virtual int receive(std::string& out, int timeout_usec, bool update_peer_port);
    virtual int receive_buffer(ref_count_ptr<char>* out, bool null_terminate, bool wait,
                               bool update_peer_port);
    virtual int receive_buffer(ref_count_ptr<char>* out, bool null_terminate, int timeout_usec,
                               bool update_peer_port);
    // With null_terminate the buffer must hold size + 1 bytes.
    virtual int receive_bytes(char* buffer, int size, bool null_terminate, int timeout_usec,
                              bool update_peer_port);
    virtual int receive_bytes(char* buffer, int size, bool null_terminate, bool wait,
                              bool update_peer_port);

    virtual int socket_descriptor() const;
    // 0 when not open or closed cleanly, -1 when the system's close failed.
    virtual int close();

    const sockaddr_in& peer_address() const { return peer; }
    const Time_Stamp& last_receive_time() const { return last_receive; }
    bool has_received() const { return received; }

protected:
    // A derived class that replaces the byte receives keeps these up to date itself.
    int descriptor = -1;
    sockaddr_in peer{};
    Time_Stamp last_receive;
    bool received = false;
    int buffer_size;
    int timeout_usec;
    bool trace;

    // Whether a datagram from sender may be taken; peer-port learning happens elsewhere.
    bool accepts(const sockaddr_in& sender, bool update_peer_port) const;
    // Takes a datagram that passes the sender check: receive time, received flag, peer port.
    bool take_from(const sockaddr_in& sender, bool update_peer_port);

private:
    // Opens and binds the socket; false (reported, nothing left open) when a step fails.
    bool open_socket(int local_port, bool close_on_exec);
};
