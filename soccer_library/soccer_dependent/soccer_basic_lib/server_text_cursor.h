#pragma once

#include "d2_vector/d2_vector.h"

#include <string>
#include <string_view>

// Steps through the words and parentheses of one server message. The server ends every
// datagram with a NUL, so the text stops at the first one. Every step skips white space first,
// reads only within the text and, when it fails, consumes nothing else. A copy marks a place to
// come back to. The text must outlive the cursor.
class Server_Text_Cursor {
public:
    explicit Server_Text_Cursor(const std::string& text);

    // Steps over c when it comes next.
    bool take(char c);
    bool next_is(char c);
    // Only white space is left.
    bool at_end();

    // A word is a run of characters other than white space and parentheses.
    bool take_word(std::string_view& word);
    // Steps over the next word only when it is exactly expected.
    bool take_keyword(std::string_view expected);
    // A value in double quotes, which may hold blanks and parentheses; quotes excluded.
    bool take_quoted(std::string_view& value);

    // The next word read with the word rules: finite reals, integers within their type.
    bool take_real(double& out);
    bool take_integer(int& out);
    bool take_integer(long& out);
    // A real number of degrees, kept as radians.
    bool take_degrees(Angle& out);
    // The same, refused beyond bound in magnitude (bounds in network_bounds.h; degrees for
    // take_degrees).
    bool take_real(double& out, double bound);
    bool take_integer(int& out, long bound);
    bool take_integer(long& out, long bound);
    bool take_degrees(Angle& out, double bound);

    // Steps over one whole list whose "(" comes next, however deep it nests.
    bool skip_list();

private:
    void skip_white_space();
    template <typename Value>
    bool take_number(Value& out, bool (*rule)(Value&, const std::string&));
    template <typename Value>
    bool take_bounded(Value& out, bool (*rule)(Value&, const std::string&), double bound);

    std::string_view text;
    std::string_view::size_type position = 0;
};
