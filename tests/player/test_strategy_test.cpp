#include "player/test.h"

#include "action_cycle.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "soccer_basic_lib/command_message.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

using namespace action_cycle;

namespace {

// In play, we (the number given) at self_at and the ball resting at ball_at; the lines well
// apart, teammate 3 always somewhere.
void play_world(Test_World& world, int number, const D2_Vector& self_at, const D2_Vector& ball_at,
                Play_Mode mode = Play_Mode::Play_On) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(-45.0, 45.0);
    reset_skill_caches();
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

TEST(Act_Test, NeverFinishes) {
    Test_World world(100);
    play_world(world, 7, xy(-10, 0), xy(20, 0));
    Act_Test player(world.interface(), "");
    EXPECT_FALSE(player.finished());
    player.command();
    EXPECT_FALSE(player.finished());
}

TEST(Act_Test, SweepsForItsDefendersWhileTheBallIsDeepOnTheirSide) {
    struct Case {
        std::string role;
        D2_Vector ball;
        bool sweeps;
    };
    const Case cases[] = {
        {"+DF", xy(-31, 0), false},         {"+DF", xy(-31, -0.1), true},
        {"+SB", xy(-31, -5), true},         {"+SB", xy(-31, 5), false},
        {"-DF", xy(-31, 5), true},          {"-SB", xy(-31, -5), false},
        {"-SB-Sweeper", xy(-31, 0), true},  {"+SB-Sweeper", xy(-31, 5), true},
        {"-SB-Sweeper", xy(-30, 0), false}, {"", xy(-40, 5), false},
        {"MF", xy(-40, -5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.ball);
        Test_World world(100);
        play_world(world, 2, xy(-45, 0), c.ball);
        Act_Test player(world.interface(), c.role);
        EXPECT_EQ(contains(run(player).trace, sweeper_trace), c.sweeps);
    }
    Test_World world(100);
    play_world(world, 2, xy(-45, 0), xy(-40, 5), Play_Mode::Our_Free_Kick);
    Act_Test player(world.interface(), "-SB-Sweeper");
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
}

TEST(Act_Test, TheSweeperSideModeFollowsTheRole) {
    struct Case {
        std::string role;
        double y;
    };
    const Case cases[] = {{"-SB-Sweeper", 4}, {"+SB-Sweeper", 4}, {"+DF", 1.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        play_world(world, 2, xy(-50.5, 0), xy(-31, -1));
        Act_Test player(world.interface(), c.role);
        run(player);
        EXPECT_EQ(world.interface().message(), "Positioning");
        EXPECT_EQ(world.interface().target_point().x(), -50.5);
        EXPECT_EQ(world.interface().target_point().y(), c.y);
    }
}

TEST(Act_Test, AnEpisodeRunsOnUntilTheBallLeavesTheDeepAreaOrItsTimeIsOut) {
    Test_World world(100);
    play_world(world, 2, xy(-45, 0), xy(-31, -1));
    Act_Test player(world.interface(), "+DF");
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    // The ball on his own side no longer starts an episode, but the one under way goes on.
    world.ball(xy(-31, 1)).next_cycle();
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    // Out of the deep area it ends at once, and does not come back on his own side.
    world.ball(xy(-30, 1)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
    world.ball(xy(-31, 1)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
}

TEST(Act_Test, AnEpisodeLasts75CyclesThenAFreshOneStarts) {
    Test_World world(100);
    play_world(world, 2, xy(-50.5, 0), xy(-31, -1));
    // A stale ball sets the sweeper looking for it.
    world.ball(xy(-31, -1), D2_Vector(), -5);
    Act_Test player(world.interface(), "+DF");
    EXPECT_TRUE(contains(run(player).trace, "Act_Find_Ball::action()"));
    world.ball(xy(-31, -1), D2_Vector(), -3).time(174).step();
    EXPECT_TRUE(contains(run(player).trace, "Act_Find_Ball::action()"));
    // The fresh sweeper has not lost this ball.
    world.time(175).step();
    const std::string trace = run(player).trace;
    EXPECT_TRUE(contains(trace, sweeper_trace));
    EXPECT_FALSE(contains(trace, "Act_Find_Ball::action()"));
}

TEST(Act_Test, BeforeKickOffWalksToItsFormationPointOrTurns) {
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
        Act_Test player(world.interface(), "");
        EXPECT_EQ(body_text(player.command()), c.body);
    }
}

TEST(Act_Test, OnlyTurnsInTheModesItHasNoPartIn) {
    const Play_Mode modes[] = {Play_Mode::Unknown,           Play_Mode::Time_Over,
                               Play_Mode::Our_Goal,          Play_Mode::Our_Catch,
                               Play_Mode::Opponent_Kick_Off, Play_Mode::Opponent_Free_Kick,
                               Play_Mode::Opponent_Goal,     Play_Mode::Opponent_Catch};
    for (const Play_Mode mode : modes) {
        SCOPED_TRACE(play_mode_name(mode));
        Test_World world(100);
        play_world(world, 7, xy(0, 0), xy(0.5, 0), mode);
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(body_text(cycle.command), "(turn 30)");
        EXPECT_FALSE(contains(cycle.trace, "Act_Test_Dribble_To_Fragment"));
    }
}

TEST(Act_Test, DribblesABallAtHisFeetButLeavesOurKeepersRestartsToHim) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        S_Side side;
        bool dribbles;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        play_world(world, 7, xy(-40, 0), xy(-39.5, 0), c.mode);
        world.snapshot().game_state.referee_message.reason = c.reason;
        world.snapshot().game_state.referee_message.side = c.side;
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Test_Dribble_To_Fragment::action()"), c.dribbles);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
    }
}

TEST(Act_Test, LooksForABallNotSeenForMoreThanEightCycles) {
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
        Act_Test player(world.interface(), "");
        EXPECT_EQ(contains(run(player).trace, "Act_Find_Ball::action()"), c.searched);
    }
}

TEST(Act_Test, RestsWhenTiredOutsideOurThird) {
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
        Act_Test player(world.interface(), "");
        EXPECT_EQ(contains(run(player).trace, "Act_Recover_Stamina::action()"), c.rests);
    }
}

