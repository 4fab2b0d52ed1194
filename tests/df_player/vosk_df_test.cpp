#include "df_player/vosk_df.h"

#include "action_cycle.h"
#include "basic_action/act_single_put_to.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/fullstate_info.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace action_cycle;

namespace {

// In play, we (the number given) at self_at and the ball resting at ball_at; the lines well
// apart.
void play_world(Test_World& world, int number, const D2_Vector& self_at, const D2_Vector& ball_at,
                Play_Mode mode = Play_Mode::Play_On) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(-45.0, 45.0);
    reset_skill_caches();
}

void set_referee(Test_World& world, Play_Mode_Reason reason, S_Side side) {
    world.snapshot().game_state.referee_message.reason = reason;
    world.snapshot().game_state.referee_message.side = side;
}

std::string body_text(const Soccer_Composite_Command& command) {
    std::string text = make_command_message(command.base_command());
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

const char* const sweeper_trace = "Act_Harnel_Sweeper::action()";

}  // namespace

TEST(Act_Vosk_Df, NeverFinishes) {
    Test_World world(100);
    play_world(world, 7, xy(-10, 0), xy(20, 0));
    Act_Vosk_Df player(world.interface(), "");
    EXPECT_FALSE(player.finished());
    player.command();
    EXPECT_FALSE(player.finished());
}

TEST(Act_Vosk_Df, TracesTheWorldFirstAndTheTrueOneFromAFullState) {
    Test_World world(100);
    play_world(world, 7, xy(-10, 2), xy(20, 0));
    world.ball(xy(20, 0), xy(0, 1), -2).self_neck(Degree(30));
    set_referee(world, Play_Mode_Reason::Foul, S_Side::Opponent_Team);
    Act_Vosk_Df player(world.interface(), "");
    const std::string trace = run(player).trace;
    EXPECT_EQ(trace.rfind("Act_Vosk_Df::action()\n"
                          "Play_Mode = Play On [Foul]\n"
                          "ball.coordinate = [20,0] (-2)\n"
                          "ball.velocity   = [0,1] [r = 1, theta = 90] (-2)\n"
                          "self.coordinate = [-10,2] (0)\n"
                          "self.velocity   = [0,0] [r = 0, theta = 0] (0)\n"
                          "self.body_angle = 0\n"
                          "self.neck_angle = 30\n",
                          0),
              0u)
        << trace;
    EXPECT_FALSE(contains(trace, "true ball: ["));

    Fullstate_Info truth;
    truth.ball_coordinate = xy(20.5, 0.5);
    truth.ball_velocity = xy(0, 0.9);
    truth.self.coordinate = xy(-10, 2.5);
    truth.teammate[6].coordinate = xy(-10, 2.5);
    truth.opponent[0].coordinate = xy(50, 1);
    world.snapshot().fullstate.info =
        ref_count_ptr<const Fullstate_Info>(new Fullstate_Info(truth));
    world.next_cycle();
    std::ostringstream expected;
    expected << "self.neck_angle = 30\n"
             << "true ball: [20.5,0.5][0,0.9]\n"
             << "true self: [-10,2.5][0,0]\n";
    for (int number = 1; number <= 11; ++number) {
        expected << "true teammate: [" << (number == 7 ? "-10,2.5" : "0,0") << "][0,0]\n";
    }
    for (int number = 1; number <= 11; ++number) {
        expected << "true opponent: [" << (number == 1 ? "50,1" : "0,0") << "][0,0]\n";
    }
    const std::string with_truth = run(player).trace;
    EXPECT_TRUE(contains(with_truth, expected.str())) << with_truth;
}

