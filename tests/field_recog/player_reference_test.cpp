/*
 * Checks how `Field_Recog_Interface` hands out `Player_Reference` objects and what those
 * references report. It covers numbers that name no one, the own player, the two sides, and what a
 * copied reference still holds after `Test_World::step` has moved on to a new snapshot. It also
 * covers how estimate levels are reported, the kick, catch and tackle bounds, and the fields that
 * only the own player knows. Each test builds a `Snapshot` with the `test_world` helpers and reads
 * it through an interface, either built straight from it with `share` or owned by a `Test_World`.
 */
#include "field_recog/field_recog_interface.h"

#include "test_world.h"

#include <gtest/gtest.h>

using namespace test_world;

namespace {

// Asserts every accessor of the empty reference that the interface gives for a number naming no
// player. It is invalid and has side `Unknown` and number -1. Its coordinate is the origin and
// every estimate level is `NEVER_ESTIMATED`. Its region is empty, so it does not even hold the
// origin.
void expect_names_nobody(const Player_Reference& reference) {
    EXPECT_FALSE(reference.is_valid());
    EXPECT_EQ(reference.side(), S_Side::Unknown);
    EXPECT_EQ(reference.player_number(), -1);
    EXPECT_EQ(reference.coordinate().vector.x(), 0.0);
    EXPECT_EQ(reference.coordinate().vector.y(), 0.0);
    EXPECT_EQ(reference.coordinate().accuracy_level, NEVER_ESTIMATED);
    EXPECT_EQ(reference.velocity().sight_accuracy_level, NEVER_ESTIMATED);
    EXPECT_EQ(reference.coordinate_region().accuracy_level, NEVER_ESTIMATED);
    EXPECT_FALSE(reference.coordinate_region().region.contains(0, 0));
}

}  // namespace

// Player numbers run from 1 to 11 and map to slot number - 1, so number 0, negative numbers and
// numbers past 11 fall back to the empty reference.
TEST(Player_Reference, NumbersThatNameNobodyGiveTheEmptyReference) {
    Snapshot snapshot = blank(5, 7);
    // Slot 6 is player number 7, which `blank`'s second argument makes the own player, so `self()`
    // below must read y = 2 from here.
    snapshot.teammate[6] = player_at(xy(1, 2));
    const Field_Recog_Interface interface(share(snapshot));

    expect_names_nobody(interface.teammate(0));
    expect_names_nobody(interface.opponent(0));
    // Each value lies outside 1 to 11 in a different way: one below, one just above and one far
    // above.
    for (int number : {-1, 12, 1000}) {
        SCOPED_TRACE(number);
        expect_names_nobody(interface.teammate(number));
        expect_names_nobody(interface.opponent(number));
        expect_names_nobody(interface.player(S_Side::Our_Team, number));
    }
    // A valid number is still nobody when the side is `Unknown`.
    expect_names_nobody(interface.player(S_Side::Unknown, 3));
    // The address comparison shows that `self()` returns the very object `teammate(7)` returns,
    // not a separate copy.
    EXPECT_EQ(&interface.self(), &interface.teammate(7));
    EXPECT_TRUE(interface.self().is_self());
    EXPECT_EQ(interface.self().coordinate().vector.y(), 2.0);
}

// When the own number is -1, 0 or 12, no slot is the own player, so `self()` is the shared empty
// reference that `teammate(0)` also returns, and it does not report `is_self`.
TEST(Player_Reference, SelfIsNobodyWhileOurNumberNamesNoPlayer) {
    for (int self_number : {-1, 0, 12}) {
        SCOPED_TRACE(self_number);
        const Field_Recog_Interface interface(share(blank(0, self_number)));
        EXPECT_EQ(&interface.self(), &interface.teammate(0));
        EXPECT_FALSE(interface.self().is_self());
    }
}

