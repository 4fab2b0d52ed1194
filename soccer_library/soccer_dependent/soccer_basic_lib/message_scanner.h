#pragma once

#include "d2_vector/d2_vector.h"

#include <cstddef>
#include <string>
#include <string_view>

// Reads a server message from left to right the way a scanf format would, but safely: every
// word has a width, and a number is read only when it fits its type and is finite (see
// word_rules.h). A failed read leaves the position undefined; start a new scanner to retry.
class Message_Scanner {
public:
    // The server ends every datagram with a NUL; the text stops at the first one.
    explicit Message_Scanner(std::string_view message);

    // Every blank of the pattern matches a run of white space, also an empty one; every other
    // character matches itself.
    bool expect(std::string_view pattern);

    // Numbers skip white space first.
    bool read_integer(long& out);
    bool read_integer(int& out);
    bool read_real(double& out);
    // A real number of degrees, kept as radians.
    bool read_degrees(Angle& out);
    // The same, refused beyond bound in magnitude (bounds in network_bounds.h; degrees for
    // read_degrees). On refusal out is left as it was.
    bool read_integer(long& out, long bound);
    bool read_integer(int& out, long bound);
    bool read_real(double& out, double bound);
    bool read_degrees(Angle& out, double bound);

    // Skips white space, then reads 1 to width characters that are not white space.
    bool read_word(std::string& out, std::size_t width);
    // Reads 1 to width characters none of which is in stops; white space is not skipped.
    bool read_until(std::string& out, std::size_t width, std::string_view stops);
    // Reads the next character, whatever it is.
    bool read_char(char& out);

    std::size_t position() const { return cursor; }
    // The text from the position on.
    std::string_view rest() const { return text.substr(cursor); }

private:
    void skip_white_space();
    // Skips white space, then takes the longest run of characters out of allowed.
    std::string number_token(std::string_view allowed);

    std::string_view text;
    std::size_t cursor = 0;
};
