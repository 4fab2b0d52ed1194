/*
 * Tests Act_Harnel_Basic_Mode, the goalkeeper's positioning mode, by placing our keeper and the
 * ball in a Test_World, running cycles through action_cycle::run and checking the command type and
 * exact trace lines. The keeper helper sets play on, the goalie numbers and our defence lines; a
 * low line gives the plain depth and a line at 0 the advanced one. Tests call goalie_best_position
 * themselves and compare its point with the trace or with whether he dashes. Shared keeper_checks
 * routines cover ball freshness, lost-ball search, covering, walking, cloning and neck choice,
 * given the placement and best-position lambdas so that they build the same world.
 */
#include "skills/act_harnel_basic_mode.h"

#include "action_cycle.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "keeper_checks.h"
#include "skills/goalie_best_position.h"
#include "soccer_basic_lib/sserver_param.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace action_cycle;
using keeper_checks::point_text;

namespace {

// Our goalkeeper in play, our defence held low so that he keeps the plain depth.
void keeper(Test_World& world, const D2_Vector& at, const Angle& body = Degree(0),
            double defense_line = -30.0) {
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(1, at, body)
        .goalies(1, -1)
        .defense_lines(defense_line, 30.0);
    // Reset on every placement, so a neck scan count left by an earlier case cannot change which
    // neck turn a later case gets.
    reset_neck_scan_counter();
}

// Where the keeper stands for a still ball at the centre spot with the plain depth.
const D2_Vector centre_ball_best = xy(-35.185405880322, 0);

// The keeper with our defence held low, as a placement for the checks every covering keeper
// passes.
const keeper_checks::Placement low_defence = [](Test_World& world, const D2_Vector& at,
                                                const Angle& body) { keeper(world, at, body); };

// His best place for a point, worked out from (-50, 0), where the checks put him.
const keeper_checks::Best_Position best_from_post = [](const Field_Recog_Interface& interface,
                                                       const D2_Vector& point) {
    // The three out-pointers are null because only the point is needed; tests that inspect
    // off_bisector or advanced call goalie_best_position directly.
    return goalie_best_position(interface, point, xy(-50, 0), nullptr, nullptr, nullptr);
};

}  // namespace

