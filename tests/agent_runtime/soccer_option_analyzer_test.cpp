/*
 * Tests the option analyser that the agent programs share. Each case builds an analyser with a
 * program's defaults, passes an argument list to analyze_command_line under the program name
 * "./player", and compares either every resulting setting, printed as one line, or the error text
 * the run wrote. Further tests check the usage text and how the debug option reaches debug_stream.
 * A run changes the analyser's settings, so the loops build a new analyser for every case instead
 * of reusing one.
 */
#include "agent_runtime/soccer_option_analyzer.h"

#include "debug_stream/debug_stream.h"

#include "command_line.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The analyser of the player program.
Soccer_Option_Analyzer player_options() {
    // The trailing 8 and 5 are what settings_of prints as server_version=8.5, and the 0 before
    // them as compression=0.
    return Soccer_Option_Analyzer("Tolvane", false, false, "localhost", 6000, false,
                                  default_debug_host, 0, 8, 5);
}

// Returns false for a rejected command line and leaves its error lines in errors; "./player" is
// the name that the usage text starts with.
bool run(Soccer_Option_Analyzer& options, const std::vector<std::string>& arguments,
         std::string& errors) {
    return analyze_command_line(options, "./player", arguments, errors);
}

// Every setting in one line, so that a case compares them all at once.
std::string settings_of(const Soccer_Option_Analyzer& options) {
    // The debug() value is labelled quiet because the trace test passes it to set_quiet: 1 means
    // the trace stays silent, which is the default.
    std::ostringstream out;
    out << "help=" << options.help() << " version=" << options.version()
        << " host=" << options.host() << " port=" << options.port()
        << " debug_host=" << options.debug_host() << " debug_port=" << options.debug_port()
        << " with_debug_server=" << options.with_debug_server()
        << " compression=" << options.compression_level() << " team=" << options.team_name()
        << " goalie=" << options.goalie() << " coach=" << options.online_coach()
        << " reconnect=" << options.reconnect_requested() << "/"
        << options.reconnect_player_number() << " server_version=" << options.server_version_major()
        << "." << options.server_version_minor() << " role=" << options.role()
        << " true_view=" << options.true_view() << " quiet=" << options.debug();
    return out.str();
}

// A run over the arguments that is accepted without a word and leaves the settings expected.
void expect_clean_run(Soccer_Option_Analyzer& options, const std::vector<std::string>& arguments,
                      const std::string& expected) {
    std::string errors;
    ASSERT_TRUE(run(options, arguments, errors));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(settings_of(options), expected);
}

}  // namespace

TEST(Soccer_Option_Analyzer, EachProgramPassesItsOwnDefaults) {
    struct Program {
        const char* team;
        bool goalie;
        const char* expected;
    };
    const Program programs[] = {
        {"Tolvane", false,
         "help=0 version=0 host=localhost port=6000 debug_host=localhost debug_port=6032 "
         "with_debug_server=0 compression=0 team=Tolvane goalie=0 coach=0 reconnect=0/-1 "
         "server_version=8.5 role= true_view=0 quiet=1"},
        {"Vosk02", false,
         "help=0 version=0 host=localhost port=6000 debug_host=localhost debug_port=6032 "
         "with_debug_server=0 compression=0 team=Vosk02 goalie=0 coach=0 reconnect=0/-1 "
         "server_version=8.5 role= true_view=0 quiet=1"},
        {"harnel", true,
         "help=0 version=0 host=localhost port=6000 debug_host=localhost debug_port=6032 "
         "with_debug_server=0 compression=0 team=harnel goalie=1 coach=0 reconnect=0/-1 "
         "server_version=8.5 role= true_view=0 quiet=1"},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.team);
        Soccer_Option_Analyzer options(program.team, program.goalie, false, "localhost", 6000,
                                       false, default_debug_host, 0, 8, 5);
        expect_clean_run(options, {}, program.expected);
    }

    // The goalie default is true here, so this checks that -f can still turn it off.
    Soccer_Option_Analyzer goalie("harnel", true, false, "localhost", 6000, false,
                                  default_debug_host, 0, 8, 5);
    std::string errors;
    ASSERT_TRUE(run(goalie, {"-f"}, errors));
    EXPECT_FALSE(goalie.goalie());
}

