#pragma once

#include "soccer_basic_lib/soccer_command.h"

#include <string>
#include <string_view>

// Rules for reading single words of the server's messages. Server text is outside input: a word
// is read only when all of it is one number of the wanted kind, and a value that is not finite
// or does not fit its type is refused. On refusal out is left as it was.

// A decimal real number. An empty word reads as 0.
bool parse_real_word(double& out, const std::string& word);

// A base-10 integer within the range of out's type. An empty word reads as 0.
bool parse_integer_word(long& out, const std::string& word);
bool parse_integer_word(int& out, const std::string& word);

// A real number of degrees, kept as radians.
bool parse_degree_word(Angle& out, const std::string& word);

// Our team or the opponent from the server's side letter "l" or "r"; own_side is 1 when our
// team plays from the left, 2 from the right. Unknown for any other letter or own side.
S_Side side_of_letter(char letter, const int* own_side);
S_Side side_of_letter(const std::string& letter, const int* own_side);

// Whether c is one of the server's side letters, "l" and "r".
bool is_side_letter(char c);

// The side letter of text when text is word, "_" and that letter ("kick_off_l" for
// "kick_off"); 0 for any other text.
char sided_word_letter(std::string_view text, std::string_view word);

// Rounds halves away from zero; values beyond the range of int give its nearest end, NaN 0.
int round_half_away(double x);
