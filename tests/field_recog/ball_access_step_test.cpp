/*
 * Exercises the ball-reach queries of Field_Recog_Interface: where the ball will be at a step,
 * when another player could first reach it, how many steps one player needs, and the fastest
 * player of each group or of a given set. Each test builds a Snapshot with the test_world helpers
 * and shares it into an interface. It then compares the answers with the server's physics, a
 * brute-force scan or traced step counts. Memo tests use Test_World, whose snapshot is replaced
 * and then handed over by step(), to show that a memo answers only for the snapshot and interface
 * that filled it.
 */
#include "field_recog/ball_access_step.h"

#include "field_recog/field_recog_interface.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace test_world;

namespace {

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so the interface must repeat
// ball_future_point's arithmetic rather than merely come close to it.
void expect_point(const D2_Vector& actual, const D2_Vector& expected) {
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
}

// The first step that passes the test, found by trying every step.
long first_step_by_scan(const Field_Recog_Interface& interface, const Player_Reference& player) {
    // Step s passes when the player needs no more than s steps to reach where the ball is at step
    // s. The loop stops only at a passing step, so it is used only on cases whose answer is listed
    // in the table.
    for (long s = 0;; ++s) {
        if (player_ball_accessable_step(interface, player, s) <= s) {
            return s;
        }
    }
}

// One cycle past a half. The group steps of ball_access_step and player_set_ball_access_step come
// back as this value when an unbounded search finds no qualifying player.
const long NOBODY = SServer_Param::half_time_cycles() + 1;

}  // namespace

// Times from 0 to 1000 cover, as the name says, both memoised near steps and computed far ones.
// Each answer must equal the server's own prediction from position (5, 5) and velocity (1, -0.5).
TEST(Ball_Predict_Point, NearStepsAreMemoisedAndFarOnesComputed) {
    Snapshot snapshot = blank(0);  // time 0 is a real cycle
    put_ball(snapshot, xy(5, 5), xy(1, -0.5));
    const Field_Recog_Interface interface(share(snapshot));
    const SServer_Param& param = default_server_param();
    for (long t : {0L, 1L, 7L, 199L, 200L, 1000L}) {
        SCOPED_TRACE(t);
        expect_point(interface.ball_predict_point(t),
                     param.ball_future_point(xy(5, 5), xy(1, -0.5), t));
    }
    // Step 0 is the ball where it lies, with no motion applied.
    expect_point(interface.ball_predict_point(0), xy(5, 5));
}

// The memo is tied to one snapshot of one interface. A second interface over another ball gives
// its own answer, and a replaced snapshot gets fresh answers even when its time has not moved.
TEST(Ball_Predict_Point, MemoHoldsForOneSnapshotOfItsOwnInterface) {
    const SServer_Param& param = default_server_param();
    Snapshot first = blank(30);
    put_ball(first, xy(0, 0), xy(1, 0));
    Test_World world(first);
    Field_Recog_Interface& interface = world.interface();
    Snapshot other = blank(30);
    put_ball(other, xy(-10, 0), xy(0, 1));
    const Field_Recog_Interface other_interface(share(other));

    expect_point(interface.ball_predict_point(7), param.ball_future_point(xy(0, 0), xy(1, 0), 7));
    // Asked right after the first interface, this one must not reuse the first interface's step-7
    // answer.
    expect_point(other_interface.ball_predict_point(7),
                 param.ball_future_point(xy(-10, 0), xy(0, 1), 7));

    // A new snapshot of the same time, as a clock set back gives, is not the memo's.
    Snapshot moved = first;
    put_ball(moved, xy(20, 0), xy(1, 0));
    // world.step() hands the replaced snapshot to the interface.
    world.snapshot() = moved;
    world.step();
    expect_point(interface.ball_predict_point(7), param.ball_future_point(xy(20, 0), xy(1, 0), 7));
    interface.step();  // the same snapshot served again
    expect_point(interface.ball_predict_point(7), param.ball_future_point(xy(20, 0), xy(1, 0), 7));

    // Times 31,0 and then 31,1 differ only in the second field, and each still gets a fresh
    // answer, at (30, 0) and then at (40, 0).
    moved.game_state.time = Game_Time(31, 0);
    put_ball(moved, xy(30, 0), xy(1, 0));
    world.snapshot() = moved;
    world.step();
    expect_point(interface.ball_predict_point(7), param.ball_future_point(xy(30, 0), xy(1, 0), 7));
    moved.game_state.time = Game_Time(31, 1);
    put_ball(moved, xy(40, 0), xy(1, 0));
    world.snapshot() = moved;
    world.step();
    expect_point(interface.ball_predict_point(7), param.ball_future_point(xy(40, 0), xy(1, 0), 7));
}

