/*
 * Tests parse_hear_message on referee announcements and on messages from players, coaches and the
 * client itself. The caller passes its own side by pointer: 1 for left, 2 for right and 0 when
 * unknown. The parser turns l and r in referee words and coach names into our team or the opponent
 * team, yielding a Referee_Message or a Hear_Message. A rejected text leaves Unknown_Message and
 * may keep a time already read. The last test replays recorded traffic, taking each client's side
 * from its init or reconnect reply.
 */
#include "soccer_basic_lib/hear_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps a copy of the text in the ref-counted string the parser takes.
ref_count_ptr<std::string> text_of(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

constexpr int left = 1;
constexpr int right = 2;

// Short names for the referee tables.
using R = Play_Mode_Reason;
using M = Play_Mode;
constexpr S_Side none = S_Side::Unknown, ours = S_Side::Our_Team, theirs = S_Side::Opponent_Team;

// The referee's word heard at time by a player on own_side, read into out as expected; the
// announcement is always the word itself.
void expect_referee(SServer_Message& out, const std::string& word, long time, int own_side,
                    const Referee_Info& expected) {
    // Builds (hear <time> referee <word>) and stops the case if the parse fails or yields another
    // message type, before any field is compared.
    ASSERT_TRUE(parse_hear_message(
        out, text_of("(hear " + std::to_string(time) + " referee " + word + ")"), &own_side));
    ASSERT_EQ(out.type(), Referee_Message);
    const Referee_Info& r = *out.referee();
    EXPECT_EQ(r.reason, expected.reason);
    EXPECT_EQ(r.play_mode, expected.play_mode);
    EXPECT_EQ(r.side, expected.side);
    EXPECT_EQ(r.player_number, expected.player_number);
    EXPECT_EQ(r.score, expected.score);
    EXPECT_EQ(r.announcement, word);
}

}  // namespace

