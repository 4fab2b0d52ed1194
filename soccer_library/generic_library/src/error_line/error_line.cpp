/*
 * Appends the newline first so that the line goes to std::cerr in one insertion.
 */
#include "error_line/error_line.h"

#include <iostream>

void write_error_line(const std::string& line) { std::cerr << line + "\n" << std::flush; }
