/*
 * Tests how Act_Harnel_Play_On picks one answer per cycle for our goalkeeper in open play. Each
 * case builds a fresh Test_World, places the keeper and the ball, runs one decision through run(),
 * and reads the result back from the trace and error text. decision_of, first_action and the
 * command's type are then compared with what the case expects. fresh_time() must come before each
 * world and run() before each decision, because skill answers are stored per world time and every
 * world starts at the same time. Several tests run further cycles with next_cycle() to see whether
 * a run in progress goes on or is decided afresh.
 */
#include "goalie/act_harnel_play_on.h"

#include "action_cycle.h"
#include "basic_action/act_move_to_fragment.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "skills/act_defensive_kick.h"
#include "skills/act_harnel_basic_mode.h"
#include "skills/get_ball_fragment.h"
#include "soccer_basic_lib/command_message.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// The pass-course table and the interception searches are kept per world time for the whole
// process: every world starts with them forgotten, at this time.
long fresh_time() {
    // Every world starts at the same time, 20000, so without this reset an answer stored for an
    // earlier world at that time could be reused in the next one.
    reset_skill_caches();
    return 20000;
}

// Our goalkeeper, number 1, in play.
void keeper(Test_World& world, const D2_Vector& at, const Angle& body = Degree(0)) {
    // goalies() takes our goalie number first; the catch tests pass -1 there to leave it unknown,
    // which rules out the catch.
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(1, at, body)
        .goalies(1, -1)
        .defense_lines(-30, 30);
}

using action_cycle::Cycle;

// One decision, with the shared per-cycle searches and the neck scan started afresh.
Cycle run(Soccer_Action& action) {
    // Resetting before every decision keeps a second decision at the same world time from reusing
    // what an earlier action stored, such as a standalone skill built to predict the expected
    // command.
    reset_skill_caches();
    return action_cycle::run(action);
}

// What the decision chose, as its trace shows it.
enum class Decision {
    Running_Recovery,
    Find_Self,
    Find_Ball,
    Catch,
    Kick,
    Running_Kick,
    Running_Interception,
    Catch_Interception,
    Kick_Interception,
    Basic_Mode,
};

// The checks run in a fixed order because one trace can hold several marks. A run that goes on
// from an earlier cycle shows "Base Queue is not empty" and is reported first. When no mark
// matches, only the neck option's line separates a kick that goes on from a run that goes on.
Decision decision_of(const Cycle& cycle) {
    const std::string& trace = cycle.trace;
    if (contains(trace, "Play On: Base Queue is not empty\n")) {
        return Decision::Running_Recovery;
    }
    // The lost-self case is read from the error stream, not the trace. That message is written
    // only in the cycle the search begins.
    if (contains(cycle.error, "Can't get self coordinate!!\n")) {
        return Decision::Find_Self;
    }
    // Else the first of these, in this order, that the trace holds.
    const struct {
        const char* line;
        Decision decision;
    } marks[] = {
        {"Ball Lost!!\n", Decision::Find_Ball},
        {"Ball Catch!!\n", Decision::Catch},
        {"Ball Clear!!\n", Decision::Kick},
        {"can't get ball out of penalty area\n", Decision::Basic_Mode},
        {"can't get ball in penalty area\n", Decision::Kick_Interception},
        {"catch_gettable_step = ", Decision::Catch_Interception},
    };
    // Earlier entries win. The basic-mode trace also holds both "can't get ball" lines and
    // "catch_gettable_step = ", so Basic_Mode must be checked before Kick_Interception, and both
    // before Catch_Interception.
    for (const auto& mark : marks) {
        if (contains(trace, mark.line)) {
            return mark.decision;
        }
    }
    return contains(trace, "Act_Option_Turn_Neck_Face_To_Ball_And_Around::action()\n")
               ? Decision::Running_Kick
               : Decision::Running_Interception;
}

