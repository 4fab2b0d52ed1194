/*
 * Shared cases for the decision of a formation player, run once for each strategy type that
 * instantiates the suite. Each test builds a Test_World at a chosen time, places the players and
 * ball with formation_world::place, builds the strategy with the world's interface and a role
 * string, and asks for one or more commands. Results are judged by the body command line, by the
 * interface's message or target point, or by which action names appear in the trace that decide
 * keeps. traced only answers about the latest decide, so it must follow one. A new test must also
 * be named in the registration at the end.
 */
#pragma once

// The cases of the decision that the test strategy and the second team's defender share, run
// for each strategy by its own test file:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Act_Test, Formation_Play_Decision, Act_Test);

#include "action_cycle.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "formation_world.h"
#include "stream_capture.h"
#include "test_world.h"
#include "xy.h"

#include <gtest/gtest.h>

#include <string>

// Fixture for one strategy type: trace holds only what the most recent decide captured, so each
// traced call asks about that single cycle.
template <class Strategy>
class Formation_Play_Decision : public testing::Test {
protected:
    // Asks the player for one cycle's command; what it traced meanwhile stays in trace.
    Soccer_Composite_Command decide(Soccer_Action& player) {
        // The capture exists before the command and is read while it still lives, so trace gets
        // exactly this cycle's lines; each decide replaces the trace of the one before.
        Trace_Capture capture;
        const Soccer_Composite_Command command = player.command();
        trace = capture.text();
        return command;
    }

    // Before any decide the trace is empty, so any non-empty part gives false.
    bool traced(const std::string& part) const { return contains(trace, part); }

    // Its presence in the trace means the sweeper action ran in that cycle.
    static constexpr const char* sweeper_trace = "Act_Harnel_Sweeper::action()";

    std::string trace;
};

TYPED_TEST_SUITE_P(Formation_Play_Decision);

TYPED_TEST_P(Formation_Play_Decision, NeverFinishes) {
    // Number 7, the ball 30 ahead at (20, 0); finished() must stay false both before and after a
    // command.
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 0), xy(20, 0));
    TypeParam player(world.interface(), "");
    EXPECT_FALSE(player.finished());
    player.command();
    EXPECT_FALSE(player.finished());
}

