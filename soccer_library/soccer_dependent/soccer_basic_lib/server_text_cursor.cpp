/*
 * A cursor over server text, cut at its first NUL and held as a string_view into the caller's
 * string, so the cursor must not outlive that string. Every read first skips blanks. A word runs
 * until a blank or a parenthesis. Each take_* call that fails moves the position back to where it
 * started, apart from the blanks skipped, so callers can try alternatives at the same place.
 * Numbers are words converted by a rule from word_rules; the bounded versions also apply
 * within_bound and write out only when both checks pass. skip_list passes over one balanced list,
 * quoted strings included.
 */
#include "soccer_basic_lib/server_text_cursor.h"

#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/word_rules.h"

namespace {

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool ends_word(char c) { return is_white_space(c) || c == '(' || c == ')'; }

}  // namespace

// Without a NUL, find gives npos and substr keeps the whole text.
Server_Text_Cursor::Server_Text_Cursor(const std::string& text)
    : text(std::string_view(text).substr(0, text.find('\0'))) {}

void Server_Text_Cursor::skip_white_space() {
    while (position < text.size() && is_white_space(text[position])) {
        ++position;
    }
}

// When this fails, only the blanks skipped by next_is are consumed.
bool Server_Text_Cursor::take(char c) {
    if (!next_is(c)) {
        return false;
    }
    ++position;
    return true;
}

bool Server_Text_Cursor::next_is(char c) {
    skip_white_space();
    return position < text.size() && text[position] == c;
}

bool Server_Text_Cursor::at_end() {
    skip_white_space();
    return position == text.size();
}

// Fails with no word at a parenthesis or at the end, for example on "(" or "  ".
bool Server_Text_Cursor::take_word(std::string_view& word) {
    skip_white_space();
    std::string_view::size_type end = position;
    while (end < text.size() && !ends_word(text[end])) {
        ++end;
    }
    if (end == position) {
        return false;
    }
    word = text.substr(position, end - position);
    position = end;
    return true;
}

// Restores the start so that a mismatched word stays for the next reader.
bool Server_Text_Cursor::take_keyword(std::string_view expected) {
    const std::string_view::size_type start = position;
    std::string_view word;
    if (take_word(word) && word == expected) {
        return true;
    }
    position = start;
    return false;
}

// The value excludes the quotes and has no escapes: the first quote after the opening one ends it.
// With no closing quote the position is restored.
bool Server_Text_Cursor::take_quoted(std::string_view& value) {
    const std::string_view::size_type start = position;
    if (!take('"')) {
        return false;
    }
    const std::string_view::size_type end = text.find('"', position);
    if (end == std::string_view::npos) {
        position = start;
        return false;
    }
    value = text.substr(position, end - position);
    position = end + 1;
    return true;
}

// The word is copied into a std::string for the rule. If the rule refuses, the position is
// restored.
template <typename Value>
bool Server_Text_Cursor::take_number(Value& out, bool (*rule)(Value&, const std::string&)) {
    const std::string_view::size_type start = position;
    std::string_view word;
    if (take_word(word) && rule(out, std::string(word))) {
        return true;
    }
    position = start;
    return false;
}

bool Server_Text_Cursor::take_real(double& out) { return take_number(out, parse_real_word); }

bool Server_Text_Cursor::take_integer(int& out) { return take_number(out, parse_integer_word); }

bool Server_Text_Cursor::take_integer(long& out) { return take_number(out, parse_integer_word); }

bool Server_Text_Cursor::take_degrees(Angle& out) { return take_number(out, parse_degree_word); }

// Works on a copy, so out stays unchanged when the word does not parse or lies beyond bound.
template <typename Value>
bool Server_Text_Cursor::take_bounded(Value& out, bool (*rule)(Value&, const std::string&),
                                      double bound) {
    const std::string_view::size_type start = position;
    Value value = out;
    if (take_number(value, rule) && within_bound(static_cast<double>(value), bound)) {
        out = value;
        return true;
    }
    position = start;
    return false;
}

bool Server_Text_Cursor::take_real(double& out, double bound) {
    return take_bounded(out, parse_real_word, bound);
}

bool Server_Text_Cursor::take_integer(int& out, long bound) {
    return take_bounded(out, parse_integer_word, static_cast<double>(bound));
}

bool Server_Text_Cursor::take_integer(long& out, long bound) {
    return take_bounded(out, parse_integer_word, static_cast<double>(bound));
}

// The bound applies to the number of degrees, before it is turned into an Angle.
bool Server_Text_Cursor::take_degrees(Angle& out, double bound) {
    double value = 0.0;
    if (!take_real(value, bound)) {
        return false;
    }
    out = Degree(value);
    return true;
}

bool Server_Text_Cursor::skip_list() {
    const std::string_view::size_type start = position;
    if (!take('(')) {
        return false;
    }
    // A counter, not recursion: hostile nesting must not exhaust the stack.
    std::string_view::size_type depth = 1;
    while (position < text.size()) {
        const char c = text[position++];
        // A quoted string is skipped whole, so parentheses inside it do not change the depth. An
        // unterminated quote ends the scan as a failure.
        if (c == '"') {
            const std::string_view::size_type end = text.find('"', position);
            if (end == std::string_view::npos) {
                break;
            }
            position = end + 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return true;
        }
    }
    // When the text ends before the list is balanced, the position goes back to the opening
    // parenthesis.
    position = start;
    return false;
}