TEST(Soccer_Option_Analyzer, EveryOptionReachesItsSetting) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const std::string rest =
        " compression=0 team=Tolvane goalie=0 coach=0 reconnect=0/-1 server_version=8.5 role= "
        "true_view=0 quiet=1";
    const std::string start =
        "help=0 version=0 host=localhost port=6000 debug_host=localhost debug_port=6032 "
        "with_debug_server=0";
    // Only the first part of the settings line changes in these cases. When no debug port is
    // given, it follows the server port plus 32: 6100 gives 6132 and 65535 gives 65567. -P 0 also
    // leaves that derived value. An empty --debug-host falls back to the server host.
    // --without-debug-server undoes an earlier --with-debug-server.
    const Case cases[] = {
        {{"--help"},
         "help=1 version=0 host=localhost port=6000 debug_host=localhost debug_port=6032 "
         "with_debug_server=0"},
        {{"--version"},
         "help=0 version=1 host=localhost port=6000 debug_host=localhost debug_port=6032 "
         "with_debug_server=0"},
        {{"-h", "field.local", "-p", "6100"},
         "help=0 version=0 host=field.local port=6100 debug_host=field.local debug_port=6132 "
         "with_debug_server=0"},
        {{"--host", "field.local", "--port", "6100", "-P", "0"},
         "help=0 version=0 host=field.local port=6100 debug_host=field.local debug_port=6132 "
         "with_debug_server=0"},
        {{"--server-host", "field.local", "--server-port", "65535"},
         "help=0 version=0 host=field.local port=65535 debug_host=field.local debug_port=65567 "
         "with_debug_server=0"},
        {{"-H", "viewer", "-P", "7000", "-d"},
         "help=0 version=0 host=localhost port=6000 debug_host=viewer debug_port=7000 "
         "with_debug_server=1"},
        {{"--debug-host", "", "--debug-port", "1", "--with-debug-server", "--without-debug-server"},
         "help=0 version=0 host=localhost port=6000 debug_host=localhost debug_port=1 "
         "with_debug_server=0"},
        {{"-p", "1", "-P", "65535"},
         "help=0 version=0 host=localhost port=1 debug_host=localhost debug_port=65535 "
         "with_debug_server=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Soccer_Option_Analyzer options = player_options();
        expect_clean_run(options, c.arguments, c.expected + rest);
    }

    // Here only the second part of the settings line changes. Later options override earlier ones,
    // so --field-player after --goalie gives goalie=0. Each -D or --debug toggles the trace: two
    // leave quiet=1, and the three in "-gTDDD" leave quiet=0. That string also shows that short
    // flags can be bundled. The minor version prints as an integer, so "8.05" gives 8.5 and "8.10"
    // gives 8.10, while a bare "7" gives 7.0.
    const Case later_cases[] = {
        {{"-z", "9", "-t", "Other", "-g", "-c", "-r", "3", "-v", "9", "-R", "sweeper", "-T", "-D"},
         " compression=9 team=Other goalie=1 coach=1 reconnect=1/3 server_version=9.0 "
         "role=sweeper true_view=1 quiet=0"},
        {{"--compression-level", "0", "--team-name", "Other", "--goalie", "--field-player",
          "--online-coach", "--reconnect", "11", "--server-version", "8.10", "--role", "test",
          "--true-view", "--debug", "--debug"},
         " compression=0 team=Other goalie=0 coach=1 reconnect=1/11 server_version=8.10 "
         "role=test true_view=1 quiet=1"},
        {{"-f", "-g", "-v", "8.05"},
         " compression=0 team=Tolvane goalie=1 coach=0 reconnect=0/-1 server_version=8.5 role= "
         "true_view=0 quiet=1"},
        {{"-gTDDD", "-v", "7"},
         " compression=0 team=Tolvane goalie=1 coach=0 reconnect=0/-1 server_version=7.0 role= "
         "true_view=1 quiet=0"},
    };
    for (const Case& c : later_cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Soccer_Option_Analyzer options = player_options();
        expect_clean_run(options, c.arguments, start + c.expected);
    }
}