// The first action that the decision ran, by its trace line.
std::string first_action(const Cycle& cycle) {
    // Scans the trace line by line and returns the first line, other than the top action's own,
    // that ends in "::action()". The length test needs at least one character before the
    // 10-character suffix. The result is "" when no line matches.
    std::istringstream lines(cycle.trace);
    std::string line;
    while (std::getline(lines, line)) {
        if (line != "Act_Harnel_Play_On::action()" && line.size() > 10 &&
            line.compare(line.size() - 10, 10, "::action()") == 0) {
            return line;
        }
    }
    // Reached only when no action below the top one traced its name.
    return "";
}

// The message for the body command alone; any neck turn is left out.
std::string text(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

// An empty string means no neck turn was asked for, which sets it apart from any real message.
std::string neck_text(const Soccer_Composite_Command& command) {
    return command.turn_neck_command().is_null()
               ? ""
               : make_command_message(*command.turn_neck_command());
}

// The ball at distance from the keeper, toward +y.
D2_Vector beside(const D2_Vector& keeper_at, double distance) {
    // Offsets only y, so with the keeper's body at 0 degrees the ball lies 90 degrees to his left.
    return keeper_at + xy(0, distance);
}

}  // namespace

// Each case names one branch of the decision and the first action it runs. The two catch-reach
// cases set the limit: a ball 1.999 m away is caught, while at 2.0 m it is beyond both the catch
// reach and the kickable distance, so the keeper turns to run for a catch point.
TEST(Act_Harnel_Play_On, TheDecisionOrder) {
    struct Case {
        const char* name;
        std::function<void(Test_World&)> world;
        Decision decision;
        const char* first_action;
        Command_Type body;
    };
    const D2_Vector home = xy(-45, 0);
    // A ball seen -3 levels ago near the goal counts as lost. The kick case stands at x = -35,
    // outside the area the catch tests bound at -36, so a kickable ball there is cleared, not
    // caught.
    const Case cases[] = {
        {"own position unknown",
         [&](Test_World& w) {
             keeper(w, home);
             w.self_certainty(-1, true).ball(beside(home, 1));
         },
         Decision::Find_Self, "Act_Guarantee_Self_Position::action()", Turn_Command},
        {"body direction unknown",
         [&](Test_World& w) {
             keeper(w, home);
             w.self_certainty(0, false).ball(beside(home, 1));
         },
         Decision::Find_Self, "Act_Guarantee_Self_Position::action()", Turn_Command},
        {"ball seen three cycles ago near the goal",
         [&](Test_World& w) {
             keeper(w, home);
             w.ball(beside(home, 1), D2_Vector(), -3);
         },
         Decision::Find_Ball, "Act_Find_Ball::action()", Turn_Command},
        {"ball at the catch reach",
         [&](Test_World& w) {
             keeper(w, xy(-40, 0));
             w.ball(beside(xy(-40, 0), 1.999));
         },
         Decision::Catch, "Act_Catch_Ball::action()", Catch_Ball_Command},
        {"ball beyond the catch reach and the kickable distance",
         [&](Test_World& w) {
             keeper(w, xy(-40, 0));
             w.ball(beside(xy(-40, 0), 2.0));
         },
         Decision::Catch_Interception, "Act_Get_Ball_Fragment_Devel::action()", Turn_Command},
        {"ball kickable, nobody to pass to",
         [&](Test_World& w) {
             keeper(w, xy(-35, 0));
             w.ball(xy(-34.5, 0));
         },
         Decision::Kick, "Act_Defensive_Kick::action()", Turn_Command},
        {"ball rolling in, nobody else near: run for the catch point",
         [&](Test_World& w) {
             keeper(w, xy(-48, 0));
             w.ball(xy(-35, 3), xy(-1.2, -0.1));
         },
         Decision::Catch_Interception, "Act_Get_Ball_Fragment_Devel::action()", Dash_Command},
        {"ball still far upfield, nobody else near: run for the kick point",
         [&](Test_World& w) {
             keeper(w, home);
             w.ball(xy(-10, 3), xy(-0.5, 0));
         },
         Decision::Kick_Interception, "Act_Get_Ball_Fragment_Devel::action()", Dash_Command},
        {"ball upfield at an opponent's feet",
         [&](Test_World& w) {
             keeper(w, home);
             w.ball(xy(-10, 3)).opponent(9, xy(-10.5, 3));
         },
         Decision::Basic_Mode, "Act_Harnel_Basic_Mode::action()", Turn_Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world and a fresh action per case, so no queued run from one case carries into
        // the next.
        Test_World world(fresh_time());
        c.world(world);
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle), c.decision);
        EXPECT_EQ(first_action(cycle), c.first_action);
        EXPECT_EQ(cycle.command.command_type(), c.body);
    }
}

