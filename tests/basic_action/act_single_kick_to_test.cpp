#include "basic_action/act_single_kick_to.h"

#include "soccer_basic_lib/command_message.h"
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

}  // namespace

TEST(Single_Kick, BallAtRestTakesThePowerForItsPlace) {
    // Straight ahead at distance e the power becomes p / (1 − 0.25 × (max(e, 0.385) − 0.385)
    // / 0.7), and the ball leaves at p × 0.016 along the wanted direction.
    struct Case {
        double distance;
        double power;
        double command_power;
    };
    const Case cases[] = {{0.3, 50, 50},
                          {0.385, 50, 50},
                          {0.5, 50, 50 / (1 - 0.25 * 0.115 / 0.7)},
                          {0.8, 20, 20 / (1 - 0.25 * 0.415 / 0.7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Test_World world;
        world.self(7, xy(-4, 1), Degree(20)).ball(xy(-4, 1) + polar(c.distance, 20));
        expect_kick(single_kick_command(world.interface(), Degree(60), c.power), c.command_power,
                    40);
        expect_vector(single_kick_velocity(world.interface(), Degree(60), c.power),
                      polar(c.power * 0.016, 60));
    }
}

TEST(Single_Kick, TargetOnTheBallSendsItAlongThePositiveXAxis) {
    // The ball lies square to the body, effect 1 − 0.25 × 0.5.
    Test_World world;
    world.self(7, xy(0, 0), Degree(90)).ball(xy(0.385, 0));
    expect_kick(single_kick_command(world.interface(), xy(0.385, 0), 40), 40 / 0.875, -90);
    expect_vector(single_kick_velocity(world.interface(), xy(0.385, 0), 40), polar(0.64, 0));
}

TEST(Single_Kick, PowerZeroPutsTheBallWhereItLies) {
    struct Case {
        D2_Vector velocity;
        double power;
        double direction;
    };
    // At rest nothing is needed; rolling at 0.3 the kick cancels the roll: 0.3 / 0.016.
    const Case cases[] = {{xy(0, 0), 0, 0}, {xy(0.3, 0), 18.75, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        Test_World world;
        world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), c.velocity);
        for (const Angle& direction : {Angle(Degree(0)), Angle(Degree(135))}) {
            expect_kick(single_kick_command(world.interface(), direction, 0), c.power, c.direction);
            expect_vector(single_kick_velocity(world.interface(), direction, 0), xy(0, 0));
        }
    }
}

TEST(Single_Kick, BeyondAFullPowerKickTakesTheHardKickTowardThePutPoint) {
    // Power 100 asks for 1.6 along +x. Against a roll of −1.5 that needs 3.1; with a roll of 1
    // sideways it needs 1.6 + 1 beside: both take the hard kick, which turns by
    // asin(−(1 / 0.06) / (1.6 / 0.06)) against the sideways roll and leaves 1.6 × cos of it.
    const double sideways = std::asin(-1 / 1.6);
    struct Case {
        D2_Vector velocity;
        double direction;
        D2_Vector result;
    };
    const Case cases[] = {
        {xy(-1.5, 0), 0, xy(0.1, 0)},
        {xy(0, 1), sideways * 180 / Math_Extention::PI, xy(1.6 * std::cos(sideways), 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Test_World world;
        world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), c.velocity);
        Trace_Capture trace;
        expect_kick(single_kick_command(world.interface(), Angle(), 100), 100, c.direction);
        EXPECT_TRUE(contains(trace.text(), "Single_Hard_Kick_To::single_command(): kick to ["));
        expect_vector(single_kick_velocity(world.interface(), Angle(), 100), c.result);
        expect_vector(single_kick_velocity(world.interface(), 100, Degree(c.direction)), c.result);
    }
}

TEST(Act_Single_Kick_To, KicksOnceAndTracesItsFormTwice) {
    // 50 × 0.016 = 0.8 rolls 0.8 / 0.06 = 13.3333 from the ball.
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0));
    Act_Single_Kick_To toward_point(world.interface(), xy(10, 0), 50);
    const ref_count_ptr<Soccer_Action> fresh = toward_point.clone();
    EXPECT_FALSE(toward_point.finished());
    {
        Trace_Capture trace;
        EXPECT_EQ(make_command_message(toward_point.command().base_command()), "(kick 50 0)\n");
        EXPECT_EQ(trace.text(),
                  "Act_Single_Kick_To::action()\n"
                  "Single_Kick_To: kick to [10,0], kick power = 50\n"
                  "Single_Kick_To: kick to [10,0], kick power = 50\n"
                  "Single_Kick_To: kick angle = 0, kick power = 50\n"
                  "Single_Put_To target = [13.7183,0]\n");
    }
    EXPECT_TRUE(toward_point.finished());
    EXPECT_FALSE(fresh->finished());

    Act_Single_Kick_To along(world.interface(), Degree(-30), 20);
    Trace_Capture trace;
    EXPECT_EQ(make_command_message(along.command().base_command()), "(kick 20 -30)\n");
    EXPECT_TRUE(contains(trace.text(),
                         "Act_Single_Kick_To::action()\n"
                         "Single_Kick_To: kick angle = -30, kick power = 20\n"
                         "Single_Kick_To: kick angle = -30, kick power = 20\n"
                         "Single_Put_To target = ["));
    EXPECT_TRUE(along.finished());
}

TEST(Single_Kick, PowerThatIsNotANumberNeverReachesTheCommandText) {
    const double infinity = std::numeric_limits<double>::infinity();
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), xy(0.1, 0.1));
    for (double power : {std::numeric_limits<double>::quiet_NaN(), infinity, -infinity}) {
        for (double direction : {0.0, 90.0}) {
            SCOPED_TRACE(power);
            SCOPED_TRACE(direction);
            const std::string text = make_command_message(
                single_kick_command(world.interface(), Degree(direction), power).base_command());
            EXPECT_FALSE(contains(text, "nan")) << text;
            EXPECT_FALSE(contains(text, "inf")) << text;
        }
    }
}
