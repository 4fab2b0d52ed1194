/*
 * Tests writing a teammate's ball report into a say message and reading it back with
 * read_ball_report. In these tests a version 8 snapshot gives a ten-character compact form and a
 * version 7 snapshot gives a plain form naming team and sender. Each test builds a snapshot with
 * ball_known_at, writes it, and wraps the text with heard for the reader. The cases fix the
 * compact form's rounding, the clamping of accuracy levels, which inputs the reader refuses
 * without touching its output, and the ball reported after a kick in the same cycle.
 */
#include "field_recog/ball_report.h"

#include "xy.h"

#include <gtest/gtest.h>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

// Both position and velocity are valid and share one accuracy level; version picks the written
// form here, and team name and self number appear only in the plain form.
Snapshot ball_known_at(D2_Vector coordinate, D2_Vector velocity, int level, int version) {
    Snapshot snapshot(default_server_param());
    snapshot.game_state.version = version;
    snapshot.game_state.team_name = "Tolvane";
    snapshot.game_state.self_player_number = 7;
    snapshot.ball.coordinate.valid = true;
    snapshot.ball.coordinate.vector = coordinate;
    snapshot.ball.velocity.valid = true;
    snapshot.ball.velocity.vector = velocity;
    snapshot.ball.coordinate_accuracy_level = level;
    snapshot.ball.velocity_accuracy_level = level;
    return snapshot;
}

// The sender defaults to a player; the reject test passes an opponent to see that report refused.
Hear_Info heard(const std::string& text, Hear_Sender sender = Hear_Sender::Player) {
    Hear_Info info;
    info.sender = sender;
    info.message = text;
    return info;
}

}  // namespace

TEST(Ball_Report, CompactFormRoundTripsAtItsResolution) {
    struct Case {
        D2_Vector coordinate, velocity;
        int level;
        D2_Vector read_coordinate, read_velocity;
        int read_level;
    };
    // The first case keeps the coordinate and rounds velocity 1.2 down to 1.1875, a multiple of
    // 1/16; the second, written at level -7, reads back at level -4 with the coordinate pulled in
    // to (63.96875, -64) and velocity to plus or minus 1/32, so range as well as resolution is
    // limited.
    const Case cases[] = {
        {xy(10.0, -5.5), xy(1.2, 0.0), 0, xy(10.0, -5.5), xy(1.1875, 0.0), 0},
        {xy(70, -70), xy(-0.04, 0.04), -7, xy(63.96875, -64), xy(-0.03125, 0.03125), -4},
    };
    for (const Case& c : cases) {
        std::string text;
        ASSERT_TRUE(write_ball_report(&text, ball_known_at(c.coordinate, c.velocity, c.level, 8),
                                      default_server_param(), Soccer_Composite_Command()));
        // The compact form has a fixed length of ten characters.
        ASSERT_EQ(text.size(), 10u);
        Heard_Ball ball;
        // The last argument tells the reader to expect the compact form; the time 33 becomes
        // message_time.
        ASSERT_TRUE(read_ball_report(ball, heard(text), 33, "Tolvane", true));
        EXPECT_TRUE(ball.valid);
        EXPECT_EQ(ball.message_time, 33);
        EXPECT_EQ(ball.coordinate.x(), c.read_coordinate.x());
        EXPECT_EQ(ball.coordinate.y(), c.read_coordinate.y());
        EXPECT_EQ(ball.velocity.x(), c.read_velocity.x());
        EXPECT_EQ(ball.velocity.y(), c.read_velocity.y());
        EXPECT_EQ(ball.coordinate_accuracy, c.read_level);
        EXPECT_EQ(ball.velocity_accuracy, c.read_level);
    }
}

// Levels 5 and -7 come back as 3 and -4, the range of a signed three-bit field.
TEST(Ball_Report, LevelsAreClampedToThreeBits) {
    Snapshot snapshot = ball_known_at(xy(0, 0), xy(0, 0), 0, 8);
    snapshot.ball.coordinate_accuracy_level = 5;
    snapshot.ball.velocity_accuracy_level = -7;
    std::string text;
    ASSERT_TRUE(
        write_ball_report(&text, snapshot, default_server_param(), Soccer_Composite_Command()));
    Heard_Ball ball;
    ASSERT_TRUE(read_ball_report(ball, heard(text), 1, "x", true));
    EXPECT_EQ(ball.coordinate_accuracy, 3);
    EXPECT_EQ(ball.velocity_accuracy, -4);
}

