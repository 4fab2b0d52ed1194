/*
 * Tests Soccer_Command: its defaults, the static builders that fill only the fields of their kind,
 * and ownership of the say text on copy. It also tests view_width_angle and the accessors that
 * stop the process when read from a command of another kind.
 */
#include "soccer_basic_lib/soccer_command.h"

#include <gtest/gtest.h>

TEST(Soccer_Command, DefaultIsNoCommandWithNeutralArguments) {
    const Soccer_Command c;
    EXPECT_EQ(c.command, No_Command);
    EXPECT_EQ(c.first_value, 0.0);
    EXPECT_EQ(c.second_value, 0.0);
    EXPECT_EQ(c.direction.radian(), 0.0);
    EXPECT_EQ(c.message, "");
    EXPECT_EQ(c.view_width, View_Width::Normal);
    EXPECT_EQ(c.view_quality, View_Quality::High);
    EXPECT_EQ(c.team, S_Side::Unknown);
    EXPECT_EQ(c.player_number, -1);
    EXPECT_EQ(c.player_type, -1);
    EXPECT_FALSE(c.on);
}

TEST(Soccer_Command, BuildersSetOnlyTheirKindsFields) {
    const Soccer_Command kick = Soccer_Command::kick(50, Degree(-45));
    EXPECT_EQ(kick.command, Kick_Command);
    EXPECT_EQ(kick.kick_power(), 50);
    EXPECT_DOUBLE_EQ(kick.kick_direction().degree(), -45);
    // Fields the kick builder does not use keep their defaults.
    EXPECT_EQ(kick.second_value, 0.0);
    EXPECT_EQ(kick.player_number, -1);

    const Soccer_Command move = Soccer_Command::move(-10, 5.5);
    EXPECT_EQ(move.move_x(), -10);
    EXPECT_EQ(move.move_y(), 5.5);

    // Switching off needs no further argument and leaves the rest at its defaults.
    const Soccer_Command off = Soccer_Command::attention_to(false);
    EXPECT_FALSE(off.attention_to_on_off());
    EXPECT_EQ(off.attention_to_team(), S_Side::Unknown);
    EXPECT_EQ(off.attention_to_player_number(), -1);

    const Soccer_Command point = Soccer_Command::point_to(true, 12.5, Radian(1.0));
    EXPECT_EQ(point.point_to_distance(), 12.5);
    EXPECT_EQ(point.point_to_direction().radian(), 1.0);

    const Soccer_Command change = Soccer_Command::change_player_type(3, 7);
    EXPECT_EQ(change.change_player_type_player_number(), 3);
    EXPECT_EQ(change.change_player_type_player_type(), 7);
}

TEST(Soccer_Command, CopyOfSayOwnsItsText) {
    const Soccer_Command first = Soccer_Command::say("hello");
    // Changing the copy's message leaves the original's as it was, so each command holds its own
    // string.
    Soccer_Command copy = first;
    EXPECT_EQ(copy.say_message(), "hello");
    copy.message = "changed";
    EXPECT_EQ(first.say_message(), "hello");
}

TEST(View_Width_Angle, FullConeOfEachWidth) {
    struct Case {
        int width;
        double radian;
    };
    // Each width maps to its full view cone: 1 to PI/4, 2 to PI/2 and 3 to PI. Both 0 and the
    // out-of-range 9 give zero.
    const Case cases[] = {{0, 0.0},
                          {1, Math_Extention::PI / 4},
                          {2, Math_Extention::PI / 2},
                          {3, Math_Extention::PI},
                          {9, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(view_width_angle(static_cast<View_Width>(c.width)).radian(), c.radian);
    }
}

TEST(Soccer_Command_Death, AccessorOfAnotherKindStopsWithItsCondition) {
    // The threadsafe style reruns the test binary for each death check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Soccer_Command turn = Soccer_Command::turn(Degree(30));
    // The message must name the source file, the accessor's full signature and the failed
    // condition. A default command fails say_message the same way.
    EXPECT_DEATH(turn.dash_power(),
                 "soccer_basic_lib/soccer_command.*double Soccer_Command::dash_power\\(\\) "
                 "const.*command == Dash_Command");
    EXPECT_DEATH(Soccer_Command().say_message(), "command == Say_Command");
}
