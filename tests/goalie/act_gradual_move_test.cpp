/*
 * Checks Act_Gradual_Move, which brings the keeper to a target with one move command per cycle. It
 * splits the way into equal steps, planned from where he stood at the first decision. The run
 * helper drives the action through the Test_World cycle by cycle until it finishes, collecting the
 * server texts. Tests cover the equal steps, a plan that ignores later positions, a single move
 * when lost or asked for fewer than two steps, no command within half a metre, and the
 * independence of clones.
 */
#include "goalie/act_gradual_move.h"

#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The server texts of the action's commands, one per cycle, until it has finished; a cycle
// without a command gives an empty text.
std::vector<std::string> run(Test_World& world, Act_Gradual_Move& move) {
    std::vector<std::string> texts;
    // The 20-cycle cap keeps an action that never finishes from looping the test forever.
    for (int cycle = 0; cycle < 20 && !move.finished(); ++cycle) {
        const Soccer_Composite_Command command = move.command();
        texts.push_back(command.command_type() == No_Command
                            ? std::string()
                            : make_command_message(command.base_command()));
        world.next_cycle();
    }
    return texts;
}

}  // namespace

// From (-40, 10) to (-50, 0) in 4 steps, each step is (-10, -10) / 4 = (-2.5, -2.5).
TEST(Act_Gradual_Move, SharesTheWayOutInEqualSteps) {
    Test_World world;
    world.self(1, xy(-40, 10));
    Act_Gradual_Move move(world.interface(), xy(-50, 0), 4);
    EXPECT_FALSE(move.finished());
    EXPECT_EQ(run(world, move), (std::vector<std::string>{"(move -42.5 7.5)\n", "(move -45 5)\n",
                                                          "(move -47.5 2.5)\n", "(move -50 0)\n"}));
    EXPECT_TRUE(move.finished());
}

// The plan from (-41, 3) in 3 steps adds (-3, -1) per cycle; the later jump to (10, -20) leaves
// the remaining points -47 1 and -50 0 unchanged.
TEST(Act_Gradual_Move, PlansFromWhereTheAgentStoodWhenAskedFirst) {
    Test_World world;
    world.self(1, xy(-41, 3));
    Act_Gradual_Move move(world.interface(), xy(-50, 0), 3);
    Trace_Capture trace;
    EXPECT_EQ(make_command_message(move.command().base_command()), "(move -44 2)\n");
    EXPECT_EQ(trace.text(), "Act_Gradual_Move::action()\n");
    // Wherever the agent is now, the plan goes on.
    world.self(1, xy(10, -20)).next_cycle();
    EXPECT_EQ(run(world, move), (std::vector<std::string>{"(move -47 1)\n", "(move -50 0)\n"}));
}

TEST(Act_Gradual_Move, OneMoveWhenLostOrAskedForNoSteps) {
    struct Case {
        int level;
        int steps;
    };
    // A negative certainty level or a step count of 1, 0 or below each gives the target in one
    // move.
    const Case cases[] = {{-1, 4}, {-30, 2}, {0, 1}, {0, 0}, {0, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.steps);
        Test_World world;
        world.self(1, xy(-40, 10)).self_certainty(c.level, true);
        Act_Gradual_Move move(world.interface(), xy(-50, 0), c.steps);
        EXPECT_EQ(run(world, move), (std::vector<std::string>{"(move -50 0)\n"}));
    }
}

// Lost at the first decision, the action sends the target once; becoming certain afterwards does
// not start a gradual plan, because the action is already finished.
TEST(Act_Gradual_Move, APositionLearntLaterDoesNotChangeThePlan) {
    Test_World world;
    world.self(1, xy(-40, 10)).self_certainty(-1, false);
    Act_Gradual_Move move(world.interface(), xy(-50, 0), 4);
    EXPECT_EQ(make_command_message(move.command().base_command()), "(move -50 0)\n");
    world.self_certainty(0, true).next_cycle();
    EXPECT_TRUE(move.finished());
}

TEST(Act_Gradual_Move, StaysWhenTheTargetIsNearerThanHalfAMetre) {
    struct Case {
        double x;
        std::vector<std::string> texts;
    };
    // At -50.49 the distance 0.49 is under half a metre, so the one cycle sends nothing; at
    // exactly 0.5 on either side the plan runs in steps of 0.5 / 4 = 0.125.
    const Case cases[] = {
        {-50.49, {""}},
        {-50.5,
         {"(move -50.375 0)\n", "(move -50.25 0)\n", "(move -50.125 0)\n", "(move -50 0)\n"}},
        {-49.5,
         {"(move -49.625 0)\n", "(move -49.75 0)\n", "(move -49.875 0)\n", "(move -50 0)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Test_World world;
        world.self(1, xy(c.x, 0));
        Act_Gradual_Move move(world.interface(), xy(-50, 0), 4);
        EXPECT_EQ(run(world, move), c.texts);
        EXPECT_TRUE(move.finished());
    }
}

TEST(Act_Gradual_Move, AStartedCloneGoesOnWithItsOwnCopyOfThePlan) {
    Test_World world;
    world.self(1, xy(-40, 10));
    Act_Gradual_Move move(world.interface(), xy(-50, 0), 4);
    // After one command the plan is fixed, so the clone copies it together with its place in it
    // and both send the second point (-45, 5).
    move.command();
    const ref_count_ptr<Soccer_Action> copy = move.clone();
    EXPECT_EQ(make_command_message(copy->command().base_command()), "(move -45 5)\n");
    EXPECT_EQ(make_command_message(move.command().base_command()), "(move -45 5)\n");
    // A clone made before the first decision plans from where the agent stands then.
    Act_Gradual_Move fresh(world.interface(), xy(-50, 0), 2);
    const ref_count_ptr<Soccer_Action> fresh_copy = fresh.clone();
    world.self(1, xy(-60, 0)).next_cycle();
    EXPECT_EQ(make_command_message(fresh_copy->command().base_command()), "(move -55 0)\n");
}
