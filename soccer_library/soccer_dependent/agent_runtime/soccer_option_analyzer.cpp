/*
 * Extends the generic option reader with an agent program's settings. The constructor binds each
 * short and long option name to a field that starts at the program's default. The custom
 * descriptors parse the protocol version, flip the trace flag, and bound ports and compression
 * levels. The accessors hand the fields to the environment and derive the debug server's host and
 * port from the server's when those were left unset. read_agent_command_line turns the reader's
 * outcome into an exit status, or -1 to go on.
 */
#include "agent_runtime/soccer_option_analyzer.h"

#include <climits>
#include <cstdlib>
#include <iostream>

// debug_host() compares the given debug host against this, so a program that passes it as its
// default debug host gets the server host instead.
const std::string default_debug_host;

namespace {

// Reads one part of a version at text as strtol does; end receives where the reading stopped.
// strtol takes a text without digits for 0, so a part needs a digit; it must fit an int, as the
// integer options must.
bool read_version_number(const char* text, const char*& end, int& value) {
    char* stop = nullptr;
    const long read = std::strtol(text, &stop, 10);
    // end is set even on failure; parse only reads it after a success.
    end = stop;
    // A text without a leading number is refused, and so is any value at or beyond either int
    // limit.
    if (stop == text || read <= INT_MIN || read >= INT_MAX) {
        return false;
    }
    value = static_cast<int>(read);
    return true;
}

}  // namespace

Soccer_Server_Version_Option_Descriptor::~Soccer_Server_Version_Option_Descriptor() = default;

// Gives -1 when the value is missing or malformed and 1 otherwise, while the debug flag, which
// takes no value, gives 0.
int Soccer_Server_Version_Option_Descriptor::parse(const std::vector<std::string>& following) {
    if (following.empty()) {
        return -1;
    }
    // Without both targets the value is accepted and dropped, with no error.
    if (major == nullptr || minor == nullptr) {
        return 1;
    }
    const std::string& text = following.front();
    const char* end = nullptr;
    int major_value = 0;
    if (read_version_number(text.c_str(), end, major_value)) {
        // "14" ends here: major 14, minor 0.
        if (*end == '\0') {
            *major = major_value;
            *minor = 0;
            return 1;
        }
        int minor_value = 0;
        // "14.2" sets major 14 and minor 2. "14." fails because the minor part needs a digit, and
        // "14.2a" fails because the text must end right after the minor part.
        if (*end == '.' && read_version_number(end + 1, end, minor_value) && *end == '\0') {
            *major = major_value;
            *minor = minor_value;
            return 1;
        }
    }
    // Any failure leaves both targets as they were.
    std::cerr << "version number option error [" << text << "]" << std::endl;
    return -1;
}

Compression_Level_Option_Descriptor::~Compression_Level_Option_Descriptor() = default;

bool Compression_Level_Option_Descriptor::check(std::string& message) {
    // Read as unsigned, a negative level is out of range too.
    if (level != nullptr && static_cast<unsigned int>(*level) > 9) {
        message = "compression level must in [0,9].";
        return false;
    }
    return true;
}

Port_Number_Option_Descriptor::~Port_Number_Option_Descriptor() = default;

bool Port_Number_Option_Descriptor::check(std::string& message) {
    // Port 0 passes only with zero_allowed, which the debug port has and the server port lacks.
    // Every other value must lie in 1 to 65535.
    if (port != nullptr && !(zero_allowed && *port == 0) && (*port < 1 || *port > 65535)) {
        message = "port number must in [1,65535].";
        return false;
    }
    return true;
}

Soccer_Debug_Option_Descriptor::~Soccer_Debug_Option_Descriptor() = default;

int Soccer_Debug_Option_Descriptor::parse(const std::vector<std::string>&) {
    // "-D" once turns the default true into false, which makes the trace stream talk. "-D -D"
    // restores the default.
    if (target != nullptr) {
        *target = !*target;
    }
    // Takes no following argument.
    return 0;
}

Soccer_Option_Analyzer::Soccer_Option_Analyzer(const std::string& team_name, bool goalie,
                                               bool online_coach, const std::string& host, int port,
                                               bool with_debug_server,
                                               const std::string& debug_host, int debug_port,
                                               int version_major, int version_minor)
    : server_host(host),
      server_port(port),
      debug_host_value(debug_host),
      debug_port_value(debug_port),
      with_debug_server_flag(with_debug_server),
      team_name_value(team_name),
      goalie_flag(goalie),
      online_coach_flag(online_coach),
      version_major_value(version_major),
      version_minor_value(version_minor) {
    add_flag_on_option("--help", &help_flag);
    add_flag_on_option("--version", &version_flag);
    add_string_option('h', "--host", &server_host);
    add_string_option("--server-host", &server_host);
    // One descriptor serves both spellings, so "-p" and "--server-port" write the same field under
    // the same range check.
    const ref_count_ptr<Option_Descriptor> server_port_option(
        new Port_Number_Option_Descriptor(&server_port, false));
    add_option('p', "--port", server_port_option);
    add_option("--server-port", server_port_option);
    add_string_option('H', "--debug-host", &debug_host_value);
    // zero_allowed lets 0 stand for "derive from the server port", as debug_port() does.
    add_option('P', "--debug-port",
               ref_count_ptr<Option_Descriptor>(
                   new Port_Number_Option_Descriptor(&debug_port_value, true)));
    // The on and off options write the same flag.
    add_flag_on_option('d', "--with-debug-server", &with_debug_server_flag);
    add_flag_off_option("--without-debug-server", &with_debug_server_flag);
    add_option('z', "--compression-level",
               ref_count_ptr<Option_Descriptor>(
                   new Compression_Level_Option_Descriptor(&compression_level_value)));
    add_string_option('t', "--team-name", &team_name_value);
    add_flag_on_option('g', "--goalie", &goalie_flag);
    add_flag_off_option('f', "--field-player", &goalie_flag);
    add_flag_on_option('c', "--online-coach", &online_coach_flag);
    // -1 is the field's default, and reconnect_requested() reads -1 as no reconnect.
    add_integer_option('r', "--reconnect", &reconnect_number);
    add_option('v', "--server-version",
               ref_count_ptr<Option_Descriptor>(new Soccer_Server_Version_Option_Descriptor(
                   &version_major_value, &version_minor_value)));
    add_string_option('R', "--role", &role_value);
    add_flag_on_option('T', "--true-view", &true_view_flag);
    // debug_quiet starts true, so only "-D" makes the trace stream talk.
    add_option('D', "--debug",
               ref_count_ptr<Option_Descriptor>(new Soccer_Debug_Option_Descriptor(&debug_quiet)));
}

