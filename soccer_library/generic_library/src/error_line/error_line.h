#pragma once

#include <string>

// Writes line and its newline to the standard error stream in one write. The agents of a side
// often share one error stream: a line written in pieces can be cut by another agent's line.
void write_error_line(const std::string& line);