TEST(Parse_Hear_Message, RefereeAnnouncementsFollowTheOwnSide) {
    struct Case {
        std::string word;
        int own_side;
        Play_Mode_Reason reason;
        Play_Mode play_mode;
        S_Side side;
        int player_number;
        int score;
    };
    // A play mode word sets only play_mode, with side none and number -1: kick_off_r from the
    // right is our kick-off, and from the left it is the opponent's. Other words set a reason and
    // a side resolved against own_side. goal_l_2 carries score 2 after its last underscore, and
    // foul_r_7 carries player number 7.
    const Case cases[] = {
        {"kick_off_r", right, R::One_of_Play_Modes, M::Our_Kick_Off, none, -1, 0},
        {"kick_off_r", left, R::One_of_Play_Modes, M::Opponent_Kick_Off, none, -1, 0},
        {"kick_in_l", left, R::One_of_Play_Modes, M::Our_Kick_In, none, -1, 0},
        {"play_on", right, R::One_of_Play_Modes, M::Play_On, none, -1, 0},
        {"time_over", left, R::One_of_Play_Modes, M::Time_Over, none, -1, 0},
        {"goal_l_2", left, R::Goal, M::Unknown, ours, -1, 2},
        {"goal_l_2", right, R::Goal, M::Unknown, theirs, -1, 2},
        {"foul_r", left, R::Foul, M::Unknown, theirs, -1, 0},
        {"foul_r_7", left, R::Foul, M::Unknown, theirs, 7, 0},
        {"foul_r_7", right, R::Foul, M::Unknown, ours, 7, 0},
        {"goalie_catch_ball_r", left, R::Goalie_Catch_Ball, M::Unknown, theirs, -1, 0},
        {"goalie_catch_ball_r", right, R::Goalie_Catch_Ball, M::Unknown, ours, -1, 0},
        {"back_pass_l", left, R::Back_Pass, M::Unknown, ours, -1, 0},
        {"back_pass_l", right, R::Back_Pass, M::Unknown, theirs, -1, 0},
        {"free_kick_fault_l", left, R::Free_Kick_Fault, M::Unknown, ours, -1, 0},
        {"free_kick_fault_r", left, R::Free_Kick_Fault, M::Unknown, theirs, -1, 0},
        {"offside_l", right, R::Offside, M::Unknown, theirs, -1, 0},
        {"offside_r", right, R::Offside, M::Unknown, ours, -1, 0},
        {"drop_ball", left, R::Drop_Ball, M::Unknown, none, -1, 0},
        {"half_time", left, R::Half_Time, M::Unknown, none, -1, 0},
        {"time_up", right, R::Time_Up, M::Unknown, none, -1, 0},
        {"time_up_without_a_team", left, R::Time_Up_Without_A_Team, M::Unknown, none, -1, 0},
        {"time_extended", left, R::Time_Extended, M::Unknown, none, -1, 0},
        // Today's server's stoppages name the team that committed the fault.
        {"foul_charge_l", left, R::Foul_Stoppage, M::Unknown, ours, -1, 0},
        {"foul_charge_l", right, R::Foul_Stoppage, M::Unknown, theirs, -1, 0},
        {"foul_push_r", left, R::Foul_Stoppage, M::Unknown, theirs, -1, 0},
        {"foul_push_r", right, R::Foul_Stoppage, M::Unknown, ours, -1, 0},
        {"foul_multiple_attack_l", left, R::Foul_Stoppage, M::Unknown, ours, -1, 0},
        {"foul_multiple_attack_r", left, R::Foul_Stoppage, M::Unknown, theirs, -1, 0},
        {"foul_ballout_r", right, R::Foul_Stoppage, M::Unknown, ours, -1, 0},
        {"foul_ballout_l", right, R::Foul_Stoppage, M::Unknown, theirs, -1, 0},
        {"catch_fault_l", left, R::Catch_Fault, M::Unknown, ours, -1, 0},
        {"catch_fault_l", right, R::Catch_Fault, M::Unknown, theirs, -1, 0},
        {"illegal_defense_r", left, R::Illegal_Defense, M::Unknown, theirs, -1, 0},
        {"illegal_defense_r", right, R::Illegal_Defense, M::Unknown, ours, -1, 0},
        {"indirect_free_kick_l", left, R::One_of_Play_Modes, M::Our_Free_Kick, none, -1, 0},
        {"indirect_free_kick_l", right, R::One_of_Play_Modes, M::Opponent_Free_Kick, none, -1, 0},
        {"indirect_free_kick_r", right, R::One_of_Play_Modes, M::Our_Free_Kick, none, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + " side " + std::to_string(c.own_side));
        SServer_Message out;
        expect_referee(out, c.word, 120, c.own_side,
                       {c.reason, c.play_mode, c.side, c.player_number, c.score, c.word});
        // The header time is stored with a referee message as well.
        EXPECT_EQ(out.time(), 120);
    }
}

