/*
 * Checks get_info_command and Act_Get_Info, which return one look per call. The look is a body
 * turn toward the ball, the opponent goalie or an uncertain player when their estimates are old
 * enough, and otherwise the next step of a tour round the field. Each test builds a Test_World,
 * sets positions and accuracy levels in its snapshot, and reads the turn moment back through
 * turn_of. The tour's place is kept between calls, so it is reset with reset_default_look_index
 * around every test and before every looped case. A look that needs no turn comes back as
 * No_Command rather than a zero turn.
 */
#include "basic_action/act_get_info.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// We stand at the origin with the body at body degrees and the neck straight; the ball lies
// still and seen just ahead.
void settle(Test_World& world, double body = 0) {
    // With body at 10, the tour's first look at 0 degrees asks for a turn of -10, as the tour test
    // expects.
    world.self(5, xy(0, 0), Degree(body)).ball(xy(0.5, 0));
}

// The body turn the look asks for, in degrees; standing still, the wanted turn itself.
double turn_of(const Soccer_Composite_Command& command) {
    // A wrong command type is reported here, and 1000 is far from any turn a test expects, so the
    // following EXPECT_NEAR fails too instead of reading a moment from a command that is not a
    // turn.
    EXPECT_EQ(command.command_type(), Turn_Command);
    if (command.command_type() != Turn_Command) {
        return 1000;
    }
    return command.base_command().turn_moment().degree();
}

class Get_Info : public testing::Test {
protected:
    // The look index outlives a test, so every test starts and ends at the tour's first look;
    // without the reset, the test order would shift every expected turn.
    void SetUp() override { reset_default_look_index(); }
    void TearDown() override { reset_default_look_index(); }
};

}  // namespace

TEST_F(Get_Info, LooksAtTheBallWhenItsPositionOrItsNearVelocityIsOld) {
    struct Case {
        int coordinate_level;
        int velocity_level;
        double distance;
        bool looks;
    };
    // A position level of -1 looks even at 25; with a fresh position, a velocity level of -9 looks
    // at 20 but not at 20.01, while -8 at 20 and -20 at 25 do not look.
    const Case cases[] = {{-1, -1, 25, true}, {0, -20, 25, false},   {0, -9, 20, true},
                          {0, -8, 20, false}, {0, -9, 20.01, false}, {0, 0, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.coordinate_level << " " << c.velocity_level << " " << c.distance);
        reset_default_look_index();
        Test_World world;
        settle(world);
        // At 90 degrees; the tour would look straight ahead, where we face already.
        world.ball(xy(0, c.distance), xy(0, 0), c.coordinate_level);
        // The velocity level is written on the snapshot after ball(), so this case's value is the
        // one in force.
        world.snapshot().ball.velocity_accuracy_level = c.velocity_level;
        const Soccer_Composite_Command command = get_info_command(world.interface());
        if (c.looks) {
            // The ball at (0, distance) lies at 90 degrees from a body at 0, so its look turns 90;
            // the other cases send nothing because the tour looks straight ahead.
            EXPECT_NEAR(turn_of(command), 90, 1e-9);
        } else {
            EXPECT_EQ(command.command_type(), No_Command);
        }
    }
}

TEST_F(Get_Info, TheBallLookStraightensTheNeckAndPassesOnWhenTheBallIsFaced) {
    Test_World world;
    settle(world);
    // With the ball behind at (-10, 0), the look turns the body -180 and, in the same command,
    // brings the neck at 30 back by -30.
    world.self_neck(Degree(30)).ball(xy(-10, 0), xy(0, 0), -3);
    const Soccer_Composite_Command look = get_info_command(world.interface());
    EXPECT_NEAR(turn_of(look), -180, 1e-9);
    ASSERT_TRUE(look.turn_neck_command());
    EXPECT_DOUBLE_EQ(look.turn_neck_command()->turn_neck_direction().degree(), -30);

    // Within 1.5 degrees of straight ahead: on to the tour, whose first look is done too.
    world.ball(xy(10, 0.26), xy(0, 0), -3).step();
    // (10, 0.26) lies at atan(0.026), about 1.49 degrees, inside the 1.5-degree band, so the ball
    // look gives way to the tour.
    const Soccer_Composite_Command passed = get_info_command(world.interface());
    EXPECT_EQ(passed.command_type(), No_Command);
    EXPECT_FALSE(passed.turn_neck_command());
}

