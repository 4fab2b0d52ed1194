/*
 * Tests Client_Debug_View, which writes a field recognition snapshot and debug items (target
 * teammate, target point, message, lines) as a version-2 debug text and parses such text back. A
 * fixed snapshot built from player_at and with_body is serialized and compared character by
 * character with written_text. That same text is then parsed to check the round trip. Other cases
 * cover the right side, a missing snapshot or side, the size limit, loose spacing and unofficial
 * item names, each kind of player item, rejected texts that leave the earlier view in place, and
 * checked comment indices.
 */
#include "agent_runtime/client_debug_view.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;
using Player_Info = Field_Recog_Abstract::Player_Info;

// Only the coordinate is made valid, at the given accuracy level; velocity and angles stay as a
// default Player_Info has them.
Player_Info player_at(double x, double y, int level) {
    Player_Info player;
    player.coordinate.valid = true;
    player.coordinate.vector = xy(x, y);
    player.coordinate_accuracy_level = level;
    return player;
}

// Takes the player by value and returns it with a valid body angle, so the two helpers nest, as in
// with_body(player_at(...), 45).
Player_Info with_body(Player_Info player, double degrees) {
    player.body_angle.valid = true;
    player.body_angle.value = Degree(degrees);
    return player;
}

// Agent 7 of the left team at cycle 12, with one player of every kind and some never estimated.
ref_count_ptr<const Snapshot> fixed_snapshot(const SServer_Param& params, int self_level = -2) {
    ref_count_ptr<Snapshot> snapshot(new Snapshot(params));
    // Only the first part of the time reaches the text: it is written as (time 12) and read back
    // as Game_Time(12, 0).
    snapshot->game_state.time = Game_Time(12, 3);
    // Side 1 is written as l; later tests show 2 gives r, and 0 and 3 give no text at all.
    snapshot->game_state.side = 1;
    snapshot->game_state.self_player_number = 7;

    // Self is written from teammate[6], uniform number 7. Its angles appear in the s item as 90
    // and 120, that is, body and body plus face_angle. A self level of -2 adds (c "-2").
    Player_Info self = with_body(player_at(-10.5, 5, self_level), 90);
    self.velocity.valid = true;
    self.velocity.vector = xy(0.3, 0);
    self.face_angle.valid = true;
    self.face_angle.value = Degree(30);
    snapshot->teammate[6] = self;

    snapshot->ball.coordinate.valid = true;
    snapshot->ball.coordinate.vector = xy(1.25, -2);
    snapshot->ball.coordinate_accuracy_level = 0;
    snapshot->ball.velocity.valid = true;
    snapshot->ball.velocity.vector = xy(0.5, -0.25);
    snapshot->ball.velocity_accuracy_level = 0;

    // Index 2 is written as t 3. Coordinates are cut to four significant digits, so 12.3456
    // becomes 12.35, while the target point keeps 12.3456.
    snapshot->teammate[2] = with_body(player_at(12.3456, -4, -2), 45);
    // Valid but never estimated, and estimated but not valid: neither is written.
    snapshot->teammate[4] = player_at(1, 1, NEVER_ESTIMATED);
    snapshot->teammate[5] = player_at(2, 2, -1);
    snapshot->teammate[5].coordinate.valid = false;
    // 50.0001 is written as 50 under the same four-digit rule.
    snapshot->opponent[0] = player_at(50.0001, 0, 0);
    snapshot->unknown_teammate.push_back(with_body(player_at(3.14159, 2.5, -1), -30));
    snapshot->unknown_opponent.push_back(player_at(-20, 10, -3));
    // A default Player_Info has no valid coordinate and is not written, so only the second unknown
    // player appears as a u item.
    snapshot->unknown_player.push_back(Player_Info());
    snapshot->unknown_player.push_back(player_at(0.0001234, 1e7, -5));
    return snapshot;
}

void add_debug_items(Client_Debug_View& view) {
    view.set_target_teammate(9);
    view.set_target_point(xy(12.3456, -7.5));
    view.set_message("pass to 9");
    view.add_line(xy(0, 0), xy(10, 10.5));
    view.add_line(xy(-1, 2), xy(3, -4));
}

