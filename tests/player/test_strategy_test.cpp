/*
 * Checks the decisions of Act_Test by running one action cycle and searching its trace for the
 * sub-action that acted. Besides the shared Formation_Play_Decision cases, it checks that a
 * teammate guarding the goal mouth sends us to sweep, and which restarts let us dribble a ball at
 * our feet.
 */
#include "player/test.h"

#include "action_cycle.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "formation_play_decision_cases.h"
#include "formation_world.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

using namespace action_cycle;

INSTANTIATE_TYPED_TEST_SUITE_P(Act_Test, Formation_Play_Decision, Act_Test);

TEST(Act_Test, SweepsWhoeverGuardsTheGoalMouth) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 2, xy(-45, 10), xy(-40, 5));
    // Teammate 3 at (-45, 0) stands in the goal mouth; with role -DF the trace must show the
    // sweeper action.
    world.teammate(3, xy(-45, 0));
    Act_Test player(world.interface(), "-DF");
    EXPECT_TRUE(contains(run(player).trace, "Act_Harnel_Sweeper::action()"));
}

TEST(Act_Test, DribblesABallAtHisFeetButLeavesOurKeepersRestartsToHim) {
    for (const formation_world::Restart_Case& c : formation_world::restart_cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        formation_world::place(world, c.mode, 7, xy(-40, 0), xy(-39.5, 0));
        formation_world::referee(world, c.reason, c.side);
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        // c.ball_is_his says whether this restart leaves the ball to us to dribble; the get-ball
        // fragment must not run in any of the cases.
        EXPECT_EQ(contains(cycle.trace, "Act_Test_Dribble_To_Fragment::action()"), c.ball_is_his);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
    }
}