// The action reports unfinished before any cycle, after one, and in a clone, so whatever holds it
// keeps calling it.
TEST(Act_Harnel_Play_On, NeverFinishes) {
    Test_World world(fresh_time());
    keeper(world, xy(-45, 0));
    world.ball(xy(0, 0));
    Act_Harnel_Play_On play(world.interface());
    EXPECT_FALSE(play.finished());
    run(play);
    EXPECT_FALSE(play.finished());
    EXPECT_FALSE(play.clone()->finished());
}

// The search turns 180 degrees in its first cycle and 90 in the next, with no neck turn. Its
// second trace shows the base queue running before any other check.
TEST(Act_Harnel_Play_On, ALostKeeperTurnsToFindHimselfAndSaysSo) {
    Test_World world(fresh_time());
    keeper(world, xy(-45, 0));
    world.self_certainty(-1, false).ball(xy(-44, 0));
    Act_Harnel_Play_On play(world.interface());
    const Cycle first = run(play);
    EXPECT_EQ(text(first.command), "(turn 180)\n");
    EXPECT_EQ(neck_text(first.command), "");
    EXPECT_EQ(first.error, "Can't get self coordinate!!\n");
    EXPECT_EQ(first.trace,
              "Act_Harnel_Play_On::action()\n"
              "Act Play On\n"
              "Play On: Queue is empty\n"
              "Act_Guarantee_Self_Position::action()\n");

    // The search goes on before anything else, without a word on the error stream.
    world.next_cycle();
    const Cycle second = run(play);
    EXPECT_EQ(text(second.command), "(turn 90)\n");
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.trace,
              "Act_Harnel_Play_On::action()\n"
              "Act Play On\n"
              "Play On: Base Queue is not empty\n"
              "Act_Guarantee_Self_Position::action()\n");
}

// The ball is put 20 m ahead of the keeper. With the keeper at x = -31, a ball last seen 3 cycles
// ago is lost but one seen 2 ago is not. At x = -30 the limit moves to 6 cycles, lost at 7, which
// is the looser bound for play away from the goal.
TEST(Act_Harnel_Play_On, TheBallMustBeFresherNearTheGoal) {
    struct Case {
        double keeper_x;
        int ball_level;
        bool lost;
    };
    // Out from the goal the bound follows the loose step, but a ball not seen now has a loose
    // step of 0, which makes it 6.
    const Case cases[] = {{-31, -2, false}, {-31, -3, true}, {-30, -6, false}, {-30, -7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keeper_x << " " << c.ball_level);
        Test_World world(fresh_time());
        keeper(world, xy(c.keeper_x, 0));
        world.ball(xy(c.keeper_x + 20, 0), D2_Vector(), c.ball_level);
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle) == Decision::Find_Ball, c.lost);
        if (c.lost) {
            EXPECT_EQ(first_action(cycle), "Act_Find_Ball::action()");
            EXPECT_EQ(cycle.command.command_type(), Turn_Command);
        }
    }
}