TEST(Act_Vosk_Df, SweepsForItsDefendersWhileTheBallIsDeepAndTheGoalMouthUnguarded) {
    struct Case {
        std::string role;
        D2_Vector ball;
        bool sweeps;
    };
    const Case cases[] = {
        {"-DF", xy(-40, 5), true},          {"-DF", xy(-40, -5), false},
        {"+DF", xy(-40, -5), true},         {"+SB", xy(-31, 0), false},
        {"-SB", xy(-31, 0.1), true},        {"+SB-Sweeper", xy(-31, 5), true},
        {"-SB-Sweeper", xy(-30, 0), false}, {"", xy(-40, 5), false},
        {"MF", xy(-40, -5), false},         {"test", xy(-45, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.ball);
        Test_World world(100);
        play_world(world, 2, xy(-45, 10), c.ball);
        Act_Vosk_Df player(world.interface(), c.role);
        EXPECT_EQ(contains(run(player).trace, sweeper_trace), c.sweeps);
    }
    Test_World world(100);
    play_world(world, 2, xy(-45, 10), xy(-40, 5), Play_Mode::Our_Free_Kick);
    Act_Vosk_Df player(world.interface(), "-SB-Sweeper");
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
}

TEST(Act_Vosk_Df, ATeammateGuardingTheGoalMouthKeepsTheSweeperOff) {
    struct Case {
        const char* name;
        D2_Vector at;
        int level;
        bool keeper;
        bool sweeps;
    };
    const Case cases[] = {
        {"in front of the goal", xy(-45, 0), 0, false, false},
        {"seen 40 cycles ago", xy(-45, 0), -40, false, false},
        {"seen 41 cycles ago", xy(-45, 0), -41, false, true},
        {"on the penalty area line", xy(-36, 9.16), 0, false, false},
        {"just outside the penalty area", xy(-35.9, 0), 0, false, true},
        {"wider than the goal area", xy(-45, -9.2), 0, false, true},
        {"our keeper", xy(-45, 0), 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        play_world(world, 2, xy(-45, 10), xy(-40, 5));
        world.teammate(3, c.at, c.level).goalies(c.keeper ? 3 : -1, -1);
        Act_Vosk_Df player(world.interface(), "-DF");
        EXPECT_EQ(contains(run(player).trace, sweeper_trace), c.sweeps);
    }
}

TEST(Act_Vosk_Df, AGuardArrivingEndsTheEpisodeAtOnce) {
    Test_World world(100);
    play_world(world, 2, xy(-45, 10), xy(-40, 5));
    Act_Vosk_Df player(world.interface(), "-DF");
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    // The ball on the other side: the episode under way goes on.
    world.ball(xy(-40, -5)).next_cycle();
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    world.teammate(3, xy(-45, 0)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
    // Cleared: the guard gone, the ball on the other side starts nothing.
    world.teammate(3, xy(-20, 0)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
}

TEST(Act_Vosk_Df, TheSweeperSideModeFollowsTheRole) {
    struct Case {
        std::string role;
        double y;
    };
    const Case cases[] = {{"-SB-Sweeper", 4}, {"+SB-Sweeper", 4}, {"+DF", 1.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        play_world(world, 2, xy(-50.5, 0), xy(-31, -1));
        Act_Vosk_Df player(world.interface(), c.role);
        run(player);
        EXPECT_EQ(world.interface().message(), "Positioning");
        EXPECT_EQ(world.interface().target_point().x(), -50.5);
        EXPECT_EQ(world.interface().target_point().y(), c.y);
    }
}

TEST(Act_Vosk_Df, AnEpisodeLasts75CyclesThenAFreshOneStarts) {
    Test_World world(100);
    play_world(world, 2, xy(-50.5, 0), xy(-31, -1));
    // A stale ball sets the sweeper looking for it.
    world.ball(xy(-31, -1), D2_Vector(), -5);
    Act_Vosk_Df player(world.interface(), "+DF");
    EXPECT_TRUE(contains(run(player).trace, "Act_Find_Ball::action()"));
    world.ball(xy(-31, -1), D2_Vector(), -3).time(174).step();
    EXPECT_TRUE(contains(run(player).trace, "Act_Find_Ball::action()"));
    // The fresh sweeper has not lost this ball.
    world.time(175).step();
    const std::string trace = run(player).trace;
    EXPECT_TRUE(contains(trace, sweeper_trace));
    EXPECT_FALSE(contains(trace, "Act_Find_Ball::action()"));
}

TEST(Act_Vosk_Df, BeforeKickOffWalksToItsFormationPointOrTurns) {
    struct Case {
        double offset;
        std::string body;
    };
    // Number 1 stands at (-34, 0) before the kick-off.
    const Case cases[] = {{1.0, "(move -34 0)"}, {0.99, "(turn 30)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Test_World world(0);
        play_world(world, 1, xy(-34 + c.offset, 0), xy(0, 0), Play_Mode::Before_Kick_Off);
        Act_Vosk_Df player(world.interface(), "");
        EXPECT_EQ(body_text(player.command()), c.body);
    }
}

TEST(Act_Vosk_Df, OnlyTurnsInTheModesItHasNoPartIn) {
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
        SCOPED_TRACE(play_mode_name(c.mode));
        Test_World world(100);
        // A stale ball at our feet: the full decision looks for it first.
        play_world(world, 7, xy(0, 0), xy(0.5, 0), c.mode);
        world.ball(xy(0.5, 0), D2_Vector(), -9);
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(body_text(cycle.command) == "(turn 30)", c.turns);
        EXPECT_EQ(contains(cycle.trace, "Act_Find_Ball::action()"), !c.turns);
    }
}

TEST(Act_Vosk_Df, LooksForABallNotSeenForMoreThanEightCycles) {
    struct Case {
        int level;
        bool searched;
    };
    const Case cases[] = {{-8, false}, {-9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Test_World world(100);
        play_world(world, 7, xy(-10, 0), xy(20, 0));
        world.ball(xy(20, 0), D2_Vector(), c.level);
        Act_Vosk_Df player(world.interface(), "");
        EXPECT_EQ(contains(run(player).trace, "Act_Find_Ball::action()"), c.searched);
    }
}

TEST(Act_Vosk_Df, TheKickOffKickLeavesTheBallJustInOurHalf) {
    Test_World world(0);
    play_world(world, 9, xy(-0.5, 0), xy(0, 0), Play_Mode::Our_Kick_Off);
    Act_Vosk_Df player(world.interface(), "FW");
    const Cycle cycle = run(player);
    const Soccer_Composite_Command put = single_put_command(world.interface(), xy(-1, 0));
    ASSERT_EQ(cycle.command.command_type(), Kick_Command);
    EXPECT_EQ(body_text(cycle.command), body_text(put));
    // Rolling freely after the kick, the ball comes to rest at (-1, 0).
    const D2_Vector velocity = single_put_velocity(world.interface(), xy(-1, 0));
    const D2_Vector rest =
        world.interface().sserver_param().ball_future_point(xy(0, 0), velocity, 1000);
    EXPECT_NEAR(rest.x(), -1, 1e-6);
    EXPECT_NEAR(rest.y(), 0, 1e-6);
    EXPECT_FALSE(contains(cycle.trace, "Act_Defensive_Kick"));
}

TEST(Act_Vosk_Df, ClearsABallAtHisFeetInOurHalfWhenTheTableHoldsElsePlaysTheTable) {
    struct Case {
        double ball_x;
        bool defensive;
    };
    // Alone with an opponent right ahead, the table keeps the ball: in our half (the halfway
    // line included) he clears it instead.
    const Case cases[] = {{0, true}, {0.1, false}};
    long time = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        // The pass-course table is kept for its world time: each case has its own.
        Test_World world(++time);
        play_world(world, 7, xy(c.ball_x - 0.5, 0), xy(c.ball_x, 0));
        world.opponent(9, xy(c.ball_x + 3, 1), 0, Degree(180));
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Defensive_Kick::action()"), c.defensive)
            << cycle.trace;
        EXPECT_EQ(world.interface().message() == "Keep_Ball", !c.defensive);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
    }
}

TEST(Act_Vosk_Df, LeavesOurKeepersRestartsToHim) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        S_Side side;
        bool kicks;
    };
    const Case cases[] = {
        {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, S_Side::Unknown, true},
        {"our goal kick", Play_Mode::Our_Goal_Kick, Play_Mode_Reason::Unknown, S_Side::Unknown,
         false},
        {"our keeper's free kick", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
         S_Side::Our_Team, false},
        {"our free kick for a foul", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul,
         S_Side::Opponent_Team, true},
    };
    long time = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass-course table is kept for its world time: each case has its own.
        Test_World world(++time);
        play_world(world, 7, xy(-40, 0), xy(-39.5, 0), c.mode);
        set_referee(world, c.reason, c.side);
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Defensive_Kick::action()"), c.kicks);
        // Not kicked, the decision goes on to the main queue's rules.
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), !c.kicks);
    }
}

