#include "player/test.h"

#include "field_recog/field_recog_interface.h"
#include "formation_play_decision_cases.h"
#include "formation_play_worlds.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Cycle {
    Soccer_Composite_Command command;
    std::string trace;
};

Cycle run(Soccer_Action& action) {
    Trace_Capture trace;
    const Soccer_Composite_Command command = action.command();
    return {command, trace.text()};
}

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Act_Test, Formation_Play_Decision, Act_Test);

TEST(Act_Test, SweepsWhoeverGuardsTheGoalMouth) {
    Test_World world(100);
    play_world(world, 2, xy(-45, 10), xy(-40, 5));
    world.teammate(3, xy(-45, 0));
    Act_Test player(world.interface(), "-DF");
    EXPECT_TRUE(contains(run(player).trace, "Act_Harnel_Sweeper::action()"));
}

TEST(Act_Test, DribblesABallAtHisFeetButLeavesOurKeepersRestartsToHim) {
    for (const Restart_Case& c : restart_cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        play_world(world, 7, xy(-40, 0), xy(-39.5, 0), c.mode);
        set_referee(world, c.reason, c.side);
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Test_Dribble_To_Fragment::action()"), c.ball_is_his);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
    }
}

TEST(Act_Test, TheEarlyLookWantsTheStaleBallInside15) {
    struct Case {
        double distance;
        bool looks;
    };
    const Case cases[] = {{14.9, true}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Test_World world(7);
        play_world(world, 7, xy(-c.distance, 0), xy(0, 0));
        world.ball(xy(0, 0), D2_Vector(), -6).teammate(3, xy(0.5, 0));
        Act_Test player(world.interface(), "");
        EXPECT_EQ(contains(run(player).trace, "Act_Get_Info::action()"), c.looks);
    }
}
