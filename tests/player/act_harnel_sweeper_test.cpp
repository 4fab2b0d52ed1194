/*
 * Checks the goal-line sweeper: how goal_cover_range and cover_target pick a y on the line x =
 * -50.5, and what command() or a full run produces in each play mode. The y depends on the
 * keeper's cover of the mouth, the ball's side and the side mode. Each case builds a fresh
 * Test_World through sweeper_world, which also resets the skill caches so a cached result from an
 * earlier case cannot leak in. Some tests reuse one sweeper over several cycles, advancing the
 * world with next_cycle between runs. They show that a ball search it has started survives a
 * stoppage and is carried into a clone.
 */
#include "player/act_harnel_sweeper.h"

#include "action_cycle.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "skills/get_ball_fragment.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using namespace action_cycle;

namespace {

// Expected y values are built from this half width. With a keeper covering [low, high], the open
// parts of the mouth are [-7.01, low] and [high, 7.01].
const double goal_half_width = 7.01;

// We are number 2 on our goal line, our goalkeeper (1) known when keeper_known.
void sweeper_world(Test_World& world, const D2_Vector& self_at, const D2_Vector& ball_at,
                   bool keeper_known, Play_Mode mode = Play_Mode::Play_On) {
    world.side(1).play_mode(mode).self(2, self_at).ball(ball_at);
    // Passing -1 instead of 1 as the first goalie is what leaves our keeper unknown in the
    // no-keeper cases.
    world.goalies(keeper_known ? 1 : -1, -1).defense_lines(-30, 30);
    // Without this reset, cached skill results from the previous case's world would be reused
    // here.
    reset_skill_caches();
}

// A keeper whose two edges of the cone under which he covers the mouth (seen from a ball on
// the centre spot) cross the goal line at low and high.
D2_Vector keeper_covering(double low, double high) {
    // For (-3, 6): depth = 4.5 * 15 / 7.01 ≈ 9.63, so the keeper stands at about (-42.87, 1.5). A
    // wider cover puts him further from the goal line.
    const double depth = (high - low) / 2.0 * 15.0 / goal_half_width;
    return xy(-52.5 + depth, (low + high) / 2.0);
}

}  // namespace

// For {-3, 6} the open parts are 4.01 below and 1.01 above, so the target is the middle of [-7.01,
// -3], which is -5.005.
TEST(Act_Harnel_Sweeper_Cover, StandsInTheMiddleOfTheWiderOpenPartOfTheMouth) {
    struct Case {
        double low;
        double high;
        double expected_y;
    };
    // {-6, 2} opens 5.01 above against 1.01 below, so the expected y lies on the plus side at
    // 4.505.
    const Case cases[] = {
        {-3, 6, (-3 - 7.01) / 2},
        {-2, 4, (-2 - 7.01) / 2},
        {-6, 2, (7.01 + 2) / 2},
        // Both open parts equal: the minus side.
        {-4, 4, (-4 - 7.01) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(0, 0), true);
        world.teammate(1, keeper_covering(c.low, c.high));
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        // x stays on the sweeper's line -50.5 in every case; only y moves.
        const D2_Vector at = sweeper.goal_cover_range(world.interface());
        EXPECT_NEAR(at.x(), -50.5, 1e-9);
        EXPECT_NEAR(at.y(), c.expected_y, 1e-9);
    }
}

// The cover is read back before and after being limited to the mouth. Here both edges lie inside
// ±7.01, so limiting leaves them unchanged. The widths are 7.01 - 6 = 1.01 and -3 + 7.01 = 4.01.
TEST(Act_Harnel_Sweeper_Cover, TracesTheKeepersCoverAndTheOpenWidths) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, 0), xy(0, 0), true);
    world.teammate(1, keeper_covering(-3, 6));
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    Trace_Capture trace;
    sweeper.goal_cover_range(world.interface());
    EXPECT_EQ(trace.text(),
              "goalie_cover_y_min = -3\n"
              "goalie_cover_y_max = 6\n"
              "limited goalie_cover_y_min = -3\n"
              "limited goalie_cover_y_max = 6\n"
              "positive_side_uncover_width = 1.01\n"
              "negative_side_uncover_width = 4.01\n");
}