TEST_F(Get_Info, LooksAtTheOpponentGoalieNearOnOurSideOfTheirLineWhenHisPlaceIsOld) {
    struct Case {
        double own_x;
        double defense_line;
        int goalie_number;
        double distance;
        int level;
        bool looks;
    };
    // Looks only with a known goalie number (-1 never does), his distance under 30 (29.9 yes, 30
    // no) and a level of -6 or lower (-5 no); with the line at 20, own x 9.99 looks and 10 does
    // not.
    const Case cases[] = {
        {0, 20, 1, 20, -6, true},   {9.99, 20, 1, 20, -6, true}, {10, 20, 1, 20, -6, false},
        {0, 20, -1, 20, -6, false}, {0, 20, 1, 29.9, -6, true},  {0, 20, 1, 30, -6, false},
        {0, 20, 1, 20, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.own_x << " " << c.goalie_number << " " << c.distance << " " << c.level);
        reset_default_look_index();
        Test_World world;
        // Facing him already: his look turns nothing, the tour would turn to 0 degrees.
        world.self(5, xy(c.own_x, 0), Degree(90)).ball(xy(c.own_x, 0.5));
        world.opponent(1, xy(c.own_x, c.distance), c.level);
        world.snapshot().opponent_goalie_number = c.goalie_number;
        world.snapshot().opponent_defense_line = c.defense_line;
        const Soccer_Composite_Command command = get_info_command(world.interface());
        if (c.looks) {
            // Looking at him needs no turn, so it shows as No_Command; without that look, the
            // tour's 0-degree look turns -90 from a body at 90.
            EXPECT_EQ(command.command_type(), No_Command);
        } else {
            EXPECT_NEAR(turn_of(command), -90, 1e-9);
        }
    }
}

TEST_F(Get_Info, LooksAtTheNearestPlayerSeenWithoutSideWithinTwenty) {
    struct Case {
        std::vector<D2_Vector> unknown;
        double turn;
    };
    // Only below 20 counts (19.9 yes, 20 no); the nearer wins and, at equal distances, the first
    // listed, hence 90 and then -90; (-8, 0) at 8 beats (0, 15) with a turn of -180.
    const Case cases[] = {
        {{xy(0, 19.9)}, 90},
        {{xy(0, 20)}, 0},
        {{xy(0, 10), xy(0, -10)}, 90},
        {{xy(0, -10), xy(0, 10)}, -90},
        {{xy(0, 15), xy(-8, 0)}, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unknown.front());
        reset_default_look_index();
        Test_World world;
        settle(world);
        for (const D2_Vector& at : c.unknown) {
            world.unknown_player(at);
        }
        const Soccer_Composite_Command command = get_info_command(world.interface());
        if (c.turn == 0) {
            EXPECT_EQ(command.command_type(), No_Command);
        } else {
            EXPECT_NEAR(turn_of(command), c.turn, 1e-9);
        }
    }
}