// One metre to the side, the ball is kickable everywhere here. The catch happens only with the
// known goalie in Play On with the keeper inside the area; every other case falls back to the
// kick, except behind the goal line.
TEST(Act_Harnel_Play_On, CatchesAsTheKnownGoalieInPlayOnInsideTheAreaOnly) {
    struct Case {
        const char* name;
        D2_Vector at;
        Play_Mode mode;
        bool known_goalie;
        Decision decision;
    };
    // The ball a metre away, within every kick distance.
    const Case cases[] = {
        {"inside the area", xy(-40, 5), Play_Mode::Play_On, true, Decision::Catch},
        {"in front of the area line", xy(-35.9, 5), Play_Mode::Play_On, true, Decision::Kick},
        {"on the area's side line", xy(-40, 20.16), Play_Mode::Play_On, true, Decision::Kick},
        {"on the other side line", xy(-40, -20.16), Play_Mode::Play_On, true, Decision::Kick},
        // Neither catch nor kick behind the goal line: the ball is already within the reach
        // of both runs, so the basic mode answers.
        {"behind the goal line", xy(-52.6, 5), Play_Mode::Play_On, true, Decision::Basic_Mode},
        {"opponent kick in", xy(-40, 5), Play_Mode::Opponent_Kick_In, true, Decision::Kick},
        {"goalie number unknown", xy(-40, 5), Play_Mode::Play_On, false, Decision::Kick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.at);
        // Play mode and goalie number are set after keeper(), so they override its Play On and
        // goalie 1.
        world.play_mode(c.mode).goalies(c.known_goalie ? 1 : -1, -1).ball(beside(c.at, 1));
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle), c.decision);
        if (c.decision == Decision::Catch) {
            EXPECT_EQ(text(cycle.command), "(catch 90)\n");
        }
    }
}

// The ball is within reach in every case; only its position decides. A ball exactly on a bound is
// not caught: x = -36 is kicked while -36.01 is caught, y = ±20.16 is kicked while ±20.15 is
// caught, and x = -52.51 is kicked while -52.5 is caught.
TEST(Act_Harnel_Play_On, CatchesOnlyABallInsideTheAreaToo) {
    struct Case {
        D2_Vector keeper_at;
        D2_Vector ball;
        Decision decision;
    };
    // The keeper inside the area, the ball within his reach on either side of its bounds; a
    // ball he may not catch he kicks.
    const Case cases[] = {
        {xy(-37.5, 0), xy(-35.75, 0), Decision::Kick},
        {xy(-37.5, 0), xy(-36, 0), Decision::Kick},
        {xy(-37.5, 0), xy(-36.01, 0), Decision::Catch},
        {xy(-40, 19.5), xy(-40, 20.16), Decision::Kick},
        {xy(-40, 19.5), xy(-40, 20.15), Decision::Catch},
        {xy(-40, -19.5), xy(-40, -20.16), Decision::Kick},
        {xy(-40, -19.5), xy(-40, -20.15), Decision::Catch},
        {xy(-52, 0), xy(-52.51, 0), Decision::Kick},
        {xy(-52, 0), xy(-52.5, 0), Decision::Catch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball.x() << " " << c.ball.y());
        Test_World world(fresh_time());
        keeper(world, c.keeper_at);
        world.ball(c.ball);
        Act_Harnel_Play_On play(world.interface());
        EXPECT_EQ(decision_of(run(play)), c.decision);
    }
}

// With body 90 and the ball straight toward -x, at global direction 180, the catch argument is 180
// - 90 = 90. This matches the ball-to-the-left case with body 0. The neck turn toward the ball
// comes after the catch, as the last traced line.
TEST(Act_Harnel_Play_On, ACatchTracesTheWorldAndLooksAtTheBall) {
    Test_World world(fresh_time());
    keeper(world, xy(-40, 5), Degree(90));
    world.ball(xy(-41.5, 5));
    Act_Harnel_Play_On play(world.interface());
    const Cycle cycle = run(play);
    EXPECT_EQ(text(cycle.command), "(catch 90)\n");
    EXPECT_EQ(neck_text(cycle.command), "(turn_neck 90)\n");
    EXPECT_EQ(cycle.trace,
              "Act_Harnel_Play_On::action()\n"
              "Act Play On\n"
              "Play On: Queue is empty\n"
              "self coordinate [-40.0000  5.0000  90.0000]\n"
              "ball coordinate [-41.5000  5.0000]\n"
              "ball velocity [ 0.0000  0.0000] [ 0.0000  0.0000]\n"
              "self_body_angle = 90\n"
              "self_face_angle = 0\n"
              "Ball Catch!!\n"
              "Act_Catch_Ball::action()\n"
              "Act_Option_Turn_Neck_Face_To_Ball::action()\n");
}

