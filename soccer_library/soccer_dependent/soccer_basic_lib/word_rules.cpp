/*
 * Reads single words of server text with strtod and strtol, and maps side letters to teams. Each
 * parser first refuses any white space, which the conversions would skip. It then requires that
 * the conversion consume the whole word and that the value be finite and in range before out is
 * written. The int and degree readers build on the long and real readers, and round_half_away
 * rounds with saturation at the ends of int.
 */
#include "soccer_basic_lib/word_rules.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

// Conversions skip leading white space on their own; a word never holds any.
bool has_white_space(const std::string& word) {
    return word.find_first_of(" \t\n\v\f\r") != std::string::npos;
}

}  // namespace

bool parse_real_word(double& out, const std::string& word) {
    // Hexadecimal forms are not decimal numbers even though the conversion takes them.
    if (has_white_space(word) || word.find_first_of("xX") != std::string::npos) {
        return false;
    }
    const char* begin = word.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Trailing text makes the consumed length short, so "1.5m" is refused; overflow gives an
    // infinite value, which the finiteness test refuses.
    if (static_cast<std::size_t>(end - begin) != word.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool parse_integer_word(long& out, const std::string& word) {
    if (has_white_space(word)) {
        return false;
    }
    const char* begin = word.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so it is cleared first; an ERANGE left from earlier would
    // otherwise refuse this word.
    errno = 0;
    // Base 10 reads "010" as 10; in "0x10" it stops at the x, and the length check refuses the
    // word.
    const long value = std::strtol(begin, &end, 10);
    if (static_cast<std::size_t>(end - begin) != word.size() || errno == ERANGE) {
        return false;
    }
    out = value;
    return true;
}

bool parse_integer_word(int& out, const std::string& word) {
    long value = 0;
    // On a platform with a wider long, a word like 3000000000 reads as a long but is refused here.
    if (!parse_integer_word(value, word) || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool parse_degree_word(Angle& out, const std::string& word) {
    double value = 0.0;
    if (!parse_real_word(value, word)) {
        return false;
    }
    // The largest finite degrees overflow on the way to radians.
    const Degree angle(value);
    if (!std::isfinite(angle.radian())) {
        return false;
    }
    out = angle;
    return true;
}

S_Side side_of_letter(char letter, const int* own_side) {
    if (own_side == nullptr) {
        return S_Side::Unknown;
    }
    if ((letter == 'l' && *own_side == 1) || (letter == 'r' && *own_side == 2)) {
        return S_Side::Our_Team;
    }
    if ((letter == 'l' && *own_side == 2) || (letter == 'r' && *own_side == 1)) {
        return S_Side::Opponent_Team;
    }
    return S_Side::Unknown;
}

S_Side side_of_letter(const std::string& letter, const int* own_side) {
    if (letter.size() != 1) {
        return S_Side::Unknown;
    }
    return side_of_letter(letter[0], own_side);
}

bool is_side_letter(char c) { return c == 'l' || c == 'r'; }

char sided_word_letter(std::string_view text, std::string_view word) {
    // Size is tested first so the index and substr stay in range: "kick_off_l" with "kick_off"
    // passes 10 = 8 + 2, the prefix, the "_" at index 8 and the letter, giving 'l'.
    const bool sided = text.size() == word.size() + 2 && text.substr(0, word.size()) == word &&
                       text[word.size()] == '_' && is_side_letter(text.back());
    return sided ? text.back() : 0;
}

int round_half_away(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    // Halves move away from zero before trunc: 2.5 gives 3, -2.5 gives -3, 2.4 gives 2.
    const double whole = std::trunc(x < 0 ? x - 0.5 : (x > 0 ? x + 0.5 : x));
    // Saturates before the cast, which would be undefined for a value outside int; infinities land
    // here too.
    if (whole >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (whole <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(whole);
}
