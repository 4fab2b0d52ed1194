/*
 * Checks Act_Flat_10: its base rates per uniform number or role, and its positioning target. The
 * target's x follows the ball point held between the formation lines, and its y is the slot rate
 * times 34 plus half the ball's y. line_world and target_of wrap the shared formation_world
 * helpers, so each case builds a fresh world with our defense line at -40. The last tests run the
 * full action to show the player moves to or turns at that target, and that a clone is still an
 * Act_Flat_10.
 */
#include "player/flat_10.h"

#include "field_recog/field_recog_interface.h"
#include "formation_world.h"
#include "player/formation_lines.h"
#include "skills/get_ball_fragment.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using formation_world::Race;
using formation_world::referee;

// We (the number given) in the mode, the ball resting at ball_at, the two defense lines.
void line_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& ball_at, Race race,
                double their_line) {
    formation_world::race_world(world, mode, number, ball_at, race, -40, their_line);
}

D2_Vector target_of(Test_World& world, const std::string& role = "") {
    return formation_world::target_of<Act_Flat_10>(world, role);
}

}  // namespace

// Numbers 2 to 11 step up from -0.45 by 0.1, so number n gives -0.45 + 0.1 * (n - 2), and number 1
// gets 0. Any non-empty role replaces the number's slot, even unrecognised ones like flat-10,
// which give 0, 0.
TEST(Act_Flat_10_Base_Position_Rate, OneSlotPerUniformNumberOrTheRolesRates) {
    formation_world::expect_base_position_rates<Act_Flat_10>({
        {1, "", 0, 0},
        {2, "", 0, -0.45},
        {3, "", 0, -0.35},
        {4, "", 0, -0.25},
        {5, "", 0, -0.15},
        {6, "", 0, -0.05},
        {7, "", 0, 0.05},
        {8, "", 0, 0.15},
        {9, "", 0, 0.25},
        {10, "", 0, 0.35},
        {11, "", 0, 0.45},
        {9, "+FW", 0.95, 0.75},
        {2, "MF", 0.5, 0},
        {9, "Sweeper", 0, 0},
        {9, "flat-10", 0, 0},
    });
}

// With no uniform number the rate call trips the assertion that player_number() is at least 1. The
// pattern is matched against the death message.
TEST(Act_Flat_10_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    formation_world::expect_base_position_rate_stops_without_number<Act_Flat_10>(
        "",
        "flat_10\\.cpp:[0-9]+: void Act_Flat_10::base_position_rate\\(double\\*, "
        "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
        "failed");
}

// Before kick-off, with the ball at y 0, y is the slot rate times 34: number 2 gives -0.45 * 34 =
// -15.3 and number 6 gives -1.7. x is -1, and with the offside line at 0 the depth margin of 2
// puts it at -2.
TEST(Act_Flat_10_Positioning_Target, KickOffLineOneShortOfTheHalfWayLine) {
    struct Case {
        int number;
        double their_line;
        double x;
        double y;
    };
    const Case cases[] = {
        {1, 10, -1, 0},
        {2, 10, -1, -15.3},
        {6, 10, -1, -1.7},
        {11, 10, -1, 15.3},
        // The depth margin behind an offside line on the half-way line still holds.
        {11, 0, -2, 15.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.their_line));
        Test_World world(0);
        formation_world::place(world, Play_Mode::Before_Kick_Off, c.number, xy(-20, -5), xy(0, 0),
                               -40, c.their_line);
        formation_world::expect_target<Act_Flat_10>(world, "", c.x, c.y);
    }
}

// Number 7 gives y = 0.05 * 34 = 1.7 throughout. x is the ball point, held below by the back line
// and above by the front line or the offside line less the depth margin.
TEST(Act_Flat_10_Positioning_Target, TheLineStandsLevelWithTheBallPointBetweenTheLines) {
    struct Case {
        const char* name;
        Play_Mode mode;
        D2_Vector ball_at;
        Race race;
        double their_line;
        Play_Mode_Reason reason;
        double x;
    };
    const Play_Mode on = Play_Mode::Play_On;
    const Play_Mode_Reason none = Play_Mode_Reason::Unknown;
    const Case cases[] = {
        // K = -35, F = -5.
        {"defending at -30", on, xy(-30, 0), Race::Theirs, 10, none, -30},
        // K = -25, F = 10, the offside line 10 less the margin 2.
        {"at the ball", on, xy(0, 0), Race::Ours, 10, none, 0},
        {"short of the offside line", on, xy(9, 0), Race::Ours, 10, none, 8},
        // Deep in our half the back line holds the line up.
        {"behind the back line", on, xy(-50, 0), Race::Theirs, 10, none, -42.5},
        // F = 30 ahead of K = -25 at the ball point -20.
        {"the front line", on, xy(-20, 0), Race::Theirs, -10, none, -20},
        // Their keeper's catch: F = 36 - 7.5 whatever the ball, the offside line 45 less 5.
        {"their free kick after their catch", Play_Mode::Opponent_Free_Kick, xy(40, 0), Race::Ours,
         45, Play_Mode_Reason::Goalie_Catch_Ball, 28.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        line_world(world, c.mode, 7, c.ball_at, c.race, c.their_line);
        referee(world, c.reason, S_Side::Opponent_Team);
        const Formation_Lines lines = formation_lines(world.interface());
        // The x expectations assume the lines are not crossed, so the case stops if the front line
        // lies behind the back line.
        ASSERT_GE(lines.front_line, lines.back_line);
        formation_world::expect_target<Act_Flat_10>(world, "", c.x, 1.7);
    }
}

// y = 34 * rate + ball_y / 2. Number 3 with the ball at -30 gives -11.9 - 15 = -26.9. Number 11 at
// 34 would give 32.3 and is held at 32. Number 2 at 34 gives -15.3 + 17 = 1.7.
TEST(Act_Flat_10_Positioning_Target, FollowsHalfTheBallSidewaysInsideTheTouchLines) {
    struct Case {
        int number;
        double ball_y;
        double y;
    };
    const Case cases[] = {
        {11, 0, 15.3}, {2, 0, -15.3}, {11, 34, 32}, {2, 34, 1.7}, {1, 20, 10}, {3, -30, -26.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.ball_y));
        Test_World world(100);
        line_world(world, Play_Mode::Play_On, c.number, xy(-5, c.ball_y), Race::Ours, 10);
        EXPECT_NEAR(target_of(world).y(), c.y, 1e-9);
    }
}

