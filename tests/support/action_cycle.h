#pragma once

// One decision of an action, with what it traced and what it wrote to standard error.

#include "basic_action/soccer_action.h"
#include "contains.h"
#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/soccer_composite_command.h"
#include "stream_capture.h"

#include <iostream>
#include <string>

namespace action_cycle {

struct Cycle {
    Soccer_Composite_Command command;
    std::string trace;
    std::string error;

    bool traced(const std::string& part) const { return contains(trace, part); }
    // The body command as the server gets it, line end included.
    std::string body() const { return make_command_message(command.base_command()); }
};

// The body command as the server gets it, without its line end.
inline std::string body_line(const Soccer_Composite_Command& command) {
    std::string text = make_command_message(command.base_command());
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// The action's command in the current cycle.
inline Cycle run(Soccer_Action& action) {
    Stream_Capture error(std::cerr);
    Trace_Capture trace;
    const Soccer_Composite_Command command = action.command();
    return {command, trace.text(), error.text()};
}

}  // namespace action_cycle