// Kickable reach follows the world model's control distance: 1.95 m with the keeper at x <= -36
// and 1.035 m beyond it. The cases sit just at and just past each limit.
TEST(Act_Harnel_Play_On, InsideTheAreaTheBallIsKickableUpToTheWorldModelsControlDistance) {
    struct Case {
        const char* name;
        D2_Vector at;
        Play_Mode mode;
        double distance;
        bool kick;
    };
    // No catch in these: the play mode is not Play On, or the keeper stands on the area line,
    // where the world model counts him inside the area and the catch does not.
    const Case cases[] = {
        {"opponent kick in, at the distance", xy(-40, 0), Play_Mode::Opponent_Kick_In, 1.95, true},
        {"opponent kick in, beyond it", xy(-40, 0), Play_Mode::Opponent_Kick_In, 1.951, false},
        {"on the area line, at the distance", xy(-36, 0), Play_Mode::Play_On, 1.95, true},
        {"on the area line, beyond it", xy(-36, 0), Play_Mode::Play_On, 1.951, false},
        {"out of the area, at the kickable distance", xy(-35.9, 0), Play_Mode::Play_On, 1.035,
         true},
        {"out of the area, beyond it", xy(-35.9, 0), Play_Mode::Play_On, 1.036, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.at);
        world.play_mode(c.mode).ball(beside(c.at, c.distance));
        const double control = world.interface().self().ball_control_distance();
        // Ties the case distances to the world model, so a change in either value fails here
        // instead of in the decision checks below.
        EXPECT_EQ(control, c.at.x() <= -36 ? 1.95 : 1.035);
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle) == Decision::Kick, c.kick);
        EXPECT_NE(decision_of(cycle), Decision::Catch);
    }
}

// A clearing with nothing better to do uses the defensive kick only in our half. A free teammate
// 15 m ahead and 10 m across turns it into a hard kick to him, and in their half the same lone
// ball is put on instead.
TEST(Act_Harnel_Play_On, KicksDefensivelyOnlyInOurHalfWithNothingBetterToDo) {
    struct Case {
        const char* name;
        D2_Vector at;
        bool teammate;
        const char* first_action;
    };
    const Case cases[] = {
        {"our half, alone", xy(-35, 0), false, "Act_Defensive_Kick::action()"},
        {"our half, a teammate free", xy(-35, 0), true, "Act_Hard_Kick_To::action()"},
        {"their half, alone", xy(5, 0), false, "Act_Single_Put_To::action()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.at);
        world.ball(c.at + xy(0.5, 0));
        if (c.teammate) {
            world.teammate(2, c.at + xy(15, 10));
        }
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle), Decision::Kick);
        EXPECT_EQ(first_action(cycle), c.first_action);
    }
}

TEST(Act_Harnel_Play_On, AKickStartsWithoutANeckTurnOfItsOwnThenLooksAround) {
    // Facing away from the clearing direction with the ball at rest: the defensive kick turns
    // over a few cycles.
    Test_World world(fresh_time());
    // Body 150 faces away from the clearing direction, so the kick needs several cycles and is
    // still running in the next one.
    keeper(world, xy(-35, 0), Degree(150));
    world.ball(xy(-34.5, 0));
    Act_Defensive_Kick alone(world.interface());
    // The standalone kick computes its command with nothing stored; run() resets again before the
    // play-on action decides.
    reset_skill_caches();
    const Soccer_Composite_Command expected = alone.command();

    Act_Harnel_Play_On play(world.interface());
    const Cycle first = run(play);
    EXPECT_EQ(decision_of(first), Decision::Kick);
    EXPECT_EQ(text(first.command), text(expected));
    EXPECT_EQ(neck_text(first.command), neck_text(expected));
    // The first cycle leaves the neck to the kick's own command. Only the cycles after it,
    // reported as Running_Kick, add the neck option that looks around.
    EXPECT_FALSE(contains(first.trace, "Act_Option_Turn_Neck"));

    world.next_cycle();
    const Cycle second = run(play);
    EXPECT_EQ(decision_of(second), Decision::Running_Kick);
    EXPECT_EQ(first_action(second), "Act_Defensive_Kick::action()");
}

