#pragma once

#include "option_analyzer/option_analyzer.h"

#include <ostream>
#include <string>
#include <vector>

// The default debug host of every program: empty, which stands for the server host.
extern const std::string default_debug_host;

// Reads a protocol version written as MAJOR[.MINOR]; MAJOR alone means minor 0.
class Soccer_Server_Version_Option_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    Soccer_Server_Version_Option_Descriptor(int* major, int* minor) : major(major), minor(minor) {}
    ~Soccer_Server_Version_Option_Descriptor() override;
    int parse(const std::vector<std::string>& following) override;

private:
    int* major;
    int* minor;
};

// An integer option whose value must be a compression level, 0 to 9.
class Compression_Level_Option_Descriptor : public Option_Analyzer::Integer_Option_Descriptor {
public:
    explicit Compression_Level_Option_Descriptor(int* target)
        : Option_Analyzer::Integer_Option_Descriptor(target), level(target) {}
    ~Compression_Level_Option_Descriptor() override;
    bool check(std::string& message) override;

private:
    int* level;
};

// An integer option whose value must be a UDP port, 1 to 65535; with zero_allowed 0 is
// accepted too, as the value that asks for the derived port.
class Port_Number_Option_Descriptor : public Option_Analyzer::Integer_Option_Descriptor {
public:
    Port_Number_Option_Descriptor(int* target, bool zero_allowed)
        : Option_Analyzer::Integer_Option_Descriptor(target),
          port(target),
          zero_allowed(zero_allowed) {}
    ~Port_Number_Option_Descriptor() override;
    bool check(std::string& message) override;

private:
    int* port;
    bool zero_allowed;
};

// Inverts its flag at each occurrence.
class Soccer_Debug_Option_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    explicit Soccer_Debug_Option_Descriptor(bool* target) : target(target) {}
    ~Soccer_Debug_Option_Descriptor() override;
    int parse(const std::vector<std::string>& following) override;

private:
    bool* target;
};

// Every command-line setting of an agent program; each program passes its own defaults.
class Soccer_Option_Analyzer : public Option_Analyzer {
public:
    Soccer_Option_Analyzer(const std::string& team_name, bool goalie, bool online_coach,
                           const std::string& host, int port, bool with_debug_server,
                           const std::string& debug_host, int debug_port, int version_major,
                           int version_minor);
    ~Soccer_Option_Analyzer() override;

    void usage(std::ostream& out) override;
    // Refuses a derived debug port beyond the port range when the debug server is used.
    bool check() override;

    virtual bool help() const;
    virtual bool version() const;
    virtual std::ostream& output_stream() const;
    virtual std::string host() const;
    virtual int port() const;
    // The server host unless a debug host was given.
    virtual std::string debug_host() const;
    // The server port plus 32 unless a debug port was given.
    virtual int debug_port() const;
    virtual bool with_debug_server() const;
    virtual int compression_level() const;
    virtual std::string team_name() const;
    virtual bool goalie() const;
    virtual bool online_coach() const;
    virtual bool reconnect_requested() const;
    virtual int reconnect_player_number() const;
    virtual int server_version_major() const;
    virtual int server_version_minor() const;
    virtual std::string role() const;
    virtual bool true_view() const;
    // True means quiet: the trace stream stays silent.
    virtual bool debug() const;
    // Not on the command line: 5 seconds of silence end the run, and failed handshakes are
    // retried a second apart. Test agents shorten them.
    virtual int no_response_timeout_usec() const;
    virtual long retry_pause_usec() const;

private:
    bool help_flag = false;
    bool version_flag = false;
    std::string server_host;
    int server_port;
    std::string debug_host_value;
    int debug_port_value;
    bool with_debug_server_flag;
    int compression_level_value = 0;
    std::string team_name_value;
    bool goalie_flag;
    bool online_coach_flag;
    int reconnect_number = -1;
    int version_major_value;
    int version_minor_value;
    std::string role_value;
    bool true_view_flag = false;
    bool debug_quiet = true;
};

// Reads the command line of an agent program: a bad one writes the usage text on the standard
// error stream and gives status 1, "--help" writes it and gives 0, "--version" gives 0 quietly.
// -1 means the program goes on.
int read_agent_command_line(Soccer_Option_Analyzer& options, int argc, char** argv);
