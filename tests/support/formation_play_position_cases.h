/*
 * A gtest typed-test suite of formation positioning cases that any strategy type constructible
 * from an interface and a role can run. Each test builds a fresh Test_World through the
 * formation_world helpers, optionally sets the referee message, and then compares the strategy's
 * base rates or its positioning target with a table of expected values. The suite is registered at
 * the end of the file, and only a test file's instantiation runs it.
 */
#pragma once

// The cases of the formation point that the test strategy and the second team's defender
// share, run for each strategy by its own test file:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Act_Test, Formation_Play_Position, Act_Test);

#include "field_recog/field_recog_interface.h"
#include "formation_world.h"
#include "test_world.h"
#include "xy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using formation_world::Race;
using formation_world::target_of;

// The fixture holds nothing; TypeParam, the strategy under test, is passed only as the template
// argument of the formation_world helpers.
template <class Strategy>
class Formation_Play_Position : public testing::Test {};

TYPED_TEST_SUITE_P(Formation_Play_Position);

TYPED_TEST_P(Formation_Play_Position, RatesOfTheRoleOrOurUniformNumber) {
    // Each row builds a world with us at (-20, 0) under the given number, and compares both rates
    // exactly with EXPECT_EQ. In the number 9 rows the role alone sets the rates, and the
    // lowercase roles expect the same (0, 0) as the unknown role "test".
    formation_world::expect_base_position_rates<TypeParam>({
        {1, "", 0, 0},
        {2, "", 0, -0.45},
        {4, "", 0, 0.45},
        {5, "", 0.5, 0},
        {7, "", 0.5, 0.55},
        {8, "", 0.95, -0.325},
        {10, "", 0.95, -0.75},
        {11, "", 0.95, 0.75},
        {9, "+FW", 0.95, 0.75},
        {9, "+SFW", 0.95, 0.325},
        {9, "-SB", 0.1, -0.45},
        {9, "-SB-Sweeper", 0.1, -0.45},
        {9, "+SB-Sweeper", 0.1, 0.45},
        {9, "-CB", 0, -0.15},
        {9, "+CB", 0, 0.15},
        {9, "Sweeper", 0, 0},
        {9, "test", 0, 0},
        {9, "fw", 0, 0},
        {9, "-sfw", 0, 0},
    });
}

TYPED_TEST_P(Formation_Play_Position, BeforeKickOffBetweenMinus34AndMinus1) {
    struct Case {
        int number;
        std::string role;
        double ball_y;
        double x;
        double y;
    };
    // Time 0, us at (-20, -5), and the ball at (0, ball_y). The expected x values fit -34 + 33 × x
    // rate (0.95 gives -2.65), and the y values fit 34 × y rate (number 2 gives 34 × -0.45 =
    // -15.3). A ball at y 30 moves number 11 from 25.5 to 32.
    const Case cases[] = {
        {1, "", 0, -34, 0},         {2, "", 0, -34, -15.3},     {5, "", 0, -17.5, 0},
        {7, "", 0, -17.5, 18.7},    {8, "", 0, -2.65, -11.05},  {11, "", 0, -2.65, 25.5},
        {11, "", 30, -2.65, 32},    {10, "", -30, -2.65, -32},  {3, "-CB", 10, -34, 0.4},
        {3, "-DF", 10, -34, -12.8}, {3, "+SB", 0, -30.7, 15.3}, {3, "Sweeper", 4, -34, 1.0},
    };
    for (const Case& c : cases) {
        // All the cases share one loop, so the trace names the case that failed.
        SCOPED_TRACE(testing::Message() << c.number << " " << c.role << " " << c.ball_y);
        // A world is built for each case so that nothing carries over, and place also resets the
        // skill caches.
        Test_World world(0);
        formation_world::place(world, Play_Mode::Before_Kick_Off, c.number, xy(-20, -5),
                               xy(0, c.ball_y));
        formation_world::expect_target<TypeParam>(world, c.role, c.x, c.y);
    }
}

TYPED_TEST_P(Formation_Play_Position, StaysFiveBehindTheOffsideLine) {
    Test_World world(0);
    // Their line is at -10, so number 11, whose x rate alone would put him at -2.65, is expected
    // at -15.
    formation_world::place(world, Play_Mode::Before_Kick_Off, 11, xy(-20, -5), xy(0, 0), -45, -10);
    EXPECT_NEAR(target_of<TypeParam>(world).x(), -15, 1e-9);
}

