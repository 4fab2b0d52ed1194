/*
 * Checks Act_Handle_Ball_Relative, which kicks the ball toward a target given relative to the
 * body. It reports finished when the ball is within tolerance of the target, and at rest if asked,
 * or out of kickable distance. Expected powers are rebuilt from the kick model: the wanted ball
 * speed divided by 0.016 and by effectiveness_ahead. A stop under way lasts across command() calls
 * and is carried over by clone().
 */
#include "basic_action/act_handle_ball_relative.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The kick model's share of the power that reaches a ball at that distance straight ahead.
double effectiveness_ahead(double distance) { return 1 - 0.25 * (distance - 0.385) / 0.7; }

}  // namespace

TEST(Act_Handle_Ball_Relative, FinishedWithinTheToleranceAndAtRestWhenAsked) {
    struct Case {
        D2_Vector target;
        double tolerance;
        bool require_rest;
        double speed;
        bool finished;
    };
    // The ball lies 0.5 straight ahead.
    const Case cases[] = {
        {xy(0.5, 0.25), 0.25, false, 0.5, true},  // exactly at the tolerance
        {xy(0.5, 0.25), 0.2499, false, 0, false}, {xy(0.5, 0), 0.1, true, 0.0099, true},
        {xy(0.5, 0), 0.1, true, 0.01, false},  // not at rest yet
        {xy(0.5, 0), 0.1, false, 0.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.tolerance << " " << c.speed);
        Test_World world;
        // Body at 90 turns relative x onto field +y, so the ball at (3, 3.5) is relative (0.5, 0);
        // target (0.5, 0.25) is then 0.25 off, which finishes at tolerance 0.25 and not at 0.2499,
        // and at rest means a speed below 0.01.
        world.self(2, xy(3, 3), Degree(90)).ball(xy(3, 3.5), xy(c.speed, 0));
        Act_Handle_Ball_Relative handle(world.interface(), c.target, c.tolerance, c.require_rest);
        EXPECT_EQ(handle.finished(), c.finished);
    }
}

TEST(Act_Handle_Ball_Relative, FinishedAsSoonAsTheBallIsOutOfReach) {
    Test_World world;
    // 1.04 is out of kickable distance and 1.03 is in.
    world.self(2, xy(0, 0)).ball(xy(1.04, 0));
    Act_Handle_Ball_Relative handle(world.interface(), xy(0.5, 0), 0.1, false);
    Trace_Capture trace;
    EXPECT_TRUE(handle.finished());
    EXPECT_EQ(trace.text(),
              "relative_target = [0.5,0]\n"
              "Handle_Ball_Relative::out of kickable distance: return( true )\n");
    world.ball(xy(1.03, 0)).step();
    EXPECT_FALSE(handle.finished());
}

TEST(Act_Handle_Ball_Relative, KicksTheBallTowardItsPlaceFromWhereWeWillBe) {
    struct Case {
        double body;
        D2_Vector self_velocity;
        D2_Vector ball;
        D2_Vector target;
        // In the field.
        D2_Vector place;
    };
    // Second case: facing 90, the relative target (0, 0.6) is field (-0.6, 0), and the 0.2 we move
    // by next cycle makes the place (-0.4, 0).
    const Case cases[] = {
        {0, xy(0, 0), xy(0.5, 0), xy(0, 0.6), xy(0, 0.6)},
        {90, xy(0.2, 0), xy(0, 0.5), xy(0, 0.6), xy(-0.4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Test_World world;
        world.self(2, xy(0, 0), Degree(c.body)).self_velocity(c.self_velocity).ball(c.ball);
        Act_Handle_Ball_Relative handle(world.interface(), c.target, 0.1, false);
        ASSERT_FALSE(handle.finished());
        const Soccer_Composite_Command command = handle.command();
        ASSERT_EQ(command.command_type(), Kick_Command);
        // The resting ball leaves toward the place at the speed of its distance from us.
        const D2_Vector heading = c.place - c.ball;
        // The power gives the ball a speed equal to the place's distance from us, e.g. 0.6 / 0.016
        // / effectiveness_ahead(0.5) in the first case; the direction is the field heading from
        // ball to place less the body.
        EXPECT_NEAR(command.base_command().kick_power(),
                    c.place.r() / 0.016 / effectiveness_ahead(0.5), 1e-9);
        EXPECT_NEAR(command.base_command().kick_direction().degree(),
                    normalize_angle(heading.theta().degree() - c.body, false), 1e-9);
    }
}

TEST(Act_Handle_Ball_Relative, AtExactlyTheToleranceItIsDoneYetItsDecisionWouldKick) {
    Test_World world;
    world.self(2, xy(0, 0)).ball(xy(0.5, 0));
    // The offset equals the tolerance, so finished() is true, yet decide() on its own still
    // returns a kick.
    Act_Handle_Ball_Relative handle(world.interface(), xy(0.5, 0.25), 0.25, false);
    EXPECT_TRUE(handle.finished());
    Trace_Capture trace;
    EXPECT_EQ(handle.decide().command_type(), Kick_Command);
    // The trace shows the offset decide() works from: (0, 0.25) between ball and target.
    const std::string traced = "relative_target = [0.5,0.25]\ncurrent_relative_vec = [0,0.25]\n";
    EXPECT_EQ(trace.text().substr(0, traced.size()), traced);
}

TEST(Act_Handle_Ball_Relative, WithinTheToleranceItStopsTheBall) {
    Test_World world;
    // The ball is at the target but rolling at 0.5 along +x, so the stop kicks at -180, against
    // the motion.
    world.self(2, xy(0, 0)).ball(xy(0.5, 0), xy(0.5, 0));
    Act_Handle_Ball_Relative handle(world.interface(), xy(0.5, 0), 0.1, true);
    ASSERT_FALSE(handle.finished());
    const Soccer_Composite_Command stop = handle.command();
    ASSERT_EQ(stop.command_type(), Kick_Command);
    EXPECT_NEAR(stop.base_command().kick_direction().degree(), -180, 1e-9);

    // A speed of 0.01 is stopped for the stop, not at rest for the handling: nothing to send.
    world.ball(xy(0.5, 0), xy(0.01, 0)).next_cycle();
    EXPECT_FALSE(handle.finished());
    EXPECT_EQ(handle.command().command_type(), No_Command);
    // A second call in the same cycle sends nothing as well.
    EXPECT_EQ(handle.command().command_type(), No_Command);

    world.ball(xy(0.5, 0), xy(0, 0)).next_cycle();
    EXPECT_TRUE(handle.finished());
}

TEST(Act_Handle_Ball_Relative, ACopyCarriesOnItsStop) {
    Test_World world;
    world.self(2, xy(0, 0)).ball(xy(0.5, 0), xy(0, 0.5));
    Act_Handle_Ball_Relative handle(world.interface(), xy(0.5, 0), 0.1, true);
    handle.command();
    // The clone keeps the stop begun by command() and kicks at -90, against the (0, 0.5) motion,
    // instead of starting afresh.
    const ref_count_ptr<Soccer_Action> copy = handle.clone();
    const Soccer_Composite_Command command = copy->command();
    ASSERT_EQ(command.command_type(), Kick_Command);
    EXPECT_NEAR(command.base_command().kick_direction().degree(), -90, 1e-9);
}
