/*
 * Tests Act_Find_Teammate, which turns the body toward where a teammate is expected until he is
 * seen in the current cycle. It sweeps wider to both sides and stops after a fixed set of
 * directions. Each turn carries a neck turn that straightens the face, unless the command already
 * has a neck turn of its own.
 */
#include "basic_action/act_find_teammate.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

// A teammate seen this cycle (level 0) finishes the action at once, but one seen a cycle ago
// (level -1) does not.
TEST(Act_Find_Teammate, AnObservedTeammateIsFoundBeforeAnyCommand) {
    Test_World world;
    world.self(2, xy(0, 0)).teammate(7, xy(10, 10), 0);
    EXPECT_TRUE(Act_Find_Teammate(world.interface(), 7).finished());
    world.teammate(7, xy(10, 10), -1).step();
    EXPECT_FALSE(Act_Find_Teammate(world.interface(), 7).finished());
}

TEST(Act_Find_Teammate, SweepsFurtherAndFurtherToBothSidesThenGivesUp) {
    Test_World world;
    // Never seen: expected at (0, 0), straight ahead of us.
    double body = 0;
    // From (-10, 0), the expected position (0, 0) is dead ahead of a body at 0.
    world.self(2, xy(-10, 0), Degree(body)).self_neck(Degree(30));
    Act_Find_Teammate find(world.interface(), 7);
    std::vector<double> moments;
    while (!find.finished()) {
        // Stops the test if the action never finishes.
        ASSERT_LT(moments.size(), 20u);
        const Soccer_Composite_Command command = find.command();
        ASSERT_EQ(command.command_type(), Turn_Command);
        ASSERT_TRUE(command.turn_neck_command());
        EXPECT_DOUBLE_EQ(command.turn_neck_command()->turn_neck_direction().degree(), -30);
        const double moment = command.base_command().turn_moment().degree();
        moments.push_back(std::round(moment * 1e9) / 1e9);
        body = normalize_angle(body + moment, false);
        world.self(2, xy(-10, 0), Degree(body)).self_neck(Degree(30)).next_cycle();
    }
    // The body points at -40, +40, -80, +80, -120, +120, -160 and +160 degrees in turn, each
    // turn taken the short way round.
    EXPECT_EQ(moments, (std::vector<double>{-40, 80, -120, 160, 160, -120, 80, -40}));
    EXPECT_NEAR(body, 160, 1e-9);
}

TEST(Act_Find_Teammate, StopsWhenTheTeammateIsSeen) {
    Test_World world;
    // The teammate is expected at (0, 10) plus his velocity (0, 1), which is (0, 11), at 90
    // degrees.
    world.self(2, xy(0, 0), Degree(0)).teammate(7, xy(0, 10), -3, Degree(0), xy(0, 1));
    Act_Find_Teammate find(world.interface(), 7);
    Trace_Capture trace;
    const Soccer_Composite_Command command = find.command();
    // Toward where he is expected: his position plus his velocity.
    EXPECT_NEAR(command.base_command().turn_moment().degree(), 90, 1e-9);
    EXPECT_EQ(trace.text(),
              "Act_Find_Teammate::action()\nAct_Face_To::action()\nturn_actual(90) => 90\n");
    world.teammate(7, xy(0, 11), 0).next_cycle();
    EXPECT_TRUE(find.finished());
}

// with_neck_command keeps an existing neck turn of 12. A dash without one keeps its power and
// gains -30, which undoes the neck's 30.
TEST(Act_Find_Teammate, KeepsANeckTurnTheBodyCommandCarries) {
    Test_World world;
    world.self(2, xy(0, 0)).self_neck(Degree(30));
    Act_Find_Teammate find(world.interface(), 7);
    const Soccer_Composite_Command with_neck = Soccer_Composite_Command(Soccer_Command::dash(50))
                                                   .merged(Soccer_Command::turn_neck(Degree(12)));
    EXPECT_DOUBLE_EQ(
        find.with_neck_command(with_neck).turn_neck_command()->turn_neck_direction().degree(), 12);
    const Soccer_Composite_Command straightened = find.with_neck_command(Soccer_Command::dash(50));
    EXPECT_EQ(straightened.base_command().dash_power(), 50);
    EXPECT_DOUBLE_EQ(straightened.turn_neck_command()->turn_neck_direction().degree(), -30);
}