TYPED_TEST_P(Formation_Play_Position, TheBackLineFollowsTheBallAndTheRaceForIt) {
    struct Case {
        const char* name;
        D2_Vector ball;
        Race race;
        double back_line;
    };
    // Number 1 (rates 0, 0) stands on the back line; the teams' lines are 90 apart.
    const Case cases[] = {
        {"deep", xy(-42.5, 0), Race::Ours, -42.5},
        {"in our third, ours", xy(-30, 0), Race::Ours, -35},
        {"in our third, theirs", xy(-30, 0), Race::Theirs, -35},
        {"midfield, ours", xy(-10, 0), Race::Ours, -15},
        {"midfield, theirs", xy(-10, 0), Race::Theirs, -25},
        {"their half, theirs", xy(20, 0), Race::Theirs, -15},
        {"their half, ours", xy(20, 0), Race::Ours, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // race_world puts us 0.5 behind the ball for Race::Ours. For Race::Theirs it puts us 10
        // behind the ball, with opponent 1 at 0.5 beyond it.
        Test_World world(100);
        formation_world::race_world(world, Play_Mode::Play_On, 1, c.ball, c.race, -45, 45);
        EXPECT_NEAR(target_of<TypeParam>(world).x(), c.back_line, 1e-9);
    }
}

TYPED_TEST_P(Formation_Play_Position, OurKeepersRestartsHoldTheBackLineAt30) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        S_Side side;
        double x;
    };
    // Only our goal kick and our own keeper's catch hold the line at -30. A foul, or the opponent
    // keeper's catch, is expected to give the same -42.5 as play on.
    const Case cases[] = {
        {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, S_Side::Unknown, -42.5},
        {"our goal kick", Play_Mode::Our_Goal_Kick, Play_Mode_Reason::Unknown, S_Side::Unknown,
         -30},
        {"our keeper's free kick", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
         S_Side::Our_Team, -30},
        {"our free kick for a foul", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul,
         S_Side::Opponent_Team, -42.5},
        {"our free kick, their keeper's catch", Play_Mode::Our_Free_Kick,
         Play_Mode_Reason::Goalie_Catch_Ball, S_Side::Opponent_Team, -42.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        // The ball at (-47, 9) is deep in our end, and theirs to reach first, so only the restart
        // decides the line.
        formation_world::race_world(world, c.mode, 1, xy(-47, 9), Race::Theirs, -45, 45);
        // referee also copies the play mode time into the referee time, so the message counts as
        // the one behind the current mode.
        formation_world::referee(world, c.reason, c.side);
        EXPECT_NEAR(target_of<TypeParam>(world).x(), c.x, 1e-9);
    }
}

TYPED_TEST_P(Formation_Play_Position, TheFrontLineFollowsTheOffsideLineTheBallAndTheRestarts) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        D2_Vector ball;
        Race race;
        double their_line;
        std::string role;
        double x;
    };
    // Several rows fit back + (front − back) × rate; for example, the foul row expects back 0,
    // front 45 and rate 0.5, giving 22.5.
    const Case cases[] = {
        // 35 ahead of the ball: back line -35, rate 0.95 less 0.3 without time.
        {"35 ahead of the ball", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(-30, 0),
         Race::Theirs, 45, "FW", -35 + 40 * 0.65},
        // Their goal line at most; with time in their half the rate goes up to 1.
        {"their goal line", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(40, 0), Race::Ours,
         60, "FW", 52.5},
        {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(0, 0), Race::Ours, 45, "FW",
         -5 + 40 * 0.95},
        {"our kick-off", Play_Mode::Our_Kick_Off, Play_Mode_Reason::Unknown, xy(0, 0), Race::Ours,
         45, "FW", -5 + 5 * 0.95},
        // Back line at the halfway line, front line 10 short of their penalty area.
        {"their free kick for a foul", Play_Mode::Opponent_Free_Kick, Play_Mode_Reason::Foul,
         xy(40, 0), Race::Theirs, 45, "MF", 45 * 0.5},
        {"their keeper's free kick", Play_Mode::Opponent_Free_Kick,
         Play_Mode_Reason::Goalie_Catch_Ball, xy(40, 0), Race::Theirs, 45, "MF", 26 * 0.5},
        {"their goal kick", Play_Mode::Opponent_Goal_Kick, Play_Mode_Reason::Unknown, xy(40, 0),
         Race::Theirs, 45, "MF", 26 * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        // Number 9 with an explicit role, so the role's rates apply; only the first two rows move
        // their line away from 45.
        formation_world::race_world(world, c.mode, 9, c.ball, c.race, -45, c.their_line);
        // The side is the opponent team in every row, and the play on rows carry reason Unknown.
        formation_world::referee(world, c.reason, S_Side::Opponent_Team);
        EXPECT_NEAR(target_of<TypeParam>(world, c.role).x(), c.x, 1e-9);
    }
}