// The server knows more words than the reasons; none of them may pass for another reason of the
// same length (something_else_at_r has the length of free_kick_fault_l), a card keeps the play
// as it is, and no word is lost.
TEST(Parse_Hear_Message, UnlistedRefereeWordsAreKeptAsUnknownAnnouncements) {
    struct Case {
        std::string word;
        int own_side;
    };
    // With own side 0 even kick_off_l cannot be resolved, so it stays an unknown announcement.
    const Case cases[] = {
        {"something_else_at_r", left},
        {"yellow_card_l_5", left},
        {"yellow_card_r_11", right},
        {"red_card_r_11", right},
        {"red_card_l_2", left},
        {"penalty_kick_r", left},
        {"penalty_setup_l", left},
        {"foul_charge_lx", left},
        {"foul_charge_", left},
        {"foul_push_l_5", left},
        {"catch_fault_x", left},
        {"illegal_defense_", right},
        {"indirect_free_kick_x", left},
        {"first_half_over", left},
        {"pause", right},
        {"human_judge", left},
        {"something_else", left},
        {"offside_lx", left},
        {"goal_l_x", left},
        {"foul_r_x", left},
        {"foul_rx", left},
        {"foul_l_", left},
        {"kick_off_l", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Nothing but the announcement is known of them.
        SServer_Message out;
        // expect_referee checks the announcement against the word, not against this default
        // Referee_Info, so only the other fields must keep their defaults.
        expect_referee(out, c.word, 42, c.own_side, Referee_Info());
    }
}

TEST(Parse_Hear_Message, HeardMessagesTellTheirSenderDirectionAndText) {
    struct Case {
        std::string text;
        int own_side;
        Hear_Sender sender;
        double degrees;
        std::string message;
        // Cases that leave out number expect -1, meaning no player number.
        int number = -1;
    };
    using S = Hear_Sender;
    // Quotes around a message are stripped, and bytes after a NUL ending the text, like (x) here,
    // are ignored. A word in place of a direction reads as 0, and oppo is not the opp keyword, so
    // the rest stays in the message. The coach form keeps the space before hi, and
    // online_coach_left with own side 0 comes out as Self.
    const Case cases[] = {
        {"(hear 120 self hello)", left, S::Self, 0, "hello"},
        {"(hear 120 self \"hello\")", left, S::Self, 0, "hello"},
        {"(hear 120 self \"hi again\")\n", left, S::Self, 0, "hi again"},
        {std::string("(hear 120 self hi)\0(x)", 22), left, S::Self, 0, "hi"},
        {"(hear 120 -45 _abc)", left, S::Player, -45, "_abc"},
        {"(hear 120 30 our 5 hi)", left, S::Player, 30, "hi", 5},
        {"(hear 0 -135 our 1 \"hello\")", right, S::Player, -135, "hello", 1},
        {"(hear 0 Tolvane our 1 x)", right, S::Player, 0, "x", 1},
        {"(hear 0 171 opp \"hello\")", left, S::Opponent_Player, 171, "hello"},
        {"(hear 0 -6 opp \"b hello\")", right, S::Opponent_Player, -6, "b hello"},
        {"(hear 0 -6 oppo \"x\")", right, S::Player, -6, "oppo \"x\""},
        {"(hear 120 (p \"team\" 5) hi)", left, S::Player, 0, " hi", 5},
        {"(hear 120 online_coach_left x)", left, S::Our_Coach, 0, "x"},
        {"(hear 120 online_coach_left x)", right, S::Opponent_Coach, 0, "x"},
        {"(hear 120 online_coach_right x)", left, S::Opponent_Coach, 0, "x"},
        {"(hear 120 online_coach_right x)", right, S::Our_Coach, 0, "x"},
        {"(hear 120 online_coach_left x)", 0, S::Self, 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SServer_Message out;
        ASSERT_TRUE(parse_hear_message(out, text_of(c.text), &c.own_side));
        ASSERT_EQ(out.type(), Hear_Message);
        const Hear_Info& h = *out.hear();
        EXPECT_EQ(h.sender, c.sender);
        // Directions are compared in radians after converting the expected degrees.
        EXPECT_DOUBLE_EQ(h.direction.radian(), Degree(c.degrees).radian());
        EXPECT_EQ(h.message, c.message);
        EXPECT_EQ(h.player_number, c.number);
    }
}

TEST(Parse_Hear_Message, AGoalkeepersMarkInTheCoachsFormChangesNothingElse) {
    struct Case {
        std::string marked;
        std::string plain;
    };
    // The marked forms differ from the plain ones only by the goalie word, and the second case
    // also by a trailing NUL.
    const Case cases[] = {
        {"(hear 110 (p \"Opp\" 1 goalie) \"Paihs9\")", "(hear 110 (p \"Opp\" 1) \"Paihs9\")"},
        {std::string("(hear 110 (p \"Opp\" 1 goalie) \"Paihs9\")") + '\0',
         "(hear 110 (p \"Opp\" 1) \"Paihs9\")"},
        {"(hear 7 (p \"team\" 11 goalie) hi)", "(hear 7 (p \"team\" 11) hi)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        SServer_Message marked;
        SServer_Message plain;
        ASSERT_TRUE(parse_hear_message(marked, text_of(c.marked), &left));
        ASSERT_TRUE(parse_hear_message(plain, text_of(c.plain), &left));
        ASSERT_EQ(marked.type(), Hear_Message);
        EXPECT_EQ(marked.time(), plain.time());
        const Hear_Info& m = *marked.hear();
        const Hear_Info& p = *plain.hear();
        EXPECT_EQ(m.sender, p.sender);
        EXPECT_EQ(m.player_number, p.player_number);
        EXPECT_DOUBLE_EQ(m.direction.radian(), p.direction.radian());
        EXPECT_EQ(m.message, p.message);
    }
}

TEST(Parse_Hear_Message, MalformedTextsAreRejectedKeepingATimeThatWasRead) {
    struct Case {
        std::string text;
        long time;
    };
    // Faults covered: no closing parenthesis, text after it, an unknown sender word, an empty
    // referee word, a missing message, a NUL inside the message, a bad or overflowing time,
    // another head and an empty text. With any word after the number other than a single goalie,
    // even the time 5 is left at -1.
    const Case cases[] = {
        {"(hear 120 self hello", 120},
        {"(hear 120 self hello)x", 120},
        {"(hear 120 east x)", 120},
        {"(hear 120 referee )", 120},
        {"(hear 120 self)", 120},
        {std::string("(hear 120 self \0hi)", 19), 120},
        {"(hear x self hi)", -1},
        {"(hear 99999999999999999999 self hi)", -1},
        {"(see 120 self hi)", -1},
        {"", -1},
        // A text that opens a quote and does not close it was cut.
        {"(hear 5 30 our 7 \"abc)", 5},
        {"(hear 5 self \"abc)", 5},
        {"(hear 5 30 \")", 5},
        // A numbered message names a player from 1 to 11.
        {"(hear 5 30 our 12 \"x\")", 5},
        {"(hear 5 30 our 0 \"x\")", 5},
        {"(hear 5 (p \"team\" 12) hi)", 5},
        {"(hear 5 (p \"team\" 12 goalie) hi)", 5},
        // Only the word goalie marks a number.
        {"(hear 5 (p \"team\" 1 keeper) hi)", -1},
        {"(hear 5 (p \"team\" 1 goalie goalie) hi)", -1},
    };
    const int side = left;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SServer_Message out;
        // Starting from -1 shows which texts store their time before failing.
        out.set_time(-1);
        EXPECT_FALSE(parse_hear_message(out, text_of(c.text), &side));
        EXPECT_EQ(out.type(), Unknown_Message);
        EXPECT_EQ(out.time(), c.time);
    }
}

TEST(Parse_Hear_Message, EveryRecordedHearIsReadWithTheClientsSide) {
    // The first reading of each (file, client, text), for the spot checks below.
    std::map<std::string, ref_count_ptr<const Referee_Info>> referee;
    std::map<std::string, ref_count_ptr<const Hear_Info>> heard;
    int count = 0;
    for (const std::string& file : recorded_file_names()) {
        // Sides are kept per file, since client names such as B1 recur across recordings.
        std::map<std::string, int> side_of_client;
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            if (!d.from_server) {
                continue;
            }
            const std::string text = d.text();
            std::istringstream words(text);
            std::string head, letter;
            words >> head >> letter;
            if (head == "(init" || head == "(reconnect") {
                // The second word of an init or reconnect reply gives the side: l is left, r is
                // right, and anything else is 0.
                side_of_client[d.client] = letter == "l" ? left : (letter == "r" ? right : 0);
            }
            if (head != "(hear") {
                continue;
            }
            SCOPED_TRACE(file + " line " + std::to_string(d.line));
            ++count;
            SServer_Message out;
            // operator[] inserts side 0 for a client whose init has not been seen, so such hears
            // are parsed with an unknown side.
            ASSERT_TRUE(parse_hear_message(out, text_of(d.bytes), &side_of_client[d.client]));
            // The key joins file, client and text; emplace keeps only the first reading of a
            // repeated key.
            const std::string key = file + " " + d.client + " " + text;
            if (out.type() == Referee_Message) {
                referee.emplace(key, out.referee());
            } else {
                ASSERT_EQ(out.type(), Hear_Message);
                heard.emplace(key, out.hear());
            }
        }
    }
    // All 157 recorded hears must parse.
    EXPECT_EQ(count, 157);

    struct Referee_Case {
        std::string key;
        Play_Mode_Reason reason;
        Play_Mode play_mode;
        S_Side side;
        int score;
    };
    // The same announcement is read per client: goal_l_1 is ours for A1 and theirs for B1, and
    // free_kick_r heard by B1 is our free kick.
    const Referee_Case referee_cases[] = {
        {"fullstate_and_game_end.txt A1 (hear 171 referee goal_l_1)", R::Goal, M::Unknown, ours, 1},
        {"fullstate_and_game_end.txt B1 (hear 171 referee goal_l_1)", R::Goal, M::Unknown, theirs,
         1},
        {"fullstate_and_game_end.txt B1 (hear 13 referee free_kick_fault_l)", R::Free_Kick_Fault,
         M::Unknown, theirs, 0},
        {"fullstate_and_game_end.txt A1 (hear 400 referee time_up)", R::Time_Up, M::Unknown, none,
         0},
        {"goalie_catch.txt G (hear 42 referee goalie_catch_ball_l)", R::Goalie_Catch_Ball,
         M::Unknown, ours, 0},
        {"goalie_catch.txt B1 (hear 42 referee goalie_catch_ball_l)", R::Goalie_Catch_Ball,
         M::Unknown, theirs, 0},
        {"goalie_catch.txt G (hear 42 referee catch_fault_l)", R::Catch_Fault, M::Unknown, ours, 0},
        {"goalie_catch.txt B1 (hear 42 referee catch_fault_l)", R::Catch_Fault, M::Unknown, theirs,
         0},
        {"goalie_catch.txt B1 (hear 42 referee free_kick_r)", R::One_of_Play_Modes,
         M::Our_Free_Kick, none, 0},
        {"two_teams.txt A2 (hear 474 referee kick_in_l)", R::One_of_Play_Modes, M::Our_Kick_In,
         none, 0},
        {"two_teams.txt B1 (hear 474 referee kick_in_l)", R::One_of_Play_Modes, M::Opponent_Kick_In,
         none, 0},
    };
    for (const Referee_Case& c : referee_cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(referee.count(c.key), 1u);
        const Referee_Info& r = *referee.at(c.key);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.play_mode, c.play_mode);
        EXPECT_EQ(r.side, c.side);
        EXPECT_EQ(r.score, c.score);
    }
    // The announcement keeps the referee word as sent.
    EXPECT_EQ(referee.at("goalie_catch.txt B1 (hear 42 referee catch_fault_l)")->announcement,
              "catch_fault_l");

    struct Hear_Case {
        std::string key;
        Hear_Sender sender;
        double degrees;
        std::string message;
    };
    const Hear_Case hear_cases[] = {
        {"player_commands.txt A2 (hear 12 -48 our 1 \"hi again\")", Hear_Sender::Player, -48,
         "hi again"},
        {"two_teams.txt B1 (hear 0 171 opp \"hello\")", Hear_Sender::Opponent_Player, 171, "hello"},
        {"player_commands.txt A1 (hear 0 self \"hello\")", Hear_Sender::Self, 0, "hello"},
    };
    for (const Hear_Case& c : hear_cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(heard.count(c.key), 1u);
        const Hear_Info& h = *heard.at(c.key);
        EXPECT_EQ(h.sender, c.sender);
        EXPECT_DOUBLE_EQ(h.direction.radian(), Degree(c.degrees).radian());
        EXPECT_EQ(h.message, c.message);
    }
}
