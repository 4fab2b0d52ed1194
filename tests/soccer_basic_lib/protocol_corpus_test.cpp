/*
 * Checks the reader of recorded client-server traffic that the parser tests use: every file loads
 * to at least one datagram, and the escape sequences of the text files become raw bytes.
 */
#include "protocol_corpus.h"

#include <gtest/gtest.h>

// The recorded traffic is the fixture of the parser tests, so its reader is checked once here.
TEST(Recorded_Traffic, EveryFileReadsAndServerDatagramsEndInOneNul) {
    for (const std::string& name : recorded_file_names()) {
        SCOPED_TRACE(name);
        const std::vector<Recorded_Datagram> datagrams = load_recorded_traffic(name);
        ASSERT_FALSE(datagrams.empty());
        for (const Recorded_Datagram& d : datagrams) {
            // Only server datagrams that open with a parenthesis are checked; for those the first
            // NUL must be the last byte, so a parser that stops at the NUL sees the whole message.
            if (d.from_server && d.bytes.front() == '(') {
                EXPECT_EQ(d.bytes.find('\0'), d.bytes.size() - 1) << "line " << d.line;
            }
        }
    }
}

TEST(Recorded_Traffic, EscapesBecomeTheirBytes) {
    // The length 7 is needed because the expected bytes contain a NUL, which would end a plain C
    // string early.
    EXPECT_EQ(unescape_recorded("(a\\n\\0\\\\\\x1c)"), std::string("(a\n\0\\\x1c)", 7));
    const std::vector<Recorded_Datagram> first = load_recorded_traffic("player_commands.txt");
    EXPECT_EQ(first[0].bytes, "(init CapA (version 8.05))\n");
    EXPECT_FALSE(first[0].from_server);
    EXPECT_EQ(first[1].text(), "(init l 1 before_kick_off)");
    EXPECT_EQ(first[1].port, 42577);
}
