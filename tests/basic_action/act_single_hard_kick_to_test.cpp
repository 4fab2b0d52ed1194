/*
 * Tests the single full-power kick that sends the ball toward a direction or a point. Each case
 * builds a Test_World with one player and a ball. It then asks Act_Single_Hard_Kick_To, or the
 * free functions beside it, for the kick command and the predicted ball velocity. Both are checked
 * against the kick model stated below. The cases cover a ball at rest, a sideways drift that can
 * be cancelled, a drift or distance that is too great, point targets, the action finishing after
 * one kick with its trace, and directions that are not finite.
 */
#include "basic_action/act_single_hard_kick_to.h"

#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/sserver_param.h"
#include "kick_expectations.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The kick model with the default kick_power_rate 0.016: a full-power kick gives a ball at
// distance d and direction a from the body the acceleration
// 1.6 × (1 − 0.25 × |a| / π − 0.25 × (max(d, 0.385) − 0.385) / 0.7), and a ball rolls
// speed / 0.06 until it stops.

namespace {

using namespace kick_expectations;

}  // namespace

// With no drift the kick direction is just the wanted direction relative to the body, and the ball
// leaves with the full acceleration along the wanted direction.
TEST(Single_Hard_Kick, BallAtRestIsKickedExactlyAlongTheWantedDirection) {
    // The ball lies 0.5 straight ahead of the body: acceleration 1.6 × (1 − 0.25 × 0.115 / 0.7).
    const double accel = 1.6 * (1.0 - 0.25 * 0.115 / 0.7);
    struct Case {
        double body;
        double direction;
        double relative;
    };
    // The relative angle is direction minus body, wrapped into one turn: for body −90 and
    // direction 200 the difference 290 becomes −70, and body 10 with direction −100 gives −110.
    const Case cases[] = {{0, 30, 30}, {10, 30, 20}, {10, -100, -110}, {-90, 200, -70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Test_World world;
        // The ball is placed along the body so the angle penalty is zero and only the distance
        // penalty of 0.115 applies.
        world.self(7, xy(2, 3), Degree(c.body)).ball(xy(2, 3) + polar(0.5, c.body));
        expect_kick(Act_Single_Hard_Kick_To::single_command(world.interface(), Degree(c.direction)),
                    100, c.relative);
        expect_vector(single_hard_kick_velocity(world.interface(), Degree(c.direction)),
                      polar(accel, c.direction));
    }
}

TEST(Single_Hard_Kick, SidewaysDriftIsCancelled) {
    // The ball 0.385 ahead reaches 1.6 / 0.06; its drift of 0.3 / 0.06 = 5 square to the
    // wanted line is cancelled by turning the kick by asin(−5 × 0.06 / 1.6) = −10.8069°.
    const double correction = -10.806922874860343;
    struct Case {
        double direction;
        D2_Vector velocity;
        double kick;
    };
    // Only the drift square to the wanted line matters. Seen along direction 90, (−0.3, 0) lies
    // 0.3 to the left, so it takes the same turn as (0, 0.3). (0.3, 0.3) is 0.3 ahead and 0.3 to
    // the right, so it takes the turn of (0, −0.3).
    const Case cases[] = {{0, xy(0, 0.3), correction},
                          {0, xy(0, -0.3), -correction},
                          {90, xy(-0.3, 0), 90 + correction},
                          {90, xy(0.3, 0.3), 90 - correction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Test_World world;
        world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), c.velocity);
        Soccer_Composite_Command command;
        D2_Vector velocity;
        single_hard_kick_command_and_velocity(world.interface(), Degree(c.direction), &command,
                                              &velocity);
        expect_kick(command, 100, c.kick);

        // Where the ball comes to rest after that kick lies on the wanted line.
        const D2_Vector kicked = c.velocity + polar(1.6, c.kick);
        const D2_Vector rest = xy(0.385, 0) + kicked / 0.06;
        const D2_Vector along = (rest - xy(0.385, 0)).rotate(-Degree(c.direction));
        // A near-zero y in the frame of the wanted line shows the drift is cancelled. A positive x
        // rules out a ball sent backward along the line.
        EXPECT_NEAR(along.y(), 0.0, tolerance);
        EXPECT_GT(along.x(), 0.0);

        // The prediction adds the acceleration along the wanted direction itself.
        expect_vector(velocity, c.velocity + polar(1.6, c.direction));
    }
}

// When the drift cannot be cancelled, the kick goes square to the body's line at full power
// against the sideways drift. A drift of +2 gives −90 and a drift of −2 gives +90. A zero or NaN
// drift falls to +90. (0.5, −1.7) drifts 1.7 / 0.06 = 28.3 sideways, past the reach of 26.7, so it
// also gives +90.
TEST(Single_Hard_Kick, KicksSquareAgainstADriftItCannotCancel) {
    // A drift of 2 / 0.06 = 33.3 beside the line is more than the reach 26.7; a ball 5 away
    // has no reach at all (1 − 0.25 × 4.615 / 0.7 < 0), nor does one whose drift is unknown.
    const double not_a_number = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        D2_Vector ball;
        D2_Vector velocity;
        double kick;
    };
    const Case cases[] = {
        {xy(0.385, 0), xy(0, 2), -90},     {xy(0.385, 0), xy(0, -2), 90},
        {xy(0.385, 0), xy(0.5, -1.7), 90}, {xy(5, 0), xy(0, 0), 90},
        {xy(5, 0), xy(0, 0.1), -90},       {xy(0.385, 0), xy(not_a_number, 0), 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kick);
        Test_World world;
        world.self(7, xy(0, 0), Degree(0)).ball(c.ball, c.velocity);
        // The capture must exist before the call so the "Can't kick by single!!" line is recorded.
        Trace_Capture trace;
        const Soccer_Composite_Command command =
            Act_Single_Hard_Kick_To::single_command(world.interface(), Degree(0));
        expect_kick(command, 100, c.kick);
        EXPECT_TRUE(contains(trace.text(), "\n Can't kick by single!!\n"));
    }
}