TEST(Player_Reference, SidesAndSelf) {
    Snapshot snapshot = blank(0, 4);
    // With game-state side 2, the absolute sides come out 2 for teammates and 1 for opponents.
    snapshot.game_state.side = 2;
    const Field_Recog_Interface interface(share(snapshot));
    const Player_Reference& we = interface.teammate(4);
    const Player_Reference& they = interface.opponent(4);
    EXPECT_TRUE(we.is_self());
    // The opponent carries the same number, 4, as the own player, and `is_self` must still be
    // false for it because the side differs.
    EXPECT_FALSE(they.is_self());
    EXPECT_EQ(we.absolute_side(), 2);
    EXPECT_EQ(they.absolute_side(), 1);
    EXPECT_TRUE(we.is_valid());
    EXPECT_TRUE(we.is_number_known());
    EXPECT_FALSE(they.is_unknown_opponent());
}

// An element of the unknown-teammate list is addressed by index into that cycle's list. A
// `Player_Reference` copied by value must turn invalid once a step rebuilds the list, and must not
// follow a new element.
TEST(Player_Reference, UnknownListElementsLastOneCycle) {
    Snapshot snapshot = blank(10);
    snapshot.unknown_teammate.push_back(player_at(xy(3, 4)));
    Test_World world(snapshot);
    Field_Recog_Interface& interface = world.interface();
    ASSERT_EQ(interface.n_unknown_teammates(), 1);
    // `seen` is a copy and not a reference to the interface's object, so it outlives the cycle it
    // came from.
    const Player_Reference seen = interface.unknown_teammate(0);
    EXPECT_TRUE(seen.is_valid());
    EXPECT_TRUE(seen.is_unknown_teammate());
    // `player_info()` resolves to the element itself inside the interface's snapshot, as the
    // address check shows.
    EXPECT_EQ(&seen.player_info(), &interface.snapshot().unknown_teammate[0]);

    Snapshot next = blank(11);  // the list is rebuilt empty
    world.snapshot() = next;
    world.step();
    EXPECT_FALSE(seen.is_valid());
    // After the step, the uncached lookup and `player_info()` both report the empty state.
    EXPECT_EQ(seen.player_info_no_cache().coordinate_accuracy_level, NEVER_ESTIMATED);
    EXPECT_FALSE(seen.player_info().coordinate.valid);
    // What it handed out stays that of its cycle.
    EXPECT_EQ(seen.coordinate().vector.x(), 3.0);
}

// A step refreshes the references that the interface itself holds. A by-value copy keeps the
// values it already handed out and only re-resolves when `player_info()` is asked.
TEST(Player_Reference, StepRefreshesTheHeldReferencesOnly) {
    Snapshot snapshot = blank(10);
    snapshot.opponent[2] = player_at(xy(1, 1), 0);
    put_ball(snapshot, xy(0, 0));
    Test_World world(snapshot);
    Field_Recog_Interface& interface = world.interface();
    // `opponent(3)` reads slot 2; `copy` is taken before the step.
    const Player_Reference copy = interface.opponent(3);

    Snapshot next = blank(11);
    next.opponent[2] = player_at(xy(5, 5), -1);
    // The third and fourth arguments give the ball a zero velocity and level -1, so the velocity
    // region below must carry -1 as its sight accuracy level.
    put_ball(next, xy(9, 9), D2_Vector(), -1);
    world.snapshot() = next;
    world.step();
    EXPECT_EQ(interface.opponent(3).coordinate().vector.x(), 5.0);
    EXPECT_EQ(interface.opponent(3).coordinate().accuracy_level, -1);
    EXPECT_EQ(interface.ball().coordinate().vector.x(), 9.0);
    EXPECT_EQ(interface.ball().velocity_region().sight_accuracy_level, -1);
    // The copy's coordinate still reports the first snapshot's 1.0 while its `player_info()`
    // already reads the new 5.0.
    EXPECT_EQ(copy.coordinate().vector.x(), 1.0);
    EXPECT_EQ(copy.player_info().coordinate.vector.x(), 5.0);  // resolved anew
}

