/*
 * Checks Act_Turn_Relative, a body turn by a relative angle within a tolerance. The cases cover
 * when it counts as finished before it acts, that its target heading comes from the body direction
 * at the first decision and not at construction, and what it answers once done. Each case sets our
 * heading in a Test_World and calls next_cycle between decisions.
 */
#include "basic_action/act_turn_relative.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

TEST(Act_Turn_Relative, ATurnWithinTheToleranceIsFinishedBeforeItStarts) {
    struct Case {
        double relative;
        bool finished;
    };
    // With a tolerance of 1.5 the first three rows are done at once: -1.5 shows the bound is
    // inclusive and 360.5 behaves like 0.5.
    const Case cases[] = {{1, true}, {-1.5, true}, {360.5, true}, {2, false}, {-180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        Test_World world;
        world.self(8, xy(0, 0), Degree(50));
        Act_Turn_Relative turn(world.interface(), Degree(c.relative), Degree(1.5));
        EXPECT_EQ(turn.finished(), c.finished);
    }
}

TEST(Act_Turn_Relative, FixesItsTargetAtTheFirstDecision) {
    Test_World world;
    world.self(8, xy(0, 0), Degree(0));
    Act_Turn_Relative turn(world.interface(), Degree(90), Degree(1.5));
    // The body has turned since the action was built.
    world.self(8, xy(0, 0), Degree(30)).next_cycle();
    ASSERT_FALSE(turn.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command first = turn.command();
    ASSERT_EQ(first.command_type(), Turn_Command);
    // The moment is the full 90 although the body is now at 30, so the target is 30 + 90 = 120,
    // taken when command() first runs.
    EXPECT_NEAR(first.base_command().turn_moment().degree(), 90, 1e-9);
    EXPECT_EQ(trace.text(),
              "Act_Turn_Relative::action()\nAct_Face_To::action()\nturn_actual(90) => 90\n");

    // Half-way there, the rest of the turn toward 120 degrees.
    world.self(8, xy(0, 0), Degree(75)).next_cycle();
    ASSERT_FALSE(turn.finished());
    EXPECT_NEAR(turn.command().base_command().turn_moment().degree(), 45, 1e-9);
    world.self(8, xy(0, 0), Degree(120)).next_cycle();
    EXPECT_TRUE(turn.finished());
}

TEST(Act_Turn_Relative, ACommandAfterItsQueueRanDryIsIllegal) {
    Test_World world;
    world.self(8, xy(0, 0), Degree(0));
    Act_Turn_Relative turn(world.interface(), Degree(-60), Degree(1.5));
    turn.command();
    world.self(8, xy(0, 0), Degree(-60)).next_cycle();
    ASSERT_TRUE(turn.finished());
    // After -60 is reached, a further command() answers Illegal_Command rather than throwing.
    EXPECT_EQ(turn.command().command_type(), Illegal_Command);
}
