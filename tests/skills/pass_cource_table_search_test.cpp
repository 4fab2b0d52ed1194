/*
 * Tests Pass_Cource_Table: the chain search over pass courses between teammates, the next move
 * that next_pass chooses, the result it records, the action make_action builds, and the per-time
 * table cache returned by pass_cource_table. Scripted_Table overrides the table's inputs (course
 * widths, can_shoot, can_push, opponent distance, evaluation), so search rules can be checked on
 * hand-made graphs. seen_team puts us at the centre as number 9 with the ball and every other
 * teammate seen. The closing tests restate the top-level rules in plain_search and plain_next_pass
 * and compare the table's remembering search against the plain recursive plain_pass_chain. They
 * run on random worlds and on random tables full of ties.
 */
#include "skills/pass_cource_table.h"

#include "basic_action/act_hard_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "basic_action/soccer_action.h"
#include "plain_pass_chain.h"
#include "skills/self_ball_kickable_predicate.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = Pass_Cource_Kind;

// A table whose widths, flags and values are given by the test.
class Scripted_Table : public Pass_Cource_Table {
public:
    // Rows and columns are indexed by uniform number 1 to 11, with index 0 unused.
    // Zero-initialised, so any course not set is closed, since a course needs a width of at least
    // 14.5.
    double width[12][12] = {};
    // Per-player arrays indexed the same way; unset players cannot shoot or push and are worth 0.
    bool goal[12] = {};
    bool push[12] = {};
    double value[12] = {};

    // An open course in both directions.
    Scripted_Table& course(int a, int b, double degrees = 360) {
        // Both directions are set; the default of 360 is far above the 14.5 a course needs.
        width[a][b] = degrees;
        width[b][a] = degrees;
        return *this;
    }

    double pass_cource_width(const Field_Recog_Interface&, const Player_Reference& from,
                             const Player_Reference& to) override {
        // Widths are looked up by the uniform numbers of the two players, so only the numbers
        // matter and the world's positions are ignored.
        return width[from.player_number()][to.player_number()];
    }
    bool can_shoot(const Field_Recog_Interface&, const Player_Reference& p) override {
        return goal[p.player_number()];
    }
    bool can_push(const Field_Recog_Interface&, const Player_Reference& p) override {
        return push[p.player_number()];
    }
    double opponent_distance(const Field_Recog_Interface&, const Player_Reference&) override {
        // Returns 0 for every player, so this input cannot favour one player over another.
        return 0;
    }
    double evaluation(const Field_Recog_Interface&, int number) override { return value[number]; }
};

// We are 9 with the ball; every teammate is seen in this cycle unless a test says otherwise.
void seen_team(Test_World& world, int self = 9) {
    // The ball sits 0.3 from us, inside the 1.035 control distance that the kickable-predicate
    // test checks.
    world.play_mode(Play_Mode::Play_On).self(self, xy(0, 0)).ball(xy(0.3, 0));
    for (int n = 1; n <= 11; ++n) {
        if (n != self) {
            // Accuracy level 0 counts as seen this cycle: the receiver test below gets a Pass at
            // level 0 and a Find_Pass_Receiver at -1.
            world.teammate(n, xy(n, 10), 0, Degree(0), xy(0.1, 0.2));
        }
    }
}

void expect_result(const Pass_Cource_Result& result, Kind kind, int player, int level) {
    EXPECT_EQ(result.kind, kind);
    EXPECT_EQ(result.player, player);
    EXPECT_EQ(result.level, level);
}

}  // namespace

// chain_evaluation(world, passes left, start, step): 3 can shoot, so the chain ends at 3 with its
// value 10 even though 4, worth 100, is one pass away. The level is 6 minus the passes left plus
// the passes taken, here 6 - 5 + 0 = 1.
TEST(Pass_Chain, ChainEndsAtAPlayerWhoCanShoot) {
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    table.course(3, 4);
    table.goal[3] = true;
    table.value[3] = 10;
    table.value[4] = 100;
    Pass_Cource_Step step;
    EXPECT_EQ(table.chain_evaluation(world.interface(), 5, 3, step), 10);
    EXPECT_EQ(step.kind, Kind::Shoot);
    EXPECT_EQ(step.player, 3);
    EXPECT_EQ(step.level, 1);
}