// SMALLEST_LONG asks for the ball at the first step anybody reaches it. Here that step is worked
// out by hand. The agent counts only once the ball is loose (strict_ball_loose_step with bound
// 50), every other group counts at once, and the smallest of these is the step whose point must
// come back.
TEST(Ball_Predict_Point, SmallestLongAsksForTheFirstPlayersStep) {
    Snapshot snapshot = blank(5, 2);
    put_ball(snapshot, xy(0, 0), xy(1.5, 0));
    // With blank(5, 2) this slot is the agent himself, so no teammate is left and teammate_step is
    // NOBODY.
    snapshot.teammate[1] = player_at(xy(-20, 0));
    snapshot.opponent[5] = facing(player_at(xy(12, 3)), Degree(180));
    snapshot.unknown_player.push_back(player_at(xy(30, -10)));
    const Field_Recog_Interface interface(share(snapshot));
    long self_step = 0, teammate_step = 0, opponent_step = 0, unknown_step = 0;
    // -1 leaves the search unbounded, and -50 is the lowest accuracy level a player may have and
    // still count.
    interface.ball_access_step(&self_step, &teammate_step, &opponent_step, &unknown_step, -1, -50);
    const long loose_step = interface.strict_ball_loose_step(50);
    const long first =
        std::min({std::max(loose_step, self_step), teammate_step, opponent_step, unknown_step});
    EXPECT_EQ(teammate_step, NOBODY);
    // Requiring first above 0 keeps the last check from passing trivially on the ball's present
    // position.
    EXPECT_GT(first, 0);
    expect_point(interface.ball_predict_point(SMALLEST_LONG), interface.ball_predict_point(first));
}

// Each case changes one thing in a snapshot at time 12, with the agent as number 2 and the ball
// resting at the centre, then asks with bound 10. An answer of 11, one past the bound, means
// nobody could reach the ball by then.
TEST(Strict_Ball_Loose_Step, FirstStepAnotherPlayerCouldReach) {
    struct Case {
        const char* what;
        void (*arrange)(Snapshot&);
        long expected;
    };
    // The ball rests at the centre; a player 6 m away needs 4.965 m of reach: step 5.
    const Case cases[] = {
        {"nobody", [](Snapshot&) {}, 11},
        {"ball not seen now", [](Snapshot& s) { s.ball.coordinate_accuracy_level = -1; }, 0},
        {"ball velocity not seen now", [](Snapshot& s) { s.ball.velocity_accuracy_level = -1; }, 0},
        {"opponent", [](Snapshot& s) { s.opponent[3] = player_at(xy(6, 0)); }, 5},
        {"teammate at the accuracy bound",
         [](Snapshot& s) { s.teammate[3] = player_at(xy(0, -6), -50); }, 5},
        {"teammate below it", [](Snapshot& s) { s.teammate[3] = player_at(xy(0, -6), -51); }, 11},
        {"self is no candidate", [](Snapshot& s) { s.teammate[1] = player_at(xy(0.5, 0)); }, 11},
        {"player of no side, at any level",
         [](Snapshot& s) { s.unknown_player.push_back(player_at(xy(6, 0), NEVER_ESTIMATED)); }, 5},
        {"unknown teammates are no candidates",
         [](Snapshot& s) { s.unknown_teammate.push_back(player_at(xy(0.5, 0))); }, 11},
        {"too far", [](Snapshot& s) { s.opponent[0] = player_at(xy(-17, 0)); }, 11},
    };
    // The table shows the rules. An unseen ball or velocity gives 0. Teammates need level -50 or
    // better, players of no side count at any level, and neither the agent nor unknown teammates
    // are candidates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank(12, 2);
        put_ball(snapshot, xy(0, 0));
        c.arrange(snapshot);
        // A new interface per case keeps one case's memo from answering the next.
        const Field_Recog_Interface interface(share(snapshot));
        EXPECT_EQ(interface.strict_ball_loose_step(10), c.expected);
    }
}