// Both covers land on (-50.5, -1.75). That is the point given with no known keeper and the ball at
// y 0, so a nearly closed mouth yields the same point as no keeper at all.
TEST(Act_Harnel_Sweeper_Cover, AMouthCoveredAlmostWhollyFallsBackOnTheCoverTarget) {
    struct Case {
        double low;
        double high;
    };
    // Limited to the mouth, nothing is open; a cover of [-4.6, 4.6] leaves 4.82 in all.
    const Case cases[] = {{-10, 10}, {-4.6, 4.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(0, 0), true);
        world.teammate(1, keeper_covering(c.low, c.high));
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const D2_Vector at = sweeper.goal_cover_range(world.interface());
        EXPECT_EQ(at.x(), -50.5);
        EXPECT_EQ(at.y(), -1.75);
    }
}

// A ball at y 10 or 0 sends the sweeper to -1.75, and a ball at -10 sends it to 1.75, so a ball
// exactly at y 0 counts as the plus side. cover_target agrees with goal_cover_range in each case.
TEST(Act_Harnel_Sweeper_Cover, WithoutAKnownKeeperStandsBesideTheCentreAwayFromTheBall) {
    struct Case {
        double ball_y;
        double expected_y;
    };
    const Case cases[] = {{10, -1.75}, {0, -1.75}, {-10, 1.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_y);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(-20, c.ball_y), false);
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const D2_Vector at = sweeper.goal_cover_range(world.interface());
        EXPECT_EQ(at.x(), -50.5);
        EXPECT_EQ(at.y(), c.expected_y);
        EXPECT_EQ(sweeper.cover_target(world.interface()).y(), c.expected_y);
    }
}

// The keeper stands 5 from the goal centre, swung 40 degrees to the side away from the ball.
// cover_target then places the sweeper at ±4.75 on the ball's side instead of ±1.75 away from it.
TEST(Act_Harnel_Sweeper_Cover, AKeeperFarOffHisBisectorIsHelpedAtTheBallsPost) {
    struct Case {
        double ball_y;
        D2_Vector keeper;
        double expected_y;
    };
    const Case cases[] = {
        {10, xy(-52.5, 0) + D2_Vector(D2_Vector::Pole, 5, Degree(-40)), 4.75},
        {-10, xy(-52.5, 0) + D2_Vector(D2_Vector::Pole, 5, Degree(40)), -4.75},
        // On the bisector: the usual side away from the ball.
        {10, xy(-45, 2), -1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_y);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(-20, c.ball_y), true);
        world.teammate(1, c.keeper);
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const D2_Vector at = sweeper.cover_target(world.interface());
        EXPECT_EQ(at.x(), -50.5);
        EXPECT_EQ(at.y(), c.expected_y);
    }
}

// Side modes 1 and 2 ignore both the keeper's cover and the ball, which sits at y -10 here, and
// return the fixed point (-50.5, 4).
TEST(Act_Harnel_Sweeper_Cover, SideModesStandAtTheSameFixedPoint) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(-20, -10), true);
        world.teammate(1, keeper_covering(-3, 6));
        Act_Harnel_Sweeper sweeper(world.interface(), mode);
        const D2_Vector at = sweeper.goal_cover_range(world.interface());
        EXPECT_EQ(at.x(), -50.5);
        EXPECT_EQ(at.y(), 4.0);
    }
}

