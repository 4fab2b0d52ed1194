#pragma once

// Runs an option analyser over a command line given as strings.

#include "option_analyzer/option_analyzer.h"
#include "stream_capture.h"

#include <iostream>
#include <string>
#include <vector>

// The analyser's result for program and arguments; errors receives what it wrote on the
// standard error stream.
inline bool analyze_command_line(Option_Analyzer& analyzer, const std::string& program,
                                 const std::vector<std::string>& arguments, std::string& errors) {
    std::vector<std::string> storage{program};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    Stream_Capture capture(std::cerr);
    const bool result = analyzer.analyze(static_cast<int>(storage.size()), argv.data());
    errors = capture.text();
    return result;
}