TEST(Act_Harnel_Basic_Mode, NeverFinishes) {
    Test_World world(100);
    keeper(world, xy(-50, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    EXPECT_FALSE(basic.finished());
    // One full cycle is run so the second check shows that acting does not end the mode.
    basic.command();
    EXPECT_FALSE(basic.finished());
}

TEST(Act_Harnel_Basic_Mode, BeforeKickOffItSendsNoBodyCommandEvenWhenLost) {
    Test_World world(0);
    keeper(world, xy(-50, 0), Degree(90));
    // The keeper is lost, yet before kick-off the trace ends after the entry line, so not even the
    // self-position search is reached.
    world.play_mode(Play_Mode::Before_Kick_Off).self_certainty(-1, false).ball(xy(0, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    const Cycle cycle = run(basic);
    EXPECT_EQ(cycle.command.command_type(), No_Command);
    EXPECT_EQ(cycle.trace, "Act_Harnel_Basic_Mode::action()\n");
}

TEST(Act_Harnel_Basic_Mode, ALostKeeperFindsHimselfBeforeAnythingElse) {
    Test_World world(100);
    keeper(world, xy(-50, 0));
    world.self_certainty(-1, false).ball(xy(0, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    const Cycle cycle = run(basic);
    EXPECT_EQ(cycle.command.command_type(), Turn_Command);
    // The self-position action follows the mode's header at once, and the trace never gets to "my
    // coordinate", so nothing else is done that cycle.
    EXPECT_TRUE(contains(cycle.trace, "Act Basic Mode\nAct_Guarantee_Self_Position::action()\n"));
    EXPECT_FALSE(contains(cycle.trace, "my coordinate"));
}

TEST(Act_Harnel_Basic_Mode, TracesWhereHeStandsAndWhereHeShouldStand) {
    Test_World world(100);
    // Half a metre short of the best place is under the move distance, and a body at 0 degrees
    // already faces the ball at the origin, so no command is sent and only the trace is checked.
    keeper(world, centre_ball_best + xy(-0.5, 0));
    world.ball(xy(0, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    const Cycle cycle = run(basic);
    EXPECT_EQ(cycle.command.command_type(), No_Command);
    // The whole trace is compared in order, including the ball's loose step of 16 and the best
    // position rounded to four digits.
    EXPECT_EQ(cycle.trace,
              "Act_Harnel_Basic_Mode::action()\n"
              "Act Basic Mode\n"
              "my coordinate [-35.6854  0.0000  0.0000]\n"
              "ball found\n"
              "ball coordinate = [0,0]\n"
              "ball_loose_step = 16\n"
              "best_position = [-35.1854,0]\n"
              "ball_angle = 0\n");
}

TEST(Act_Harnel_Basic_Mode, TheBallMustBeFresherNearTheGoal) {
    // Out of the penalty area the bound is the loose step within 10, and 6 at least; a ball
    // that is not fresh has a loose step of 0.
    keeper_checks::expect_ball_freshness<Act_Harnel_Basic_Mode>(low_defence, {{-40, -2, true},
                                                                              {-40, -3, false},
                                                                              {-30.01, -3, false},
                                                                              {-30, -6, true},
                                                                              {-20, -6, true},
                                                                              {-20, -7, false}});
}

TEST(Act_Harnel_Basic_Mode, ALostBallIsSearchedUntilFound) {
    // Run with the low defence, so the search happens at the plain depth.
    keeper_checks::expect_lost_ball_searched_until_found<Act_Harnel_Basic_Mode>(low_defence);
}

TEST(Act_Harnel_Basic_Mode, MovesWhenFarEnoughFromTheBestPositionElseFacesTheBall) {
    struct Case {
        const char* name;
        D2_Vector ball;
        D2_Vector keeper;
        bool off_bisector;
        bool moves;
    };
    // Ball at (-45, 0): the best place straight out is (-43, 0); from a keeper 22 degrees off
    // the bisector, seen from the goal centre, it is 1.77 from him.
    const D2_Vector off = xy(-52.5, 0) + D2_Vector(D2_Vector::Pole, 4.376, Degree(22));
    // The first two rows bracket a move distance of 0.7: 0.6 stays and 0.8 moves. The off-bisector
    // row is 1.77 away and still must not move.
    const Case cases[] = {
        {"0.6 away", xy(0, 0), centre_ball_best + xy(-0.6, 0), false, false},
        {"0.8 away", xy(0, 0), centre_ball_best + xy(-0.8, 0), false, true},
        {"1.77 away, off the bisector", xy(-45, 0), off, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        keeper(world, c.keeper, (c.ball - c.keeper).theta());
        world.ball(c.ball);
        bool off_bisector = false;
        const D2_Vector best = goalie_best_position(world.interface(), c.ball, c.keeper, nullptr,
                                                    &off_bisector, nullptr);
        ASSERT_EQ(off_bisector, c.off_bisector);
        // Asserted before running, so each row is known to sit on its intended side of 0.7; the
        // off-bisector row is far enough away and yet expects no move.
        ASSERT_EQ((best - c.keeper).r() >= 0.7, c.moves || c.off_bisector);
        Act_Harnel_Basic_Mode basic(world.interface());
        const Cycle cycle = run(basic);
        // Already facing the ball, he dashes only to move.
        EXPECT_EQ(cycle.command.command_type(), c.moves ? Dash_Command : No_Command);
        // The trace names the target through point_text of the same computed best position, tying
        // the dash to that place.
        EXPECT_EQ(contains(cycle.trace, "Move to Best Position [" + point_text(best) + "]\n"),
                  c.moves);
    }
}

TEST(Act_Harnel_Basic_Mode, FacesTheBallAtTheBestPosition) {
    Test_World world(100);
    // At the best place with the body at 90 degrees, the ball at the origin lies straight ahead
    // along x, so the face turn is exactly -90.
    keeper(world, centre_ball_best, Degree(90));
    world.ball(xy(0, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    const Cycle cycle = run(basic);
    ASSERT_EQ(cycle.command.command_type(), Turn_Command);
    EXPECT_NEAR(cycle.command.base_command().turn_moment().degree(), -90, 1e-9);
    EXPECT_TRUE(
        contains(cycle.trace, "ball_angle = -90\nFace_To_Ball\nAct_Face_To_Ball::action()"));
}

TEST(Act_Harnel_Basic_Mode, CoversTheBallWhereItIsFreeToBePlayed) {
    const SServer_Param& param = default_server_param();
    std::vector<keeper_checks::Cover_Case> cases = keeper_checks::field_ball_cover_cases();
    // Two goal cases join the shared field cases: a ball rolling into the goal is covered where it
    // is now, while one inside the goal now and 16 steps later is covered at its future point from
    // ball_future_point.
    cases.insert(
        cases.end(),
        {
            {"rolling into the goal: the ball now", xy(-48, 0), xy(-1.5, 0), 0, false, xy(-48, 0)},
            {"in the goal both now and later: later", xy(-53, 1), xy(-0.5, 0.2), 0, false,
             param.ball_future_point(xy(-53, 1), xy(-0.5, 0.2), 16)},
        });
    keeper_checks::expect_covers<Act_Harnel_Basic_Mode>(low_defence, best_from_post, cases);
}

TEST(Act_Harnel_Basic_Mode, AHighDefenceLetsHimStandLooserAndWalkALongWay) {
    struct Case {
        const char* name;
        D2_Vector ball;
        D2_Vector keeper;
        Command_Type command;
        double dash_power;
    };
    // With our defence on the halfway line the depth is 36: for a ball on the x axis the best
    // place is near (-16, 0).
    const Case cases[] = {
        {"ball 30 or more away: 1.5 short is close enough", xy(20, 0), xy(-17.5, 0), No_Command, 0},
        {"ball nearer: 1.5 short moves", xy(0, 0), xy(-17.65, 0), Dash_Command, 100},
        {"more than 15 to go: at the stamina's pace", xy(0, 0), xy(-40, 0), Dash_Command, 35},
    };
    // The rows show that a distant ball loosens the tolerance. A 1.5 gap is close enough with the
    // ball at 20, but with the ball at the centre a gap of about the same size dashes at full
    // power. With more than 15 to go the dash power drops to 35.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        keeper(world, c.keeper, Degree(0), 0.0);
        world.ball(c.ball);
        bool advanced = false;
        const D2_Vector best =
            goalie_best_position(world.interface(), c.ball, c.keeper, nullptr, nullptr, &advanced);
        // The line at 0 must give the advanced depth, or the rows would test the plain one.
        ASSERT_TRUE(advanced);
        Act_Harnel_Basic_Mode basic(world.interface());
        const Cycle cycle = run(basic);
        // On failure the message shows how far he is from the best place.
        ASSERT_EQ(cycle.command.command_type(), c.command) << (best - c.keeper).r();
        if (c.command == Dash_Command) {
            EXPECT_NEAR(cycle.command.base_command().dash_power(), c.dash_power, 1e-9);
        }
    }
}

TEST(Act_Harnel_Basic_Mode, AMoveUnderWayKeepsItsTarget) {
    Test_World world(100);
    keeper(world, xy(-50, 0), Degree(90));
    world.ball(xy(0, 0));
    Act_Harnel_Basic_Mode basic(world.interface());
    // From (-50, 0) facing 90 degrees the first cycle turns toward the target, and the trace
    // records that target as centre_ball_best.
    const Cycle first = run(basic);
    EXPECT_EQ(first.command.command_type(), Turn_Command);
    EXPECT_TRUE(contains(first.trace, "to = [" + point_text(centre_ball_best) + "]\n"));
    // The shared check goes on from this first turn, so the walk under way already has its target.
    keeper_checks::expect_walk_keeps_target(world, basic, best_from_post, centre_ball_best);
}

namespace {

// With the ball on the goal line in front of the keeper set out from (-50, 0) (stand_ball) he
// stands right and faces it.
const D2_Vector stand_ball = xy(-52.5, 0);

}  // namespace

TEST(Act_Harnel_Basic_Mode, FacingTheBallDropsTheMoveUnderWay) {
    Test_World world(100);
    keeper_checks::set_out(low_defence, world);
    Act_Harnel_Basic_Mode basic(world.interface());
    // One cycle is run before the check, so the mode already has a cycle behind it when the ball
    // is moved to stand_ball.
    run(basic);
    keeper_checks::expect_facing_drops_walk(world, basic, stand_ball, best_from_post);
}

TEST(Act_Harnel_Basic_Mode, ACloneCarriesOnWithQueuesOfItsOwn) {
    // The clone is checked against the same stand ball, best-position lambda and centre target
    // used by the single-object tests above.
    keeper_checks::expect_clone_keeps_queues_of_its_own<Act_Harnel_Basic_Mode>(
        low_defence, stand_ball, best_from_post, centre_ball_best);
}

TEST(Act_Harnel_Basic_Mode, NearTheGoalTheNeckFollowsTheBallFurtherOutItAlsoLooksAround) {
    // Each row pairs an x with whether the neck also looks around; the switch lies between -30.01
    // and -30.
    keeper_checks::expect_neck_choice<Act_Harnel_Basic_Mode>(
        low_defence, {{-30.01, false}, {-30, true}, {-20, true}});
}

TEST(Act_Harnel_Basic_Mode, TheBodyCommandsOwnNeckTurnWins) {
    Test_World world(100);
    keeper(world, xy(-45, 0), Degree(90));
    world.ball(xy(0, -10));
    Act_Harnel_Basic_Mode basic(world.interface());
    Soccer_Composite_Command body = Soccer_Command::dash(50);
    // The body command already carries a 10 degree neck turn.
    body.add_turn_neck(Degree(10));
    // with_neck_command keeps that neck turn instead of replacing it with the mode's own choice,
    // which the 10 degree check below shows.
    const Soccer_Composite_Command command = basic.with_neck_command(body);
    ASSERT_TRUE(command.turn_neck_command());
    EXPECT_NEAR(command.turn_neck_command()->turn_neck_direction().degree(), 10, 1e-9);
}