TYPED_TEST_P(Formation_Play_Decision, SweepsForItsDefendersWhileTheBallIsDeepOnTheirSide) {
    struct Case {
        D2_Vector self;
        Play_Mode mode;
        std::string role;
        D2_Vector ball;
        bool sweeps;
    };
    const D2_Vector at_goal = xy(-45, 0);
    const D2_Vector aside = xy(-45, 10);
    const Play_Mode on = Play_Mode::Play_On;
    // As the cases show: a role with + sweeps for a ball with y below 0, one with - for y above 0,
    // a -Sweeper role takes either side; x -31 is deep enough and x -30 is not; "", "MF", "test"
    // and a free kick of ours never sweep.
    const Case cases[] = {
        {at_goal, on, "+DF", xy(-31, 0), false},
        {at_goal, on, "+DF", xy(-31, -0.1), true},
        {at_goal, on, "+SB", xy(-31, -5), true},
        {at_goal, on, "+SB", xy(-31, 5), false},
        {at_goal, on, "-DF", xy(-31, 5), true},
        {at_goal, on, "-SB", xy(-31, -5), false},
        {at_goal, on, "-SB-Sweeper", xy(-31, 0), true},
        {at_goal, on, "+SB-Sweeper", xy(-31, 5), true},
        {at_goal, on, "-SB-Sweeper", xy(-30, 0), false},
        {at_goal, on, "", xy(-40, 5), false},
        {at_goal, on, "MF", xy(-40, -5), false},
        {at_goal, Play_Mode::Our_Free_Kick, "-SB-Sweeper", xy(-40, 5), false},
        {aside, on, "-DF", xy(-40, 5), true},
        {aside, on, "-DF", xy(-40, -5), false},
        {aside, on, "+DF", xy(-40, -5), true},
        {aside, on, "+SB", xy(-31, 0), false},
        {aside, on, "-SB", xy(-31, 0.1), true},
        {aside, on, "+SB-Sweeper", xy(-31, 5), true},
        {aside, on, "-SB-Sweeper", xy(-30, 0), false},
        {aside, on, "", xy(-40, 5), false},
        {aside, on, "MF", xy(-40, -5), false},
        {aside, on, "test", xy(-45, 0), false},
        {aside, Play_Mode::Our_Free_Kick, "-SB-Sweeper", xy(-40, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.self << " " << play_mode_name(c.mode) << " " << c.role << " " << c.ball);
        // A fresh world and player for each case, so no sweeper episode from an earlier case
        // carries over.
        Test_World world(100);
        formation_world::place(world, c.mode, 2, c.self, c.ball);
        TypeParam player(world.interface(), c.role);
        this->decide(player);
        EXPECT_EQ(this->traced(this->sweeper_trace), c.sweeps);
    }
}

TYPED_TEST_P(Formation_Play_Decision, TheSweeperSideModeFollowsTheRole) {
    struct Case {
        std::string role;
        double y;
    };
    // Standing at (-50.5, 0) with the ball at (-31, -1), the sweeper roles aim 4 across and +DF
    // 1.75, both keeping x -50.5.
    const Case cases[] = {{"-SB-Sweeper", 4}, {"+SB-Sweeper", 4}, {"+DF", 1.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 2, xy(-50.5, 0), xy(-31, -1));
        TypeParam player(world.interface(), c.role);
        this->decide(player);
        EXPECT_EQ(world.interface().message(), "Positioning");
        EXPECT_EQ(world.interface().target_point().x(), -50.5);
        EXPECT_EQ(world.interface().target_point().y(), c.y);
    }
}

TYPED_TEST_P(Formation_Play_Decision, AnEpisodeRunsOnUntilTheBallLeavesTheDeepAreaOrItsTimeIsOut) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 2, xy(-45, 0), xy(-31, -1));
    // The same player object serves every cycle below, so its episode state carries from one
    // decide to the next.
    TypeParam player(world.interface(), "+DF");
    this->decide(player);
    EXPECT_TRUE(this->traced(this->sweeper_trace));
    // The ball on his own side no longer starts an episode, but the one under way goes on.
    world.ball(xy(-31, 1)).next_cycle();
    this->decide(player);
    EXPECT_TRUE(this->traced(this->sweeper_trace));
    // Out of the deep area it ends at once, and does not come back on his own side.
    world.ball(xy(-30, 1)).next_cycle();
    this->decide(player);
    EXPECT_FALSE(this->traced(this->sweeper_trace));
    // Back at x -31 the ball is deep again, but +DF starts only for y below 0, and y 1 is not.
    world.ball(xy(-31, 1)).next_cycle();
    this->decide(player);
    EXPECT_FALSE(this->traced(this->sweeper_trace));
}

TYPED_TEST_P(Formation_Play_Decision, AnEpisodeLasts75CyclesThenAFreshOneStarts) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 2, xy(-50.5, 0), xy(-31, -1));
    // A stale ball sets the sweeper looking for it.
    world.ball(xy(-31, -1), D2_Vector(), -5);
    TypeParam player(world.interface(), "+DF");
    this->decide(player);
    EXPECT_TRUE(this->traced("Act_Find_Ball::action()"));
    // Time 174 is 74 cycles after the episode began at 100: the old sweeper still searches, though
    // the ball is now at level -3.
    world.ball(xy(-31, -1), D2_Vector(), -3).time(174).step();
    this->decide(player);
    EXPECT_TRUE(this->traced("Act_Find_Ball::action()"));
    // The fresh sweeper has not lost this ball.
    world.time(175).step();
    this->decide(player);
    EXPECT_TRUE(this->traced(this->sweeper_trace));
    EXPECT_FALSE(this->traced("Act_Find_Ball::action()"));
}

TYPED_TEST_P(Formation_Play_Decision, BeforeKickOffWalksToItsFormationPointOrTurns) {
    struct Case {
        double offset;
        std::string body;
    };
    // Number 1 stands at (-34, 0) before the kick-off.
    const Case cases[] = {{1.0, "(move -34 0)"}, {0.99, "(turn 30)"}};
    // At 1.0 from (-34, 0) the player is moved back onto the point; at 0.99 he counts as there and
    // only turns 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Test_World world(0);
        formation_world::place(world, Play_Mode::Before_Kick_Off, 1, xy(-34 + c.offset, 0),
                               xy(0, 0));
        TypeParam player(world.interface(), "");
        EXPECT_EQ(action_cycle::body_line(player.command()), c.body);
    }
}