TEST(Act_Vosk_Df, RestsWhenTiredOutsideOurThird) {
    struct Case {
        double ball_x;
        double stamina;
        bool rests;
    };
    const Case cases[] = {{-30, 1000, true}, {-30.1, 1000, false}, {-30, 1000.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball_x << " " << c.stamina);
        Test_World world(100);
        play_world(world, 7, xy(0, 20), xy(c.ball_x, 0));
        world.self(7, xy(0, 20), Degree(0), c.stamina).teammate(3, xy(c.ball_x, 0.5));
        Act_Vosk_Df player(world.interface(), "");
        EXPECT_EQ(contains(run(player).trace, "Act_Recover_Stamina::action()"), c.rests);
    }
}

TEST(Act_Vosk_Df, StepsOutOfOffside) {
    Test_World world(100);
    play_world(world, 10, xy(47, 0), xy(0, 0));
    world.teammate(3, xy(0.5, 0));
    Act_Vosk_Df player(world.interface(), "");
    EXPECT_TRUE(contains(run(player).trace, "Act_Avoid_Offside::action()"));
}

TEST(Act_Vosk_Df, GoesForTheBallWhenFirstOfHisSideDefendersGivingAStep) {
    struct Case {
        std::string role;
        bool intercepts;
    };
    // We and teammate 3 stand the same way off the ball, so we reach it in the same step.
    const Case cases[] = {{"", true}, {"MF", true}, {"-DF", false}, {"+SB-Sweeper", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        play_world(world, 7, xy(-10, -5), xy(-10, 0));
        world.self(7, xy(-10, -5), Degree(90)).teammate(3, xy(-10, 5), 0, Degree(-90));
        Act_Vosk_Df player(world.interface(), c.role);
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
        EXPECT_TRUE(contains(cycle.trace,
                             "\nself_access_step = 5\nteammate_access_step = 5\n"
                             "get_ball_handicap = " +
                                 std::string(c.intercepts ? "0" : "1") + "\n"))
            << cycle.trace;
    }
}

TEST(Act_Vosk_Df, NoInterceptionInTheModesThatForbidIt) {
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
        play_world(world, 7, c.ball + xy(0, -3), c.ball, c.mode);
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
        EXPECT_FALSE(contains(cycle.trace, "self_access_step"));
    }
}

