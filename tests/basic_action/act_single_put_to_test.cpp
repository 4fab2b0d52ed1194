#include "basic_action/act_single_put_to.h"

#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/sserver_param.h"
#include "kick_expectations.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The kick model with the default kick_power_rate 0.016: power p gives a ball at distance d
// and direction a from the body the acceleration
// p × 0.016 × (1 − 0.25 × |a| / π − 0.25 × (max(d, 0.385) − 0.385) / 0.7), and a ball rolls
// speed / 0.06 until it stops.

namespace {

using namespace kick_expectations;

// Acceleration per unit of power of a ball 0.5 straight ahead.
const double half_metre_rate = 0.016 * (1.0 - 0.25 * 0.115 / 0.7);

}  // namespace

TEST(Single_Put, BallAtRestIsPutWithThePowerForTheDistance) {
    // The ball 0.385 ahead takes the whole kick: 10 away needs speed 10 × 0.06 = 0.6, power
    // 0.6 / 0.016 = 37.5.
    struct Case {
        D2_Vector point;
        double power;
        double direction;
    };
    const Case cases[] = {{xy(10.385, 0), 37.5, 0},
                          {xy(0.385, 10), 37.5, 90},
                          {xy(0.385 - 5, -5), 37.5 * std::sqrt(2.0) / 2.0, -135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Test_World world;
        world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0));
        expect_kick(single_put_command(world.interface(), c.point), c.power, c.direction);
        expect_vector(single_put_velocity(world.interface(), c.point),
                      polar(c.power * 0.016, c.direction));
    }
}

TEST(Single_Put, PointWhereTheBallComesToRestGivesPowerZero) {
    // Nothing is needed, so the power is 0 and the direction that of the zero vector (0)
    // relative to the body.
    for (const D2_Vector& velocity : {xy(0, 0), xy(0.3, -0.6)}) {
        SCOPED_TRACE(velocity.x());
        Test_World world;
        world.self(7, xy(1, 0.5), Degree(30)).ball(xy(1, 1), velocity);
        // (1, 1) at rest, (1 + 5, 1 - 10) rolling.
        const D2_Vector point =
            world.interface().sserver_param().ball_final_point(xy(1, 1), velocity);
        expect_kick(single_put_command(world.interface(), point), 0, -30);
        expect_vector(single_put_velocity(world.interface(), point), velocity);
    }
}

TEST(Single_Put, RollingBallIsStoppedOnItsOwnCoordinate) {
    // The kick adds minus the ball's velocity: power |v| / (0.016 × effect), against the roll.
    struct Case {
        D2_Vector self;
        double body;
        D2_Vector ball;
        D2_Vector velocity;
        double power;
        double direction;
    };
    const Case cases[] = {
        {xy(0, 0), 0, xy(0.385, 0), xy(0.3, 0), 0.3 / 0.016, -180},
        {xy(3, 2), 90, xy(3, 2.5), xy(0.2, -0.1), std::sqrt(0.05) / half_metre_rate,
         std::atan2(0.1, -0.2) * 180 / Math_Extention::PI - 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        Test_World world;
        world.self(7, c.self, Degree(c.body)).ball(c.ball, c.velocity);
        Act_Single_Put_To action(world.interface(), c.ball);
        expect_kick(action.command(), c.power, c.direction);
        expect_vector(single_put_velocity(world.interface(), c.ball), xy(0, 0));
    }
}

TEST(Single_Put, RollingBallComesToRestAtThePoint) {
    Test_World world;
    world.self(7, xy(-20, 5), Degree(-120)).ball(xy(-20.2, 4.6), xy(0.4, 0.7));
    for (const D2_Vector& point : {xy(-10, 10), xy(-25, 0), xy(-20.2, 4.6), xy(-3, 22)}) {
        SCOPED_TRACE(point.x());
        const D2_Vector velocity = single_put_velocity(world.interface(), point);
        expect_vector(xy(-20.2, 4.6) + velocity / 0.06, point);
    }
}

TEST(Single_Put, OnlyAPointBeyondTheReachTakesTheHardKick) {
    // From (0, 0), 0.385 ahead of the body, the reach is 1.6 / 0.06.
    Test_World world;
    world.self(7, xy(-0.385, 0), Degree(0)).ball(xy(0, 0));
    const double reach =
        world.interface().sserver_param().kick_travel_distance(100, 0.385, Angle());
    {
        Trace_Capture trace;
        expect_kick(single_put_command(world.interface(), xy(reach, 0)), 100, 0);
        EXPECT_FALSE(contains(trace.text(), "Single_Hard_Kick_To"));
    }
    {
        Trace_Capture trace;
        expect_kick(single_put_command(world.interface(), xy(0, reach * (1 + 1e-12))), 100, 90);
        EXPECT_TRUE(contains(trace.text(),
                             "Single_Put_To target = [0,26.6667]\n"
                             "Single_Hard_Kick_To::single_command(): kick to "
                             "[0,26.6667]\n"));
    }
}

TEST(Single_Put, BallWithoutReachTakesTheHardKickEvenForItsOwnPlace) {
    // 5 away the kick has no effect left (1 − 0.25 × 4.615 / 0.7 < 0): no power can put the
    // ball, and the hard kick cannot cancel anything either.
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(5, 0));
    Trace_Capture trace;
    const Soccer_Composite_Command command = single_put_command(world.interface(), xy(5, 0));
    EXPECT_EQ(make_command_message(command.base_command()), "(kick 100 90)\n");
    EXPECT_TRUE(contains(trace.text(), "\n Can't kick by single!!\n"));
}

TEST(Single_Put, VelocityOfAGivenKick) {
    Test_World world;
    world.self(7, xy(3, 2), Degree(90)).ball(xy(3, 2.5), xy(0.1, 0));
    expect_vector(single_put_velocity(world.interface(), 50, Degree(30)),
                  xy(0.1, 0) + polar(50 * half_metre_rate, 120));
}

TEST(Act_Single_Put_To, PutsOnceAndTraces) {
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0));
    Act_Single_Put_To action(world.interface(), xy(10.385, 0));
    const ref_count_ptr<Soccer_Action> fresh = action.clone();
    EXPECT_FALSE(action.finished());
    Trace_Capture trace;
    EXPECT_EQ(make_command_message(action.command().base_command()), "(kick 37.5 0)\n");
    EXPECT_TRUE(action.finished());
    EXPECT_FALSE(fresh->finished());
    EXPECT_EQ(trace.text(),
              "Act_Single_Put_To::action()\n"
              "Single_Put_To target = [10.385,0]\n");
}

TEST(Single_Put, PointThatIsNotANumberNeverReachesTheCommandText) {
    const double not_a_number = std::numeric_limits<double>::quiet_NaN();
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), xy(0.1, 0));
    for (const D2_Vector& point : {xy(not_a_number, 0), xy(3, not_a_number)}) {
        SCOPED_TRACE(point.y());
        EXPECT_EQ(make_command_message(single_put_command(world.interface(), point).base_command()),
                  "(kick 0 0)\n");
    }
}