TYPED_TEST_P(Formation_Play_Decision, OnlyTurnsInTheModesItHasNoPartIn) {
    struct Case {
        Play_Mode mode;
        bool turns;
    };
    const Case cases[] = {
        {Play_Mode::Unknown, true},
        {Play_Mode::Time_Over, true},
        {Play_Mode::Our_Goal, true},
        {Play_Mode::Our_Catch, true},
        {Play_Mode::Opponent_Kick_Off, true},
        {Play_Mode::Opponent_Free_Kick, true},
        {Play_Mode::Opponent_Goal, true},
        {Play_Mode::Opponent_Catch, true},
        {Play_Mode::Opponent_Kick_In, false},
        {Play_Mode::Opponent_Corner_Kick, false},
        {Play_Mode::Opponent_Goal_Kick, false},
        {Play_Mode::Our_Kick_In, false},
    };
    for (const Case& c : cases) {
        // -9 is one cycle past the eight that LooksForABallNotSeenForMoreThanEightCycles allows; 0
        // is a ball seen this cycle.
        for (const int ball_level : {-9, 0}) {
            SCOPED_TRACE(testing::Message() << play_mode_name(c.mode) << " " << ball_level);
            Test_World world(100);
            // A ball at our feet; stale, the full decision looks for it first.
            formation_world::place(world, c.mode, 7, xy(0, 0), xy(0.5, 0));
            world.ball(xy(0.5, 0), D2_Vector(), ball_level);
            TypeParam player(world.interface(), "");
            const std::string body = action_cycle::body_line(this->decide(player));
            // With a stale ball, a mode with a part in play looks for the ball instead of turning,
            // and a turning mode never searches.
            if (ball_level < -8) {
                EXPECT_EQ(body == "(turn 30)", c.turns);
                EXPECT_EQ(this->traced("Act_Find_Ball::action()"), !c.turns);
            } else if (c.turns) {
                EXPECT_EQ(body, "(turn 30)");
                EXPECT_FALSE(this->traced("Act_Test_Dribble_To_Fragment"));
            }
        }
    }
}

TYPED_TEST_P(Formation_Play_Decision, LooksForABallNotSeenForMoreThanEightCycles) {
    struct Case {
        int level;
        bool searched;
    };
    // -8 is the last level treated as seen; -9 starts the search.
    const Case cases[] = {{-8, false}, {-9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 0), xy(20, 0));
        world.ball(xy(20, 0), D2_Vector(), c.level);
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Find_Ball::action()"), c.searched);
    }
}

TYPED_TEST_P(Formation_Play_Decision, RestsWhenTiredOutsideOurThird) {
    struct Case {
        double ball_x;
        double stamina;
        bool rests;
    };
    // Rest needs both stamina at most 1000 and the ball at x -30 or more: -30.1 or 1000.1 each
    // ends it. Teammate 3 stands half a unit from the ball.
    const Case cases[] = {{-30, 1000, true}, {-30.1, 1000, false}, {-30, 1000.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball_x << " " << c.stamina);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(0, 20), xy(c.ball_x, 0));
        world.self(7, xy(0, 20), Degree(0), c.stamina).teammate(3, xy(c.ball_x, 0.5));
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Recover_Stamina::action()"), c.rests);
    }
}

TYPED_TEST_P(Formation_Play_Decision, StepsOutOfOffside) {
    Test_World world(100);
    // Number 10 stands at x 47 while teammate 3 has the midfield ball within reach.
    formation_world::place(world, Play_Mode::Play_On, 10, xy(47, 0), xy(0, 0));
    world.teammate(3, xy(0.5, 0));
    TypeParam player(world.interface(), "");
    this->decide(player);
    EXPECT_TRUE(this->traced("Act_Avoid_Offside::action()"));
}

