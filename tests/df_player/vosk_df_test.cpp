/*
 * Runs Act_Vosk_Df for one cycle at a time through action_cycle::run and checks its trace and
 * command. The trace opens with a dump of the world, with true positions added once a full state
 * is present. A teammate guarding the goal mouth keeps the sweeper off. The tests also cover the
 * kick-off kick, clearing a ball at his feet in our half, leaving our keeper's restarts to him,
 * and the tolerance before moving to his point. A Test_World is built per case, and next_cycle
 * carries changes into the next run of the same player.
 */
#include "df_player/vosk_df.h"

#include "basic_action/act_single_put_to.h"
#include "action_cycle.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "formation_play_decision_cases.h"
#include "formation_world.h"
#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/fullstate_info.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace action_cycle;

namespace {

// Seen in the trace only on cycles where the sweeper action ran.
const char* const sweeper_trace = "Act_Harnel_Sweeper::action()";

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Act_Vosk_Df, Formation_Play_Decision, Act_Vosk_Df);

TEST(Act_Vosk_Df, TracesTheWorldFirstAndTheTrueOneFromAFullState) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 7, xy(-10, 2), xy(20, 0));
    world.ball(xy(20, 0), xy(0, 1), -2).self_neck(Degree(30));
    formation_world::referee(world, Play_Mode_Reason::Foul, S_Side::Opponent_Team);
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
    // No full state is set yet, so no true positions are printed.
    EXPECT_FALSE(contains(trace, "true ball: ["));

    Fullstate_Info truth;
    truth.ball_coordinate = xy(20.5, 0.5);
    truth.ball_velocity = xy(0, 0.9);
    truth.self.coordinate = xy(-10, 2.5);
    // teammate[6] is number 7, matching the expected lines below.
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
        // Entries left unset print as (0, 0) with zero velocity.
        expected << "true teammate: [" << (number == 7 ? "-10,2.5" : "0,0") << "][0,0]\n";
    }
    for (int number = 1; number <= 11; ++number) {
        expected << "true opponent: [" << (number == 1 ? "50,1" : "0,0") << "][0,0]\n";
    }
    const std::string with_truth = run(player).trace;
    EXPECT_TRUE(contains(with_truth, expected.str())) << with_truth;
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
    // A teammate at the goal mouth counts when seen up to 40 cycles ago but not 41. The penalty
    // area line itself still counts, while 35.9 or a y of -9.2 does not. Our keeper never counts
    // as a guard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 2, xy(-45, 10), xy(-40, 5));
        world.teammate(3, c.at, c.level).goalies(c.keeper ? 3 : -1, -1);
        Act_Vosk_Df player(world.interface(), "-DF");
        EXPECT_EQ(contains(run(player).trace, sweeper_trace), c.sweeps);
    }
}

TEST(Act_Vosk_Df, AGuardArrivingEndsTheEpisodeAtOnce) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 2, xy(-45, 10), xy(-40, 5));
    Act_Vosk_Df player(world.interface(), "-DF");
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    // The ball on the other side: the episode under way goes on.
    world.ball(xy(-40, -5)).next_cycle();
    EXPECT_TRUE(contains(run(player).trace, sweeper_trace));
    // The guard turns up mid-episode and the sweeper is off on that very cycle.
    world.teammate(3, xy(-45, 0)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
    // Cleared: the guard gone, the ball on the other side starts nothing.
    world.teammate(3, xy(-20, 0)).next_cycle();
    EXPECT_FALSE(contains(run(player).trace, sweeper_trace));
}

TEST(Act_Vosk_Df, TheKickOffKickLeavesTheBallJustInOurHalf) {
    Test_World world(0);
    formation_world::place(world, Play_Mode::Our_Kick_Off, 9, xy(-0.5, 0), xy(0, 0));
    Act_Vosk_Df player(world.interface(), "FW");
    const Cycle cycle = run(player);
    const Soccer_Composite_Command put = single_put_command(world.interface(), xy(-1, 0));
    ASSERT_EQ(cycle.command.command_type(), Kick_Command);
    EXPECT_EQ(body_line(cycle.command), body_line(put));
    // Rolling freely after the kick, the ball comes to rest at (-1, 0).
    const D2_Vector velocity = single_put_velocity(world.interface(), xy(-1, 0));
    // 1000 cycles is long enough for the ball to stop, so rest is where the kick leaves it.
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
        formation_world::place(world, Play_Mode::Play_On, 7, xy(c.ball_x - 0.5, 0),
                               xy(c.ball_x, 0));
        world.opponent(9, xy(c.ball_x + 3, 1), 0, Degree(180));
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Defensive_Kick::action()"), c.defensive)
            << cycle.trace;
        // When he does not clear, the table's decision shows up as the Keep_Ball message.
        EXPECT_EQ(world.interface().message() == "Keep_Ball", !c.defensive);
        EXPECT_FALSE(contains(cycle.trace, "Act_Get_Ball_Fragment_Devel::action()"));
    }
}

TEST(Act_Vosk_Df, LeavesOurKeepersRestartsToHim) {
    long time = 400;
    // Only restarts where the ball is our keeper's are kicked away defensively; the rest go on to
    // Get_Info.
    for (const formation_world::Restart_Case& c : formation_world::restart_cases) {
        SCOPED_TRACE(c.name);
        // The pass-course table is kept for its world time: each case has its own.
        Test_World world(++time);
        formation_world::place(world, c.mode, 7, xy(-40, 0), xy(-39.5, 0));
        formation_world::referee(world, c.reason, c.side);
        Act_Vosk_Df player(world.interface(), "");
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Defensive_Kick::action()"), c.ball_is_his);
        // Not kicked, the decision goes on to the main queue's rules.
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), !c.ball_is_his);
    }
}

TEST(Act_Vosk_Df, MovesWithATolerance2FromTheBall30Away) {
    struct Case {
        double ball_x;
        bool moves;
    };
    // Our point is (-25, 0), 1.75 ahead; a teammate reaches the ball first.
    const Case cases[] = {{3.25, false}, {3.0, true}};
    // We stand 1.75 short of our point. With the ball at 3.25, 30 away, that lies within the
    // tolerance of 2 and Get_Info runs; at 3.0, 29.75 away, he moves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(5);
        formation_world::place(world, Play_Mode::Play_On, 3, xy(-26.75, 0), xy(c.ball_x, 0));
        world.defense_lines(-20, 15).teammate(9, xy(c.ball_x + 0.5, 0));
        Act_Vosk_Df player(world.interface(), "");
        // Confirms the point first, so the move check stays tied to the 1.75 gap.
        ASSERT_EQ(player.positioning_target().x(), -25);
        const Cycle cycle = run(player);
        EXPECT_EQ(contains(cycle.trace, "Act_Move_To_Fragment::action()"), c.moves);
        EXPECT_EQ(contains(cycle.trace, "Act_Get_Info::action()"), !c.moves);
    }
}
