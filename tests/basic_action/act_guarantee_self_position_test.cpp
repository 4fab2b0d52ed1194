/*
 * Checks Act_Guarantee_Self_Position, which keeps turning until the agent's own position and body
 * direction are known. finished() holds only with a position level of 0 and a known body, and
 * until then each cycle's command() sends the next turn of a fixed pattern.
 */
#include "basic_action/act_guarantee_self_position.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

TEST(Act_Guarantee_Self_Position, FinishedOnlyWithAnObservedPositionAndAKnownBody) {
    struct Case {
        int coordinate_level;
        bool body_known;
        bool finished;
    };
    // Level 0 with a known body is the only finishing case; a level of -1 or an unknown body keeps
    // it going.
    const Case cases[] = {
        {0, true, true}, {-1, true, false}, {0, false, false}, {-5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate_level << " " << c.body_known);
        Test_World world;
        world.self(6, xy(0, 0)).self_certainty(c.coordinate_level, c.body_known);
        Act_Guarantee_Self_Position guarantee(world.interface());
        EXPECT_EQ(guarantee.finished(), c.finished);
    }
}

TEST(Act_Guarantee_Self_Position, TurnsHalfAndQuarterTurnsThenEighthsUntilFound) {
    Test_World world;
    // The velocity of (1, 0) shows that the moments are not scaled by speed.
    world.self(6, xy(0, 0)).self_velocity(xy(1, 0)).self_certainty(-1, false);
    Act_Guarantee_Self_Position guarantee(world.interface());
    std::vector<double> moments;
    for (int cycle = 0; cycle < 6; ++cycle) {
        ASSERT_FALSE(guarantee.finished());
        const Soccer_Composite_Command command = guarantee.command();
        ASSERT_EQ(command.command_type(), Turn_Command);
        moments.push_back(command.base_command().turn_moment().degree());
        world.next_cycle();
    }
    // Sent as they are, whatever the speed.
    EXPECT_EQ(moments, (std::vector<double>{180, 90, -180, -90, 45, 45}));
    // Once both are known, the next cycle's finished() is true without another command.
    world.self_certainty(0, true).next_cycle();
    EXPECT_TRUE(guarantee.finished());
}

TEST(Act_Guarantee_Self_Position, TracesItsName) {
    Test_World world;
    world.self(6, xy(0, 0)).self_certainty(-1, true);
    Act_Guarantee_Self_Position guarantee(world.interface());
    Trace_Capture trace;
    guarantee.command();
    EXPECT_EQ(trace.text(), "Act_Guarantee_Self_Position::action()\n");
}