TYPED_TEST_P(Formation_Play_Decision, GoesForTheBallWhenFirstOfHisSideDefendersGivingAStep) {
    struct Case {
        std::string role;
        bool intercepts;
    };
    // We and teammate 3 stand the same way off the ball, so we reach it in the same step.
    const Case cases[] = {{"", true}, {"MF", true}, {"-DF", false}, {"+SB-Sweeper", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, -5), xy(-10, 0));
        world.self(7, xy(-10, -5), Degree(90)).teammate(3, xy(-10, 5), 0, Degree(-90));
        TypeParam player(world.interface(), c.role);
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
        // The trace shows both computed steps and the handicap, 0 for the roles that intercept and
        // 1 for the others.
        EXPECT_TRUE(
            this->traced("\nself_access_step = 5\nteammate_access_step = 5\n"
                         "get_ball_handicap = " +
                         std::string(c.intercepts ? "0" : "1") + "\n"))
            << this->trace;
    }
}

TYPED_TEST_P(Formation_Play_Decision, NoInterceptionInTheModesThatForbidIt) {
    struct Case {
        Play_Mode mode;
        D2_Vector ball;
    };
    const Case cases[] = {{Play_Mode::Our_Goal_Kick, xy(-10, 0)},
                          {Play_Mode::Opponent_Kick_In, xy(-10, 0)},
                          {Play_Mode::Opponent_Corner_Kick, xy(-10, 0)},
                          {Play_Mode::Our_Free_Kick, xy(-40, 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        Test_World world(100);
        // The player stands 3 below the ball in y; in these modes neither the interception nor its
        // access steps are computed.
        formation_world::place(world, c.mode, 7, c.ball + xy(0, -3), c.ball);
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_FALSE(this->traced("Act_Get_Ball_Fragment_Devel::action()"));
        EXPECT_FALSE(this->traced("self_access_step"));
    }
}

TYPED_TEST_P(Formation_Play_Decision, LeavesABallFarAheadToAnOpponentWhoIsThereAsEarly) {
    struct Case {
        const char* name;
        bool opponent_ahead;
        bool intercepts;
    };
    const Case cases[] = {{"nobody ahead", false, true}, {"an opponent ahead", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(0, 0), xy(2, 0));
        // The ball at (2, 0) moves 2.5 a cycle along x, away from the player at the origin.
        world.ball(xy(2, 0), xy(2.5, 0));
        if (c.opponent_ahead) {
            // Opponent 9 stands ahead on the ball's line at (20, 1), facing back toward it.
            world.opponent(9, xy(20, 1), 0, Degree(180));
        }
        TypeParam player(world.interface(), "");
        this->decide(player);
        // In both cases the ball can be reached at a point ahead; only the opponent's presence
        // turns the interception off.
        EXPECT_TRUE(this->traced("\ngettable_at_forward_point = 1\n")) << this->trace;
        EXPECT_EQ(this->traced("\ndon't push 'get ball'\n"), !c.intercepts);
        EXPECT_EQ(this->traced("Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
    }
}

TYPED_TEST_P(Formation_Play_Decision, LooksAroundAtTheLatestElevenCyclesAfterTheLastLook) {
    struct Case {
        long time;
        bool looks;
    };
    // At time 11 the player looks around; at time 10 he moves toward his point instead.
    const Case cases[] = {{10, false}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Test_World world(c.time);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 20), xy(20, 0));
        world.teammate(3, xy(20.5, 0));
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Get_Info::action()"), c.looks);
        EXPECT_EQ(this->traced("Act_Move_To_Fragment::action()"), !c.looks);
    }
}

TYPED_TEST_P(Formation_Play_Decision, TheEarlyLookTakesAStaleBallAtMost15Away) {
    struct Case {
        double distance;
        bool looks;
    };
    // The stale ball (level -6) at time 7 still prompts the look up to 15 away, inclusive; 15.1 is
    // too far.
    const Case cases[] = {{14.9, true}, {15, true}, {15.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Test_World world(7);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(-c.distance, 0), xy(0, 0));
        world.ball(xy(0, 0), D2_Vector(), -6).teammate(3, xy(0.5, 0));
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Get_Info::action()"), c.looks);
    }
}

TYPED_TEST_P(Formation_Play_Decision, LooksAroundFromSevenCyclesOnForANearStaleBall) {
    struct Case {
        long time;
        int ball_level;
        bool looks;
    };
    // Teammate 3 at the ball; the ball 10 from us.
    const Case cases[] = {
        {10, 0, false}, {11, 0, true},  {6, -6, false},
        {7, -6, true},  {10, -6, true}, {7, -5, false},
    };
    // A fresh ball (level 0) prompts the look only from time 11; a ball at level -6 from time 7
    // on; level -5 at time 7 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.ball_level);
        Test_World world(c.time);
        formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 0), xy(0, 0));
        world.ball(xy(0, 0), D2_Vector(), c.ball_level).teammate(3, xy(0.5, 0));
        TypeParam player(world.interface(), "");
        this->decide(player);
        EXPECT_EQ(this->traced("Act_Get_Info::action()"), c.looks) << this->trace;
    }
}