TEST_F(Get_Info, LooksAtTheNearestUncertainPlayerWithinTwelveThenTheLeastCertainWithinForty) {
    struct Player {
        D2_Vector at;
        int level;
    };
    struct Case {
        std::vector<Player> opponents;
        double turn;
    };
    // Expected turns are field directions from a body at 0: a positive y is 90 and a negative y is
    // -90; in the fourth case (0, 11) lies within 12 and wins over the far one at level -50.
    const Case cases[] = {
        // The nearer of two within 12.
        {{{xy(0, 8), -10}, {xy(0, -5), -10}}, -90},
        // Beyond 12, the least certain; of equals the first.
        {{{xy(0, 15), -10}, {xy(0, -30), -30}}, -90},
        {{{xy(0, 15), -30}, {xy(0, -30), -30}}, 90},
        // Near ones first, however certain the far ones are not.
        {{{xy(0, 11), -6}, {xy(0, -30), -50}}, 90},
        // Levels at -5 and up are good enough, below -50 forgotten; beyond 40 out of sight.
        {{{xy(0, 5), -5}, {xy(0, -5), -51}, {xy(-40.1, 0), -20}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponents.front().at);
        reset_default_look_index();
        Test_World world;
        settle(world);
        int number = 2;
        for (const Player& player : c.opponents) {
            world.opponent(number++, player.at, player.level);
        }
        const Soccer_Composite_Command command = get_info_command(world.interface());
        if (c.turn == 0) {
            EXPECT_EQ(command.command_type(), No_Command);
        } else {
            EXPECT_NEAR(turn_of(command), c.turn, 1e-9);
        }
    }
}

TEST_F(Get_Info, LooksAtWhereAnUncertainPlayerWillBe) {
    Test_World world;
    settle(world);
    // Next cycle he stands at 45 degrees.
    world.teammate(9, xy(6, 0), -20, Degree(0), xy(0, 6));
    EXPECT_NEAR(turn_of(get_info_command(world.interface())), 45, 1e-9);

    // A face turned at him already is a look done.
    world.self(5, xy(0, 0), Degree(0)).self_neck(Degree(45)).step();
    EXPECT_EQ(get_info_command(world.interface()).command_type(), No_Command);
}

TEST_F(Get_Info, LooksAtTeammatesThenOpponentsSeenWithoutNumber) {
    struct Case {
        bool teammate;
        bool opponent;
        double turn;
    };
    // Numberless teammates come before numberless opponents: with both, the turn is 90, to the
    // teammate at (0, 10), though the opponent is nearer.
    const Case cases[] = {{true, true, 90}, {false, true, -90}, {true, false, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.teammate << " " << c.opponent);
        reset_default_look_index();
        Test_World world;
        settle(world);
        if (c.teammate) {
            world.unknown_teammate(xy(0, 10));
        }
        if (c.opponent) {
            world.unknown_opponent(xy(0, -5));
        }
        EXPECT_NEAR(turn_of(get_info_command(world.interface())), c.turn, 1e-9);
    }
    // Players seen without side come before both.
    Test_World world;
    settle(world);
    // The unknown player at 15 is within the 20 limit and wins with -180 over the nearer opponent
    // at 5.
    world.unknown_teammate(xy(0, 10)).unknown_opponent(xy(0, -5)).unknown_player(xy(-15, 0));
    EXPECT_NEAR(turn_of(get_info_command(world.interface())), -180, 1e-9);
}

TEST_F(Get_Info, WithEverythingKnownTheTourLooksRoundTheFieldWithTheNeckStraight) {
    Test_World world;
    settle(world, 10);
    world.self_neck(Degree(20));
    std::vector<double> turns;
    // Nine calls walk the whole tour; the world is never advanced, so every turn is the look's
    // direction less the body's 10, and every neck turn is -20.
    for (int look = 0; look < 9; ++look) {
        const Soccer_Composite_Command command = get_info_command(world.interface());
        // Rounding to nine decimals lets the vector compare exactly despite floating error.
        turns.push_back(std::round(turn_of(command) * 1e9) / 1e9);
        ASSERT_TRUE(command.turn_neck_command());
        EXPECT_DOUBLE_EQ(command.turn_neck_command()->turn_neck_direction().degree(), -20);
    }
    // 0, -180, 45, -135, 90, -90, 135, -45 and 180 degrees, from a body at 10.
    EXPECT_EQ(turns, (std::vector<double>{-10, 170, 35, -145, 80, -100, 125, -55, 170}));
    // Round again.
    EXPECT_NEAR(turn_of(get_info_command(world.interface())), -10, 1e-9);
}

TEST_F(Get_Info, ATourLookAlreadyDoneSendsNothingAndStillMovesOn) {
    Test_World world;
    // With body at 1, the tour's first look at 0 counts as done, so nothing is sent, not even a
    // neck turn for the neck at 20.
    settle(world, 1);
    world.self_neck(Degree(20));
    const Soccer_Composite_Command done = get_info_command(world.interface());
    EXPECT_EQ(done.command_type(), No_Command);
    EXPECT_FALSE(done.turn_neck_command());
    // The index still moved on: the look at -180 from a body at 1 is -181, normalized to 179.
    EXPECT_NEAR(turn_of(get_info_command(world.interface())), 179, 1e-9);
}

TEST(Act_Get_Info, SendsOneLookAndIsDone) {
    reset_default_look_index();
    Test_World world;
    settle(world, 30);
    // finished() is false until command() has run once; the trace shows the turn handed to
    // Act_Face_To.
    Act_Get_Info info(world.interface());
    EXPECT_FALSE(info.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command command = info.command();
    EXPECT_NEAR(turn_of(command), -30, 1e-9);
    EXPECT_TRUE(info.finished());
    EXPECT_EQ(trace.text(),
              "Act_Get_Info::action()\nAct_Face_To::action()\nturn_actual(-30) => -30\n");
    // Not a fixture test, so the index is reset by hand at both ends.
    reset_default_look_index();
}
