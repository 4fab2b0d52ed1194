/*
 * Tests for Act_Eleven_Goalies, which places a player of ours on the bisector of our goal mouth as
 * seen from the ball, at a depth that grows with his number, and otherwise picks shooting,
 * clearing, recovering, searching or looking around. Each test builds a Test_World with the
 * goalie() helper, sets any further state afterwards so that it overrides the helper's defaults,
 * then either asks best_position for a place or runs one cycle and compares the body command and
 * the trace text. The number() placement and the best_for adapter let the shared keeper_checks run
 * the same freshness, cover, walk, clone and neck checks that other keeper actions pass.
 */
#include "player/act_eleven_goalies.h"

#include "action_cycle.h"
#include "basic_action/act_shoot.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "keeper_checks.h"
#include "soccer_basic_lib/sserver_param.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

using namespace action_cycle;
using keeper_checks::point_text;

namespace {

// Player number of ours in play, the opponents' defense line at theirs; our own defence plays
// no part. No goalkeeper is known, so that every player's kicking reach is a field player's.
void goalie(Test_World& world, int number, const D2_Vector& at, const Angle& body = Degree(0),
            double theirs = 20.0) {
    // Play_On and the defense lines are defaults here; tests that need another mode or ball call
    // the world's setters after this helper, so their values win.
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(number, at, body)
        .goalies(-1, -1)
        .defense_lines(-40.0, theirs);
    // The counter is reset by a free call, not through the world, so each placement starts its
    // neck scan from the same count whatever earlier cases did.
    reset_neck_scan_counter();
}

// Player number of ours, as a placement for the checks every covering keeper passes.
keeper_checks::Placement number(int n) {
    // n is captured by value, so the placement stays valid after number() returns.
    return [n](Test_World& world, const D2_Vector& at, const Angle& body) {
        goalie(world, n, at, body);
    };
}

// Passes nullptr for the near flag, for the shared checks that compare positions only.
const keeper_checks::Best_Position best_for = [](const Field_Recog_Interface& interface,
                                                 const D2_Vector& point) {
    return Act_Eleven_Goalies::best_position(interface, point, nullptr);
};

// What best_position returns together with the flag it writes through its out-parameter.
struct Placed {
    D2_Vector position;
    bool near;
};

Placed best_position(Test_World& world, const D2_Vector& point) {
    // near starts false, so a call that left the flag unwritten would show up as not near.
    Placed placed{D2_Vector(), false};
    placed.position = Act_Eleven_Goalies::best_position(world.interface(), point, &placed.near);
    return placed;
}

// The angle at p between the directions to a and to b.
double angle_at(const D2_Vector& p, const D2_Vector& a, const D2_Vector& b) {
    // Taking the absolute value makes the result independent of which side a and b lie on.
    return std::fabs(normalize_angle(((a - p).theta() - (b - p).theta()).radian(), true));
}

}  // namespace

// The cases fit a depth of 15.5 + (number - 1) x (theirs + 37) / 11: with their line at 20 the
// step is 57/11, with it at -45 it is -8/11, so player 11 stands at 15.5 - 80/11. Player 1 is at
// 15.5 whatever their line.
TEST(Act_Eleven_Goalies_Best_Position, TheDepthGrowsWithTheNumberTowardTheirDefenseLine) {
    struct Case {
        int number;
        double theirs;
        D2_Vector expected;
        bool near;
    };
    // Ball at the centre spot: the bisector is the x axis, so the depth is the distance from
    // (-52.5, 0), until it comes within 1.8 of the ball and the player stops 1 short of it.
    const Case cases[] = {
        {1, 20, xy(-37, 0), false},
        {1, -30, xy(-37, 0), false},
        {2, 20, xy(-52.5 + 15.5 + 57.0 / 11, 0), false},
        {8, 20, xy(-0.727272727273, 0), false},
        {9, 20, xy(-1, 0), true},
        {11, 20, xy(-1, 0), true},
        {11, -45, xy(-52.5 + 15.5 - 80.0 / 11, 0), false},
        // Behind our goal line: held in front of it.
        {11, -60, xy(-50.7, 0), false},
    };
    // Player 8's depth of 51.77 is within 1.8 of the ball's 52.5 but does not pass it by 1.8, so
    // he is not near; player 9's 56.95 does, so he stops at 51.5, that is x = -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.theirs);
        Test_World world(100);
        // He stands at (-20, 0) in every case; the result depends on the number, their line and
        // the point only.
        goalie(world, c.number, xy(-20, 0), Degree(0), c.theirs);
        world.ball(xy(0, 0));
        // The point given matches the ball's position, so place and ball agree.
        const Placed placed = best_position(world, xy(0, 0));
        EXPECT_NEAR(placed.position.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(placed.position.y(), c.expected.y(), 1e-9);
        EXPECT_EQ(placed.near, c.near);
    }
}

