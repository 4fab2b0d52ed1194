#pragma once

// Captures what is written to a stream while the capture lives.

#include "debug_stream/debug_stream.h"

#include <ostream>
#include <sstream>
#include <string>

class Stream_Capture {
public:
    explicit Stream_Capture(std::ostream& stream)
        : stream(stream), saved(stream.rdbuf(captured.rdbuf())) {}
    virtual ~Stream_Capture() { stream.rdbuf(saved); }
    Stream_Capture(const Stream_Capture&) = delete;
    Stream_Capture& operator=(const Stream_Capture&) = delete;

    std::string text() const { return captured.str(); }

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* saved;
};

// The debug stream switched on into a capture, and quiet again afterwards.
class Trace_Capture : public Stream_Capture {
public:
    Trace_Capture() : Stream_Capture(debug_stream) { debug_stream.clear(); }
    ~Trace_Capture() override { debug_stream.set_quiet(true); }
};
