/*
 * Implements the process-wide trace stream: set_quiet swaps its buffer between an internal
 * refusing buffer and the buffer of std::cout, printf writes straight to the C stdout and flushes,
 * and print_formatted and trace_line write through the stream itself.
 */
#include "debug_stream/debug_stream.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace Debug_Stream {

// The base is built before the member buffer exists, so the buffer is attached afterwards.
debugstream::debugstream() : std::basic_ostream<char>(nullptr) { set_quiet(true); }

debugstream::~debugstream() = default;

void debugstream::set_quiet(bool quiet) {
    if (quiet) {
        rdbuf(&null_buffer);
    } else {
        rdbuf(std::cout.rdbuf());
    }
    // A refused write sets badbit; this makes the stream good again.
    clear();
}

int debugstream::printf(const char* format, ...) {
    if (rdbuf() == &null_buffer) {
        return 0;
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fflush(stdout);
    return written;
}

void debugstream::print_formatted(const char* format, ...) {
    if (!good()) {
        return;
    }
    // Longer output is cut to 255 characters.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    *this << line << std::flush;
}

debugstream& debugstream::instance() {
    static debugstream stream;
    return stream;
}

}  // namespace Debug_Stream

void trace_line(const char* line) {
    if (debug_stream.good()) {
        debug_stream << line << std::endl;
    }
}