// For players 1 and 4 and points on both wings, in front and in our half, the place must split the
// mouth's angle evenly and lie at the expected depth.
TEST(Act_Eleven_Goalies_Best_Position, StandsOnTheBisectorOfTheGoalMouthSeenFromThePoint) {
    const D2_Vector post_plus = xy(-52.5, 7.01);
    const D2_Vector post_minus = xy(-52.5, -7.01);
    const D2_Vector points[] = {xy(-30, 20), xy(10, -25), xy(-45, -30), xy(-40, 3)};
    for (const D2_Vector& point : points) {
        SCOPED_TRACE(point_text(point));
        for (int number : {1, 4}) {
            SCOPED_TRACE(number);
            Test_World world(100);
            goalie(world, number, xy(-20, 0));
            const Placed placed = best_position(world, point);
            const D2_Vector& at = placed.position;
            // Halfway between the two posts as the point sees them, and straight from the
            // point toward the mouth.
            EXPECT_NEAR(angle_at(point, post_plus, at), angle_at(point, at, post_minus), 1e-9);
            const D2_Vector toward_point = point - at;
            // Scales the distance from the place to the point by the share of its x extent that
            // lies between the place and the goal line, giving the length along the same line back
            // to x = -52.5.
            const double back = toward_point.r() / std::fabs(toward_point.x()) * (at.x() + 52.5);
            // The whole length from the mouth crossing to the point along the bisector.
            const double mouth_to_point = (point - at).r() + back;
            const double depth = 15.5 + (number - 1) * 57.0 / 11;
            // Same rule as the depth test: near only when the depth passes the point's distance by
            // more than 1.8, and then the player stops 1 short of the point.
            if (depth - 1.8 > mouth_to_point) {
                EXPECT_TRUE(placed.near);
                EXPECT_NEAR(back, mouth_to_point - 1, 1e-9);
            } else {
                EXPECT_FALSE(placed.near);
                EXPECT_NEAR(back, depth, 1e-9);
            }
        }
    }
}