TEST(Pass_Chain, EqualValuesKeepTheChainShortThenTheLowestNumber) {
    // From 5 the chain may end at 5 (value 7) or go on to 2 or 8 (value 7 each); 6 leads on
    // to 2 or 8 only.
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    table.course(5, 8).course(5, 2).course(6, 8).course(6, 2);
    table.value[5] = 7;
    table.value[2] = 7;
    table.value[8] = 7;
    table.value[6] = 1;
    table.push[2] = true;
    Pass_Cource_Step step;
    // From 5 with 3 passes left, stopping at 5 is worth the same 7 as going on, so the chain stays
    // short: level 6 - 3 = 3.
    EXPECT_EQ(table.chain_evaluation(world.interface(), 3, 5, step), 7);
    EXPECT_EQ(step.player, 5);
    EXPECT_EQ(step.level, 3);
    // 6 is worth only 1 and must go on; 2 and 8 tie at 7, so the lower number, 2, wins. 2 can
    // push, so the step is Push, at level 6 - 3 + 1 = 4.
    EXPECT_EQ(table.chain_evaluation(world.interface(), 3, 6, step), 7);
    EXPECT_EQ(step.player, 2);
    EXPECT_EQ(step.kind, Kind::Push);
    EXPECT_EQ(step.level, 4);
}

TEST(Pass_Chain, CoursesOfAtLeastFourteenAndAHalfAndNotToHimself) {
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    // Exactly 14.5 opens a course and 14.499 does not; the course from 1 to itself is never
    // followed.
    table.course(1, 2, 14.5).course(1, 3, 14.499).course(1, 1, 360);
    table.value[1] = 0;
    table.value[2] = 5;
    table.value[3] = 50;
    Pass_Cource_Step step;
    // With one pass left, 1 reaches 2 (worth 5) but not 3 (worth 50, behind the 14.499 course).
    EXPECT_EQ(table.chain_evaluation(world.interface(), 1, 1, step), 5);
    EXPECT_EQ(step.player, 2);
    // With no passes left, the chain is 1 alone, worth 0 at level 6 - 0 = 6.
    EXPECT_EQ(table.chain_evaluation(world.interface(), 0, 1, step), 0);
    EXPECT_EQ(step.player, 1);
    EXPECT_EQ(step.level, 6);
}

TEST(Pass_Chain, PlayersRecurAndChainsStopAtSixPasses) {
    // A line 9, 1, 2, ..., 8 of growing values: the search goes six passes deep, back and
    // forth where that is worth it.
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    table.course(9, 1);
    for (int n = 1; n < 8; ++n) {
        table.course(n, n + 1);
        table.value[n] = n;
    }
    table.value[8] = 8;
    table.value[9] = -1;
    // From 9, six passes reach at most 6 along the line, so the result holds at 6 at level 6 and
    // the first pass goes to 1.
    expect_result(table.result(world.interface()), Kind::Hold, 6, 6);
    EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(Kind::Pass, 1));
}

TEST(Pass_Chain, TopLevelTieGoesToTheWiderBetterPlacedFirstReceiver) {
    // 2 and 5 both lead to 7, the best; 5 is placed better than 2.
    struct Case {
        const char* name;
        double self_to_2;
        double self_to_5;
        double value_5;
        int first_receiver;
    };
    const Case cases[] = {
        {"better placed wins the tie", 360, 360, 4, 5},
        {"course to the later exactly 14.5", 360, 14.5, 4, 2},
        {"course to the earlier exactly 14.5", 14.5, 360, 4, 2},
        {"placed as well", 360, 360, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        seen_team(world);
        Scripted_Table table;
        table.course(9, 2, c.self_to_2).course(9, 5, c.self_to_5).course(2, 7).course(5, 7);
        table.value[9] = 0;
        table.value[2] = 3;
        table.value[5] = c.value_5;
        table.value[7] = 10;
        EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(Kind::Pass, c.first_receiver));
        // Both first receivers lead on to 7, worth 10, after two passes, so the result is the same
        // in every case.
        expect_result(table.result(world.interface()), Kind::Hold, 7, 2);
    }
}

TEST(Pass_Chain, TopLevelTieWithKeepingNeedsOurOwnWideCourse) {
    // A receiver worth as much as keeping the ball never replaces keeping it: his chain is
    // worth at least his own value.
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    // course(9, 9) opens our own width, which the top-level tie rule reads when the current choice
    // is to keep the ball. Even so, 3's value of 5 is not strictly above our 5, so we hold.
    table.course(9, 3).course(9, 9);
    table.value[9] = 5;
    table.value[3] = 5;
    EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(Kind::Hold, 9));
    expect_result(table.result(world.interface()), Kind::Hold, 9, 0);
}