TEST(Single_Hard_Kick, PointFormsAimFromTheBall) {
    // Ball at (0.5, 0.5), 45 degrees off the body: the target straight ahead of the player is
    // atan2(−0.5, 9.5) = −3.0128 degrees from the ball.
    const double aim = -3.0127875041833403;
    // The angle penalty is 45 / 180 × 0.25 = 0.0625, and the distance is √0.5 ≈ 0.707 from a ball
    // at (0.5, 0.5).
    const double accel = 1.6 * (1.0 - 0.25 * 0.25 - 0.25 * (std::sqrt(0.5) - 0.385) / 0.7);
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.5, 0.5));
    const Field_Recog_Interface& interface = world.interface();

    expect_kick(Act_Single_Hard_Kick_To::single_command(interface, xy(10, 0)), 100, aim);
    Act_Single_Hard_Kick_To action(interface, xy(10, 0));
    expect_kick(action.command(), 100, aim);
    expect_vector(single_hard_kick_velocity(interface, xy(10, 0)), polar(accel, aim));

    // The lower-level overloads take the server parameters and the same situation explicitly.
    // Whether given the point or the aim angle, they must give the same velocity as the interface
    // form.
    const SServer_Param& param = interface.sserver_param();
    expect_vector(
        single_hard_kick_velocity(param, xy(10, 0), xy(0.5, 0.5), xy(0, 0), xy(0, 0), Degree(0)),
        polar(accel, aim));
    expect_vector(
        single_hard_kick_velocity(param, Degree(aim), xy(0.5, 0.5), xy(0, 0), xy(0, 0), Degree(0)),
        polar(accel, aim));
}

// The direction is stored and traced as 270, but the command sends it as −90 relative to the body.
// The trace's reach of 26.6667 is 1.6 / 0.06.
TEST(Act_Single_Hard_Kick_To, KicksOnceAtFullPowerAndTracesTheDirectionAsStored) {
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0));
    Act_Single_Hard_Kick_To action(world.interface(), Degree(270));
    // A clone taken before command() stays unfinished, while one taken after is finished. So a
    // clone carries the finished state it had when it was made.
    const ref_count_ptr<Soccer_Action> fresh = action.clone();
    EXPECT_FALSE(action.finished());
    Trace_Capture trace;
    EXPECT_EQ(make_command_message(action.command().base_command()), "(kick 100 -90)\n");
    EXPECT_TRUE(action.finished());
    EXPECT_TRUE(action.clone()->finished());
    EXPECT_FALSE(fresh->finished());
    EXPECT_EQ(trace.text(),
              "Act_Single_Hard_Kick_To::action()\n"
              "Single_Hard_Kick_To: kick angle = 270\n"
              "Single_Hard_Kick_To::single_command(): kick angle = 270\n"
              "ball_reach_vec = [0,0]\n"
              "destination_kick_dir = -90\n"
              "projection_error = 0\n"
              "effective_kick_reach_dist = 26.6667\n"
              "kick_angle_sin = -0\n"
              "kick_angle = -90\n");
}

TEST(Act_Single_Hard_Kick_To, PointFormTracesTheTarget) {
    Test_World world;
    // Facing 90 with the ball straight ahead, the target (0, 10) lies at absolute angle 90 from
    // the ball, so the relative kick is 0.
    world.self(7, xy(0, 0), Degree(90)).ball(xy(0, 0.385));
    Act_Single_Hard_Kick_To action(world.interface(), xy(0, 10));
    Trace_Capture trace;
    EXPECT_EQ(make_command_message(action.command().base_command()), "(kick 100 0)\n");
    EXPECT_TRUE(contains(trace.text(),
                         "Act_Single_Hard_Kick_To::action()\n"
                         "Single_Hard_Kick_To: kick to [0,10]\n"
                         "Single_Hard_Kick_To::single_command(): kick angle = 90\n"));
}

// A NaN or infinite direction, or a NaN point, yields a zero-power kick at 0, and the predicted
// velocity is the ball's own velocity unchanged.
TEST(Single_Hard_Kick, NoDirectionToKickInGivesAKickThatLeavesTheBall) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double not_a_number = std::numeric_limits<double>::quiet_NaN();
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).ball(xy(0.385, 0), xy(0.2, 0.1));
    const Field_Recog_Interface& interface = world.interface();
    for (double direction : {not_a_number, infinity, -infinity}) {
        SCOPED_TRACE(direction);
        Soccer_Composite_Command command;
        D2_Vector velocity;
        single_hard_kick_command_and_velocity(interface, Radian(direction), &command, &velocity);
        EXPECT_EQ(make_command_message(command.base_command()), "(kick 0 0)\n");
        expect_vector(velocity, xy(0.2, 0.1));
    }
    Act_Single_Hard_Kick_To toward_nowhere(interface, xy(not_a_number, 1));
    EXPECT_EQ(make_command_message(toward_nowhere.command().base_command()), "(kick 0 0)\n");
}
