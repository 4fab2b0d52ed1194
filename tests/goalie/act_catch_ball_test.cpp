/*
 * Checks the goalkeeper's catch: the reach helper, how catch_command picks a direction relative to
 * the body, how it wraps that direction into [-180, 180) and its server text, and the
 * Act_Catch_Ball action. Each test places the keeper and ball in a Test_World and passes its
 * interface to the code under test. It then reads the composite command back, capturing the trace
 * where a message is expected. A ball within reach is caught straight at it; a ball just beyond
 * reach gets the diagonal_degrees turn added.
 */
#include "goalie/act_catch_ball.h"

#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expects a catch and returns its direction in degrees; for any other command it returns NaN, so
// the numeric expectation fails too instead of reading a field of the wrong command.
double catch_degrees(const Soccer_Composite_Command& command) {
    EXPECT_EQ(command.command_type(), Catch_Ball_Command);
    return command.command_type() == Catch_Ball_Command
               ? command.base_command().catch_direction().degree()
               : std::nan("");
}

// The extra turn for a ball beyond reach, atan2(0.5, 2.0) converted to degrees, about 14.04.
const double diagonal_degrees = std::atan2(0.5, 2.0) * 180 / Math_Extention::PI;

}  // namespace

TEST(Catch_Reach, IsJustInsideTheCatchableLength) {
    Test_World world;
    EXPECT_DOUBLE_EQ(catch_reach(world.interface()), 1.999);
}

TEST(Catch_Command, ABallWithinReachIsCaughtStraightAtItsDirection) {
    Test_World world;
    // At the origin, so that the distance is exactly the reach.
    world.self(1, xy(0, 0), Degree(0)).ball(xy(1.999, 0));
    Trace_Capture trace;
    EXPECT_DOUBLE_EQ(catch_degrees(catch_command(world.interface())), 0);
    EXPECT_EQ(trace.text(), "");
}

// At 2.0 the ball is just past the 1.999 reach, so the direction gains atan2(0.5, 2.0), the radian
// form of diagonal_degrees, and one trace line is written.
TEST(Catch_Command, ABallBeyondReachIsCaughtWithTheFarCorner) {
    Test_World world;
    world.self(1, xy(0, 0), Degree(0)).ball(xy(2.0, 0));
    Trace_Capture trace;
    const Soccer_Composite_Command command = catch_command(world.interface());
    EXPECT_NEAR(command.base_command().catch_direction().radian(), 0.24497866312686414, 1e-12);
    EXPECT_EQ(trace.text(), "diagona catch !!\n");
}

TEST(Catch_Command, TheDirectionIsRelativeToTheBodyAndNormalised) {
    struct Case {
        double body;
        double ball_direction;
        double distance;
        double expected;
    };
    // Expected is ball direction minus body, wrapped: 30 - 90 = -60; 170 - (-170) = 340 wraps to
    // -20; 180 - 0 sits at the open end and becomes -180; 170 - (-90) = 260 wraps to -100, and the
    // diagonal is added because 3.0 is beyond reach.
    const Case cases[] = {
        {90, 30, 1.5, -60},
        {-170, 170, 1.5, -20},
        {170, -170, 1.5, 20},
        {0, 180, 1.5, -180},
        // The diagonal turn is normalised too.
        {-90, 170, 3.0, -100 + diagonal_degrees},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.ball_direction << " " << c.distance);
        Test_World world;
        world.self(1, xy(-45, 5), Degree(c.body))
            .ball(xy(-45, 5) + D2_Vector(D2_Vector::Pole, c.distance, Degree(c.ball_direction)));
        const double sent = catch_degrees(catch_command(world.interface()));
        EXPECT_NEAR(sent, c.expected, 1e-9);
        EXPECT_GE(sent, -180);
        EXPECT_LT(sent, 180);
    }
}

TEST(Catch_Command, TheServerTextCarriesTheNormalisedDegrees) {
    Test_World world;
    world.self(1, xy(-45, 0), Degree(-90)).ball(xy(-45, -1));
    EXPECT_EQ(make_command_message(catch_command(world.interface()).base_command()), "(catch 0)\n");
    // Body -150, ball along +y at 90 degrees: 90 - (-150) = 240 wraps to -120 in the text.
    world.self(1, xy(-45, 0), Degree(-150)).ball(xy(-45, 1)).step();
    EXPECT_EQ(make_command_message(catch_command(world.interface()).base_command()),
              "(catch -120)\n");
}

TEST(Act_Catch_Ball, GivesOneCatchAndIsFinished) {
    Test_World world;
    world.self(1, xy(-45, 0), Degree(90)).ball(xy(-45, 1));
    Act_Catch_Ball catching(world.interface());
    EXPECT_FALSE(catching.finished());
    Trace_Capture trace;
    EXPECT_NEAR(catch_degrees(catching.command()), 0, 1e-9);
    EXPECT_EQ(trace.text(), "Act_Catch_Ball::action()\n");
    EXPECT_TRUE(catching.finished());
    // Asked again, it catches again and stays finished.
    EXPECT_NEAR(catch_degrees(catching.command()), 0, 1e-9);
    EXPECT_TRUE(catching.finished());
}

// The clone is made before the ball moves below the keeper, yet its catch goes to -90, so it reads
// the world when asked; finishing the copy leaves the original unfinished.
TEST(Act_Catch_Ball, AClonedCatchFollowsTheWorldOfItsCycle) {
    Test_World world;
    world.self(1, xy(-45, 0), Degree(0)).ball(xy(-45, 1));
    Act_Catch_Ball catching(world.interface());
    const ref_count_ptr<Soccer_Action> copy = catching.clone();
    EXPECT_FALSE(copy->finished());
    world.ball(xy(-45, -1)).step();
    EXPECT_NEAR(catch_degrees(copy->command()), -90, 1e-9);
    EXPECT_TRUE(copy->finished());
    EXPECT_FALSE(catching.finished());
}
