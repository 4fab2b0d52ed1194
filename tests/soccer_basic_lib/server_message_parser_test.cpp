/*
 * Tests the parsers for the server's other replies. parse_server_response_message reads an already
 * split (ok ...), (error ...) or (warning ...) list into a Server_Response_Message.
 * parse_init_reply and parse_reconnect_reply write side, player number and play mode into plain
 * ints and report unexpected or too long text on standard error. Those two are checked by
 * capturing stderr and comparing it whole, including the quoted text and the trailing newline.
 */
#include "soccer_basic_lib/server_message_parser.h"

#include "soccer_basic_lib/play_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps a copy of the text in a freshly allocated string, the shared-pointer form the reply
// parsers take.
ref_count_ptr<std::string> held(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

}  // namespace

TEST(Parse_Server_Response_Message, KnownRepliesAndTheirWords) {
    struct Case {
        std::string text;
        bool accepted;
        Server_Response_Code code;
        int level;
        std::string word;
    };
    // Replies with a dedicated code carry no reply_word. Any other error or warning word becomes
    // Error_Other_Reply or Warning_Other_Reply and keeps the word. The rejected rows list
    // Ok_Compression only to fill the field; their code is never compared. They cover a
    // non-numeric or 99999999999 level, ok without compression, an extra word, a nested list and a
    // bare error.
    const Case cases[] = {
        {"(error illegal_command_form)", true, Error_Illegal_Command_Form, 0, ""},
        {"(ok compression 3)", true, Ok_Compression, 3, ""},
        {"(warning compression_unsupported)", true, Warning_Compression_Unsupported, 0, ""},
        {"(warning message_not_null_terminated)", true, Warning_Message_Not_Null_Terminated, 0, ""},
        {"(error no_more_team)", true, Error_Other_Reply, 0, "no_more_team"},
        {"(warning moving_to_opponent_field)", true, Warning_Other_Reply, 0,
         "moving_to_opponent_field"},
        {"(ok compression x)", false, Ok_Compression, 0, ""},
        {"(ok compression 99999999999)", false, Ok_Compression, 0, ""},
        {"(ok say)", false, Ok_Compression, 0, ""},
        {"(error illegal_command_form extra)", false, Ok_Compression, 0, ""},
        {"(error (illegal_command_form))", false, Ok_Compression, 0, ""},
        {"(error)", false, Ok_Compression, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SServer_Message out;
        // The whole text parses into a tree whose single child is the reply list, and the parser
        // is given that child.
        const S_Expression parsed(c.text);
        ASSERT_EQ(parsed.children.size(), 1u);
        EXPECT_EQ(parse_server_response_message(out, parsed.children[0]), c.accepted);
        if (c.accepted) {
            ASSERT_EQ(out.type(), Server_Response_Message);
            EXPECT_EQ(out.server_response()->code, c.code);
            EXPECT_EQ(out.server_response()->compression_level, c.level);
            EXPECT_EQ(out.server_response()->reply_word, c.word);
        } else {
            EXPECT_EQ(out.type(), Unknown_Message);
        }
    }
}

TEST(Parse_Init_Reply, PlayerAndCoachRepliesAndTheirRefusals) {
    const std::string unexpected = " : Unexpected initial message from server.\n";
    struct Case {
        std::string text;
        int side, number;
        Play_Mode mode;
        std::string error;
        bool online_coach = false;
    };
    // Side l gives 1 and r gives 2. kick_off_r seen by the r side becomes Our_Kick_Off, so the
    // mode is relative to our side. The first row ends in NUL bytes and still parses. With
    // online_coach set, "(init l ok)" yields number 0 and an unknown mode, and a player reply is
    // still accepted.
    const Case cases[] = {
        {std::string("(init l 1 before_kick_off)\0", 28), 1, 1, Play_Mode::Before_Kick_Off, ""},
        {"(init r 7 before_kick_off)", 2, 7, Play_Mode::Before_Kick_Off, ""},
        {"(init r 11 kick_off_r)", 2, 11, Play_Mode::Our_Kick_Off, ""},
        {"(init l ok)", 1, 0, Play_Mode::Unknown, "", true},
        {"(init r 7 before_kick_off)", 2, 7, Play_Mode::Before_Kick_Off, "", true},
        // The coach's reply does not register a player.
        {"(init l ok)", 0, -1, Play_Mode::Unknown, "\"(init l ok)\"" + unexpected},
        {"(init x 7 play_on)", 0, -1, Play_Mode::Unknown, "\"(init x 7 play_on)\"" + unexpected},
        {"(init l 12 play_on)", 0, -1, Play_Mode::Unknown, "\"(init l 12 play_on)\"" + unexpected},
        {"(init l 0 play_on)", 0, -1, Play_Mode::Unknown, "\"(init l 0 play_on)\"" + unexpected},
        {"(init l 99999999999 play_on)", 0, -1, Play_Mode::Unknown,
         "\"(init l 99999999999 play_on)\"" + unexpected},
        {"(init l 3 play_on", 0, -1, Play_Mode::Unknown, "\"(init l 3 play_on\"" + unexpected},
        {"(error no_more_team)", 0, -1, Play_Mode::Unknown,
         "\"(error no_more_team)\"" + unexpected},
        {std::string(4097, '('), 0, -1, Play_Mode::Unknown,
         "too long initial message. [" + std::string(4097, '(') + "]\n"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 40 characters so the 4097-character row does not flood the report.
        SCOPED_TRACE(c.text.substr(0, 40) + (c.online_coach ? " (coach)" : ""));
        // Outputs start at 9, so each row proves they are written. Any refusal sets side 0, number
        // -1 and Play_Mode::Unknown. Numbers 0 and 12 are refused while 1, 7 and 11 pass. The
        // 4097-character text gets the too long message instead of the unexpected one.
        int side = 9, number = 9, mode = 9;
        testing::internal::CaptureStderr();
        parse_init_reply(side, number, mode, held(c.text), c.online_coach);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(mode, static_cast<int>(c.mode));
    }
}

TEST(Parse_Reconnect_Reply, SideAndPlayMode) {
    struct Case {
        std::string text;
        int side;
        Play_Mode mode;
        std::string error;
    };
    // kick_off_l seen by the r side is Opponent_Kick_Off. A refusal sets side 0 and mode Unknown.
    // The 5000-character text gets the same "too long initial message." wording as an init reply.
    const Case cases[] = {
        {"(reconnect l play_on)", 1, Play_Mode::Play_On, ""},
        {std::string("(reconnect r kick_off_l)\0", 25), 2, Play_Mode::Opponent_Kick_Off, ""},
        {"(reconnect x play_on)", 0, Play_Mode::Unknown,
         "\"(reconnect x play_on)\" : Unexpected reconnect message from server.\n"},
        {"(error no_such_team_or_player)", 0, Play_Mode::Unknown,
         "\"(error no_such_team_or_player)\" : Unexpected reconnect message from server.\n"},
        {std::string(5000, 'x'), 0, Play_Mode::Unknown,
         "too long initial message. [" + std::string(5000, 'x') + "]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        int side = 9, mode = 9;
        testing::internal::CaptureStderr();
        parse_reconnect_reply(side, mode, held(c.text));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(mode, static_cast<int>(c.mode));
    }
}
