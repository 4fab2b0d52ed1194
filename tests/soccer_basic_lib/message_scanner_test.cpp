/*
 * Checks Message_Scanner by giving it short texts and comparing what each reader returns against a
 * table of cases, along with the value read where that matters. Most cases build a fresh scanner,
 * so every read starts at the front of the text. Only the last test drives one scanner through
 * several reads in a row, to show how the position carries from one read to the next and where the
 * text ends.
 */
#include "soccer_basic_lib/message_scanner.h"

#include <gtest/gtest.h>

#include <string>

// One blank in the pattern stands for any run of white space, including none. "(a  (c" still fails
// because c is not b, and "(a" fails because the text ends before the pattern does.
TEST(Message_Scanner, BlanksOfThePatternMatchAnyRunOfWhiteSpaceEvenNone) {
    struct Case {
        std::string text;
        bool matches;
    };
    const Case cases[] = {
        {"(a (b", true}, {"(a\t\n (b", true}, {"(a(b", true}, {"(a  (c", false}, {"(a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Message_Scanner scanner(c.text);
        EXPECT_EQ(scanner.expect("(a (b"), c.matches);
    }
}

TEST(Message_Scanner, NumbersMustFitTheirTypeAndBeFinite) {
    struct Case {
        std::string text;
        bool as_long, as_int, as_real;
    };
    // 2147483648 is one past the largest 32-bit int, so it reads as long and real but not as int.
    // The twenty-digit number fits only a double.
    const Case cases[] = {
        {" 42)", true, true, true},        {"-7", true, true, true},
        {"2147483648", true, false, true}, {"99999999999999999999", false, false, true},
        {"1e400", true, true, false},  // an integer ends before the exponent
        {"nan", false, false, false},      {"inf", false, false, false},
        {"-", false, false, false},        {")", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        long l = 0;
        int i = 0;
        double r = 0;
        EXPECT_EQ(Message_Scanner(c.text).read_integer(l), c.as_long);
        EXPECT_EQ(Message_Scanner(c.text).read_integer(i), c.as_int);
        EXPECT_EQ(Message_Scanner(c.text).read_real(r), c.as_real);
    }
    Angle angle;
    EXPECT_TRUE(Message_Scanner("90").read_degrees(angle));
    EXPECT_DOUBLE_EQ(angle.radian(), Math_Extention::PI / 2);
    EXPECT_FALSE(Message_Scanner("1e308").read_degrees(angle));  // overflows as radians
}

// The bound holds in both directions and includes itself: ±100 are taken and ±101 refused, by all
// four readers alike.
TEST(Message_Scanner, BoundedNumbersAreTakenUpToTheirBoundInMagnitude) {
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {{"100", true}, {"-100", true}, {"101", false}, {"-101", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        long l = 7;
        int i = 7;
        double r = 7;
        Angle angle = Degree(7);
        EXPECT_EQ(Message_Scanner(c.text).read_integer(l, 100), c.taken);
        EXPECT_EQ(Message_Scanner(c.text).read_integer(i, 100), c.taken);
        EXPECT_EQ(Message_Scanner(c.text).read_real(r, 100.0), c.taken);
        EXPECT_EQ(Message_Scanner(c.text).read_degrees(angle, 100.0), c.taken);
        // A refused number leaves the output alone.
        const double expected = c.taken ? std::stod(c.text) : 7.0;
        EXPECT_EQ(l, static_cast<long>(expected));
        EXPECT_EQ(i, static_cast<int>(expected));
        EXPECT_EQ(r, expected);
        EXPECT_DOUBLE_EQ(angle.degree(), expected);
    }
    double r = 0;
    // Refused both just over the bound (100.001) and far beyond it.
    EXPECT_FALSE(Message_Scanner("100.001").read_real(r, 100.0));
    EXPECT_FALSE(Message_Scanner("1e308").read_real(r, 100.0));
}

TEST(Message_Scanner, WordsStopAtTheirWidthAndTheTextAtItsFirstNul) {
    // The explicit length 15 keeps the embedded NUL and the "ij)" behind it inside the string.
    const std::string text("  abcdef gh\0ij)", 15);
    Message_Scanner scanner(text);
    std::string word;
    // A width of 4 cuts the word after "abcd", and the next read_word picks up the "ef" that is
    // left.
    ASSERT_TRUE(scanner.read_word(word, 4));
    EXPECT_EQ(word, "abcd");
    ASSERT_TRUE(scanner.read_word(word, 256));
    EXPECT_EQ(word, "ef");
    // read_until keeps the leading blank and stops at the NUL, which ends the text before any ")"
    // is reached.
    ASSERT_TRUE(scanner.read_until(word, 256, ")"));
    EXPECT_EQ(word, " gh");
    EXPECT_EQ(scanner.rest(), "");
    char c = 0;
    EXPECT_FALSE(scanner.read_char(c));
    EXPECT_FALSE(scanner.read_word(word, 256));
    // An empty run before the stop character is refused.
    EXPECT_FALSE(Message_Scanner(")").read_until(word, 256, ")"));
}
