#pragma once

// Records each write that reaches a stream's buffer while the capture lives, so that a test
// can tell a line written whole from one written in pieces.

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

class Write_Capture {
public:
    explicit Write_Capture(std::ostream& stream) : stream(stream), saved(stream.rdbuf(&recorder)) {}
    ~Write_Capture() { stream.rdbuf(saved); }
    Write_Capture(const Write_Capture&) = delete;
    Write_Capture& operator=(const Write_Capture&) = delete;

    // One text a write, in order.
    const std::vector<std::string>& writes() const { return recorder.writes; }

private:
    // Unbuffered: every character or run of characters the stream hands over is one write.
    struct Recorder : std::streambuf {
        std::vector<std::string> writes;

        std::streamsize xsputn(const char* text, std::streamsize count) override {
            writes.emplace_back(text, static_cast<std::size_t>(count));
            return count;
        }
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                writes.emplace_back(1, traits_type::to_char_type(c));
            }
            return traits_type::not_eof(c);
        }
    };

    std::ostream& stream;
    Recorder recorder;
    std::streambuf* saved;
};
