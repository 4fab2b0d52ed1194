/*
 * Tests Act_Stop, which brakes the player with a dash against its own velocity along the body. It
 * waits instead when stamina is below a full backward dash plus a margin, or when the velocity is
 * not observed. It counts as finished once an observed speed is at most the threshold. Each case
 * builds a Test_World whose self has a chosen body angle, stamina and velocity accuracy level.
 */
#include "basic_action/act_stop.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

// Just enough stamina for a full backward dash, with the margin the stop keeps.
double enough_stamina() { return default_server_param().stamina_needed_for_full_dash(true) + 1; }

}  // namespace

TEST(Act_Stop, DashesAgainstTheVelocityAlongTheBody) {
    struct Case {
        double body;
        D2_Vector velocity;
        double power;
    };
    // A speed of 0.3 along the body asks for power 50 against it. A speed of 0.9 would need 150,
    // so it is clipped to ±100. With the body at 180, the velocity (0.3, 0.3) has −0.3 along the
    // body, hence +50.
    const Case cases[] = {
        {0, xy(0.3, 0), -50},     // forward along the body
        {90, xy(0, 0.3), -50},    // the same, with the body turned
        {0, xy(-0.9, 0), 100},    // backward, clipped
        {0, xy(0.9, 0), -100},    // forward, clipped
        {0, xy(0, 0.3), 0},       // sideways: nothing along the body
        {180, xy(0.3, 0.3), 50},  // backward and sideways: only the part along the body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Test_World world;
        world.self(3, xy(0, 0), Degree(c.body), enough_stamina()).self_velocity(c.velocity);
        Act_Stop stop(world.interface(), 0.01);
        EXPECT_FALSE(stop.finished());
        const Soccer_Composite_Command command = stop.command();
        ASSERT_EQ(command.command_type(), Dash_Command);
        EXPECT_NEAR(command.base_command().dash_power(), c.power, 1e-9);
    }
}

TEST(Act_Stop, WaitsWhenTheStaminaIsLowOrTheVelocityUnobserved) {
    struct Case {
        double stamina;
        int velocity_level;
        Command_Type kind;
    };
    // enough_stamina() exactly still dashes, while 0.001 less waits. A velocity level of −1 waits
    // even with enough stamina.
    const Case cases[] = {{enough_stamina(), 0, Dash_Command},
                          {enough_stamina() - 0.001, 0, Wait_Command},
                          {100, 0, Wait_Command},
                          {enough_stamina(), -1, Wait_Command}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << " " << c.velocity_level);
        Test_World world;
        world.self(3, xy(0, 0), Degree(0), c.stamina).self_velocity(xy(0.5, 0), c.velocity_level);
        Act_Stop stop(world.interface(), 0.01);
        EXPECT_EQ(stop.command().command_type(), c.kind);
    }
}

TEST(Act_Stop, FinishedOnceAnObservedVelocityIsSlowEnough) {
    struct Case {
        double speed;
        int level;
        bool finished;
    };
    // The threshold is inclusive: 0.01 finishes but 0.0101 does not. A level of −1 never finishes,
    // even at speed 0.
    const Case cases[] = {{0.01, 0, true}, {0.0, 0, true}, {0.0101, 0, false}, {0.0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.level);
        Test_World world;
        world.self(3, xy(0, 0)).self_velocity(xy(0, c.speed), c.level);
        Act_Stop stop(world.interface(), 0.01);
        EXPECT_EQ(stop.finished(), c.finished);
        // Asking for a command does not finish it by itself.
        stop.command();
        EXPECT_EQ(stop.finished(), c.finished);
    }
}

TEST(Act_Stop, TracesItsName) {
    Test_World world;
    world.self(3, xy(0, 0));
    Act_Stop stop(world.interface(), 0.01);
    Trace_Capture trace;
    stop.command();
    EXPECT_EQ(trace.text(), "Act_Stop::action()\n");
}
