/*
 * Scans a server message from left to right with one cursor into a view that stops at the first
 * NUL, moving the cursor forward only as reads succeed. Number reads skip white space, take the
 * longest run of allowed characters and pass it to the word rules. The bounded overloads then
 * check the magnitude and write to out only when the value passes. Word reads take at most width
 * characters. A failed read does not move the cursor back, so a caller that wants to retry builds
 * a new scanner.
 */
#include "soccer_basic_lib/message_scanner.h"

#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/word_rules.h"

namespace {

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// With no NUL, find returns npos and substr keeps the whole message.
Message_Scanner::Message_Scanner(std::string_view message)
    : text(message.substr(0, message.find('\0'))) {}

void Message_Scanner::skip_white_space() {
    while (cursor < text.size() && is_white_space(text[cursor])) {
        ++cursor;
    }
}

// Example: the pattern "(hear " matches "(hear   5" by letting its blank skip all three spaces. It
// also matches "(hear5", because a blank accepts an empty run.
bool Message_Scanner::expect(std::string_view pattern) {
    for (const char c : pattern) {
        if (is_white_space(c)) {
            skip_white_space();
        } else if (cursor < text.size() && text[cursor] == c) {
            ++cursor;
        } else {
            return false;
        }
    }
    return true;
}

// When the next non-blank character is not allowed, the token is empty but the skipped white space
// stays consumed. The order of characters is not checked here, so "1-2" becomes one token, which
// the word rules then judge.
std::string Message_Scanner::number_token(std::string_view allowed) {
    skip_white_space();
    const std::size_t begin = cursor;
    while (cursor < text.size() && allowed.find(text[cursor]) != std::string_view::npos) {
        ++cursor;
    }
    return std::string(text.substr(begin, cursor - begin));
}

// The word rules read an empty word as 0; here a number must have at least one character.
bool Message_Scanner::read_integer(long& out) {
    const std::string token = number_token("+-0123456789");
    return !token.empty() && parse_integer_word(out, token);
}

bool Message_Scanner::read_integer(int& out) {
    const std::string token = number_token("+-0123456789");
    return !token.empty() && parse_integer_word(out, token);
}

bool Message_Scanner::read_real(double& out) {
    const std::string token = number_token("+-.0123456789eE");
    return !token.empty() && parse_real_word(out, token);
}

bool Message_Scanner::read_degrees(Angle& out) {
    const std::string token = number_token("+-.0123456789eE");
    return !token.empty() && parse_degree_word(out, token);
}

// The value goes into a local first, so out keeps its old value when the bound refuses it. For
// example, with bound 1000000000 the text "2000000000" is read and then refused.
bool Message_Scanner::read_integer(long& out, long bound) {
    long value = 0;
    if (!read_integer(value) ||
        !within_bound(static_cast<double>(value), static_cast<double>(bound))) {
        return false;
    }
    out = value;
    return true;
}

bool Message_Scanner::read_integer(int& out, long bound) {
    int value = 0;
    if (!read_integer(value) || !within_bound(value, static_cast<double>(bound))) {
        return false;
    }
    out = value;
    return true;
}

bool Message_Scanner::read_real(double& out, double bound) {
    double value = 0.0;
    if (!read_real(value) || !within_bound(value, bound)) {
        return false;
    }
    out = value;
    return true;
}

// The bound is checked in degrees before the conversion, so with bound 3600 the text "3601" is
// refused.
bool Message_Scanner::read_degrees(Angle& out, double bound) {
    double value = 0.0;
    if (!read_real(value, bound)) {
        return false;
    }
    out = Degree(value);
    return true;
}

bool Message_Scanner::read_word(std::string& out, std::size_t width) {
    skip_white_space();
    const std::size_t begin = cursor;
    // Reading stops after width characters even in the middle of a word, and the remainder is left
    // for the next read.
    while (cursor < text.size() && cursor - begin < width && !is_white_space(text[cursor])) {
        ++cursor;
    }
    if (cursor == begin) {
        return false;
    }
    out.assign(text.substr(begin, cursor - begin));
    return true;
}

// No white space is skipped first, so a leading blank counts as part of the word unless stops
// contains it.
bool Message_Scanner::read_until(std::string& out, std::size_t width, std::string_view stops) {
    const std::size_t begin = cursor;
    while (cursor < text.size() && cursor - begin < width &&
           stops.find(text[cursor]) == std::string_view::npos) {
        ++cursor;
    }
    if (cursor == begin) {
        return false;
    }
    out.assign(text.substr(begin, cursor - begin));
    return true;
}

bool Message_Scanner::read_char(char& out) {
    if (cursor >= text.size()) {
        return false;
    }
    out = text[cursor++];
    return true;
}
