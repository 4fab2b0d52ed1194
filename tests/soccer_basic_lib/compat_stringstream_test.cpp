/*
 * Checks compat_stringstream, whose reads consume characters from the front of its stored text so
 * str() shrinks as they are taken, and the bulk read of its buffer.
 */
#include "soccer_basic_lib/compat_stringstream.h"

#include <gtest/gtest.h>

TEST(Compat_Stringstream, WritesNumbersWithTheStreamsPrecision) {
    compat_stringstream s;
    s.precision(15);
    s << "(dash " << 100.0 << ")";
    // Precision 15 with default notation still prints 100.0 as 100.
    EXPECT_EQ(s.str(), "(dash 100)");
}

TEST(Compat_Stringstream, ReadingTakesTextFromTheFront) {
    compat_stringstream s;
    s << "abc";
    EXPECT_EQ(s.get(), 'a');
    EXPECT_EQ(s.str(), "bc");
    EXPECT_EQ(s.peek(), 'b');
    EXPECT_EQ(s.str(), "bc");

    char out[10] = {};
    s.read(out, 10);
    // Only 2 of the 10 requested characters remain, and gcount reports the 2 copied.
    EXPECT_EQ(s.gcount(), 2);
    EXPECT_EQ(std::string(out, 2), "bc");
    EXPECT_EQ(s.str(), "");
}

TEST(Compat_Stringstream, EmptyStreamGivesEndOfFileAndTakesPutBack) {
    compat_stringstream s;
    EXPECT_EQ(s.get(), std::char_traits<char>::eof());
    // The failed get on the empty stream leaves error flags set; clear() resets them so putback is
    // not refused.
    s.clear();
    s.putback('x');
    EXPECT_EQ(s.get(), 'x');
}

TEST(Compat_Stringbuf, BulkReadStopsAtTheEnd) {
    struct Probe : compat_stringstreambuf {
        using compat_stringstreambuf::xsgetn;
    } buffer;
    buffer.str() = "abc";
    char out[10];
    // xsgetn returns the 3 characters actually copied and leaves the buffer empty.
    EXPECT_EQ(buffer.xsgetn(out, 10), 3);
    EXPECT_EQ(buffer.size(), 0);
}