// Points on or behind the goal line always report near and are held 1.8 in front of it, at x =
// -50.7.
TEST(Act_Eleven_Goalies_Best_Position, PointsAtOrBehindOurGoalLine) {
    struct Case {
        D2_Vector point;
        D2_Vector expected;
        std::string error;
    };
    // The last two cases also write a message to std::cerr and clamp y to the post at plus or
    // minus 7.01.
    const Case cases[] = {
        {xy(-53, 3), xy(-50.7, 3), ""},
        // On the line inside the mouth the point is its own crossing: 1 behind it, held in front.
        {xy(-52.5, 3), xy(-50.7, 3), ""},
        // On the goal line's extension the bisector runs along the goal line.
        {xy(-52.5, 20), xy(-50.7, 7.01), "!!! exception cought!!\n"},
        {xy(-52.5, -20), xy(-50.7, -7.01), "!!! exception cought!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(point_text(c.point));
        Test_World world(100);
        goalie(world, 5, xy(-20, 0));
        // The capture collects what best_position writes to std::cerr during this case, so the
        // message can be compared exactly.
        Stream_Capture error(std::cerr);
        const Placed placed = best_position(world, c.point);
        EXPECT_NEAR(placed.position.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(placed.position.y(), c.expected.y(), 1e-9);
        EXPECT_TRUE(placed.near);
        EXPECT_EQ(error.text(), c.error);
    }
}

// The action is never finished, before or after a cycle, and its trace begins with its own name.
TEST(Act_Eleven_Goalies, NeverFinishesAndNamesItself) {
    Test_World world(100);
    goalie(world, 1, xy(-37, 0));
    world.ball(xy(0, 0));
    Act_Eleven_Goalies goalies(world.interface());
    EXPECT_FALSE(goalies.finished());
    const Cycle cycle = run(goalies);
    // rfind at position 0 returns 0 only when the trace starts with that text.
    EXPECT_EQ(cycle.trace.rfind("Act_Eleven_Goalies::action()\n", 0), 0u);
    EXPECT_FALSE(goalies.finished());
}

// Before kick-off he moves when at least 1 short of his place and turns to look around otherwise,
// and being lost does not bring in the self-position search.
TEST(Act_Eleven_Goalies, BeforeKickOffMovesToItsPlaceForTheBallOrLooksAround) {
    struct Case {
        double short_by;
        std::string body;
    };
    // Player 3 with their line at 20: the ball at the centre spot puts him at depth
    // 15.5 + 2 x 57 / 11 from our goal.
    const double x = -52.5 + 15.5 + 2 * 57.0 / 11;
    // 1.0 short gives a move to x = -26.636, the place itself; 0.99 short gives the look-around
    // turn.
    const Case cases[] = {{1.0, "(move -26.6363636363636 0)\n"}, {0.99, "(turn 30)\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.short_by);
        Test_World world(0);
        goalie(world, 3, xy(x - c.short_by, 0), Degree(90));
        // Not even where he stands is known yet.
        world.play_mode(Play_Mode::Before_Kick_Off).self_certainty(-1, false).ball(xy(0, 0));
        Act_Eleven_Goalies goalies(world.interface());
        const Cycle cycle = run(goalies);
        EXPECT_EQ(cycle.body(), c.body);
        EXPECT_FALSE(contains(cycle.trace, "Act_Guarantee_Self_Position"));
    }
}

// The modes split into those where he only looks around and those where play goes on, in which a
// lost player searches for himself first.
TEST(Act_Eleven_Goalies, WhileTheBallIsOutOfPlayItLooksAround) {
    struct Case {
        Play_Mode mode;
        bool looks_around;
    };
    const Case cases[] = {
        {Play_Mode::Unknown, true},
        {Play_Mode::Time_Over, true},
        {Play_Mode::Our_Goal, true},
        {Play_Mode::Our_Catch, true},
        {Play_Mode::Opponent_Kick_Off, true},
        {Play_Mode::Opponent_Goal, true},
        {Play_Mode::Opponent_Catch, true},
        {Play_Mode::Play_On, false},
        {Play_Mode::Our_Kick_Off, false},
        {Play_Mode::Our_Free_Kick, false},
        {Play_Mode::Our_Goal_Kick, false},
        {Play_Mode::Our_Kick_In, false},
        {Play_Mode::Our_Corner_Kick, false},
        {Play_Mode::Opponent_Free_Kick, false},
        {Play_Mode::Opponent_Goal_Kick, false},
        {Play_Mode::Opponent_Kick_In, false},
        {Play_Mode::Opponent_Corner_Kick, false},
    };
    for (const Case& c : cases) {
        // Play_Mode is cast to int only so the trace can print it.
        SCOPED_TRACE(static_cast<int>(c.mode));
        Test_World world(100);
        // Lost: in play he first finds himself, and turns by 180 degrees to do it.
        goalie(world, 4, xy(-20, 0));
        world.play_mode(c.mode).self_certainty(-1, false).ball(xy(0, 0));
        Act_Eleven_Goalies goalies(world.interface());
        const Cycle cycle = run(goalies);
        // A 30 turn is the look-around; 180 is the turn of the self-position search.
        EXPECT_EQ(cycle.body(), c.looks_around ? "(turn 30)\n" : "(turn 180)\n");
        EXPECT_EQ(contains(cycle.trace, "Act_Guarantee_Self_Position::action()\n"),
                  !c.looks_around);
        // The neck is added whatever the body does.
        EXPECT_TRUE(cycle.command.turn_neck_command());
    }
}

// Being lost outranks a ball 0.5 away: no position trace and no shot come before the 180 turn.
TEST(Act_Eleven_Goalies, ALostPlayerFindsHimselfBeforeAnythingElse) {
    Test_World world(100);
    goalie(world, 1, xy(-39.5, 0));
    // Even with the ball at his feet.
    world.self_certainty(-1, false).ball(xy(-39, 0));
    Act_Eleven_Goalies goalies(world.interface());
    const Cycle cycle = run(goalies);
    EXPECT_EQ(cycle.body(), "(turn 180)\n");
    EXPECT_FALSE(contains(cycle.trace, "my coordinate"));
    EXPECT_FALSE(contains(cycle.trace, "Act_Shoot"));
}

TEST(Act_Eleven_Goalies, TheBallMustBeFresherNearOurGoal) {
    // The limit changes at x = -30: at -30.01 the second value fails from -3, from -30 out it
    // passes up to -6.
    keeper_checks::expect_ball_freshness<Act_Eleven_Goalies>(number(1), {{-35, -2, true},
                                                                         {-35, -3, false},
                                                                         {-30.01, -3, false},
                                                                         {-30, -6, true},
                                                                         {-20, -6, true},
                                                                         {-20, -7, false}});
}

// 0.5 behind his place and already facing the ball, he sends no command; the trace shows each step
// of the decision.
TEST(Act_Eleven_Goalies, TracesWhereHeStandsAndWhereHeShouldStand) {
    Test_World world(100);
    goalie(world, 1, xy(-37.5, 0));
    world.ball(xy(0, 0));
    Act_Eleven_Goalies goalies(world.interface());
    const Cycle cycle = run(goalies);
    // The 0.5 gap is below the 0.7 a move needs, as the move-or-face test shows.
    EXPECT_EQ(cycle.command.command_type(), No_Command);
    EXPECT_EQ(cycle.trace,
              "Act_Eleven_Goalies::action()\n"
              "my coordinate [-37.5000  0.0000  0.0000]\n"
              "ball found\n"
              "ball coordinate = [0,0]\n"
              "ball_loose_step = 16\n"
              "best_position = [-37,0]\n"
              "ball_angle = 0\n");
}

TEST(Act_Eleven_Goalies, ALostBallIsSearchedUntilFound) {
    keeper_checks::expect_lost_ball_searched_until_found<Act_Eleven_Goalies>(number(1));
}

// With the ball at his feet he shoots when the goal is open and clears it when it is walled off,
// and in neither case does he work out a place.
TEST(Act_Eleven_Goalies, ABallAtHisFeetIsShotWhenTheGoalIsOpenElseCleared) {
    struct Case {
        const char* name;
        bool wall;
        const char* action;
    };
    const Case cases[] = {{"open", false, "Act_Shoot::action()\n"},
                          {"walled off", true, "Act_Defensive_Kick::action()\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        goalie(world, 1, xy(-40, 0));
        world.ball(xy(-39.5, 0));
        if (c.wall) {
            for (int number = 1; number <= 7; ++number) {
                // Seven opponents at x = -37, y from -3 to 3, stand between him and their goal.
                world.opponent(number, xy(-37, number - 4.0));
            }
        }
        // Checks that the setup really opens or closes the shot, so the case tests the choice and
        // not the geometry.
        ASSERT_EQ(can_shoot(world.interface(), -20), !c.wall);
        Act_Eleven_Goalies goalies(world.interface());
        const Cycle cycle = run(goalies);
        EXPECT_TRUE(contains(cycle.trace, "ball coordinate = [-39.5,0]\n" + std::string(c.action)))
            << cycle.trace;
        EXPECT_FALSE(contains(cycle.trace, "best_position"));
    }
}

// Recovery starts when stamina is at most 1200 with the ball 8 away but not 12, at most 1500 with
// him at x 25 or less, or when he is offside with effort below 0.999.
TEST(Act_Eleven_Goalies, RecoversWhenTiredNearTheBallInOurPartOrOffsideAndWorn) {
    struct Case {
        const char* name;
        D2_Vector at;
        double stamina;
        double effort;
        D2_Vector ball;
        double theirs;
        bool recovers;
    };
    const Case cases[] = {
        {"tired, ball 8 away", xy(30, 0), 1100, 1, xy(38, 0), 40, true},
        {"tired, ball 12 away", xy(30, 0), 1100, 1, xy(42, 0), 40, false},
        {"tired at 1200", xy(30, 0), 1200, 1, xy(38, 0), 40, true},
        {"1201", xy(30, 0), 1201, 1, xy(38, 0), 40, false},
        {"our part, 1500", xy(25, 0), 1500, 1, xy(0, 0), 40, true},
        {"our part, 1501", xy(25, 0), 1501, 1, xy(0, 0), 40, false},
        {"beyond 25, 1500", xy(25.1, 0), 1500, 1, xy(0, 0), 40, false},
        // Below full stamina, or the recovery would end at once.
        {"offside and worn", xy(30, 0), 3000, 0.99, xy(0, 0), 20, true},
        {"offside, effort 0.999", xy(30, 0), 3000, 0.999, xy(0, 0), 20, false},
        {"onside and worn", xy(30, 0), 3000, 0.99, xy(0, 0), 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        // goalie() sets the body toward the ball and their line; the next line sets self again
        // only to add the stamina.
        goalie(world, 11, c.at, (c.ball - c.at).theta(), c.theirs);
        world.self(11, c.at, (c.ball - c.at).theta(), c.stamina).ball(c.ball);
        // All three values of the range are the same, so the effort is exact.
        world.snapshot().self.effort = Ranged_Double{true, c.effort, c.effort, c.effort};
        Act_Eleven_Goalies goalies(world.interface());
        const Cycle cycle = run(goalies);
        EXPECT_EQ(contains(cycle.trace, "Act_Recover_Stamina::action()\n"), c.recovers)
            << cycle.trace;
        // A recovering player skips the placement, so best_position is traced only when he does
        // not recover.
        EXPECT_EQ(contains(cycle.trace, "best_position"), !c.recovers);
    }
}

// Gaps of 0.7 or more bring a dash toward the place; smaller gaps leave him turning to face the
// ball, or idle when he already does.
TEST(Act_Eleven_Goalies, MovesWhenFarEnoughFromItsPlaceElseFacesTheBall) {
    struct Case {
        double short_by;
        Angle body;
        std::string command;
    };
    // Player 1's place for the ball at the centre spot is (-37, 0).
    const Case cases[] = {
        {0.71, Degree(0), "(dash 100)\n"},
        {0.69, Degree(0), ""},
        {0.69, Degree(90), "(turn -90)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Test_World world(100);
        goalie(world, 1, xy(-37 - c.short_by, 0), c.body);
        world.ball(xy(0, 0));
        Act_Eleven_Goalies goalies(world.interface());
        const Cycle cycle = run(goalies);
        // 0.7 is the threshold the cases sit either side of: 0.71 moves, 0.69 does not.
        EXPECT_EQ(contains(cycle.trace, "Move to Best Position [-37,0]\n"), c.short_by >= 0.7);
        if (c.command.empty()) {
            EXPECT_EQ(cycle.command.command_type(), No_Command);
        } else {
            // At 90 degrees with the ball straight ahead along the x axis, he turns -90 to face
            // it.
            EXPECT_EQ(cycle.body(), c.command);
        }
    }
}

// Adds two rolling-ball cases: the place follows the ball now when only its later point is within
// our depth, and the point 16 cycles on when both are.
TEST(Act_Eleven_Goalies, CoversTheBallWhereItIsFreeToBePlayed) {
    const SServer_Param& param = default_server_param();
    std::vector<keeper_checks::Cover_Case> cases = keeper_checks::field_ball_cover_cases();
    cases.insert(cases.end(),
                 {
                     // Later it comes within our depth; now it is beyond it.
                     {"rolling near: the ball now", xy(-30, 0), xy(-1.5, 0), 0, false, xy(-30, 0)},
                     {"near both now and later: later", xy(-40, 2), xy(-0.5, 0), 0, false,
                      param.ball_future_point(xy(-40, 2), xy(-0.5, 0), 16)},
                 });
    keeper_checks::expect_covers<Act_Eleven_Goalies>(number(1), best_for, cases);
}

namespace {

// Player 1 set out from (-50, 0) makes for (-37, 0); with the ball 4 in front of our goal
// (stand_ball) his place is 1 short of it, 0.5 from him, and he faces it.
const D2_Vector stand_ball = xy(-48.5, 0);

}  // namespace

// Once walking, he keeps the first target (-37, 0) across cycles until facing a ball at stand_ball
// ends the walk.
TEST(Act_Eleven_Goalies, AMoveUnderWayKeepsItsTargetUntilFacingTheBallDropsIt) {
    Test_World world(100);
    keeper_checks::set_out(number(1), world);
    Act_Eleven_Goalies goalies(world.interface());
    EXPECT_TRUE(contains(run(goalies).trace, "to = [-37,0]\n"));
    keeper_checks::expect_walk_keeps_target(world, goalies, best_for, xy(-37, 0));
    keeper_checks::expect_facing_drops_walk(world, goalies, stand_ball, best_for);
}

// A copy of the action must go on with its own queues, not share the original's.
TEST(Act_Eleven_Goalies, ACloneCarriesOnWithQueuesOfItsOwn) {
    keeper_checks::expect_clone_keeps_queues_of_its_own<Act_Eleven_Goalies>(number(1), stand_ball,
                                                                            best_for, xy(-37, 0));
}

// For player 6 the neck follows the ball only with it at x -30.01 or nearer our goal, and also
// looks around from -30 out.
TEST(Act_Eleven_Goalies, NearOurGoalTheNeckFollowsTheBallFurtherOutItAlsoLooksAround) {
    keeper_checks::expect_neck_choice<Act_Eleven_Goalies>(
        number(6), {{-30.01, false}, {-30, true}, {-20, true}});
}
