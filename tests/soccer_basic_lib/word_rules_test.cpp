/*
 * Checks small word helpers. The real, integer and degree parsers must take a whole word or refuse
 * it and leave their output untouched. Side letters become our or their team by the known field
 * side, and words ending in an underscore and a side letter are split from that letter. Rounding
 * sends halves away from zero and saturates at the int range. Two templates run a table of words
 * through any parser, starting the output at 99 so a missing or stray write shows.
 */
#include "soccer_basic_lib/word_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

template <class Number>
struct Read_Case {
    std::string word;
    Number value;
};

// Every word is read whole into its value.
template <class Number>
void expect_read(bool (*parse)(Number&, const std::string&),
                 const std::vector<Read_Case<Number>>& cases) {
    for (const Read_Case<Number>& c : cases) {
        SCOPED_TRACE(c.word);
        // None of the expected values is 99, so a parser that returns true without writing fails
        // the next check.
        Number out = 99;
        EXPECT_TRUE(parse(out, c.word));
        EXPECT_EQ(out, c.value);
    }
}

// Every word is refused and leaves what it would have been read into at 99.
template <class Number>
void expect_refused(bool (*parse)(Number&, const std::string&),
                    const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        Number out = 99;
        EXPECT_FALSE(parse(out, word));
        EXPECT_EQ(out, 99);
    }
}

}  // namespace

TEST(Parse_Real_Word, ReadsWholeDecimalWords) {
    // The empty word reads as 0 and the underflowing 1e-400 as 0, while the overflowing 1e400 is
    // refused below; EXPECT_EQ on doubles treats -0.0 as equal to 0.0, so the sign of "-0" is not
    // checked.
    expect_read<double>(parse_real_word, {
                                             {"-0.5", -0.5},
                                             {"1e3", 1000.0},
                                             {"42", 42.0},
                                             {"+2.25", 2.25},
                                             {".5", 0.5},
                                             {"-0", -0.0},
                                             {"1e-400", 0.0},
                                             {"", 0.0},
                                         });
}

// The last word is two characters, a digit and a NUL, so a NUL inside the word must also make it
// refused.
TEST(Parse_Real_Word, RefusesPartialNonDecimalAndNonFiniteWordsAndKeepsOut) {
    expect_refused<double>(
        parse_real_word,
        {
            "3x",   "12 ", " 12",  "1\t",      "1\n",   "1\r",    "1.5.2",
            ".",    "-",   "e5",   "0x10",     "0X1p3", "nan",    "NaN",
            "-nan", "inf", "-inf", "infinity", "1e400", "-1e400", std::string("1\0", 2),
        });
}

TEST(Parse_Integer_Word, ReadsWholeBase10WordsUpToTheLongRange) {
    // The edge values assume a 64-bit long; leading zeros and a plus sign are allowed, and the
    // empty word reads as 0 as for reals.
    expect_read<long>(parse_integer_word, {
                                              {"42", 42},
                                              {"-7", -7},
                                              {"+3", 3},
                                              {"007", 7},
                                              {"", 0},
                                              {"9223372036854775807", LONG_MAX},
                                              {"-9223372036854775808", LONG_MIN},
                                          });
}

TEST(Parse_Integer_Word, RefusesPartialAndOutOfRangeWordsAndKeepsOut) {
    expect_refused<long>(parse_integer_word, {
                                                 "12 ",
                                                 " 12",
                                                 "1.5",
                                                 "1e3",
                                                 "abc",
                                                 "0x10",
                                                 "-",
                                                 "9223372036854775808",
                                                 "-9223372036854775809",
                                                 "99999999999999999999999",
                                                 std::string("7\0", 2),
                                             });
}

