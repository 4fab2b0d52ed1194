/*
 * Tests the player predicates over a Field_Recog_Interface built from test_world snapshots,
 * comparing each selection as a string of names. Every case is checked through both Player_Set and
 * interface.players, which must give the same players in the same order: teammates 1 to 11,
 * opponents 1 to 11, then the unknown teammate, unknown opponent and no-side lists. crowded_world
 * sets up goalies, defense lines, a ball and players at chosen accuracy levels for the leaf
 * predicates. Counting_Predicate records evaluations so the And and Or composites can be checked
 * for stopping early.
 */
#include "field_recog/player_predicate.h"

#include "field_recog/field_recog_interface.h"
#include "field_recog/player_set.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace test_world;

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

template <typename T, typename... Args>
Predicate make(Args&&... args) {
    return Predicate(new T(std::forward<Args>(args)...));
}

// "T7" for teammate 7, "O2" for opponent 2, "uT0", "uO0" and "u0" for the list elements.
std::string names(const std::vector<Player_Reference>& players) {
    // side() cast to int picks one of three counters, so each unnumbered list is numbered from 0
    // on its own, e.g. "uT0 uO0 u0".
    std::string text;
    int unknown_index[3] = {0, 0, 0};
    for (const Player_Reference& player : players) {
        if (!text.empty()) {
            text += ' ';
        }
        const char* side = player.is_teammate() ? "T" : player.is_opponent() ? "O" : "";
        if (player.is_number_known()) {
            text += side + std::to_string(player.player_number());
        } else {
            text += std::string("u") + side +
                    std::to_string(unknown_index[static_cast<int>(player.side())]++);
        }
    }
    return text;
}

Player_Info unseen_at(const D2_Vector& at) {
    // The position is kept even though coordinate and velocity are invalid; the x and y predicates
    // below still select these players by it, e.g. O5 to O11 at x = 60 pass "x >= 25".
    Player_Info info = player_at(at, NEVER_ESTIMATED);
    info.coordinate.valid = false;
    info.velocity.valid = false;
    return info;
}

// Self is teammate 7 at the centre; the ball lies at (10, 0).
Snapshot crowded_world() {
    Snapshot snapshot = blank(20, 7);
    // Goalies 1 and 2 drive the goalie cases; with defense lines at 20 and -20, T9 at x = 25 and
    // O3 at x = -25 are the players in offside positions.
    snapshot.our_goalie_number = 1;
    snapshot.opponent_goalie_number = 2;
    snapshot.opponent_defense_line = 20;
    snapshot.our_defense_line = -20;
    put_ball(snapshot, xy(10, 0));
    for (Player_Info& info : snapshot.teammate) {
        info = unseen_at(xy(-60, -30));
    }
    for (Player_Info& info : snapshot.opponent) {
        info = unseen_at(xy(60, 30));
    }
    // Levels chosen for the accuracy cases: coordinate level >= -5 keeps T1, T7, O2, O3 (-5) and
    // the three unnumbered players but not T9 (-6); velocity level >= -30 also keeps T9 and T10
    // (-30) but not O4 (-50).
    snapshot.teammate[0] = player_at(xy(-45, 0), 0);
    snapshot.teammate[6] = player_at(xy(0, 0), 0);
    snapshot.teammate[8] = player_at(xy(25, 12), -6);
    // With the ball at (10, 0), T10 is 0.5 m away, the unknown opponent 1.0 m, and O4 at (12, 0)
    // is 2.0 m away, so only the extra 1.0 of the controllable case brings O4 in.
    snapshot.teammate[9] = player_at(xy(10.5, 0), -30);
    snapshot.opponent[1] = player_at(xy(45, 0), 0);
    snapshot.opponent[2] = player_at(xy(-25, -5), -5);
    snapshot.opponent[3] = player_at(xy(12, 0), -50);
    snapshot.unknown_teammate.push_back(player_at(xy(0, 12), -1));
    snapshot.unknown_opponent.push_back(player_at(xy(10, 1), 0));
    snapshot.unknown_player.push_back(player_at(xy(-10, -12), -2));
    return snapshot;
}

