/*
 * Checks that write_error_line hands the text and its trailing newline to std::cerr in one write,
 * also when the text is empty.
 */
#include "error_line/error_line.h"

#include "write_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

TEST(Write_Error_Line, TheLineAndItsNewlineGoOutInOneWrite) {
    Write_Capture capture(std::cerr);
    write_error_line("not registered. (Retrying)");
    write_error_line("");
    EXPECT_EQ(capture.writes(), (std::vector<std::string>{"not registered. (Retrying)\n", "\n"}));
}