// Before kick-off a sweeper 1.0 from its point (at y -0.75) still moves, while one 0.9 away (at
// -0.85) turns 30. Mode 1 moves to (-50.5, 4), and mode 2 already standing there turns.
TEST(Act_Harnel_Sweeper, BeforeKickOffMovesToItsPointOrTurns) {
    struct Case {
        int side_mode;
        D2_Vector self_at;
        std::string body;
    };
    const Case cases[] = {
        {0, xy(-20, 0), "(move -50.5 -1.75)"}, {0, xy(-50.5, -0.75), "(move -50.5 -1.75)"},
        {0, xy(-50.5, -0.85), "(turn 30)"},    {1, xy(-20, 0), "(move -50.5 4)"},
        {2, xy(-50.5, 4), "(turn 30)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side_mode << " " << c.self_at.y());
        Test_World world(0);
        sweeper_world(world, c.self_at, xy(0, 0), false, Play_Mode::Before_Kick_Off);
        Act_Harnel_Sweeper sweeper(world.interface(), c.side_mode);
        EXPECT_EQ(body_line(sweeper.command()), c.body);
        // finished() stays false after a decision, so the sweeper never ends itself before
        // kick-off.
        EXPECT_FALSE(sweeper.finished());
    }
}

// Each mode listed yields only the 30-degree turn, and Act_Clear_Ball never appears in the trace.
TEST(Act_Harnel_Sweeper, OnlyTurnsInTheModesItHasNoPartIn) {
    const Play_Mode modes[] = {Play_Mode::Unknown,
                               Play_Mode::Time_Over,
                               Play_Mode::Our_Goal,
                               Play_Mode::Our_Catch,
                               Play_Mode::Our_Goal_Kick,
                               Play_Mode::Opponent_Kick_Off,
                               Play_Mode::Opponent_Free_Kick,
                               Play_Mode::Opponent_Goal_Kick};
    for (Play_Mode mode : modes) {
        SCOPED_TRACE(play_mode_name(mode));
        Test_World world(100);
        // The ball at his feet changes nothing.
        sweeper_world(world, xy(-50.5, 0), xy(-50, 0), false, mode);
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const Cycle cycle = run(sweeper);
        EXPECT_EQ(body_line(cycle.command), "(turn 30)");
        EXPECT_FALSE(contains(cycle.trace, "Act_Clear_Ball"));
    }
}

// The third argument to world.ball sets the ball's level. Level -4 starts no Act_Find_Ball, while
// -5 does.
TEST(Act_Harnel_Sweeper, LooksForAStaleBallAndCarriesTheSearchOverAStoppage) {
    struct Case {
        int level;
        bool searched;
    };
    const Case cases[] = {{-4, false}, {-5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), xy(-20, 10), false);
        world.ball(xy(-20, 10), D2_Vector(), c.level);
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        EXPECT_EQ(contains(run(sweeper).trace, "Act_Find_Ball::action()"), c.searched);
    }

    // One sweeper kept over three cycles. The first cycle starts a search at level -5. The second
    // is an opponent free kick, where the sweeper only turns and the trace holds no Act_Find_Ball
    // at all.
    Test_World world(100);
    sweeper_world(world, xy(-50.5, 0), xy(-20, 10), false);
    world.ball(xy(-20, 10), D2_Vector(), -5);
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    run(sweeper);
    // The same sweeper object is reused, so whatever search state it keeps is what carries into
    // the next cycles.
    world.play_mode(Play_Mode::Opponent_Free_Kick).next_cycle();
    const Cycle stopped = run(sweeper);
    EXPECT_EQ(body_line(stopped.command), "(turn 30)");
    EXPECT_FALSE(contains(stopped.trace, "Act_Find_Ball"));
    // Back in play the search goes on, though a fresh one would not start for this ball.
    world.play_mode(Play_Mode::Play_On).ball(xy(-20, 10), D2_Vector(), -3).next_cycle();
    EXPECT_TRUE(contains(run(sweeper).trace, "Act_Find_Ball::action()"));
}

// A ball 0.5 ahead and 0.3 aside is cleared with Act_Clear_Ball. The access step is never traced,
// so clearing is decided before any race to the ball.
TEST(Act_Harnel_Sweeper, ClearsABallItCanKick) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, 0), xy(-50, 0.3), false);
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    const Cycle cycle = run(sweeper);
    EXPECT_TRUE(contains(cycle.trace, "Act_Clear_Ball::action()"));
    EXPECT_FALSE(contains(cycle.trace, "self_access_step"));
}