// Both balls roll to a catch point past the goal line at x = -52.5, which the assert checks first.
// The keeper is sent to where the ball crosses the line. Rolling in along x from y = 3, that point
// is (-52.5, 3). Rolling along the line, he stops a metre in front of it at the catch point's y.
TEST(Act_Harnel_Play_On, ACatchPointBehindTheGoalLineIsMetWhereTheBallCrossesIt) {
    struct Case {
        const char* name;
        D2_Vector keeper_at;
        D2_Vector ball;
        D2_Vector velocity;
        bool parallel;
    };
    const Case cases[] = {
        {"rolling into the goal", xy(-50, -6), xy(-45, 3), xy(-1, 0), false},
        {"rolling along the goal line", xy(-50, 0), xy(-53, 10), xy(0, -0.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.keeper_at, Degree(90));
        world.ball(c.ball, c.velocity);
        const Field_Recog_Interface& interface = world.interface();
        reset_skill_caches();
        // The same call and arguments the decision uses, so the target can be built from the same
        // catch point.
        const D2_Vector catch_point = get_ball_fragment_devel_point(interface, 1.899, true, true);
        ASSERT_LT(catch_point.x(), -52.5);
        const D2_Vector target = c.parallel ? xy(-51.5, catch_point.y()) : xy(-52.5, 3);
        Act_Move_To_Fragment move(interface, target, 1.899, true, -1.0, false);
        const std::string expected = text(move.command());

        Act_Harnel_Play_On play(interface);
        const Cycle first = run(play);
        EXPECT_EQ(decision_of(first), Decision::Catch_Interception);
        EXPECT_EQ(first_action(first), "Act_Move_To_Fragment::action()");
        EXPECT_EQ(text(first.command), expected);

        // A run that turned goes on without a new decision; one that dashed is done, and the
        // next cycle decides afresh.
        const bool dashed = first.command.command_type() == Dash_Command;
        world.next_cycle();
        const Cycle second = run(play);
        EXPECT_EQ(decision_of(second),
                  dashed ? Decision::Catch_Interception : Decision::Running_Interception);
        EXPECT_EQ(first_action(second), "Act_Move_To_Fragment::action()");
        EXPECT_EQ(contains(second.trace, "catch_gettable_step"), dashed);
    }
}

// After the first run is under way, the ball is seen only 3 levels ago, decaying by 0.94: from -1
// to -0.94 per cycle. The lost ball wins over the queued run.
TEST(Act_Harnel_Play_On, ALostBallCancelsTheRunForIt) {
    Test_World world(fresh_time());
    keeper(world, xy(-50, -6), Degree(90));
    world.ball(xy(-45, 3), xy(-1, 0));
    Act_Harnel_Play_On play(world.interface());
    EXPECT_EQ(first_action(run(play)), "Act_Move_To_Fragment::action()");

    world.ball(xy(-46, 3), xy(-0.94, 0), -3).next_cycle();
    EXPECT_EQ(decision_of(run(play)), Decision::Find_Ball);

    // Found again, the run is decided afresh.
    world.ball(xy(-46.9, 3), xy(-0.88, 0)).next_cycle();
    const Cycle found = run(play);
    EXPECT_EQ(decision_of(found), Decision::Catch_Interception);
    EXPECT_TRUE(contains(found.trace, "catch_gettable_step = "));
}

// With still balls, a catch point 15 cycles away is run for, and at 16 cycles the keeper runs for
// a kick point instead. A catch point at x = -36.5 is also run for as a kick point, and a kick
// point behind the goal line is left to the basic mode.
TEST(Act_Harnel_Play_On, WhereTheRunsForTheBallEnd) {
    struct Case {
        const char* name;
        D2_Vector keeper_at;
        D2_Vector ball;
        Decision decision;
    };
    // Still balls, nobody else on the field.
    const Case cases[] = {
        {"catch point 15 cycles away", xy(-52, 0), xy(-38, 7.2), Decision::Catch_Interception},
        {"catch point 16 cycles away", xy(-52, 0), xy(-38, 7.5), Decision::Kick_Interception},
        {"catch point at x = -36.5", xy(-45, 0), xy(-36.5, 0), Decision::Kick_Interception},
        {"kick point behind the goal line", xy(-50, 20), xy(-53, 25), Decision::Basic_Mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.keeper_at);
        world.ball(c.ball);
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_EQ(decision_of(cycle), c.decision);
    }
}

// Both runs are weighed and traced before the basic mode takes over. The kick bound is the loose
// step at kick_gettable_step + 4 = 7 + 4 = 11, which the trace gives as 12.
TEST(Act_Harnel_Play_On, TracesTheRunsItConsideredBeforeTheBasicMode) {
    Test_World world(fresh_time());
    keeper(world, xy(-50, 20));
    world.ball(xy(-53, 25));
    Act_Harnel_Play_On play(world.interface());
    const Cycle cycle = run(play);
    EXPECT_TRUE(contains(cycle.trace,
                         "ball_loose_step = 12\n"
                         "catch_gettable_step = 6\n"
                         "catch_gettable_point = [-53,25]\n"
                         "kick_gettable_step = 7\n"
                         "kick_gettable_point = [-53,25]\n"
                         "catch_get_ball_flag = false\n"
                         "kick_get_ball_flag = false\n"
                         "can't get ball in penalty area\n"
                         "f.strict_ball_loose_step( kick_gettable_step + 4 ) = 12\n"
                         "kick_gettable_step = 7\n"
                         "kick_get_ball_flag = 0\n"
                         "f.ball().coordinate().accuracy_level() = 0\n"
                         "kick_gettable_point.y() = 25\n"
                         "kick_gettable_point.x() = -53\n"
                         "can't get ball out of penalty area\n"
                         "Act_Harnel_Basic_Mode::action()\n"));
}

// The keeper starts 10 m behind and 5 m inside the ball, reaching it in 11 cycles. An opponent at
// x = -9 is 21 m from the ball at x = -30. With the ball at y = 25, wide of the area, that short
// lead is not enough and the basic mode answers. At y = 20, within the area's width, it is enough.
// Outside Play On even the long lead gives no run.
TEST(Act_Harnel_Play_On, AKickPointWideOfTheAreaNeedsTheLongLead) {
    struct Case {
        const char* name;
        double ball_y;
        bool opponent;
        Play_Mode mode;
        Decision decision;
    };
    // The keeper gets the ball in 11 cycles; the opponent 21 from it in 20.
    const Case cases[] = {
        {"wide, short lead only", 25, true, Play_Mode::Play_On, Decision::Basic_Mode},
        {"wide, long lead", 25, false, Play_Mode::Play_On, Decision::Kick_Interception},
        {"within the area's width, short lead", 20, true, Play_Mode::Play_On,
         Decision::Kick_Interception},
        {"long lead, not play on", 25, false, Play_Mode::Opponent_Kick_In, Decision::Basic_Mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, xy(-40, c.ball_y - 5));
        world.play_mode(c.mode).ball(xy(-30, c.ball_y));
        if (c.opponent) {
            world.opponent(9, xy(-9, c.ball_y));
        }
        Act_Harnel_Play_On play(world.interface());
        const Cycle cycle = run(play);
        EXPECT_TRUE(contains(cycle.trace, "kick_gettable_step = 11\n"));
        EXPECT_EQ(decision_of(cycle), c.decision);
    }
}

TEST(Act_Harnel_Play_On, ARunGoesOnWithoutTheLeadWhileTheBallIsOutOfSight) {
    struct Case {
        const char* name;
        D2_Vector keeper_at;
        D2_Vector ball;
        D2_Vector velocity;
        Decision decision;
    };
    const Case cases[] = {
        {"for the catch point", xy(-48, 0), xy(-35, 3), xy(-1.2, -0.1),
         Decision::Catch_Interception},
        {"for the kick point", xy(-45, 0), xy(-10, 3), xy(-0.5, 0), Decision::Kick_Interception},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(fresh_time());
        keeper(world, c.keeper_at);
        world.ball(c.ball, c.velocity);
        Act_Harnel_Play_On play(world.interface());
        ASSERT_EQ(decision_of(run(play)), c.decision);
        // The clone is taken while the run is under way, to show it carries the run too.
        const ref_count_ptr<Soccer_Action> copy = play.clone();

        // Not seen in this cycle, the ball leaves no lead to measure: only a run under way
        // goes on, in the copy as well.
        world.ball(c.ball + c.velocity, c.velocity * 0.94, -1).next_cycle();
        EXPECT_EQ(decision_of(run(play)), c.decision);
        EXPECT_EQ(decision_of(run(*copy)), c.decision);
        Act_Harnel_Play_On fresh(world.interface());
        EXPECT_EQ(decision_of(run(fresh)), Decision::Basic_Mode);

        // Seen again with an opponent at it, the lead is measured again.
        world.ball(c.ball + c.velocity * 1.94, c.velocity * 0.94 * 0.94)
            .opponent(9, c.ball + c.velocity * 1.94 + xy(0, 0.5))
            .next_cycle();
        EXPECT_EQ(decision_of(run(play)), Decision::Basic_Mode);
    }
}

// The play-on answer must equal the standalone basic mode's command, neck turn included. The
// assert confirms this world does give a neck turn to keep.
TEST(Act_Harnel_Play_On, TheBasicModeKeepsItsOwnNeckTurn) {
    Test_World world(fresh_time());
    keeper(world, xy(-45, 0), Degree(90));
    world.ball(xy(-10, 3)).opponent(9, xy(-10.5, 3));
    Act_Harnel_Basic_Mode alone(world.interface());
    reset_skill_caches();
    const Soccer_Composite_Command expected = alone.command();
    ASSERT_FALSE(expected.turn_neck_command().is_null());

    Act_Harnel_Play_On play(world.interface());
    const Cycle cycle = run(play);
    EXPECT_EQ(decision_of(cycle), Decision::Basic_Mode);
    EXPECT_EQ(text(cycle.command), text(expected));
    EXPECT_EQ(neck_text(cycle.command), neck_text(expected));
    // The basic mode's own neck turn: no second one is asked for.
    EXPECT_FALSE(contains(cycle.trace, "Act_Option_Turn_Neck_Face_To_Ball::action()\n"));
}

// The basic mode sends nothing here. Play on then asks the neck option to face the ball, which
// also sends no neck turn because the keeper already looks at it.
TEST(Act_Harnel_Play_On, ABasicModeAnswerWithoutANeckTurnIsGivenTheBallNeck) {
    // At the best place for a ball at the centre spot, already facing and looking at it: the
    // basic mode has nothing to send, not even a neck turn.
    Test_World world(fresh_time());
    keeper(world, xy(-35.185405880322 - 0.5, 0));
    world.ball(xy(0, 0)).opponent(9, xy(0.5, 0));
    Act_Harnel_Play_On play(world.interface());
    const Cycle cycle = run(play);
    EXPECT_EQ(decision_of(cycle), Decision::Basic_Mode);
    EXPECT_EQ(cycle.command.command_type(), No_Command);
    EXPECT_TRUE(cycle.command.turn_neck_command().is_null());
    EXPECT_TRUE(contains(cycle.trace, "Act_Option_Turn_Neck_Face_To_Ball::action()\n"));
}