// Server times 10, 11, 10: the second snapshot of time 10 is another snapshot, and what a
// reference kept of the first (freed by then) is never read through it.
TEST(Player_Reference, AClockSetBackBringsAnotherSnapshot) {
    Snapshot first = blank(10);
    first.opponent[2] = player_at(xy(1, 1));
    first.unknown_teammate.push_back(player_at(xy(3, 4)));
    Test_World world(first);
    Field_Recog_Interface& interface = world.interface();
    // `copy` is addressed by side and number, so after the clock returns to 10 it resolves to the
    // new slot 2 (x = 7). `seen` is addressed by list index and must go invalid even though the
    // server time matches its cycle again.
    const Player_Reference copy = interface.opponent(3);
    const Player_Reference seen = interface.unknown_teammate(0);

    world.snapshot() = blank(11);
    world.step();
    Snapshot again = blank(10);
    again.opponent[2] = player_at(xy(7, 7));
    world.snapshot() = again;
    world.step();
    EXPECT_EQ(copy.player_info().coordinate.vector.x(), 7.0);
    EXPECT_FALSE(seen.is_valid());
    EXPECT_FALSE(seen.player_info().coordinate.valid);
    EXPECT_EQ(seen.player_info_no_cache().coordinate_accuracy_level, NEVER_ESTIMATED);
}

// A coordinate marked invalid is reported as `NEVER_ESTIMATED`, whatever level the snapshot holds,
// while the velocity keeps its own level (-3 here).
TEST(Player_Reference, InvalidEstimatesAreHandedOutAsNeverEstimated) {
    Snapshot snapshot = blank();
    snapshot.teammate[0] = player_at(xy(1, 1), -3);
    snapshot.teammate[0].coordinate.valid = false;
    snapshot.ball.coordinate_accuracy_level = 0;  // a level without a valid coordinate
    const Field_Recog_Interface interface(share(snapshot));
    // The -3 set by `player_at` is hidden on the coordinate because `valid` was cleared just
    // above.
    EXPECT_EQ(interface.teammate(1).coordinate().accuracy_level, NEVER_ESTIMATED);
    EXPECT_EQ(interface.teammate(1).velocity().accuracy_level, -3);
    EXPECT_EQ(interface.teammate(1).velocity().sight_accuracy_level, -3);
    EXPECT_EQ(interface.ball().coordinate().accuracy_level, NEVER_ESTIMATED);
}