// Bound 10 finds the opponent at step 5. Bound 3 then answers 4, one past itself, since step 5
// lies beyond it.
TEST(Strict_Ball_Loose_Step, MemoAnswersSmallerBoundsOfTheSameSnapshot) {
    Snapshot snapshot = blank(12);
    put_ball(snapshot, xy(0, 0));
    snapshot.opponent[3] = player_at(xy(6, 0));
    Test_World world(snapshot);
    Field_Recog_Interface& interface = world.interface();
    EXPECT_EQ(interface.strict_ball_loose_step(10), 5);
    EXPECT_EQ(interface.strict_ball_loose_step(3), 4);

    // A new snapshot of the same time with nobody left, as a clock set back gives: the memo
    // answers no question of it.
    Snapshot empty = blank(12);
    put_ball(empty, xy(0, 0));
    world.snapshot() = empty;
    world.step();
    // Bound 3 would give 4 from either snapshot. Bound 10 giving 11 rather than 5 shows the
    // removed opponent's answer is gone, and with level -40 each bound answers one past itself.
    EXPECT_EQ(interface.strict_ball_loose_step(3), 4);
    EXPECT_EQ(interface.strict_ball_loose_step(10), 11);
    EXPECT_EQ(interface.strict_ball_loose_step(10, -40), 11);
    EXPECT_EQ(interface.strict_ball_loose_step(5, -40), 6);
    EXPECT_EQ(interface.strict_ball_loose_step(20, -40), 21);

    // Only the second field of the time changes, and this still counts as a new snapshot.
    empty.game_state.time = Game_Time(12, 1);
    world.snapshot() = empty;
    world.step();
    EXPECT_EQ(interface.strict_ball_loose_step(10, -40), 11);
    EXPECT_EQ(interface.strict_ball_loose_step(10), 11);
}

TEST(Strict_Ball_Loose_Step, MemoBelongsToItsInterface) {
    Snapshot seen = blank(12);
    put_ball(seen, xy(0, 0));
    Snapshot unseen = blank(12);
    // The blind interface's snapshot never gets a ball, so it answers 0, while the seeing one
    // finds nobody within bound 10.
    const Field_Recog_Interface seeing(share(seen));
    const Field_Recog_Interface blind(share(unseen));
    EXPECT_EQ(seeing.strict_ball_loose_step(10), 11);
    EXPECT_EQ(blind.strict_ball_loose_step(10), 0);
    // A new memo holds no answer, not even for time 0.
    Snapshot at_zero = blank(0);
    put_ball(at_zero, xy(0, 0));
    // With bound 0, level 0 and nobody around, the answer is 1, one past the bound.
    EXPECT_EQ(Field_Recog_Interface(share(at_zero)).strict_ball_loose_step(0, 0), 1);
}

