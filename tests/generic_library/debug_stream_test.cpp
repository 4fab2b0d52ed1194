/*
 * Checks the process-wide debug_stream, an output stream that is quiet by default and writes to
 * standard output after set_quiet(false). While it is quiet, a write leaves the stream bad and
 * printf returns 0. Calling set_quiet in either direction puts the state back to good.
 * print_formatted follows whatever buffer the stream currently uses, and the fixture returns the
 * stream to quiet because its state outlives each test.
 */
#include "debug_stream/debug_stream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Leaves the process-wide stream quiet, as every test finds it.
class Debug_Stream_Test : public testing::Test {
protected:
    void TearDown() override { debug_stream.set_quiet(true); }
};

}  // namespace

TEST_F(Debug_Stream_Test, QuietByDefault) {
    testing::internal::CaptureStdout();
    debug_stream << "trace line" << std::endl;
    EXPECT_TRUE(debug_stream.bad());
    EXPECT_EQ(debug_stream.printf("value %d\n", 7), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Debug_Stream_Test, SwitchedOnWritesToStandardOutputInOrder) {
    debug_stream << "lost";
    ASSERT_FALSE(debug_stream.good());
    debug_stream.set_quiet(false);
    EXPECT_TRUE(debug_stream.good());

    testing::internal::CaptureStdout();
    debug_stream << "first " << 1.5 << std::endl;
    // printf returns the count of characters written, and "second 2\n" is 9.
    EXPECT_EQ(debug_stream.printf("second %d\n", 2), 9);
    debug_stream << "third" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first 1.5\nsecond 2\nthird\n");
}

TEST_F(Debug_Stream_Test, SwitchedOffAgainIsSilent) {
    debug_stream.set_quiet(false);
    debug_stream.set_quiet(true);
    EXPECT_TRUE(debug_stream.good());
    testing::internal::CaptureStdout();
    debug_stream << "hidden" << std::endl;
    EXPECT_EQ(debug_stream.printf("hidden\n"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Debug_Stream_Test, FormattedTextGoesWhereTheStreamGoes) {
    std::ostringstream captured;
    // basic_ios::rdbuf with a new buffer also clears the state flags, and the text below is
    // expected to reach captured although the stream entered the test quiet.
    std::streambuf* const previous = debug_stream.rdbuf(captured.rdbuf());
    debug_stream << "before ";
    // ' ' puts a blank before the positive 1.5 and '-' justifies left; width 3 is less than the
    // length of "1.5000", so no padding follows.
    debug_stream.print_formatted("[% -3.4f %d]", 1.5, 2);
    debug_stream << " after";
    debug_stream.rdbuf(previous);
    EXPECT_EQ(captured.str(), "before [ 1.5000 2] after");

    debug_stream.set_quiet(true);
    // Writing while quiet sets the bad state, after which print_formatted must produce nothing.
    debug_stream << "lost";
    testing::internal::CaptureStdout();
    debug_stream.print_formatted("value %d\n", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