// Each case places one teammate and the ball and checks the goalkeeper flag, catchability,
// kickability and the tighter within-kickable-distance test. The field-player sum in the comment
// below is 1.101, so a ball at 1.10 is kickable and one at 1.11 is not. The goalkeeper sum is
// 2.016, so 2.01 passes and 2.02 fails. Within-kickable-distance uses 1.035 alone: 1.035 passes
// and 1.04 fails. The area cases put the edge at x = -36.0 and |y| = 20.16: one hundredth inside
// the line or beyond 20.16 sideways loses the catch.
TEST(Player_Reference, KickableAndCatchableBounds) {
    struct Case {
        const char* what;
        bool our_goalie;
        D2_Vector player;
        D2_Vector ball;
        bool catchable, kickable, within_kickable_distance;
    };
    // Field player: 1.085 - 0.05 + 0.065 + 0.001; goalkeeper: 2.0 - 0.05 + 0.066.
    const Case cases[] = {
        {"field player 1.10", false, xy(0, 0), xy(1.10, 0), false, true, false},
        {"field player 1.11", false, xy(0, 0), xy(1.11, 0), false, false, false},
        {"field player 1.035", false, xy(0, 0), xy(1.035, 0), false, true, true},
        {"field player 1.04", false, xy(0, 0), xy(1.04, 0), false, true, false},
        {"goalie in area 2.01", true, xy(-45, 0), xy(-45, 2.01), true, true, false},
        {"goalie in area 2.02", true, xy(-45, 0), xy(-45, 2.02), true, false, false},
        {"goalie on the area corner", true, xy(-36.0, 20.16), xy(-36.0, 18.2), true, true, false},
        {"goalie off the area line", true, xy(-35.99, 20.16), xy(-35.99, 18.2), false, false,
         false},
        {"goalie beside the area", true, xy(-40, -20.17), xy(-40, -18.2), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank();
        // Goalkeeper number 1 makes slot 0 the goalkeeper; -1 leaves the team without one.
        snapshot.our_goalie_number = c.our_goalie ? 1 : -1;
        snapshot.teammate[0] = player_at(c.player);
        put_ball(snapshot, c.ball);
        const Field_Recog_Interface interface(share(snapshot));
        const Player_Reference& player = interface.teammate(1);
        EXPECT_EQ(player.is_goalie(), c.our_goalie);
        EXPECT_EQ(player.is_catchable_goalie(), c.catchable);
        EXPECT_EQ(player.ball_kickable(), c.kickable);
        EXPECT_EQ(player.ball_within_kickable_distance(), c.within_kickable_distance);
        // The kickable distance is 1.035 in every case, goalkeeper or not; the larger goalkeeper
        // bound shows only in `ball_kickable`.
        EXPECT_DOUBLE_EQ(player.kickable_distance(), 1.035);
    }
}

// The same spot, x = 36, is inside the opponents' area but not ours, so only the opponent
// goalkeeper can catch there. Its control distance is 1.95 rather than a field player's kick
// distance.
TEST(Player_Reference, OpponentGoalieCatchesInTheOtherArea) {
    Snapshot snapshot = blank();
    snapshot.opponent_goalie_number = 1;
    snapshot.our_goalie_number = 1;
    snapshot.opponent[0] = player_at(xy(36.0, 0));
    snapshot.teammate[0] = player_at(xy(36.0, 0));
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_TRUE(interface.opponent(1).is_catchable_goalie());
    EXPECT_DOUBLE_EQ(interface.opponent(1).ball_control_distance(), 1.95);
    EXPECT_FALSE(interface.teammate(1).is_catchable_goalie());
    // Opponent number 2 is not the goalkeeper, because only number 1 was named.
    EXPECT_FALSE(interface.opponent(2).is_goalie());
}

// Every kick and tackle test needs both a valid player coordinate and a ball estimate. The first
// pass has no ball; the second has a ball 0.5 away but an invalid player coordinate. Both must
// answer false with probability 0.
TEST(Player_Reference, NothingIsKickableOrTackleableWithoutBothEstimates) {
    for (bool ball_known : {false, true}) {
        SCOPED_TRACE(ball_known);
        Snapshot snapshot = blank();
        snapshot.teammate[0] = player_at(xy(0, 0));
        if (ball_known) {
            put_ball(snapshot, xy(0.5, 0));
            snapshot.teammate[0].coordinate.valid = false;
        }
        const Field_Recog_Interface interface(share(snapshot));
        const Player_Reference& player = interface.teammate(1);
        EXPECT_FALSE(player.ball_kickable_with_margin(0.5));
        EXPECT_FALSE(player.ball_within_kickable_distance());
        EXPECT_FALSE(player.ball_tackleable());
        EXPECT_EQ(player.tackle_probability(), 0.0);
    }
}

// The tackle area is a rectangle in the body frame, 2.5 ahead, 0.5 behind and 1.25 to each side.
// The probability is 1 - (d / limit)^6 along the axis being tested. For example, 2.4 ahead gives 1
// - 0.96^6 ≈ 0.217 and 0.4 behind gives 1 - 0.8^6 ≈ 0.738. Just past a limit gives false and 0.
TEST(Player_Reference, TackleRectangleInTheBodyFrame) {
    struct Case {
        const char* what;
        D2_Vector ball_in_front_frame;
        bool tackleable;
        double probability;
    };
    const Case cases[] = {
        {"2.4 in front", xy(2.4, 0), true, 1.0 - std::pow(2.4 / 2.5, 6)},
        {"2.6 in front", xy(2.6, 0), false, 0.0},
        {"0.4 behind", xy(-0.4, 0), true, 1.0 - std::pow(0.4 / 0.5, 6)},
        {"0.6 behind", xy(-0.6, 0), false, 0.0},
        {"1.2 to the side", xy(0, 1.2), true, 1.0 - std::pow(1.2 / 1.25, 6)},
        {"1.3 to the side", xy(0, -1.3), false, 0.0},
        {"on the player", xy(0, 0), true, 1.0},
    };
    // The player faces 90 degrees: the body frame's x is the field's y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot snapshot = blank();
        snapshot.teammate[0] = facing(player_at(xy(10, 10)), Degree(90));
        // Body-frame x maps to field y and body-frame y (to the left) to field -x. For example,
        // (0, -1.3) becomes the field point (11.3, 10).
        put_ball(snapshot, xy(10 - c.ball_in_front_frame.y(), 10 + c.ball_in_front_frame.x()));
        const Field_Recog_Interface interface(share(snapshot));
        EXPECT_EQ(interface.teammate(1).ball_tackleable(), c.tackleable);
        EXPECT_NEAR(interface.teammate(1).tackle_probability(), c.probability, 1e-9);
    }
}