TEST(Soccer_Option_Analyzer, BadOptionsFailWithTheirLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* errors;
    };
    // Version numbers are rejected if they are empty or have a missing part on either side of the
    // dot, three parts, or a major or minor part too large for its integer. A derived debug port
    // is range-checked only when the debug server is on: 65504 plus 32 is 65536, which fails only
    // together with -d. For "--bogus" the message names just the character after the first dash. A
    // value option at the end of the line with nothing after it fails without any message.
    const Case cases[] = {
        {{"-v", "8."}, "version number option error [8.]\n"},
        {{"-v", "8.x"}, "version number option error [8.x]\n"},
        {{"--server-version", "x"}, "version number option error [x]\n"},
        {{"-v", ""}, "version number option error []\n"},
        {{"-v", ".5"}, "version number option error [.5]\n"},
        {{"-v", "8.5.1"}, "version number option error [8.5.1]\n"},
        {{"-v", "9223372036854775807"}, "version number option error [9223372036854775807]\n"},
        {{"-v", "8.4294967296"}, "version number option error [8.4294967296]\n"},
        {{"-z", "10"}, "compression level must in [0,9].\n"},
        {{"--compression-level", "-1"}, "compression level must in [0,9].\n"},
        {{"-z", "x"}, "integer number option error [x]\n"},
        {{"-p", "60o0"}, "integer number option error [60o0]\n"},
        {{"--debug-port", "7x"}, "integer number option error [7x]\n"},
        {{"-r", "three"}, "integer number option error [three]\n"},
        {{"-p", "0"}, "port number must in [1,65535].\n"},
        {{"--port", "65536"}, "port number must in [1,65535].\n"},
        {{"--server-port", "-1"}, "port number must in [1,65535].\n"},
        {{"-P", "65536"}, "port number must in [1,65535].\n"},
        {{"-P", "-6032"}, "port number must in [1,65535].\n"},
        {{"-p", "65504", "-d"}, "debug port number must in [1,65535].\n"},
        {{"--bogus"}, "Unknown option \"-\"\n"},
        {{"-x"}, "Unknown option \"x\"\n"},
        {{"-p"}, ""},
    };
    // Every case expects the run to fail, and errors must match exactly, so a message gaining a
    // word or a second line makes the case fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Soccer_Option_Analyzer options = player_options();
        std::string errors;
        EXPECT_FALSE(run(options, c.arguments, errors));
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(Soccer_Option_Analyzer, UsageText) {
    Soccer_Option_Analyzer options = player_options();
    std::string errors;
    // The usage text is printed only after a successful --help run, the way a program would print
    // it.
    ASSERT_TRUE(run(options, {"--help"}, errors));
    std::ostringstream out;
    options.usage(out);
    // The options appear in the order they were registered, with short and long aliases grouped on
    // one line; the sample agent's usage relies on this block ending with "-D, --debug" before it
    // appends its own lines.
    EXPECT_EQ(out.str(),
              "Usage: ./player [option ...]\n"
              "Possible options are:\n"
              "      --help\n"
              "      --version\n"
              "  -h, --host, --server-host HOST\n"
              "  -p, --port, --server-port PORT\n"
              "  -H, --debug-host HOST\n"
              "  -P, --debug-port PORT\n"
              "  -d, --with-debug-server\n"
              "      --without-debug-server\n"
              "  -z, --compression-level LEVEL\n"
              "  -t, --team-name TEAM_NAME\n"
              "  -r, --reconnect PLAYER_NUMBER\n"
              "  -g, --goalie\n"
              "  -f, --field-player\n"
              "  -c, --online-coach\n"
              "  -v, --server-version MAJOR[.MINOR]\n"
              "  -R, --role ROLE\n"
              "  -T, --true-view\n"
              "  -D, --debug\n");
}

// Zero, one and two debug options give quiet, tracing and quiet again, because each option toggles
// the setting.
TEST(Soccer_Option_Analyzer, EachDebugOptionTogglesTheTrace) {
    const std::vector<std::string> command_lines[] = {{}, {"--debug"}, {"-D", "--debug"}};
    const char* expected[] = {"", "trace\n", ""};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Soccer_Option_Analyzer options = player_options();
        std::string errors;
        ASSERT_TRUE(run(options, command_lines[i], errors));
        // debug() feeds set_quiet directly, so its value means quiet rather than tracing.
        debug_stream.set_quiet(options.debug());
        testing::internal::CaptureStdout();
        debug_stream << "trace" << std::endl;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected[i]);
        // debug_stream is global, so it is made quiet again to keep the next case and later tests
        // from printing traces.
        debug_stream.set_quiet(true);
    }
}
