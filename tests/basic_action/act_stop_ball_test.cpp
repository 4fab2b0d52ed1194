#include "basic_action/act_stop_ball.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The kick model's share of the power that reaches a ball at that distance and relative
// direction in degrees.
double effectiveness(double distance, double degrees) {
    return 1 - 0.25 * std::fabs(degrees) / 180 - 0.25 * (distance - 0.385) / 0.7;
}

}  // namespace

TEST(Act_Stop_Ball, FinishedOnceTheBallIsSlowEnoughOrOutOfReach) {
    struct Case {
        double threshold;
        D2_Vector ball;
        double speed;
        bool finished;
    };
    const Case cases[] = {
        {0.01, xy(0.5, 0), 0.01, true}, {0.01, xy(0.5, 0), 0.0101, false},
        {-0.5, xy(0.5, 0), 0.5, true},  {-0.5, xy(0.5, 0), 0.51, false},
        {0.01, xy(1.11, 0), 2.0, true}, {0.01, xy(1.1, 0), 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.ball << " " << c.speed);
        Test_World world;
        world.self(2, xy(0, 0)).ball(c.ball, xy(0, c.speed));
        Act_Stop_Ball stop(world.interface(), c.threshold);
        Trace_Capture trace;
        EXPECT_EQ(stop.finished(), c.finished);
        EXPECT_EQ(trace.text(),
                  c.finished ? "Stop Ball::finished true\n" : "Stop Ball::finished false\n");
    }
}

TEST(Act_Stop_Ball, KicksStraightAgainstTheBallsMotion) {
    struct Case {
        double body;
        D2_Vector ball;
        D2_Vector velocity;
        double power;
        double direction;
    };
    const Case cases[] = {
        // Rolling back toward us from straight ahead: kicked forward.
        {0, xy(0.5, 0), xy(-0.5, 0), 0.5 / 0.016 / effectiveness(0.5, 0), 0},
        // The same with the body turned: the kick is relative to the body.
        {90, xy(0, 0.5), xy(0, -0.5), 0.5 / 0.016 / effectiveness(0.5, 0), 0},
        // At our side and rolling forward: kicked backward.
        {0, xy(0, 0.6), xy(1, 0), 1 / 0.016 / effectiveness(0.6, 90), -180},
        // More than one kick can cancel: the strongest, and again next cycle.
        {0, xy(0, 0.6), xy(0, 2), 100, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.velocity);
        Test_World world;
        world.self(2, xy(0, 0), Degree(c.body)).ball(c.ball, c.velocity);
        Act_Stop_Ball stop(world.interface(), 0.01);
        ASSERT_FALSE(stop.finished());
        const Soccer_Composite_Command command = stop.command();
        ASSERT_EQ(command.command_type(), Kick_Command);
        EXPECT_NEAR(command.base_command().kick_power(), c.power, 1e-9);
        EXPECT_NEAR(command.base_command().kick_direction().degree(), c.direction, 1e-9);
        EXPECT_FALSE(stop.finished());
    }
}

TEST(Act_Stop_Ball, SendsNothingForABallVelocityThatIsNotANumber) {
    Test_World world;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    world.self(2, xy(0, 0)).ball(xy(0.5, 0), xy(nan, 0));
    Act_Stop_Ball stop(world.interface(), 0.01);
    ASSERT_FALSE(stop.finished());
    EXPECT_EQ(stop.command().command_type(), No_Command);
}

TEST(Act_Stop_Ball, TracesItsName) {
    Test_World world;
    world.self(2, xy(0, 0)).ball(xy(0.5, 0), xy(-0.5, 0));
    Act_Stop_Ball stop(world.interface(), 0.01);
    Trace_Capture trace;
    stop.command();
    EXPECT_EQ(trace.text(), "Act_Stop_Ball::action()\n");
}