// Stamina, effort and view width come from the own player's body sense. Any other player is
// reported as fresh: maximum stamina marked valid, effort 1.0 and view width `Unknown`.
TEST(Player_Reference, OnlySelfKnowsItsStaminaEffortAndView) {
    Snapshot snapshot = blank(0, 2);
    snapshot.self.stamina = Ranged_Double{true, 3000, 3100, 3050};
    snapshot.self.effort.value = 0.8;
    snapshot.self.view_width.valid = true;
    snapshot.self.view_width.value = View_Width::Wide;
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_EQ(interface.self().stamina(), 3050);
    EXPECT_EQ(interface.self().stamina_info().max, 3100);
    EXPECT_EQ(interface.self().effort(), 0.8);
    EXPECT_EQ(interface.self().view_width(), View_Width::Wide);
    const Player_Reference& other = interface.teammate(3);
    EXPECT_EQ(other.stamina(), SServer_Param::stamina_max());
    EXPECT_TRUE(other.stamina_info().valid);
    EXPECT_EQ(other.effort_info().value, 1.0);
    EXPECT_EQ(other.view_width(), View_Width::Unknown);
}

// Slot 1 is the own player here (number 2), yet its face angle of 10 is ignored: `self()` must
// give the body-sense neck of -30. Opponent 5 gives the seen face angle of 45, and a teammate with
// nothing set gives 0.
TEST(Player_Reference, NeckAngleIsOursFromTheBodySenseAndOthersAsSeen) {
    Snapshot snapshot = blank(0, 2);
    snapshot.self.neck_angle.value = Degree(-30);
    snapshot.teammate[1].face_angle.value = Degree(10);
    snapshot.opponent[4].face_angle = Ranged_Angle{true, Angle_Range(), Degree(45)};
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_DOUBLE_EQ(interface.self().neck_angle().degree(), -30);
    EXPECT_DOUBLE_EQ(interface.opponent(5).neck_angle().degree(), 45);
    EXPECT_EQ(interface.teammate(3).neck_angle().radian(), 0.0);
}

// An unknown-player index outside the current list trips an assertion. The expected message is a
// regular expression, so its parentheses are escaped.
TEST(Player_ReferenceDeathTest, AnIndexOutsideItsListInItsCycleStops) {
    const Field_Recog_Interface interface(share(blank()));
    EXPECT_DEATH(interface.unknown_player(0),
                 "0 <= this -> unknown_index && this -> unknown_index < static_cast<int> \\( "
                 "snapshot\\(\\).unknown_player.size\\(\\) \\)");
}