TEST(Act_Test, StepsOutOfOffside) {
    Test_World world(100);
    play_world(world, 10, xy(47, 0), xy(0, 0));
    world.teammate(3, xy(0.5, 0));
    Act_Test player(world.interface(), "");
    EXPECT_TRUE(contains(run(player).trace, "Act_Avoid_Offside::action()"));
}

TEST(Act_Test, GoesForTheBallWhenFirstOfHisSideDefendersGivingAStep) {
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
        Act_Test player(world.interface(), c.role);
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
        EXPECT_TRUE(contains(cycle.trace,
                             "\nself_access_step = 5\nteammate_access_step = 5\n"
                             "get_ball_handicap = " +
                                 std::string(c.intercepts ? "0" : "1") + "\n"))
            << cycle.trace;
    }
}

TEST(Act_Test, NoInterceptionInTheModesThatForbidIt) {
    const Play_Mode modes[] = {Play_Mode::Our_Goal_Kick, Play_Mode::Opponent_Kick_In,
                               Play_Mode::Opponent_Corner_Kick};
    for (const Play_Mode mode : modes) {
        SCOPED_TRACE(play_mode_name(mode));
        Test_World world(100);
        play_world(world, 7, xy(-10, -3), xy(-10, 0), mode);
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
        EXPECT_FALSE(contains(cycle.trace, "self_access_step"));
    }
}

TEST(Act_Test, LooksAroundAtTheLatestElevenCyclesAfterTheLastLook) {
    struct Case {
        long time;
        bool looks;
    };
    const Case cases[] = {{10, false}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Test_World world(c.time);
        play_world(world, 7, xy(-10, 20), xy(20, 0));
        world.teammate(3, xy(20.5, 0));
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), c.looks);
        EXPECT_EQ(contains(cycle.trace, "Act_Move_To_Fragment::action()"), !c.looks);
    }
}

TEST(Act_Test, DashPowerFollowsStaminaAndSupport) {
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
        Act_Test player(world.interface(), "");
        EXPECT_EQ(body_text(player.command()), c.body);
    }
}

TEST(Act_Test, ACopyCarriesOnFromTheSameState) {
    Test_World world(100);
    play_world(world, 7, xy(-10, 0), xy(20, 0));
    world.ball(xy(20, 0), D2_Vector(), -9);
    Act_Test player(world.interface(), "");
    run(player);
    const ref_count_ptr<Soccer_Action> copy = player.clone();
    world.ball(xy(20, 0), D2_Vector(), -3).next_cycle();
    EXPECT_TRUE(contains(run(*copy).trace, "Act_Find_Ball::action()"));
}

TEST(Act_Test, LeavesABallFarAheadToAnOpponentWhoIsThereAsEarly) {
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
        Act_Test player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_TRUE(contains(cycle.trace, "\ngettable_at_forward_point = 1\n")) << cycle.trace;
        EXPECT_EQ(contains(cycle.trace, "\ndon't push 'get ball'\n"), !c.intercepts);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"), c.intercepts);
    }
}