TEST(Act_Vosk_Df, LeavesABallFarAheadToAnOpponentWhoIsThereAsEarly) {
    struct Case {
        const char* name;
        bool opponent_ahead;
        bool intercepts;
    };
    const Case cases[] = {{"nobody ahead", false, true}, {"an opponent ahead", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        play_world(world, 7, xy(0, 0), xy(2, 0));
        world.ball(xy(2, 0), xy(2.5, 0));
        if (c.opponent_ahead) {
            world.opponent(9, xy(20, 1), 0, Degree(180));
        }
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_TRUE(contains(cycle.trace, "\ngettable_at_forward_point = 1\n")) << cycle.trace;
        EXPECT_EQ(contains(cycle.trace, "\ndon't push 'get ball'\n"), !c.intercepts);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
    }
}

TEST(Act_Vosk_Df, DashPowerFollowsStaminaAndSupport) {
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
        play_world(world, 5, xy(-40, 0), xy(0, 0));
        world.self(5, xy(-40, 0), Degree(0), c.stamina).teammate(c.mate, xy(0.5, 0));
        Act_Vosk_Df player(world.interface(), "");
        EXPECT_EQ(body_text(player.command()), c.body);
    }
}

TEST(Act_Vosk_Df, LooksAroundElevenCyclesAfterTheLastLookOrSevenForANearStaleBall) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.ball_level);
        Test_World world(c.time);
        play_world(world, 7, xy(-10, 0), xy(0, 0));
        world.ball(xy(0, 0), D2_Vector(), c.ball_level).teammate(3, xy(0.5, 0));
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), c.looks) << cycle.trace;
    }
}

TEST(Act_Vosk_Df, MovesWithATolerance2FromTheBall30Away) {
    struct Case {
        double ball_x;
        bool moves;
    };
    // Our point is (-25, 0), 1.75 ahead; a teammate reaches the ball first.
    const Case cases[] = {{3.25, false}, {3.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(5);
        play_world(world, 3, xy(-26.75, 0), xy(c.ball_x, 0));
        world.defense_lines(-20, 15).teammate(9, xy(c.ball_x + 0.5, 0));
        Act_Vosk_Df player(world.interface(), "");
        ASSERT_EQ(player.positioning_target().x(), -25);
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Move_To_Fragment::action()"), c.moves);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), !c.moves);
    }
}

TEST(Act_Vosk_Df, ACopyCarriesOnFromTheSameState) {
    Test_World world(100);
    play_world(world, 7, xy(-10, 0), xy(20, 0));
    world.ball(xy(20, 0), D2_Vector(), -9);
    Act_Vosk_Df player(world.interface(), "");
    run(player);
    const ref_count_ptr<Soccer_Action> copy = player.clone();
    world.ball(xy(20, 0), D2_Vector(), -3).next_cycle();
    EXPECT_TRUE(contains(run(*copy).trace, "Act_Find_Ball::action()"));
}

TEST(Act_Vosk_Df, AddsANeckTurnToTheBodyCommand) {
    Test_World world(5);
    play_world(world, 5, xy(-40, 0), xy(0, 0));
    world.teammate(9, xy(0.5, 0));
    Act_Vosk_Df player(world.interface(), "");
    const Soccer_Composite_Command command = player.command();
    EXPECT_EQ(body_text(command), "(dash 75)");
    EXPECT_FALSE(command.turn_neck_command().is_null());
}
