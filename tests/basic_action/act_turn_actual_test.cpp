/*
 * Tests turn_actual, which turns a wanted body turn into the turn moment needed at the player's
 * current speed. turn_actual_command wraps that moment into a turn command, and Act_Turn_Actual
 * issues it once and then finishes. The trace lines show the wanted turn and the moment in
 * degrees.
 */
#include "basic_action/act_turn_actual.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

TEST(Turn_Actual, MomentGrowsWithSpeedAndIsClipped) {
    struct Case {
        double speed;
        double wanted;
        double moment;
    };
    // The cases fit a moment of wanted × (1 + 5 × speed), clipped to ±180. For example, 0.2 × 5 =
    // 1 doubles 30 to 60, 0.5 turns −20 into −70, and 45 × 6 = 270 is clipped to 180. At speed 0,
    // 270 is clipped to 180, not wrapped to −90.
    const Case cases[] = {{0.0, 30, 30},    {0.2, 30, 60},   {1.0, 45, 180},
                          {1.0, -45, -180}, {0.5, -20, -70}, {0.0, 270, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.wanted);
        Test_World world;
        // Only the length of the velocity counts, whatever its direction or accuracy.
        world.self(5, xy(0, 0), Degree(40)).self_velocity(xy(0, -c.speed), -3);
        const Field_Recog_Interface& interface = world.interface();
        EXPECT_NEAR(turn_actual(interface, Degree(c.wanted)).degree(), c.moment, 1e-9);
        const Soccer_Command command = turn_actual_command(interface, Degree(c.wanted));
        ASSERT_EQ(command.command, Turn_Command);
        EXPECT_NEAR(command.turn_moment().degree(), c.moment, 1e-9);
    }
}

TEST(Turn_Actual, TracesTheWantedTurnAndTheMomentInDegrees) {
    Test_World world;
    world.self(5, xy(0, 0)).self_velocity(xy(0.2, 0));
    Trace_Capture trace;
    turn_actual(world.interface(), Degree(30));
    EXPECT_EQ(trace.text(), "turn_actual(30) => 60\n");
}

// At speed 0.2 the wanted −30 becomes −60. The action sends no neck turn, is finished after one
// command, and a clone taken afterwards is finished too.
TEST(Act_Turn_Actual, GivesOneTurnAndFinishes) {
    Test_World world;
    world.self(5, xy(0, 0)).self_velocity(xy(0.2, 0));
    Act_Turn_Actual action(world.interface(), Degree(-30));
    EXPECT_FALSE(action.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command command = action.command();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_NEAR(command.base_command().turn_moment().degree(), -60, 1e-9);
    EXPECT_FALSE(command.turn_neck_command());
    EXPECT_TRUE(action.finished());
    EXPECT_TRUE(action.clone()->finished());
    EXPECT_EQ(trace.text(), "Act_Turn_Actual::action()\nturn_actual(-30) => -60\n");
}