TEST(Pass_Chain, PushPreferenceUpToThreePassesToANonShooter) {
    struct Case {
        const char* name;
        int passes;
        bool end_shoots;
        bool self_pushes;
        std::pair<Kind, int> next;
        Kind kind;
    };
    // If we can push, the move becomes our push whenever the best chain does not end in a shot and
    // is at most three passes long. Four passes, a shooter at the end, or no push lets the pass
    // stand.
    const Case cases[] = {
        {"two passes", 2, false, true, {Kind::Push, 9}, Kind::Push},
        {"three passes", 3, false, true, {Kind::Push, 9}, Kind::Push},
        {"four passes", 4, false, true, {Kind::Pass, 1}, Kind::Hold},
        {"one pass to a shooter", 1, true, true, {Kind::Pass, 1}, Kind::Shoot},
        {"two passes, we cannot push", 2, false, false, {Kind::Pass, 1}, Kind::Hold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        seen_team(world);
        // One way along 9, 1, 2, ..., so that no chain returns.
        Scripted_Table table;
        // Widths are set one way only, so no chain can come back along the line.
        table.width[9][1] = 360;
        for (int n = 1; n < c.passes; ++n) {
            table.width[n][n + 1] = 360;
        }
        // Only the chain's last player is worth anything, which draws the search the whole way
        // along.
        table.value[c.passes] = 100;
        table.goal[c.passes] = c.end_shoots;
        table.push[9] = c.self_pushes;
        EXPECT_EQ(table.next_pass(world.interface()), c.next);
        // The capture starts after next_pass, so only the single line written by result() is
        // compared.
        Trace_Capture trace;
        expect_result(table.result(world.interface()), c.kind, c.passes, c.passes);
        EXPECT_EQ(trace.text(), std::string("result = ") +
                                    (c.kind == Kind::Push    ? "Push"
                                     : c.kind == Kind::Shoot ? "Shoot"
                                                             : "Hold") +
                                    "\n");
    }
}

TEST(Pass_Chain, SearchRunsOnceAndTracesItsLevel) {
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    table.course(9, 4);
    table.value[4] = 1;
    Trace_Capture trace;
    // The second search call and next_pass must reuse the first search: the trace from the first
    // "recursive_level" to the end holds that one line, with nothing after it.
    table.search(world.interface(), 6, 9);
    table.search(world.interface(), 6, 9);
    table.next_pass(world.interface());
    EXPECT_TRUE(table.is_decided());
    const std::string text = trace.text();
    EXPECT_EQ(text.substr(text.find("recursive_level")), "recursive_level = 1\n");
}

TEST(Pass_Chain, NoReachableTeammateLeavesTheMoveToUs) {
    struct Case {
        bool goal;
        bool push;
        Kind kind;
    };
    const Case cases[] = {
        {true, true, Kind::Shoot}, {false, true, Kind::Push}, {false, false, Kind::Hold}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Test_World world;
        seen_team(world);
        Scripted_Table table;
        // 14.4 is below the 14.5 a course needs, so 3 is out of reach despite his value. Our own
        // flags then choose the move in the order Shoot, Push, Hold.
        table.course(9, 3, 14.4);
        table.value[3] = 100;
        table.goal[9] = c.goal;
        table.push[9] = c.push;
        EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(c.kind, 9));
        expect_result(table.result(world.interface()), c.kind, 9, 0);
    }
}

TEST(Pass_Chain, WeShootWhateverTheSearchFound) {
    Test_World world;
    seen_team(world);
    Scripted_Table table;
    table.course(9, 3);
    table.goal[9] = true;
    table.value[9] = 1;
    table.value[3] = 100;
    // Our own shot comes first in next_pass, even though the recorded result is a Hold chain
    // through 3.
    EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(Kind::Shoot, 9));
    expect_result(table.result(world.interface()), Kind::Hold, 3, 1);
}