// Items come in this order: self, ball, teammates, opponents, unknown teammates, unknown
// opponents, unknown players, then target teammate, target point, message and lines. Each accuracy
// level is carried as a quoted (c ...) comment, and body angles as (bd ...).
const std::string written_text =
    "((debug (format-version 2)) (time 12) (s l 7 -10.5 5 0.3 0 90 120 (c \"-2\"))"
    " (b 1.25 -2 0.5 -0.25 (c \"0\")) (t 3 12.35 -4 (c \"-2\") (bd 45)) (o 1 50 0 (c \"0\"))"
    " (ut 3.142 2.5 (c \"-1\") (bd -30)) (uo -20 10 (c \"-3\")) (u 0.0001234 1e+07 (c \"-5\"))"
    " (target-teammate 9) (target-point 12.3456 -7.5) (message \"pass to 9\")"
    " (line 0 0 10 10.5) (line -1 2 3 -4))";

TEST(Client_Debug_View, WritesTheSnapshotAndTheDebugItemsInTheVersionTwoFormat) {
    const SServer_Param params;
    Client_Debug_View view(params);
    view.set_snapshot(fixed_snapshot(params));
    add_debug_items(view);
    // The "stale" start shows that serialize replaces the string rather than appending to it.
    std::string text = "stale";
    EXPECT_TRUE(view.serialize(text));
    EXPECT_EQ(text, written_text);
}

TEST(Client_Debug_View, SelfSeenThisCycleHasNoCommentAndTheRightSideIsR) {
    const SServer_Param params;
    // A copy of the fixed snapshot with self level 0, then cleared down to a self with only a
    // valid coordinate.
    ref_count_ptr<Snapshot> snapshot(new Snapshot(*fixed_snapshot(params, 0)));
    snapshot->game_state.side = 2;
    snapshot->ball = Ball_Info();
    snapshot->teammate = std::vector<Player_Info>(MAX_PLAYER);
    snapshot->teammate[6] = player_at(-10.5, 5, 0);
    snapshot->opponent = std::vector<Player_Info>(MAX_PLAYER);
    snapshot->unknown_teammate.clear();
    snapshot->unknown_opponent.clear();
    snapshot->unknown_player.clear();
    Client_Debug_View view(params);
    view.set_snapshot(snapshot);
    std::string text;
    EXPECT_TRUE(view.serialize(text));
    // With level 0 the self item carries no comment, and its invalid velocity and angles are
    // written as zeros.
    EXPECT_EQ(text, "((debug (format-version 2)) (time 12) (s r 7 -10.5 5 0 0 0 0))");
}

TEST(Client_Debug_View, WritesNothingWithoutSnapshotOrFieldSide) {
    const SServer_Param params;
    Client_Debug_View view(params);
    add_debug_items(view);
    std::string text = "stale";
    // Debug items alone are not enough: without a snapshot, nothing is written and the string is
    // emptied.
    EXPECT_FALSE(view.serialize(text));
    EXPECT_EQ(text, "");

    for (int side : {0, 3}) {
        SCOPED_TRACE(side);
        ref_count_ptr<Snapshot> snapshot(new Snapshot(*fixed_snapshot(params)));
        snapshot->game_state.side = side;
        view.set_snapshot(snapshot);
        text = "stale";
        EXPECT_FALSE(view.serialize(text));
        EXPECT_EQ(text, "");
    }
}

TEST(Client_Debug_View, WritesNothingWhenTheTextWouldNotFitADatagram) {
    const SServer_Param params;
    Client_Debug_View view(params);
    view.set_snapshot(fixed_snapshot(params));
    // A message of MAX_TEXT_SIZE characters plus the other items goes over the limit, so serialize
    // fails and empties the text instead of cutting it.
    view.set_message(std::string(Client_Debug_View::MAX_TEXT_SIZE, 'x'));
    std::string text = "stale";
    EXPECT_FALSE(view.serialize(text));
    EXPECT_EQ(text, "");
}