TEST(Ball_Report, PlainFormNamesTeamAndSender) {
    std::string text;
    ASSERT_TRUE(write_ball_report(&text, ball_known_at(xy(10, -5.5), xy(1.2, 0), -3, 7),
                                  default_server_param(), Soccer_Composite_Command()));
    // Underscore and team name, sender number, then level, x and y for the coordinate and the same
    // for the velocity, each value printed as given.
    EXPECT_EQ(text, "_Tolvane 7 -3 10 -5.5 -3 1.2 0");
    Heard_Ball ball;
    ASSERT_TRUE(read_ball_report(ball, heard(text), 4, "Tolvane", false));
    EXPECT_EQ(ball.coordinate.y(), -5.5);
    EXPECT_EQ(ball.velocity_accuracy, -3);
}

TEST(Ball_Report, RejectsWhatIsNoTeammatesReport) {
    struct Case {
        Hear_Info message;
        bool compact;
    };
    // Compact cases refuse a wrong length, a first character other than underscore, a character
    // outside the say alphabet, empty text and an opponent sender; plain cases refuse another
    // team, sender numbers 0 and 12, a missing field, nan and a level too large for an int.
    const Case cases[] = {
        {heard("_12345678"), true},  // nine characters
        {heard("x123456789"), true},
        {heard("_12345678,"), true},  // outside the say alphabet
        {heard(""), true},
        {heard("_0000000000", Hear_Sender::Opponent_Player), true},
        {heard("_Other 7 0 1 2 0 0 0"), false},
        {heard("_Tolvane 0 0 1 2 0 0 0"), false},
        {heard("_Tolvane 12 0 1 2 0 0 0"), false},
        {heard("_Tolvane 3 0 1 2 0 0"), false},
        {heard("_Tolvane 3 0 nan 2 0 0 0"), false},
        {heard("_Tolvane 3 99999999999 1 2 0 0 0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.message);
        Heard_Ball ball;
        // Preset so the loop can check that a refused report leaves the output untouched.
        ball.message_time = 99;
        EXPECT_FALSE(read_ball_report(ball, c.message, 5, "Tolvane", c.compact));
        EXPECT_FALSE(ball.valid);
        EXPECT_EQ(ball.message_time, 99);
    }
    // A report that decodes also comes with characters after the tenth.
    Heard_Ball ball;
    // Only the first ten characters are decoded, so trailing text does not make the report fail.
    EXPECT_TRUE(read_ball_report(ball, heard("_0000000000 and more"), 5, "Tolvane", true));
}

// With the ball 0.5 ahead and a full-power kick, the report describes the ball one cycle after the
// kick, with its level raised from 0 to 1.
TEST(Ball_Report, KickOfABallWithinReachReportsTheBallAfterTheKick) {
    const SServer_Param& param = default_server_param();
    Snapshot snapshot = ball_known_at(xy(0.5, 0), xy(0, 0), 0, 7);
    const Soccer_Composite_Command kick{Soccer_Command::kick(100, Angle())};
    std::string text;
    ASSERT_TRUE(write_ball_report(&text, snapshot, param, kick));
    // The expected position moves by the kick acceleration and the expected velocity is that
    // acceleration times the ball decay, both taken from the server parameters.
    const double accel = param.kick_accel(100, 0.5, Angle());
    Heard_Ball ball;
    ASSERT_TRUE(read_ball_report(ball, heard(text), 1, "Tolvane", false));
    EXPECT_NEAR(ball.coordinate.x(), 0.5 + accel, 1e-4);
    EXPECT_NEAR(ball.velocity.x(), accel * param.ball_decay(), 1e-4);
    EXPECT_EQ(ball.coordinate_accuracy, 1);

    // Two metres away the kick cannot reach it: the current ball is reported.
    snapshot = ball_known_at(xy(2, 0), xy(0, 0), 0, 7);
    ASSERT_TRUE(write_ball_report(&text, snapshot, param, kick));
    // At two metres the kick is left out and the snapshot's ball is reported with level 0.
    EXPECT_EQ(text, "_Tolvane 7 0 2 0 0 0 0");
}

// A level of -41 is too poor to report and a null output gives false; after the first call the
// text is still as it was.
TEST(Ball_Report, NothingIsWrittenOfABallKnownTooPoorly) {
    std::string text = "old";
    EXPECT_FALSE(write_ball_report(&text, ball_known_at(xy(0, 0), xy(0, 0), -41, 8),
                                   default_server_param(), Soccer_Composite_Command()));
    EXPECT_FALSE(write_ball_report(nullptr, ball_known_at(xy(0, 0), xy(0, 0), 0, 8),
                                   default_server_param(), Soccer_Composite_Command()));
    EXPECT_EQ(text, "old");
}