TYPED_TEST_P(Formation_Play_Decision, DashPowerFollowsStaminaAndSupport) {
    struct Case {
        const char* name;
        int mate;
        double stamina;
        std::string body;
    };
    // Teammate 3 (a defender) or 9 reaches the ball first; we are far behind, facing our point.
    const Case cases[] = {
        {"tired, moving up", 9, 1400, "(dash 15)"},
        {"rested a little, moving up", 9, 1800, "(dash 25)"},
        {"fresh", 9, 3500, "(dash 75)"},
        {"supporting a defender", 3, 2600, "(dash 100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(5);
        formation_world::place(world, Play_Mode::Play_On, 5, xy(-40, 0), xy(0, 0));
        world.self(5, xy(-40, 0), Degree(0), c.stamina).teammate(c.mate, xy(0.5, 0));
        TypeParam player(world.interface(), "");
        EXPECT_EQ(action_cycle::body_line(player.command()), c.body);
    }
}

TYPED_TEST_P(Formation_Play_Decision, AddsANeckTurnToTheBodyCommand) {
    Test_World world(5);
    formation_world::place(world, Play_Mode::Play_On, 5, xy(-40, 0), xy(0, 0));
    world.teammate(9, xy(0.5, 0));
    TypeParam player(world.interface(), "");
    // The fresh case of the dash table: a 75 dash, and a neck turn set in the same composite
    // command.
    const Soccer_Composite_Command command = player.command();
    EXPECT_EQ(action_cycle::body_line(command), "(dash 75)");
    EXPECT_FALSE(command.turn_neck_command().is_null());
}

TYPED_TEST_P(Formation_Play_Decision, ACopyCarriesOnFromTheSameState) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 0), xy(20, 0));
    // Level -9 makes the first decide start a ball search.
    world.ball(xy(20, 0), D2_Vector(), -9);
    TypeParam player(world.interface(), "");
    this->decide(player);
    const ref_count_ptr<Soccer_Action> copy = player.clone();
    // A fresh player at level -3 would not search, so the copy's search shows it kept the
    // original's state.
    world.ball(xy(20, 0), D2_Vector(), -3).next_cycle();
    this->decide(*copy);
    EXPECT_TRUE(this->traced("Act_Find_Ball::action()"));
}

// Each TYPED_TEST_P above must be named here; gtest reports an error when a suite's tests and this
// list differ.
REGISTER_TYPED_TEST_SUITE_P(
    Formation_Play_Decision, NeverFinishes, SweepsForItsDefendersWhileTheBallIsDeepOnTheirSide,
    TheSweeperSideModeFollowsTheRole, AnEpisodeRunsOnUntilTheBallLeavesTheDeepAreaOrItsTimeIsOut,
    AnEpisodeLasts75CyclesThenAFreshOneStarts, BeforeKickOffWalksToItsFormationPointOrTurns,
    OnlyTurnsInTheModesItHasNoPartIn, LooksForABallNotSeenForMoreThanEightCycles,
    RestsWhenTiredOutsideOurThird, StepsOutOfOffside,
    GoesForTheBallWhenFirstOfHisSideDefendersGivingAStep, NoInterceptionInTheModesThatForbidIt,
    LeavesABallFarAheadToAnOpponentWhoIsThereAsEarly,
    LooksAroundAtTheLatestElevenCyclesAfterTheLastLook,
    LooksAroundFromSevenCyclesOnForANearStaleBall, TheEarlyLookTakesAStaleBallAtMost15Away,
    DashPowerFollowsStaminaAndSupport, AddsANeckTurnToTheBodyCommand,
    ACopyCarriesOnFromTheSameState);