TEST(Client_Debug_View, ReadsBackWhatTheWriterWrote) {
    const SServer_Param params;
    Client_Debug_View reader(params);
    ASSERT_TRUE(reader.parse(written_text));

    // Every position read counts as seen now; the ages come back as comments.
    std::string text;
    EXPECT_TRUE(reader.serialize(text));
    // Self comes back with velocity 0 0 and no comment. Every other item is written again with
    // comment "0", while the levels that were read are still kept by the comment accessors below.
    EXPECT_EQ(text,
              "((debug (format-version 2)) (time 12) (s l 7 -10.5 5 0 0 90 120)"
              " (b 1.25 -2 0.5 -0.25 (c \"0\")) (t 3 12.35 -4 (c \"0\") (bd 45))"
              " (o 1 50 0 (c \"0\")) (ut 3.142 2.5 (c \"0\") (bd -30)) (uo -20 10 (c \"0\"))"
              " (u 0.0001234 1e+07 (c \"0\")) (target-teammate 9) (target-point 12.3456 -7.5)"
              " (message \"pass to 9\") (line 0 0 10 10.5) (line -1 2 3 -4))");
    // Teammate and opponent comments are indexed by uniform number. Self's comment is teammate
    // 7's, and a number with no item gives an empty string.
    EXPECT_EQ(reader.teammate_comment(7), "-2");
    EXPECT_EQ(reader.teammate_comment(3), "-2");
    EXPECT_EQ(reader.teammate_comment(1), "");
    EXPECT_EQ(reader.opponent_comment(1), "0");
    EXPECT_EQ(reader.ball_comment(), "0");
    // Unknown-player comments are indexed from 0, in the order their items appeared in the text.
    EXPECT_EQ(reader.unknown_teammate_comment(0), "-1");
    EXPECT_EQ(reader.unknown_opponent_comment(0), "-3");
    EXPECT_EQ(reader.unknown_player_comment(0), "-5");

    const Snapshot& read = *reader.snapshot();
    EXPECT_EQ(read.game_state.time, Game_Time(12, 0));
    // The neck angle read back is the written face minus the body angle: 120 - 90.
    EXPECT_NEAR(read.self.neck_angle.value.degree(), 30, 1e-9);
    EXPECT_EQ(read.self.coordinate.vector.x(), -10.5);
    // A teammate that the text does not mention stays invalid in the parsed snapshot.
    EXPECT_FALSE(read.teammate[0].coordinate.valid);
}

TEST(Client_Debug_View, ReaderTakesLooseSpacingTheBallWithItsCommentAndUnofficialItems) {
    const SServer_Param params;
    Client_Debug_View reader(params);
    // Spaces inside parentheses, none between items and a trailing space are all accepted. The
    // ball comment may be a bare quoted string instead of (c ...). unofficial- items are read as
    // their plain forms, and an empty message still counts as present.
    ASSERT_TRUE(
        reader.parse("( ( debug ( format-version 2 ) )(time 5)( b 1 2 3 4 \"old\" )"
                     " (unofficial-target-teammate 4) (unofficial-target-point 1.5 2)"
                     " (unofficial-message \"\") (unofficial-line 0 0 1 1) ) "));
    EXPECT_EQ(reader.ball_comment(), "old");
    const Snapshot& read = *reader.snapshot();
    EXPECT_EQ(read.game_state.time.time, 5);
    EXPECT_EQ(read.ball.velocity.vector.y(), 4);
    ASSERT_TRUE(reader.has_target_teammate());
    EXPECT_EQ(reader.target_teammate(), 4);
    EXPECT_EQ(reader.target_point().x(), 1.5);
    ASSERT_TRUE(reader.has_message());
    EXPECT_EQ(reader.message(), "");
    ASSERT_EQ(reader.lines().size(), 1u);
    EXPECT_EQ(reader.lines()[0].to.y(), 1);
}