TEST(Pass_Chain, ReceiverNotSeenThisCycleIsLookedFor) {
    for (int level : {0, -1}) {
        SCOPED_TRACE(level);
        Test_World world;
        seen_team(world);
        // Re-placing 3 at the level under test; at level 0 we pass to him, and at -1 we look for
        // him first.
        world.teammate(3, xy(10, 10), level);
        Scripted_Table table;
        table.course(9, 3);
        table.value[3] = 100;
        EXPECT_EQ(table.next_pass(world.interface()),
                  std::make_pair(level == 0 ? Kind::Pass : Kind::Find_Pass_Receiver, 3));
    }
}

TEST(Pass_Chain, UniformNumberOutsideTheTeamHoldsWithoutSearching) {
    Test_World world;
    world.play_mode(Play_Mode::Play_On).ball(xy(0, 0));
    Pass_Cource_Table table;
    // No self was placed, so our number is -1, outside 1 to 11.
    EXPECT_EQ(world.interface().self().player_number(), -1);
    EXPECT_EQ(table.next_pass(world.interface()), std::make_pair(Kind::Hold, -1));
    expect_result(table.result(world.interface()), Kind::Hold, -1, 0);
    EXPECT_TRUE(table.is_decided());
    EXPECT_FALSE(table.is_built());
    Trace_Capture trace;
    // The move is decided without the table being built, and make_action still returns an action;
    // the trace prefix 0 is the world time.
    EXPECT_FALSE(table.make_action(world.interface()).is_null());  // the ball kept
    EXPECT_EQ(trace.text(), "0: Keep_Ball\n");
}

TEST(Pass_Chain, KickerAtKickOffPassesToAnyoneReachable) {
    // Our kicker at the centre; 7 stands ready to the side.
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        // The real table is used here, not the scripted one, with us as the kick-off taker and 7
        // the only teammate.
        Test_World world(0);
        world.play_mode(Play_Mode::Our_Kick_Off)
            .defense_lines(-30, 0)
            .self(9, xy(-0.3, 0))
            .ball(xy(0, 0));
        world.teammate(7, reachable ? xy(-10, -10) : xy(-50, 30));
        Pass_Cource_Table table;
        EXPECT_EQ(table.next_pass(world.interface()),
                  reachable ? std::make_pair(Kind::Pass, 7) : std::make_pair(Kind::Hold, 9));
    }
}

