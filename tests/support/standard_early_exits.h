#pragma once

// The command lines on which every program of the team ends before it connects, as one table:
// help, version, an unknown option and a port out of range, each against the program's usage.

#include "program_command_line.h"

#include <string>
#include <vector>

inline std::vector<Early_Exit_Case> standard_early_exits(const std::string& usage) {
    return {
        {{"--help"}, "exit 0", usage},
        {{"--help", "--version"}, "exit 0", usage},
        {{"--version"}, "exit 0", ""},
        {{"--colour"}, "exit 1", "Unknown option \"-\"\n" + usage},
        {{"-p", "70000"}, "exit 1", "port number must in [1,65535].\n" + usage},
    };
}
