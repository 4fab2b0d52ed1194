#pragma once

#include <ostream>
#include <streambuf>

namespace Debug_Stream {

// Process-wide trace stream: quiet (every write refused) until switched on,
// then it writes to the standard output.
class debugstream : public std::basic_ostream<char> {
public:
    // A buffer that refuses every character: its overflow reports end of file.
    class nullbuf : public std::basic_streambuf<char> {
    public:
        ~nullbuf() override = default;
    };

    debugstream();
    ~debugstream() override;

    // Quiet: every write is refused. Audible: writes go to what std::cout writes to.
    // Either way the stream starts good again.
    virtual void set_quiet(bool quiet);

    // Formats onto stdout while audible; returns 0 and writes nothing while quiet.
    virtual int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats into the stream itself, so that the text keeps its place among the other trace
    // lines and goes wherever the stream goes; nothing while the stream is not good.
    void print_formatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The single instance, built on first use so that no start-up order can break it.
    static debugstream& instance();

private:
    nullbuf null_buffer;
};

}  // namespace Debug_Stream

// An inline variable is initialised before every later global of each file that includes this.
inline Debug_Stream::debugstream& debug_stream = Debug_Stream::debugstream::instance();

// Writes one line onto the trace stream, and nothing while it is not good.
void trace_line(const char* line);