TEST(Pass_Cource_Action, EveryRowOfTheMoveTable) {
    struct Case {
        const char* name;
        bool goal;
        bool push;
        int course_to;
        int receiver_level;
        std::pair<Kind, int> next;
        std::string trace;
        std::string message;
        int target_teammate;
    };
    // The trace prefix 250 is the world time. The message and the target teammate are read back
    // from the world after make_action. Push sets no message and only the pass sets a target.
    const Case cases[] = {
        {"shoot", true, true, 3, 0, {Kind::Shoot, 9}, "250: Shoot\n", "Shoot", -1},
        {"push", false, true, 0, 0, {Kind::Push, 9}, "250: Push\n", "", -1},
        {"keep", false, false, 0, 0, {Kind::Hold, 9}, "250: Keep_Ball\n", "Keep_Ball", -1},
        {"find the receiver",
         false,
         false,
         3,
         -1,
         {Kind::Find_Pass_Receiver, 3},
         "250: Find_Teammate(3)\n",
         "Find_Teammate",
         -1},
        {"pass", false, false, 3, 0, {Kind::Pass, 3}, "250: Pass(3)\n", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(250);
        seen_team(world);
        world.ball(xy(30, 5)).teammate(3, xy(20, 10), c.receiver_level);
        Scripted_Table table;
        table.goal[9] = c.goal;
        table.push[9] = c.push;
        // A course_to of 0 means no course is opened and no teammate is given a value.
        if (c.course_to != 0) {
            table.course(9, c.course_to);
            table.value[c.course_to] = 100;
        }
        const Field_Recog_Interface& interface = world.interface();
        EXPECT_EQ(table.next_pass(interface), c.next);
        Trace_Capture trace;
        const ref_count_ptr<Soccer_Action> action = table.make_action(interface);
        EXPECT_EQ(trace.text(), c.trace);
        EXPECT_EQ(interface.has_message(), !c.message.empty());
        if (interface.has_message()) {
            EXPECT_EQ(interface.message(), c.message);
        }
        EXPECT_EQ(interface.has_target_teammate(), c.target_teammate != -1);
        if (interface.has_target_teammate()) {
            EXPECT_EQ(interface.target_teammate(), c.target_teammate);
        }
        // Every call builds a new action.
        ASSERT_FALSE(action.is_null());
        // Each make_action call returns a new object, never the one from before.
        EXPECT_NE(table.make_action(interface).get(), action.get());
    }
}

TEST(Pass_Cource_Action, ThePassAndTheSearchForTheReceiverCarryOutTheMove) {
    Test_World world(250);
    seen_team(world);
    const Field_Recog_Interface& interface = world.interface();

    // The pass is kicked hard toward where the receiver will be in 2.5 cycles.
    Scripted_Table pass;
    pass.course(9, 3);
    pass.value[3] = 100;
    const ref_count_ptr<Soccer_Action> kick = pass.make_action(interface);
    ASSERT_FALSE(kick.is_null());
    // Teammate 3 stands at (3, 10) running at (0.1, 0.2); 2.5 cycles on he is at (3 + 0.25, 10 +
    // 0.5) = (3.25, 10.5).
    Act_Hard_Kick_To expected(interface, xy(3.25, 10.5));
    EXPECT_EQ(make_command_message(kick->command().base_command()),
              make_command_message(expected.command().base_command()));

    // The receiver not seen now: the ball at rest needs no stop, so the search turns at once;
    // it ends as soon as the ball is out of our reach.
    world.teammate(3, xy(3, 10), -1);
    world.step();
    Scripted_Table find;
    find.course(9, 3);
    find.value[3] = 100;
    const ref_count_ptr<Soccer_Action> search = find.make_action(interface);
    ASSERT_FALSE(search.is_null());
    EXPECT_FALSE(search->finished());
    EXPECT_EQ(search->command().command_type(), Turn_Command);
    // The ball is moved to (5, 0), beyond our control distance, which ends the search.
    world.ball(xy(5, 0)).step();
    EXPECT_TRUE(search->finished());
}

TEST(Pass_Cource_Action, PushPutsTheBallTwelveAheadButNotBeyondThreeFromTheGoalLine) {
    struct Case {
        double ball_x;
        double put_x;
    };
    // The put goes 12 ahead, capped at 49.5, which is 3 short of the goal line at 52.5. 30 gives
    // 42; 45 would give 57 and 50 would give 62, so both are capped at 49.5; -20 gives -8.
    const Case cases[] = {{30, 42}, {45, 49.5}, {50, 49.5}, {-20, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(250);
        seen_team(world);
        // We stand 0.5 behind the ball on the same line, so the put is a single kick straight
        // ahead.
        world.self(9, xy(c.ball_x - 0.5, 5)).ball(xy(c.ball_x, 5));
        Scripted_Table table;
        table.push[9] = true;
        const Field_Recog_Interface& interface = world.interface();
        const ref_count_ptr<Soccer_Action> action = table.make_action(interface);
        ASSERT_FALSE(action.is_null());
        const Soccer_Composite_Command expected = single_put_command(interface, xy(c.put_x, 5));
        const Soccer_Composite_Command kick = action->command();
        ASSERT_EQ(kick.command_type(), Kick_Command);
        EXPECT_EQ(kick.base_command().kick_power(), expected.base_command().kick_power());
        EXPECT_EQ(kick.base_command().kick_direction().radian(),
                  expected.base_command().kick_direction().radian());
        // The queue holds the one put kick only.
        EXPECT_TRUE(action->finished());
    }
}

TEST(Self_Ball_Kickable_Predicate, HoldsWhileTheBallIsWithinOurControl) {
    struct Case {
        const char* name;
        double ball_distance;
        bool ball_known;
        bool expected;
    };
    // 1.035 still counts as within control and 1.036 does not. With no ball placed, even a short
    // distance gives false.
    const Case cases[] = {{"at the control distance", 1.035, true, true},
                          {"just beyond", 1.036, true, false},
                          {"ball never seen", 0.5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        world.self(9, xy(0, 0));
        if (c.ball_known) {
            world.ball(xy(c.ball_distance, 0));
        }
        EXPECT_EQ(Self_Ball_Kickable_Predicate().check(world.interface()), c.expected);
    }
}

TEST(Pass_Cource_Table_Getter, OneTablePerWorldTimeStoppedStepsIncluded) {
    // Times that no other test of this program asks for, as the cache is the process's.
    Test_World world(7001);
    seen_team(world);
    // Returns a table shared by every call at the same world time.
    Pass_Cource_Table* first = pass_cource_table(world.interface());
    ASSERT_NE(first, nullptr);
    first->next_pass(world.interface());
    EXPECT_EQ(pass_cource_table(world.interface()), first);
    EXPECT_TRUE(pass_cource_table(world.interface())->is_decided());

    // The same cycle with stoppage step 1 is a different time, so a new table comes back, neither
    // built nor decided.
    world.time(7001, 1).step();
    Pass_Cource_Table* stopped = pass_cource_table(world.interface());
    EXPECT_FALSE(stopped->is_decided());
    EXPECT_FALSE(stopped->is_built());
    stopped->next_pass(world.interface());
    EXPECT_EQ(pass_cource_table(world.interface()), stopped);

    // A new cycle likewise gets a new table, so the decision made at 7001 does not carry over.
    world.time(7002, 0).step();
    EXPECT_FALSE(pass_cource_table(world.interface())->is_decided());
}

TEST(Pass_Cource_Table_Getter, TimeOfTheEmptyCacheStillGetsATable) {
    // A world at time -1, step 0 still gets a table, and the same one on a second call.
    Test_World world(-1, 0);
    Pass_Cource_Table* table = pass_cource_table(world.interface());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(pass_cource_table(world.interface()), table);
}

namespace {

// The top-level decision as plain_search works it out: the result's kind, where the chain ends,
// its level, and the first player to receive.
struct Plain_Decision {
    Kind kind;
    int chain_end;
    int level;
    int first_receiver;
};

Plain_Decision plain_search(const std::vector<Pass_Cource_Record>& rows, int s) {
    // The starting choice is our own move: shoot, else push, else hold, at level 0 with ourselves
    // as the first receiver, worth our own evaluation.
    Plain_Decision d{rows[s].goal ? Kind::Shoot : rows[s].push ? Kind::Push : Kind::Hold, s, 0, s};
    double best = rows[s].evaluation;
    for (int i = 1; i <= 11; ++i) {
        // Teammates behind a course narrower than 14.5 are skipped, and so are we.
        if (i == s || rows[s].player[i] < 14.5) {
            continue;
        }
        Pass_Cource_Step step;
        const double v = plain_pass_chain(rows, 5, i, step);
        // A later receiver replaces the choice if his chain is strictly better. On a tie he needs
        // both courses from us wider than 14.5 and a strictly higher evaluation than the current
        // first receiver. When that receiver is us, our own width to ourselves is the one read.
        if (v > best ||
            (v == best && rows[s].player[i] > 14.5 && rows[s].player[d.first_receiver] > 14.5 &&
             rows[i].evaluation > rows[d.first_receiver].evaluation)) {
            best = v;
            d = Plain_Decision{step.kind, step.player, step.level, i};
        }
    }
    // A push replaces any chain of up to three passes that does not end in a shot, and we become
    // the first receiver.
    if (rows[s].push && d.kind != Kind::Shoot && d.level <= 3) {
        d.kind = Kind::Push;
        d.first_receiver = s;
    }
    return d;
}

std::pair<Kind, int> plain_next_pass(const std::vector<Pass_Cource_Record>& rows, int s,
                                     const Plain_Decision& d, const Field_Recog_Interface& f) {
    // A shot by us is chosen regardless of the chain the search found.
    if (rows[s].goal) {
        return {Kind::Shoot, s};
    }
    if (d.first_receiver == s) {
        return {rows[s].push ? Kind::Push : Kind::Hold, s};
    }
    // A receiver with an accuracy level of 0 or more is passed to; a lower level means we look for
    // him first.
    return {f.teammate(d.first_receiver).coordinate().accuracy_level >= 0
                ? Kind::Pass
                : Kind::Find_Pass_Receiver,
            d.first_receiver};
}

// Compares every chain value and the whole decision with the plain search.
void expect_plain_answers(Pass_Cource_Table& table, const Field_Recog_Interface& f) {
    const int s = f.self().player_number();
    const std::pair<Kind, int> next = table.next_pass(f);
    const Pass_Cource_Result result = table.result(f);
    const std::vector<Pass_Cource_Record>& rows = table.table(f);
    const Plain_Decision d = plain_search(rows, s);
    EXPECT_EQ(next, plain_next_pass(rows, s, d, f));
    EXPECT_EQ(result.kind, d.kind);
    EXPECT_EQ(result.player, d.chain_end);
    EXPECT_EQ(result.level, d.level);
    // Every start from 1 to 11 with 0 to 5 passes left must give the same value and step as the
    // plain recursion, compared exactly; the first mismatch stops the test.
    for (int remaining = 0; remaining <= 5; ++remaining) {
        for (int n = 1; n <= 11; ++n) {
            Pass_Cource_Step memo_step;
            Pass_Cource_Step plain_step;
            ASSERT_EQ(table.chain_evaluation(f, remaining, n, memo_step),
                      plain_pass_chain(rows, remaining, n, plain_step));
            ASSERT_EQ(memo_step.kind, plain_step.kind);
            ASSERT_EQ(memo_step.player, plain_step.player);
            ASSERT_EQ(memo_step.level, plain_step.level);
        }
    }
}

}  // namespace

TEST(Pass_Chain, RememberedSearchAnswersAsThePlainOneOnRandomWorlds) {
    // A fixed seed makes the 300 worlds the same on every run.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> x(-51, 51);
    std::uniform_real_distribution<double> y(-33, 33);
    std::uniform_real_distribution<double> run(-0.4, 0.4);
    // Half the entries are 0, so about half the players are seen this cycle and the rest are stale
    // to different degrees.
    const int levels[] = {0, 0, 0, 0, -1, -3, -30, -45};
    const Play_Mode modes[] = {Play_Mode::Play_On, Play_Mode::Play_On, Play_Mode::Play_On,
                               Play_Mode::Our_Kick_Off, Play_Mode::Our_Free_Kick};
    for (int world_index = 0; world_index < 300; ++world_index) {
        SCOPED_TRACE(world_index);
        Test_World world(world_index);
        const int self = 1 + static_cast<int>(random() % 11);
        const D2_Vector at = xy(x(random), y(random));
        // Play on is three times as likely as each kick mode. Our defence line falls between -10
        // and -39.7 and the other between 10 and 44.65, since each draw is taken mod 100.
        world.play_mode(modes[random() % 5])
            .self(self, at)
            .ball(at + xy(0.4, 0))
            .defense_lines(-10 - 30 * (random() % 100) / 100.0, 10 + 35 * (random() % 100) / 100.0)
            .goalies(random() % 2 == 0 ? 1 : -1, random() % 2 == 0 ? 1 : -1);
        for (int n = 1; n <= 11; ++n) {
            if (n != self) {
                world.teammate(n, xy(x(random), y(random)), levels[random() % 8], Degree(0),
                               xy(run(random), run(random)));
            }
        }
        // Now and then an open field, where nearly every course is free.
        const int opponents = world_index % 10 == 0 ? 0 : static_cast<int>(random() % 12);
        for (int n = 1; n <= opponents; ++n) {
            world.opponent(n, xy(x(random), y(random)), levels[random() % 8]);
        }
        if (random() % 4 == 0) {
            world.unknown_opponent(xy(x(random), y(random)))
                .unknown_player(xy(x(random), y(random)));
        }
        Pass_Cource_Table table;
        expect_plain_answers(table, world.interface());
    }
}

TEST(Pass_Chain, RememberedSearchAnswersAsThePlainOneOnRandomTablesFullOfTies) {
    std::mt19937 random(1213);
    // 14.5 appears twice to exercise the boundary often, and values from 0 to 3 make tied chains
    // common.
    const double widths[] = {0, 0, 10, 14.5, 14.5, 20, 360};
    for (int table_index = 0; table_index < 300; ++table_index) {
        SCOPED_TRACE(table_index);
        Test_World world;
        seen_team(world, 1 + static_cast<int>(random() % 11));
        for (int n = 1; n <= 11; ++n) {
            // About a third of the numbers are marked unseen; the loop does not skip our own
            // number.
            if (random() % 3 == 0) {
                world.teammate(n, xy(n, 10), -1);
            }
        }
        // We are placed back at the origin under our own number after the loop above.
        world.self(world.interface().self().player_number(), xy(0, 0));
        Scripted_Table table;
        for (int a = 1; a <= 11; ++a) {
            table.value[a] = static_cast<double>(random() % 4);
            table.goal[a] = random() % 8 == 0;
            table.push[a] = random() % 3 == 0;
            for (int b = 1; b <= 11; ++b) {
                table.width[a][b] = widths[random() % 7];
            }
        }
        expect_plain_answers(table, world.interface());
    }
}