// With the only teammate far off at (40, 30), the sweeper goes for a ball 12 away but not one 16
// away. A teammate 0.5 from the ball also keeps it positioning. The teammate's access step is
// traced in every case.
TEST(Act_Harnel_Sweeper, GoesForAClosedBallItReachesAboutAsEarlyAsAnybody) {
    struct Case {
        const char* name;
        D2_Vector ball;
        D2_Vector teammate;
        std::string message;
    };
    const Case cases[] = {
        {"alone, 12 away", xy(-38.5, 0), xy(40, 30), "Get Ball !!"},
        {"alone, 16 away", xy(-34.5, 0), xy(40, 30), "Positioning"},
        {"a teammate much earlier", xy(-38.5, 0), xy(-38, 0), "Positioning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), c.ball, false);
        world.teammate(5, c.teammate);
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const Cycle cycle = run(sweeper);
        EXPECT_EQ(world.interface().message(), c.message);
        EXPECT_TRUE(contains(cycle.trace, "\nteammate_access_step = "));
        // When it goes for the ball, its target x equals the point get_ball_fragment_devel_point
        // gives for the same arguments, recomputed here after the run.
        if (c.message == "Get Ball !!") {
            EXPECT_TRUE(contains(cycle.trace, "\nGet Ball !! ["));
            const D2_Vector gettable =
                get_ball_fragment_devel_point(world.interface(), 1.085 - 0.05 - 0.2, true, true);
            EXPECT_EQ(world.interface().target_point().x(), gettable.x());
        } else {
            // Otherwise it positions at (-50.5, -1.75), the no-keeper cover point for a ball at y
            // 0.
            EXPECT_TRUE(contains(cycle.trace, "\nPositioning [-50.5,-1.75]\n"));
            EXPECT_EQ(world.interface().target_point().y(), -1.75);
        }
    }
}

// Both balls are first gettable behind the goal line (x < -52.5, asserted below). So the sweeper
// moves to meet them on x = -50.5 rather than going to that point.
TEST(Act_Harnel_Sweeper, MeetsABallThatWouldBeReachedOnlyBehindOurGoalLineOnHisLine) {
    struct Case {
        const char* name;
        D2_Vector ball;
        D2_Vector velocity;
    };
    const Case cases[] = {
        {"rolling along y: no crossing", xy(-53.5, 12), xy(0, -1)},
        {"rolling out over the line", xy(-51.5, 5), xy(-1.5, -0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        sweeper_world(world, xy(-50.5, 0), c.ball, false);
        world.ball(c.ball, c.velocity);
        // Teammates and an opponent right at the ball, so only the goal-line rule can send him.
        world.teammate(5, c.ball + xy(0.5, 0)).opponent(9, c.ball + xy(0.3, 0.3));
        Act_Harnel_Sweeper sweeper(world.interface(), 0);
        const Cycle cycle = run(sweeper);
        const D2_Vector gettable =
            get_ball_fragment_devel_point(world.interface(), 1.085 - 0.05 - 0.2, true, true);
        ASSERT_LT(gettable.x(), -52.5);
        EXPECT_EQ(world.interface().message(), "Get Ball(Move To) !!");
        const D2_Vector target = world.interface().target_point();
        EXPECT_NEAR(target.x(), -50.5, 1e-9);
        // A ball rolling along y keeps the gettable point's y. Otherwise the target y is where the
        // line through the ball along its velocity meets x = -50.5. From (-51.5, 5) that is 1 in
        // x, i.e. 1 / 1.5 of the velocity, so y = 5 + 0.5 / 1.5 = 5 + 1/3.
        if (c.velocity.x() == 0) {
            EXPECT_EQ(target.y(), gettable.y());
        } else {
            EXPECT_NEAR(target.y(), 5 + 1.0 / 3, 1e-9);
        }
        EXPECT_TRUE(contains(cycle.trace, "Get_Ball(Move To) !! ["));
    }
}

// On his point with body angle 0 and the ball up at y 20, he turns 90 to face along the line
// toward the ball. Once facing 90 he waits. At (-50.5, 1.75) with the ball down at y -20 he turns
// -90.
TEST(Act_Harnel_Sweeper, AtHisPointStopsThenFacesAlongTheLineTowardTheBallThenWaits) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, -1.75), xy(-10, 20), false);
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    const Cycle turning = run(sweeper);
    EXPECT_EQ(body_line(turning.command), "(turn 90)");
    EXPECT_EQ(world.interface().message(), "Positioning");

    Test_World facing(100);
    sweeper_world(facing, xy(-50.5, -1.75), xy(-10, 20), false);
    // Same place with the body already at 90 degrees, so no turn is left and the command is a
    // wait.
    facing.self(2, xy(-50.5, -1.75), Degree(90));
    Act_Harnel_Sweeper settled(facing.interface(), 0);
    EXPECT_EQ(settled.command().command_type(), Wait_Command);

    Test_World below(100);
    sweeper_world(below, xy(-50.5, 1.75), xy(-10, -20), false);
    Act_Harnel_Sweeper other(below.interface(), 0);
    EXPECT_EQ(body_line(other.command()), "(turn -90)");
}

