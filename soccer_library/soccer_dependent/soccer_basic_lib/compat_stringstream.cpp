/*
 * Keeps every character in one std::string used as a queue: writes append at its end, reads and
 * peeks take from its front, and putback inserts at the front. No get or put area is ever set, so
 * the stream calls these overrides for each access.
 */
#include "soccer_basic_lib/compat_stringstream.h"

#include <algorithm>

std::streamsize compat_stringstreambuf::xsgetn(char* s, std::streamsize n) {
    if (n <= 0) {
        return 0;
    }
    // Copies at most what is stored, so a short text gives a short count rather than padding.
    const std::string::size_type k = std::min(static_cast<std::string::size_type>(n), text.size());
    text.copy(s, k);
    text.erase(0, k);
    return static_cast<std::streamsize>(k);
}

compat_stringstreambuf::int_type compat_stringstreambuf::underflow() {
    if (text.empty()) {
        return traits_type::eof();
    }
    return traits_type::to_int_type(text.front());
}

compat_stringstreambuf::int_type compat_stringstreambuf::uflow() {
    if (text.empty()) {
        return traits_type::eof();
    }
    const int_type ch = traits_type::to_int_type(text.front());
    text.erase(0, 1);
    return ch;
}

compat_stringstreambuf::int_type compat_stringstreambuf::pbackfail(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::eof();
    }
    // Puts ch in front so it is read next, whether or not it came from this text.
    text.insert(text.begin(), traits_type::to_char_type(ch));
    return ch;
}

std::streamsize compat_stringstreambuf::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) {
        return 0;
    }
    text.append(s, static_cast<std::string::size_type>(n));
    return n;
}

compat_stringstreambuf::int_type compat_stringstreambuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::eof();
    }
    text.push_back(traits_type::to_char_type(ch));
    return ch;
}