// +FW gives 0.75 * 34 = 25.5 and -MF gives -15.3. x stays at the ball point -5 even though these
// roles carry x rates of 0.95 and 0.5.
TEST(Act_Flat_10_Positioning_Target, ARoleGivesOnlyItsSlotNotItsDepth) {
    struct Case {
        const char* role;
        double y;
    };
    const Case cases[] = {{"FW", 0}, {"DF", 0}, {"+FW", 25.5}, {"-MF", -15.3}, {"Sweeper", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        line_world(world, Play_Mode::Play_On, 8, xy(-5, 0), Race::Ours, 10);
        const D2_Vector target = target_of(world, c.role);
        EXPECT_NEAR(target.x(), -5, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
    }
}

TEST(Act_Flat_10_Positioning_Target, ScoresNoPointsAroundUs) {
    // Where the default strategy traces its 33 scores, the line traces nothing.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-20, 5)).ball(xy(-5, 0));
    world.defense_lines(-45, 30).opponent(4, xy(-4.5, 0));
    reset_get_ball_caches();
    Trace_Capture capture;
    const D2_Vector target = target_of(world);
    EXPECT_EQ(capture.text().find("positioning eval["), std::string::npos);
    // x stays on the ball at -5, and y is number 8's slot, 0.15 * 34 = 5.1.
    EXPECT_NEAR(target.x(), -5, 1e-9);
    EXPECT_NEAR(target.y(), 5.1, 1e-9);
}

TEST(Act_Flat_10, PlaysTheDefaultDecisionTowardItsOwnTarget) {
    // Before kick-off the default strategy sends number 9 to (-12.55, -22.1); the line
    // sends it to its slot.
    Test_World world(0);
    world.side(1).play_mode(Play_Mode::Before_Kick_Off).self(9, xy(-20, -5)).ball(xy(0, 0));
    world.defense_lines(-40, 10);
    reset_get_ball_caches();
    Act_Flat_10 player(world.interface(), "");
    std::string trace;
    Soccer_Composite_Command command;
    {
        Trace_Capture capture;
        command = player.action();
        trace = capture.text();
    }
    ASSERT_EQ(command.command_type(), Move_Command);
    // -1 is the kick-off line, and 8.5 is number 9's slot, 0.25 * 34.
    EXPECT_DOUBLE_EQ(command.base_command().move_x(), -1.0);
    EXPECT_DOUBLE_EQ(command.base_command().move_y(), 8.5);
    // rfind from position 0 checks that the trace starts with Act_Flat_10's action line. The
    // default strategy's action name must not appear anywhere.
    EXPECT_EQ(trace.rfind("Act_Flat_10::action()\n", 0), 0u) << trace;
    EXPECT_EQ(trace.find("Act_Tolvane::action()"), std::string::npos);

    // At its slot, it turns as the default strategy does.
    world.self(9, xy(-1, 8.5)).step();
    reset_get_ball_caches();
    command = player.action();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_NEAR(command.base_command().turn_moment().degree(), 30.0, 1e-9);
    EXPECT_FALSE(player.finished());
}

TEST(Act_Flat_10, ACloneIsAFlatLineWithItsOwnQueues) {
    Test_World world(0);
    world.side(1).play_mode(Play_Mode::Before_Kick_Off).self(4, xy(-20, -5)).ball(xy(0, 0));
    world.defense_lines(-40, 10);
    reset_get_ball_caches();
    const Act_Flat_10 player(world.interface(), "");
    const ref_count_ptr<Soccer_Action> copy = player.clone();
    // dynamic_cast yields null unless clone() returns an Act_Flat_10. Number 4's target is (-1,
    // -0.25 * 34 = -8.5).
    const Act_Flat_10* line = dynamic_cast<const Act_Flat_10*>(copy.get());
    ASSERT_NE(line, nullptr);
    const D2_Vector target = line->positioning_target();
    EXPECT_NEAR(target.x(), -1.0, 1e-9);
    EXPECT_NEAR(target.y(), -8.5, 1e-9);
}