// Counts its evaluations and answers as told.
class Counting_Predicate : public Player_Predicate_Entity {
public:
    Counting_Predicate(bool answer, int* count) : answer(answer), count(count) {}
    // Each evaluation increments the caller's counter, so the test can see whether a composite
    // reached this operand at all.
    bool evaluate(const Player_Reference&) const override {
        ++*count;
        return answer;
    }

private:
    bool answer;
    int* count;
};

}  // namespace

TEST(Player_Predicate, EachLeafOverOneWorld) {
    const Field_Recog_Interface interface(share(crowded_world()));
    struct Case {
        const char* what;
        Predicate predicate;
        std::string players;
    };
    const std::string everybody =
        "T1 T2 T3 T4 T5 T6 T7 T8 T9 T10 T11 O1 O2 O3 O4 O5 O6 O7 O8 O9 O10 O11 uT0 uO0 u0";
    // The 12 m circle around the centre includes O4 at (12, 0) and the unknown teammate at (0, 12)
    // exactly on the bound; the base class and an empty handle both select nobody.
    const Case cases[] = {
        {"all", make<All_Player_Predicate>(), everybody},
        {"all but self", make<All_Player_Except_Self_Predicate>(),
         "T1 T2 T3 T4 T5 T6 T8 T9 T10 T11 O1 O2 O3 O4 O5 O6 O7 O8 O9 O10 O11 uT0 uO0 u0"},
        {"teammates", make<Teammate_Predicate>(), "T1 T2 T3 T4 T5 T6 T7 T8 T9 T10 T11 uT0"},
        {"teammates but self", make<Teammate_Except_Self_Predicate>(),
         "T1 T2 T3 T4 T5 T6 T8 T9 T10 T11 uT0"},
        {"opponents", make<Opponent_Predicate>(), "O1 O2 O3 O4 O5 O6 O7 O8 O9 O10 O11 uO0"},
        {"no side", make<Unknown_Player_Predicate>(), "u0"},
        {"opponent or no side", make<Opponent_Or_Unknown_Player_Predicate>(),
         "O1 O2 O3 O4 O5 O6 O7 O8 O9 O10 O11 uO0 u0"},
        {"self", make<Self_Player_Predicate>(), "T7"},
        {"goalies", make<Goalie_Predicate>(), "T1 O2"},
        {"field players", make<Field_Player_Predicate>(),
         "T2 T3 T4 T5 T6 T7 T8 T9 T10 T11 O1 O3 O4 O5 O6 O7 O8 O9 O10 O11 uT0 uO0 u0"},
        {"our goalie", make<Our_Team_Goalie_Predicate>(), "T1"},
        {"our field players", make<Our_Team_Field_Player_Predicate>(),
         "T2 T3 T4 T5 T6 T7 T8 T9 T10 T11 uT0"},
        {"their goalie", make<Opponent_Team_Goalie_Predicate>(), "O2"},
        {"their field players", make<Opponent_Team_Field_Player_Predicate>(),
         "O1 O3 O4 O5 O6 O7 O8 O9 O10 O11 uO0"},
        {"offside", make<Offside_Position_Player_Predicate>(), "T9 O3"},
        {"coordinate level >= -5", make<Coordinate_Accurate_Player_Predicate>(-5),
         "T1 T7 O2 O3 uT0 uO0 u0"},
        {"velocity level >= -30", make<Velocity_Accurate_Player_Predicate>(-30),
         "T1 T7 T9 T10 O2 O3 uT0 uO0 u0"},
        {"ball kickable", make<Ball_Kickable_Player_Predicate>(interface), "T10 uO0"},
        {"ball controllable within 1.0 more",
         make<Ball_Controllable_Player_Predicate>(interface, 1.0), "T10 O4 uO0"},
        {"within 12 of the centre", make<Point_Close_Player_Predicate>(interface, xy(0, 0), 12.0),
         "T7 T10 O4 uT0 uO0"},
        {"within 1 of the ball", make<Ball_Close_Player_Predicate>(interface, 1.0), "T10 uO0"},
        {"others within 12 of self", make<Self_Close_Player_Predicate>(interface, 12.0),
         "T10 O4 uT0 uO0"},
        {"x >= 25", make<X_Coordinate_Forward_Player_Predicate>(25.0),
         "T9 O1 O2 O5 O6 O7 O8 O9 O10 O11"},
        {"x <= -45", make<X_Coordinate_Backward_Player_Predicate>(-45.0),
         "T1 T2 T3 T4 T5 T6 T8 T11"},
        {"y >= 12", make<Y_Coordinate_Plus_Player_Predicate>(12.0),
         "T9 O1 O5 O6 O7 O8 O9 O10 O11 uT0"},
        {"y <= -12", make<Y_Coordinate_Minus_Player_Predicate>(-12.0), "T2 T3 T4 T5 T6 T8 T11 u0"},
        {"base class", make<Player_Predicate_Entity>(), ""},
        {"empty handle", Predicate(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(Player_Set(interface, c.predicate)), c.players);
        EXPECT_EQ(names(interface.players(c.predicate)), c.players);
    }
}

// T7 and T8 differ only by 0.01 in y, and only T7 is expected, so the 12 m bound counts as inside;
// T3 is the agent and is excluded by Teammate_Except_Self_Predicate.
TEST(Player_Predicate, OthersWithinTwelveMetresIncludeTheBound) {
    Snapshot snapshot = blank(0, 3);
    snapshot.teammate[2] = player_at(xy(-5, -5));
    snapshot.teammate[6] = player_at(xy(-5, 7.0));
    snapshot.teammate[7] = player_at(xy(-5, 7.01));
    const Field_Recog_Interface interface(share(snapshot));
    const Predicate near_teammates(new And_Player_Predicate(
        make<Teammate_Except_Self_Predicate>(), make<Self_Close_Player_Predicate>(interface, 12.0),
        make<Coordinate_Accurate_Player_Predicate>(-10)));
    EXPECT_EQ(names(interface.players(near_teammates)), "T7");
}

// Level -6 fails >= -5, so Not passes T1, while level -5 passes, so Not fails T2. T5 was never
// estimated and fails even >= -10. T2's x = 0 passes both bounds at 0, and T3's NaN x fails both,
// since any comparison with NaN is false.
TEST(Player_Predicate, NotAndBoundsOfLevelsAndCoordinates) {
    Snapshot snapshot = blank();
    snapshot.teammate[0] = player_at(xy(0, 0), -6);
    snapshot.teammate[1] = player_at(xy(0, 0), -5);
    snapshot.teammate[2] = player_at(xy(std::numeric_limits<double>::quiet_NaN(), 0), 0);
    const Field_Recog_Interface interface(share(snapshot));
    const Predicate not_accurate(
        new Not_Player_Predicate(make<Coordinate_Accurate_Player_Predicate>(-5)));
    EXPECT_TRUE(not_accurate->evaluate(interface.teammate(1)));
    EXPECT_FALSE(not_accurate->evaluate(interface.teammate(2)));
    // Never estimated is the lowest level of all.
    EXPECT_FALSE(Coordinate_Accurate_Player_Predicate(-10).evaluate(interface.teammate(4)));
    EXPECT_TRUE(X_Coordinate_Forward_Player_Predicate(0).evaluate(interface.teammate(1)));
    EXPECT_TRUE(X_Coordinate_Backward_Player_Predicate(0).evaluate(interface.teammate(1)));
    EXPECT_FALSE(X_Coordinate_Forward_Player_Predicate(0).evaluate(interface.teammate(3)));
    EXPECT_FALSE(X_Coordinate_Backward_Player_Predicate(0).evaluate(interface.teammate(3)));
}

// Or stops after a true first operand and And after a false one; the first operand is always
// evaluated exactly once.
TEST(Player_Predicate, CompositesStopAtTheFirstDecidingOperand) {
    const Field_Recog_Interface interface(share(blank()));
    struct Case {
        const char* what;
        bool is_or;
        bool first, second;
        bool result;
        int second_evaluations;
    };
    const Case cases[] = {
        {"or, first true", true, true, false, true, 0},
        {"or, first false", true, false, false, false, 1},
        {"and, first false", false, false, true, false, 0},
        {"and, first true", false, true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int first_count = 0;
        int second_count = 0;
        const Predicate first = make<Counting_Predicate>(c.first, &first_count);
        const Predicate second = make<Counting_Predicate>(c.second, &second_count);
        const Predicate composite = c.is_or ? Predicate(new Or_Player_Predicate(first, second))
                                            : Predicate(new And_Player_Predicate(first, second));
        EXPECT_EQ(composite->evaluate(interface.teammate(1)), c.result);
        EXPECT_EQ(first_count, 1);
        EXPECT_EQ(second_count, c.second_evaluations);
    }
}
