#pragma once

// What the program tests say to and expect from a program binary on its command line.

#include "agent_runtime/soccer_option_analyzer.h"
#include "child_process.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <sstream>
#include <string>
#include <vector>

// The usage text a program writes: the analyser's, with the program's team and goalkeeper
// defaults.
inline std::string program_usage(const char* path, const std::string& team, bool goalie) {
    Soccer_Option_Analyzer options(team, goalie, false, "localhost", 6000, false, "", 0, 8, 5);
    std::vector<char*> argv{const_cast<char*>(path), nullptr};
    options.analyze(1, argv.data());
    std::ostringstream usage;
    options.usage(usage);
    return usage.str();
}

// The program's command line toward the stand-in server, then the given options.
inline std::vector<std::string> program_arguments(const char* path, const Standin_Server& server,
                                                  const std::vector<std::string>& options) {
    std::vector<std::string> arguments{path, "--host", "127.0.0.1", "--port",
                                       std::to_string(server.port())};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// A command line that ends the program before it connects: its exit and its error output.
struct Early_Exit_Case {
    std::vector<std::string> options;
    std::string status;
    std::string error;
};

// The command lines that end any of the programs before it connects, with the usage text it
// writes: help (also with version), version, an unknown option and a port out of range.
inline std::vector<Early_Exit_Case> early_exit_cases(const std::string& usage) {
    return {
        {{"--help"}, "exit 0", usage},
        {{"--help", "--version"}, "exit 0", usage},
        {{"--version"}, "exit 0", ""},
        {{"--colour"}, "exit 1", "Unknown option \"-\"\n" + usage},
        {{"-p", "70000"}, "exit 1", "port number must in [1,65535].\n" + usage},
    };
}

// Runs the program once for each case; nothing goes to the standard output.
inline void expect_early_exits(const char* path, const std::vector<Early_Exit_Case>& cases) {
    for (const Early_Exit_Case& c : cases) {
        SCOPED_TRACE(c.options.front());
        std::vector<std::string> arguments{path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Child_Process program(arguments);
        const std::optional<int> status = program.wait_for_exit(std::chrono::seconds(10));
        ASSERT_TRUE(status);
        EXPECT_EQ(described_status(*status), c.status);
        EXPECT_EQ(program.output(), "");
        EXPECT_EQ(program.error_output(), c.error);
    }
}

// The program ends before it connects on each of early_exit_cases, with its own usage text.
inline void expect_program_early_exits(const char* path, const std::string& team, bool goalie) {
    const std::string usage = program_usage(path, team, goalie);
    ASSERT_FALSE(usage.empty());
    expect_early_exits(path, early_exit_cases(usage));
}

// How long a program test waits for a program's datagram or its exit.
constexpr Standin_Server::Milliseconds program_patience = std::chrono::seconds(10);

// A stand-in that runs a cycle only when stepped.
inline Standin_Server::Options stepped_server() {
    Standin_Server::Options options;
    options.stepped = true;
    return options;
}

// Steps the stand-in one cycle at a time, at most 100, until a datagram beginning with prefix
// has come.
inline std::optional<Standin_Server::Datagram> step_until(Standin_Server& server,
                                                          const std::string& prefix) {
    for (int step = 0; step < 100; ++step) {
        server.step();
        if (const std::optional<Standin_Server::Datagram> found =
                server.wait_for(prefix, std::chrono::milliseconds(100))) {
            return found;
        }
    }
    return std::nullopt;
}