Soccer_Option_Analyzer::~Soccer_Option_Analyzer() = default;

void Soccer_Option_Analyzer::usage(std::ostream& out) {
    out << "Usage: " << program_name() << " [option ...]" << std::endl
        << "Possible options are:" << std::endl
        << "      --help" << std::endl
        << "      --version" << std::endl
        << "  -h, --host, --server-host HOST" << std::endl
        << "  -p, --port, --server-port PORT" << std::endl
        << "  -H, --debug-host HOST" << std::endl
        << "  -P, --debug-port PORT" << std::endl
        << "  -d, --with-debug-server" << std::endl
        << "      --without-debug-server" << std::endl
        << "  -z, --compression-level LEVEL" << std::endl
        << "  -t, --team-name TEAM_NAME" << std::endl
        << "  -r, --reconnect PLAYER_NUMBER" << std::endl
        << "  -g, --goalie" << std::endl
        << "  -f, --field-player" << std::endl
        << "  -c, --online-coach" << std::endl
        << "  -v, --server-version MAJOR[.MINOR]" << std::endl
        << "  -R, --role ROLE" << std::endl
        << "  -T, --true-view" << std::endl
        << "  -D, --debug" << std::endl;
}

bool Soccer_Option_Analyzer::check() {
    // A server port near the top of the range pushes the derived debug port beyond it.
    if (with_debug_server() && debug_port() > 65535) {
        std::cerr << "debug port number must in [1,65535]." << std::endl;
        return false;
    }
    return true;
}

bool Soccer_Option_Analyzer::help() const { return help_flag; }

bool Soccer_Option_Analyzer::version() const { return version_flag; }

std::ostream& Soccer_Option_Analyzer::output_stream() const { return std::cout; }

std::string Soccer_Option_Analyzer::host() const { return server_host; }

int Soccer_Option_Analyzer::port() const { return server_port; }

std::string Soccer_Option_Analyzer::debug_host() const {
    // An empty debug host, the shared default, falls back to the server host.
    return debug_host_value != default_debug_host ? debug_host_value : host();
}

int Soccer_Option_Analyzer::debug_port() const {
    // Server port 6000 with debug port 0 gives 6032.
    return debug_port_value != 0 ? debug_port_value : port() + 32;
}

bool Soccer_Option_Analyzer::with_debug_server() const { return with_debug_server_flag; }

int Soccer_Option_Analyzer::compression_level() const { return compression_level_value; }

std::string Soccer_Option_Analyzer::team_name() const { return team_name_value; }

bool Soccer_Option_Analyzer::goalie() const { return goalie_flag; }

bool Soccer_Option_Analyzer::online_coach() const { return online_coach_flag; }

// Giving "-r -1" is the same as giving no reconnect.
bool Soccer_Option_Analyzer::reconnect_requested() const { return reconnect_number != -1; }

int Soccer_Option_Analyzer::reconnect_player_number() const { return reconnect_number; }

int Soccer_Option_Analyzer::server_version_major() const { return version_major_value; }

int Soccer_Option_Analyzer::server_version_minor() const { return version_minor_value; }

std::string Soccer_Option_Analyzer::role() const { return role_value; }

bool Soccer_Option_Analyzer::true_view() const { return true_view_flag; }

// Returns debug_quiet, so true means quiet, not debugging.
bool Soccer_Option_Analyzer::debug() const { return debug_quiet; }

int Soccer_Option_Analyzer::no_response_timeout_usec() const { return 5000000; }

long Soccer_Option_Analyzer::retry_pause_usec() const { return 1000000; }

int read_agent_command_line(Soccer_Option_Analyzer& options, int argc, char** argv) {
    // A failed analysis wins over "--help" and "--version" on the same line.
    if (!options.analyze(argc, argv)) {
        options.usage(std::cerr);
        return 1;
    }
    // Help is checked before version, so "--help --version" still prints the usage.
    if (options.help()) {
        options.usage(std::cerr);
        return 0;
    }
    if (options.version()) {
        return 0;
    }
    // -1 tells the caller to build the environment and run.
    return -1;
}