TEST(Client_Debug_View, ReaderPutsEveryKindOfPlayerInItsPlaceOrRefusesItWhole) {
    // kind is the item's head; player and comment pick out where the reader stored the item and
    // its comment.
    struct Case {
        std::string kind;
        const Player_Info& (*player)(const Snapshot&);
        const std::string& (*comment)(const Client_Debug_View&);
    };
    const Case cases[] = {
        {"t 4", [](const Snapshot& s) -> const Player_Info& { return s.teammate[3]; },
         [](const Client_Debug_View& v) -> const std::string& { return v.teammate_comment(4); }},
        {"o 11", [](const Snapshot& s) -> const Player_Info& { return s.opponent[10]; },
         [](const Client_Debug_View& v) -> const std::string& { return v.opponent_comment(11); }},
        {"ut", [](const Snapshot& s) -> const Player_Info& { return s.unknown_teammate.at(0); },
         [](const Client_Debug_View& v) -> const std::string& {
             return v.unknown_teammate_comment(0);
         }},
        {"uo", [](const Snapshot& s) -> const Player_Info& { return s.unknown_opponent.at(0); },
         [](const Client_Debug_View& v) -> const std::string& {
             return v.unknown_opponent_comment(0);
         }},
        {"u", [](const Snapshot& s) -> const Player_Info& { return s.unknown_player.at(0); },
         [](const Client_Debug_View& v) -> const std::string& {
             return v.unknown_player_comment(0);
         }},
    };
    const SServer_Param params;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Client_Debug_View reader(params);
        // The body angle comes before the comment here, the reverse of how they are read
        // elsewhere.
        ASSERT_TRUE(reader.parse("((debug (format-version 2)) (" + c.kind +
                                 " 1.5 -2 (bd 30) (c \"old\")))"));
        const Player_Info& player = c.player(*reader.snapshot());
        EXPECT_TRUE(player.coordinate.valid);
        EXPECT_EQ(player.coordinate.vector.x(), 1.5);
        EXPECT_EQ(player.coordinate.vector.y(), -2);
        EXPECT_TRUE(player.body_angle.valid);
        EXPECT_NEAR(player.body_angle.value.degree(), 30, 1e-9);
        EXPECT_EQ(c.comment(reader), "old");

        const ref_count_ptr<const Snapshot> kept = reader.snapshot();
        // An unknown sub-item such as (x 1) fails the whole parse, and the snapshot pointer stays
        // the same, so no part of the bad item is applied.
        EXPECT_FALSE(reader.parse("((debug (format-version 2)) (" + c.kind + " 1 2 (x 1)))"));
        EXPECT_EQ(reader.snapshot(), kept);
    }
}

TEST(Client_Debug_View, ReaderRejectsBadTextsAndKeepsItsView) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Only the old version and bad numbers or sides print to stderr; the other failures, including
    // text after the closing parenthesis, an unclosed text and a 257-character message, are
    // silent.
    const Case cases[] = {
        {"((debug (format-version 1)))", "debug message version 1 is not supported anymore.\n"},
        {"((debug (format-version 3)))", ""},
        {"((debug (time 3)))", ""},
        {"((debug (format-version 2)) (t 12 1 2))", "bad uniform-number\n"},
        {"((debug (format-version 2)) (o 0 1 2))", "bad uniform-number\n"},
        {"((debug (format-version 2)) (s x 7 0 0 0 0 0 0))", "bad team side\n"},
        {"((debug (format-version 2)) (s l 12 0 0 0 0 0 0))", "bad uniform-number\n"},
        {"((debug (format-version 2)) (time 3)) (time 4)", ""},
        {"((debug (format-version 2)) (t 3 1 2 (c \"0\")", ""},
        {"((debug (format-version 2)) (t 3 1 2 (x 1)))", ""},
        {"((debug (format-version 2)) (message \"" + std::string(257, 'm') + "\"))", ""},
        {"((debug (format-version 2)) (time 3)", ""},
    };
    const SServer_Param params;
    Client_Debug_View reader(params);
    // A good parse first gives each failing text a view to leave untouched.
    ASSERT_TRUE(reader.parse("((debug (format-version 2)) (time 8) (u 1 2 (c \"kept\")))"));
    const ref_count_ptr<const Snapshot> kept = reader.snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.parse(c.text));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(reader.snapshot(), kept);
        EXPECT_EQ(reader.unknown_player_comment(0), "kept");
        // The kept view had no message, and none of the failing texts sets one, the long-message
        // case included.
        EXPECT_FALSE(reader.has_message());
    }
}

// Teammate and opponent comment numbers must lie in 1..MAX_PLAYER. Unknown-player indices must be
// below the list size, which is zero on a fresh view.
TEST(Client_Debug_View_Death, CommentIndicesAreChecked) {
    const SServer_Param params;
    Client_Debug_View view(params);
    EXPECT_DEATH(view.teammate_comment(0), "1 <= num && num <= MAX_PLAYER");
    EXPECT_DEATH(view.opponent_comment(12), "1 <= num && num <= MAX_PLAYER");
    EXPECT_DEATH(view.unknown_player_comment(0), "indx < u_comment.size\\(\\)");
}

}  // namespace