// Everything traced before self_access_step is the action name, the play mode, then the ball's and
// self's coordinate, velocity and angles, in that order.
TEST(Act_Harnel_Sweeper, TracesTheSituationFirst) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, -1.75), xy(-10, 20), false);
    world.ball(xy(-10, 20), xy(0, 1));
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    const Cycle cycle = run(sweeper);
    EXPECT_EQ(cycle.trace.substr(0, cycle.trace.find("self_access_step")),
              "Act_Harnel_Sweeper::action()\n"
              "Play_Mode = Play On [Unknown]\n"
              "ball.coordinate = [-10,20] (0)\n"
              "ball.velocity   = [0,1] [r = 1, theta = 90] (0)\n"
              "self.coordinate = [-50.5,-1.75] (0)\n"
              "self.velocity   = [0,0] [r = 0, theta = 0] (0)\n"
              "self.body_angle = 0\n"
              "self.neck_angle = 0\n");

    // With fullstate info attached, the trace adds true ball, self, teammate and opponent lines
    // after the neck angle. teammate[0] is left at its default and prints zeros, while teammate[1]
    // shows the coordinate set here.
    Fullstate_Info truth;
    truth.ball_coordinate = xy(1, 2);
    truth.ball_velocity = xy(0.5, 0);
    truth.self.coordinate = xy(-50, -1);
    truth.teammate[1].coordinate = xy(-50, -1);
    world.snapshot().fullstate.info =
        ref_count_ptr<const Fullstate_Info>(new Fullstate_Info(truth));
    world.next_cycle();
    const std::string trace = run(sweeper).trace;
    EXPECT_TRUE(contains(trace,
                         "self.neck_angle = 0\n"
                         "true ball: [1,2][0.5,0]\n"
                         "true self: [-50,-1][0,0]\n"
                         "true teammate: [0,0][0,0]\n"
                         "true teammate: [-50,-1][0,0]\n"));
    EXPECT_TRUE(contains(trace, "true teammate: [0,0][0,0]\ntrue opponent: [0,0][0,0]\n"));
}

TEST(Act_Harnel_Sweeper, TheNeckIsAddedBehindTheBody) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, -1.75), xy(-10, 20), false);
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    const Soccer_Composite_Command command = sweeper.command();
    EXPECT_EQ(body_line(command), "(turn 90)");
    // The counter is reset before recomputing, so the expected neck command does not depend on
    // earlier calls. Only whether a neck command is present is compared.
    reset_neck_scan_counter();
    const Soccer_Composite_Command expected =
        turn_neck_face_to_ball_and_around(world.interface(), command);
    EXPECT_EQ(command.turn_neck_command().is_null(), expected.turn_neck_command().is_null());
}

// The clone is taken after a search started at level -5. With the ball then at level -3, both the
// clone and the original still run Act_Find_Ball, so each keeps the ongoing search for itself.
TEST(Act_Harnel_Sweeper, ACopyCarriesOnWithItsOwnQueues) {
    Test_World world(100);
    sweeper_world(world, xy(-50.5, 0), xy(-20, 10), false);
    world.ball(xy(-20, 10), D2_Vector(), -5);
    Act_Harnel_Sweeper sweeper(world.interface(), 0);
    run(sweeper);
    const ref_count_ptr<Soccer_Action> copy = sweeper.clone();
    world.ball(xy(-20, 10), D2_Vector(), -3).next_cycle();
    EXPECT_TRUE(contains(run(*copy).trace, "Act_Find_Ball::action()"));
    EXPECT_TRUE(contains(run(sweeper).trace, "Act_Find_Ball::action()"));
}