// Compares player_ball_access_step with the brute-force scan and with bounds 3, 4 and 5. For a
// ball resting 5 m ahead, the scan and the unbounded search both give 5. Bounds 3 and 4 answer 6,
// the first step searched past them, and bound 5 still reaches 5. For the ball rolling past 20 m
// ahead, the unbounded search gives 19 where the scan finds 9, and each bound answers one past
// itself.
TEST(Player_Ball_Access_Step, AgreesWithAScanOrStaysAtTheSearchBounds) {
    struct Case {
        const char* what;
        D2_Vector ball_velocity, player;
        double body_degrees;
        long scan;
        long unbounded, bound3, bound4, bound5;
    };
    // The ball starts at the centre.
    const Case cases[] = {
        // Steps 0 to 5 come one by one; past a bound the search starts at 6.
        {"resting ball 5 m ahead", xy(0, 0), xy(5, 0), 180, 5, 5, 6, 6, 5},
        {"resting ball 5 m behind: one turn", xy(0, 0), xy(5, 0), 0, 6, 6, 6, 6, 6},
        {"slow ball rolling at a player 8 m away", xy(0.5, 0), xy(8, 0), 0, 7, 7, 7, 7, 7},
        {"fast ball rolling at him", xy(2, 0), xy(8, 0), 0, 3, 3, 3, 3, 3},
        // Toward the player, the search starts where he would walk the whole way.
        {"ball rolling past 20 m ahead", xy(2, 0), xy(20, 5), 0, 9, 19, 4, 5, 6},
        {"ball rolling away from him", xy(2, 0), xy(-8, 0), 0, 38, 38, 6, 6, 6},
        {"ball crossing his path", xy(2, 1), xy(0, 10), 0, 29, 29, 29, 29, 29},
        {"ball stopping short of him", xy(0.3, 0), xy(-3, 10), 90, 13, 13, 13, 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank(3);
        put_ball(snapshot, xy(0, 0), c.ball_velocity);
        // teammate[0] holds number 1, read back as teammate(1). A body angle of 180 degrees faces
        // the centre from the positive x side.
        snapshot.teammate[0] = facing(player_at(c.player), Degree(c.body_degrees));
        const Field_Recog_Interface interface(share(snapshot));
        const Player_Reference& player = interface.teammate(1);
        EXPECT_EQ(first_step_by_scan(interface, player), c.scan);
        EXPECT_EQ(player_ball_access_step(interface, player, -1), c.unbounded);
        EXPECT_EQ(player_ball_access_step(interface, player, 3), c.bound3);
        EXPECT_EQ(player_ball_access_step(interface, player, 4), c.bound4);
        EXPECT_EQ(player_ball_access_step(interface, player, 5), c.bound5);
    }
}

// A ball moving 0.1 per step and a player 40 m off: bound 3 answers 4, one past the bound, and as
// the name says without searching further.
TEST(Player_Ball_Access_Step, PlayerFarFromASlowBallIsRejectedAtOnce) {
    Snapshot snapshot = blank(3);
    put_ball(snapshot, xy(0, 0), xy(0.1, 0));
    snapshot.teammate[0] = player_at(xy(40, 0));
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_EQ(player_ball_access_step(interface, interface.teammate(1), 3), 4);
}

// An unbounded search that finds no step by half time must end past it rather than run on, both
// for a single player and for the group query.
TEST(Player_Ball_Access_Step, UnboundedStepByStepSearchesEndPastHalfTime) {
    struct Case {
        const char* what;
        D2_Vector ball_velocity, player;
    };
    // The ball leaves the player behind for good, or the place where it passes him is not a
    // number.
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {{"ball far too fast", xy(1e20, 0), xy(-10, 0)},
                          {"player beyond numbers", xy(0, -1), xy(infinity, infinity)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank(3, 1);
        put_ball(snapshot, xy(0, 0), c.ball_velocity);
        snapshot.teammate[1] = player_at(c.player);
        const Field_Recog_Interface interface(share(snapshot));
        EXPECT_GT(player_ball_access_step(interface, interface.teammate(2), -1),
                  SServer_Param::half_time_cycles());
        long teammate_step = 0;
        interface.ball_access_step(nullptr, &teammate_step, nullptr, nullptr, -1, -50);
        EXPECT_GT(teammate_step, SServer_Param::half_time_cycles());
        // This call only has to return, since the first-reach step it needs lies past half time
        // for everybody.
        interface.ball_predict_point(SMALLEST_LONG);
    }
}

// When the turn count cannot be taken, the answer is the largest long, which every step compared
// with it falls below.
TEST(Player_Ball_Accessable_Step, NoCountOfTurnsIsBeyondCounting) {
    Snapshot snapshot = blank(3);
    put_ball(snapshot, xy(0, 0));
    // A speed beyond numbers: the turn has no count.
    snapshot.teammate[0] =
        facing(player_at(xy(5, 0), 0, xy(std::numeric_limits<double>::infinity(), 0)), Degree(0));
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_EQ(player_ball_accessable_step(interface, interface.teammate(1), 1),
              std::numeric_limits<long>::max());
}

// The ball rests at the centre and the step is 0. A player 5 m off facing away needs 6 (one turn,
// then 5). One with no valid body angle, or one facing 179 degrees, needs 5, and one 1 m off needs
// 0.
TEST(Player_Ball_Accessable_Step, TurnsOnlyWithAKnownBody) {
    Snapshot snapshot = blank(3);
    put_ball(snapshot, xy(0, 0));
    snapshot.teammate[0] = facing(player_at(xy(5, 0)), Degree(0));  // back to the ball
    snapshot.teammate[1] = snapshot.teammate[0];
    // This copies the facing-away player but marks his body angle unknown, so no turn is charged.
    snapshot.teammate[1].body_angle.valid = false;
    snapshot.teammate[2] = facing(player_at(xy(5, 0)), Degree(179));  // within the tolerance
    snapshot.teammate[3] = player_at(xy(1, 0));
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_EQ(player_ball_accessable_step(interface, interface.teammate(1), 0), 6);
    EXPECT_EQ(player_ball_accessable_step(interface, interface.teammate(2), 0), 5);
    EXPECT_EQ(player_ball_accessable_step(interface, interface.teammate(3), 0), 5);
    EXPECT_EQ(player_ball_accessable_step(interface, interface.teammate(4), 0), 0);
}

// Teammate 1 is the agent and teammate 5 sits at level -51, below the -50 bound, so no teammate
// qualifies. With no opponents or unknown players either, every group reports NOBODY.
TEST(Ball_Access_Step, NobodyQualifies) {
    Snapshot snapshot = blank(3, 1);
    put_ball(snapshot, xy(0, 0), xy(0.5, 0));
    snapshot.teammate[0] = player_at(xy(-10, 0));
    snapshot.teammate[4] = player_at(xy(1, 0), -51);
    const Field_Recog_Interface interface(share(snapshot));
    long self_step = -2, teammate_step = -2, opponent_step = -2, unknown_step = -2;
    // The vectors each start with one entry, which the call must clear when its group is empty.
    std::vector<Player_Reference> teammates(1, interface.teammate(5));
    std::vector<Player_Reference> opponents(1, interface.opponent(5));
    std::vector<Player_Reference> unknowns(1, interface.opponent(6));
    interface.ball_access_step_with_players(&self_step, &teammate_step, &teammates, &opponent_step,
                                            &opponents, &unknown_step, &unknowns, -1, -50);
    EXPECT_EQ(self_step, player_ball_access_step(interface, interface.self(), -1));
    EXPECT_EQ(teammate_step, NOBODY);
    EXPECT_EQ(opponent_step, NOBODY);
    EXPECT_EQ(unknown_step, NOBODY);
    EXPECT_TRUE(teammates.empty());
    EXPECT_TRUE(opponents.empty());
    EXPECT_TRUE(unknowns.empty());
}

TEST(Ball_Access_Step, FastestOfEachGroup) {
    Snapshot snapshot = blank(3, 1);
    put_ball(snapshot, xy(0, 0));
    snapshot.teammate[0] = player_at(xy(0.5, 0));  // self is never a teammate
    // Numbers 2 and 5 both reach the ball at step 0, and the vector keeps number 2.
    snapshot.teammate[1] = player_at(xy(0, 0.5));
    snapshot.teammate[4] = player_at(xy(0, -0.5));
    // Level -51 keeps number 7 out despite his place next to the ball.
    snapshot.teammate[6] = player_at(xy(0.5, 0.5), -51);
    snapshot.opponent[3] = player_at(xy(8, 0));
    // Among the numbered opponents, number 9 at 4 m beats number 4 at 8 m.
    snapshot.opponent[8] = player_at(xy(-4, 0));
    // Faster than every numbered opponent; the vector keeps the fastest numbered one.
    snapshot.unknown_opponent.push_back(player_at(xy(0.8, 0)));
    // Of the two unknown players, the one 3 m away is faster than the one 20 m away, and he is the
    // one kept.
    snapshot.unknown_player.push_back(player_at(xy(20, 0)));
    snapshot.unknown_player.push_back(player_at(xy(0, 3)));
    const Field_Recog_Interface interface(share(snapshot));
    long teammate_step = -2, opponent_step = -2, unknown_step = -2;
    std::vector<Player_Reference> teammates, opponents, unknowns;
    interface.ball_access_step_with_players(nullptr, &teammate_step, &teammates, &opponent_step,
                                            &opponents, &unknown_step, &unknowns, -1, -50);
    EXPECT_EQ(teammate_step, 0);
    ASSERT_EQ(teammates.size(), 1u);
    EXPECT_EQ(teammates[0].player_number(), 2);
    EXPECT_EQ(opponent_step, 0);
    ASSERT_EQ(opponents.size(), 1u);
    EXPECT_EQ(opponents[0].player_number(), 9);
    // The unknown group's step is the single-player step of the player 3 m away, listed as
    // unknown_player(1).
    EXPECT_EQ(unknown_step, player_ball_access_step(interface, interface.unknown_player(1), -1));
    ASSERT_EQ(unknowns.size(), 1u);
    EXPECT_EQ(unknowns[0].coordinate().vector.y(), 3.0);

    // Null pointers skip groups. Asking only for opponents still finds step 0, from the unknown
    // opponent.
    long opponents_only = -2;
    interface.ball_access_step(nullptr, nullptr, &opponents_only, nullptr, -1, -50);
    EXPECT_EQ(opponents_only, 0);
}

// The ball lies at x = 25 with the agent as number 7. Lines at 20 and -20 put numbers 7 and 9
// beyond the opponents' line and opponent 3 beyond ours, so all of them are left out. Lines at 30
// and -30 let them count. Number 10 is out on accuracy at level -50. The player of no side, at one
// above NEVER_ESTIMATED, is checked only in the second call, whose bound is NEVER_ESTIMATED.
TEST(Player_Set_Ball_Access_Step, LeavesOutOffsidePositionsAndInaccurateEstimates) {
    struct Case {
        const char* what;
        double opponent_line, our_line;
        long max_step;
        long self_step, teammate_step, opponent_step, unknown_step;
    };
    // With a bound, an empty group answers 11 instead of NOBODY. Opponent 3 needs 50 steps from x
    // = -25 when unbounded, and bound 10 turns that into 11. The unknown player answers 0 under
    // either pair of lines.
    const Case cases[] = {
        {"everybody offside", 20, -20, -1, NOBODY, NOBODY, NOBODY, 0},
        {"with a bound", 20, -20, 10, 11, 11, 11, 0},
        {"nobody offside", 30, -30, -1, 0, 0, 50, 0},
        {"nobody offside, bounded", 30, -30, 10, 0, 0, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank(3, 7);
        snapshot.opponent_defense_line = c.opponent_line;
        snapshot.our_defense_line = c.our_line;
        put_ball(snapshot, xy(25, 0));
        snapshot.teammate[6] = player_at(xy(25.5, 0));
        snapshot.teammate[8] = player_at(xy(24.5, 0));
        snapshot.teammate[9] = player_at(xy(24, 0), -51);
        snapshot.opponent[2] = player_at(xy(-25, 0));
        snapshot.unknown_player.push_back(player_at(xy(25, 0.5), NEVER_ESTIMATED + 1));
        const Field_Recog_Interface interface(share(snapshot));
        const std::vector<Player_Reference> players = {interface.teammate(10), interface.self(),
                                                       interface.teammate(9), interface.opponent(3),
                                                       interface.unknown_player(0)};
        long self_step = -2, teammate_step = -2, opponent_step = -2, unknown_step = -2;
        // The unknown pointer is null here, so unknown_step keeps its -2 until the second call.
        interface.player_set_ball_access_step(players, &self_step, &teammate_step, &opponent_step,
                                              nullptr, c.max_step, -50);
        EXPECT_EQ(self_step, c.self_step);
        EXPECT_EQ(teammate_step, c.teammate_step);
        EXPECT_EQ(opponent_step, c.opponent_step);
        EXPECT_EQ(unknown_step, -2);
        interface.player_set_ball_access_step(players, nullptr, nullptr, nullptr, &unknown_step,
                                              c.max_step, NEVER_ESTIMATED);
        EXPECT_EQ(unknown_step, c.unknown_step);
    }
}