TYPED_TEST_P(Formation_Play_Position, TheRaceMovesTheFormationUpOrBack) {
    struct Case {
        const char* name;
        double ball_x;
        Race race;
        double x;
    };
    // "MF" (rate 0.5): up by 0.3 with time beyond 20, back by 0.3 without it short of -10;
    // the back line stops at the halfway line, the front line is their line at 45, or 35
    // ahead of the ball.
    const Case cases[] = {
        {"with time at 20", 20, Race::Ours, 45 * 0.5},
        {"with time at 20.1", 20.1, Race::Ours, 45 * 0.8},
        {"without time at -10", -10, Race::Theirs, -25 + 50 * 0.5},
        {"without time at -10.1", -10.1, Race::Theirs, -25 + 49.9 * 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        formation_world::race_world(world, Play_Mode::Play_On, 5, xy(c.ball_x, 0), c.race, -45, 45);
        EXPECT_NEAR(target_of<TypeParam>(world, "MF").x(), c.x, 1e-9);
    }
}

TYPED_TEST_P(Formation_Play_Position, SideAndCentreBacksFollowTheBallAcrossMore) {
    struct Case {
        std::string role;
        double y;
    };
    // Number 7, with the ball at (-10, 10) and the race lost. "+SB" is expected at 34 × 0.45 + 5.5
    // = 20.8, the same as "+SB-Sweeper". The non-back roles get only 2.5 added, so the empty
    // role's 0.55 gives 21.2.
    const Case cases[] = {
        {"-CB", 0.4},          {"-DF", -12.8},           {"+SB", 34 * 0.45 + 5.5},
        {"+SB-Sweeper", 20.8}, {"+DF", 34 * 0.45 + 2.5}, {"", 34 * 0.55 + 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        formation_world::race_world(world, Play_Mode::Play_On, 7, xy(-10, 10), Race::Theirs, -45,
                                    45);
        EXPECT_NEAR(target_of<TypeParam>(world, c.role).y(), c.y, 1e-9);
    }
}

TYPED_TEST_P(Formation_Play_Position, KeepsAwayFromAKickInOrCornerKickNearHim) {
    struct Case {
        Play_Mode mode;
        D2_Vector ball;
        double y;
    };
    // The ball is at the corner (50, 34), and every row expects x 47.5. In the last row the ball
    // lies 47.5 − 37.4 = 10.1 along the line from that x, just beyond the 10 that moves y from 32
    // down to 24.
    const Case cases[] = {{Play_Mode::Play_On, xy(50, 34), 32},
                          {Play_Mode::Opponent_Corner_Kick, xy(50, 34), 24},
                          {Play_Mode::Opponent_Kick_In, xy(50, 34), 24},
                          // More than 10 away along the line: the y stays.
                          {Play_Mode::Opponent_Kick_In, xy(37.4, 34), 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        Test_World world(100);
        formation_world::place(world, c.mode, 11, xy(30, 20), c.ball, -45, 52.5);
        // The opponent is added after place and stands beside the ball, so he is in the world when
        // the target is asked for.
        world.opponent(9, c.ball + xy(0.5, -0.5));
        const D2_Vector target = target_of<TypeParam>(world, "+FW");
        EXPECT_NEAR(target.x(), 47.5, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
    }
}

// Every TYPED_TEST_P above must be named here; gtest reports a name that is missing or unknown
// when the suite is instantiated.
REGISTER_TYPED_TEST_SUITE_P(Formation_Play_Position, RatesOfTheRoleOrOurUniformNumber,
                            BeforeKickOffBetweenMinus34AndMinus1, StaysFiveBehindTheOffsideLine,
                            TheBackLineFollowsTheBallAndTheRaceForIt,
                            OurKeepersRestartsHoldTheBackLineAt30,
                            TheFrontLineFollowsTheOffsideLineTheBallAndTheRestarts,
                            TheRaceMovesTheFormationUpOrBack,
                            SideAndCentreBacksFollowTheBallAcrossMore,
                            KeepsAwayFromAKickInOrCornerKickNearHim);