// The int overload must refuse words that fit a long but not an int, leaving out at 99.
TEST(Parse_Integer_Word, IntTargetRefusesValuesBeyondIntRange) {
    struct Case {
        std::string word;
        bool read;
        int value;
    };
    const Case cases[] = {
        {"2147483647", true, INT_MAX},      {"-2147483648", true, INT_MIN},
        {"2147483648", false, 99},          {"-2147483649", false, 99},
        {"9223372036854775808", false, 99}, {"5", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int out = 99;
        EXPECT_EQ(parse_integer_word(out, c.word), c.read);
        EXPECT_EQ(out, c.value);
    }
}

TEST(Parse_Degree_Word, KeepsDegreesAsRadians) {
    Angle out;
    // The word is in degrees but the angle keeps radians, so 90 reads as pi / 2.
    EXPECT_TRUE(parse_degree_word(out, "90"));
    EXPECT_DOUBLE_EQ(out.radian(), Math_Extention::PI / 2);
    EXPECT_TRUE(parse_degree_word(out, "-45"));
    EXPECT_DOUBLE_EQ(out.radian(), -Math_Extention::PI / 4);
}

TEST(Parse_Degree_Word, RefusesWordsWhoseAngleIsNotFinite) {
    // 1e308 degrees is a finite number but overflows when turned into radians.
    const std::string words[] = {"1e308", "-1e308", "1e400", "nan", "inf", "east", "45 "};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        // Starting from 10 degrees shows a refused word leaves the angle as it was.
        Angle out = Degree(10);
        EXPECT_FALSE(parse_degree_word(out, word));
        EXPECT_DOUBLE_EQ(out.degree(), 10);
    }
}

TEST(Side_Of_Letter, LetterMeansOursOrTheirsByTheFieldSide) {
    struct Case {
        char letter;
        int own_side;
        S_Side side;
    };
    // Own side 1 makes 'l' ours and 'r' theirs, side 2 the reverse; any other side value, or any
    // other letter including upper case, gives Unknown. The char and one-letter string overloads
    // must agree.
    const Case cases[] = {
        {'l', 1, S_Side::Our_Team},      {'r', 1, S_Side::Opponent_Team},
        {'l', 2, S_Side::Opponent_Team}, {'r', 2, S_Side::Our_Team},
        {'l', 0, S_Side::Unknown},       {'r', 3, S_Side::Unknown},
        {'L', 1, S_Side::Unknown},       {'x', 2, S_Side::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.own_side));
        EXPECT_EQ(side_of_letter(c.letter, &c.own_side), c.side);
        EXPECT_EQ(side_of_letter(std::string(1, c.letter), &c.own_side), c.side);
    }
}

TEST(Side_Of_Letter, OnlyOneLetterWordsAndAKnownSideCount) {
    const int left = 1;
    // A string counts only when it is exactly one letter, and a null own side gives Unknown even
    // for a valid letter.
    EXPECT_EQ(side_of_letter("", &left), S_Side::Unknown);
    EXPECT_EQ(side_of_letter("ll", &left), S_Side::Unknown);
    EXPECT_EQ(side_of_letter("l ", &left), S_Side::Unknown);
    EXPECT_EQ(side_of_letter('l', nullptr), S_Side::Unknown);
    EXPECT_EQ(side_of_letter("r", nullptr), S_Side::Unknown);
}

TEST(Sided_Word_Letter, OnlyTheWordItselfThenUnderscoreAndOneSideLetter) {
    struct Case {
        const char* text;
        const char* word;
        char letter;
    };
    // The result is the side letter, or 0 unless the text is exactly the word, an underscore and
    // one lowercase l or r.
    const Case cases[] = {
        {"kick_off_l", "kick_off", 'l'},
        {"kick_off_r", "kick_off", 'r'},
        {"back_pass_r", "back_pass", 'r'},
        {"kick_off", "kick_off", 0},
        {"kick_off_", "kick_off", 0},
        {"kick_offl", "kick_off", 0},
        {"kick_off_x", "kick_off", 0},
        {"kick_off_L", "kick_off", 0},
        {"kick_off_lr", "kick_off", 0},
        {"xkick_off_l", "kick_off", 0},
        // A longer word that begins with the shorter one is not it.
        {"free_kick_fault_l", "free_kick", 0},
        {"kick_l", "kick_off", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.word);
        EXPECT_EQ(sided_word_letter(c.text, c.word), c.letter);
    }
}

TEST(Round_Half_Away, HalvesGoAwayFromZeroAndTheEndsSaturate) {
    struct Case {
        double x;
        int rounded;
    };
    // Values just inside the int range round normally, so 2147483646.6 reaches INT_MAX by rounding
    // while 2147483647.5 would round past it and is clamped; infinities clamp to the ends and NaN
    // gives 0.
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-2.4999, -2},
        {0.5, 1},
        {-0.5, -1},
        {0.4, 0},
        {-0.4, 0},
        {0.0, 0},
        {7.0, 7},
        {2147483646.6, INT_MAX},
        {2147483647.5, INT_MAX},
        {-2147483648.4, INT_MIN},
        {-2147483648.5, INT_MIN},
        {1e20, INT_MAX},
        {-1e20, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(round_half_away(c.x), c.rounded);
    }
}
