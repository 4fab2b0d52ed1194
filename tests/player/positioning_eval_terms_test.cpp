/*
 * Checks the positioning evaluation terms, each a free function of the field recognition interface
 * and one or two points. The terms are the nearest teammate distance, the nearest opponent
 * distance, the least angle to an opponent, the sideways distance to opponents and the count of
 * opponents on a course. Each case builds the same in-play world through measured, adds its own
 * players through a callback and compares the term with the expected value. The cases fix which
 * players count: how old an estimate may be, whether players without number or side are included,
 * and what a term returns when nobody counts.
 */
#include "player/positioning_eval_terms.h"

#include "field_recog/field_recog_interface.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The field's diagonal, about 125.1 for 105 by 68, is what the distance terms return when no
// player counts.
const double diagonal = std::sqrt(105.0 * 105.0 + 68.0 * 68.0);

// A world in play around us at (-30, 20); the test adds the players it measures.
struct Term_Case {
    const char* name;
    std::function<void(Test_World&)> players;
    double expected;
};

// The term measured at the points in the case's world.
template <typename Term, typename... Points>
auto measured(const Term_Case& c, Term term, const Points&... points) {
    // A fresh world on each call, so players added by one case never reach the next.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-30, 20)).ball(xy(-35, 20));
    // Their defense line at 10 is the far bound that lateral_opponent_distance uses.
    world.defense_lines(-40, 10);
    c.players(world);
    // The term gets the interface first and then the points in order, so each test passes its
    // points in the order its term expects.
    return term(world.interface(), points...);
}

}  // namespace

TEST(Nearest_Teammate_Distance, MeasuresOldEstimatesAndTeammatesWithoutNumber) {
    const Term_Case cases[] = {
        {"nobody but us", [](Test_World&) {}, diagonal},
        {"seen 41 cycles ago", [](Test_World& w) { w.teammate(2, xy(3, 4), -41); }, 5},
        {"seen 40 cycles ago", [](Test_World& w) { w.teammate(2, xy(3, 4), -40); }, diagonal},
        {"seen now", [](Test_World& w) { w.teammate(2, xy(3, 4)); }, diagonal},
        {"without number", [](Test_World& w) { w.unknown_teammate(xy(0, -2)); }, 2},
        {"the nearest",
         [](Test_World& w) {
             // Distances from the origin are 5, 4 and 6, so the 60-cycle-old estimate at (0, 4) is
             // the least.
             w.teammate(2, xy(3, 4), -41).teammate(5, xy(0, 4), -60).unknown_teammate(xy(6, 0));
         },
         4},
        {"opponents do not count",
         [](Test_World& w) { w.opponent(2, xy(0, 1), -41).unknown_opponent(xy(1, 0)); }, diagonal},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(measured(c, nearest_teammate_distance, xy(0, 0)), c.expected);
    }
}

TEST(Nearest_Opponent_Distance, MeasuresOldEstimatesAndPlayersWithoutNumberOrSide) {
    const Term_Case cases[] = {
        {"nobody", [](Test_World&) {}, diagonal},
        {"seen 41 cycles ago", [](Test_World& w) { w.opponent(2, xy(3, 4), -41); }, 5},
        {"seen now", [](Test_World& w) { w.opponent(2, xy(3, 4)); }, diagonal},
        {"without number", [](Test_World& w) { w.unknown_opponent(xy(0, -2), -60); }, 2},
        {"without side", [](Test_World& w) { w.unknown_player(xy(-1, 0)); }, 1},
        {"teammates do not count",
         [](Test_World& w) { w.teammate(2, xy(0, 1), -41).unknown_teammate(xy(1, 0)); }, diagonal},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(measured(c, nearest_opponent_distance, xy(0, 0)), c.expected);
    }
}

TEST(Min_Opponent_Angle, LeastAngleToAnOpponentPlacedAtMinus100OrBetter) {
    // From the origin toward (-10, 1), 174.29 degrees.
    const double toward = std::atan2(1.0, -10.0);
    // Each expected value is the gap between an opponent's bearing and toward. (-10, -1) lies at
    // -toward, across the back, which gives 2(π - toward). (0, 5) lies at π/2, which gives toward
    // - π/2. (10, 0) lies at 0, which gives toward itself. A numbered opponent counts down to
    // level -100 but not at -101, and an unknown-side player does not count here.
    const Term_Case cases[] = {
        {"nobody", [](Test_World&) {}, 2 * Math_Extention::PI},
        {"across the back", [](Test_World& w) { w.opponent(3, xy(-10, -1)); },
         2 * (Math_Extention::PI - toward)},
        {"level -100", [](Test_World& w) { w.opponent(3, xy(0, 5), -100); },
         toward - Math_Extention::PI / 2},
        {"level -101", [](Test_World& w) { w.opponent(3, xy(0, 5), -101); },
         2 * Math_Extention::PI},
        {"without number", [](Test_World& w) { w.unknown_opponent(xy(10, 0)); }, toward},
        {"without side", [](Test_World& w) { w.unknown_player(xy(-10, 1)); },
         2 * Math_Extention::PI},
        {"teammates do not count", [](Test_World& w) { w.teammate(2, xy(-10, 1)); },
         2 * Math_Extention::PI},
        {"the least", [](Test_World& w) { w.opponent(3, xy(10, 0)).opponent(4, xy(0, 5)); },
         toward - Math_Extention::PI / 2},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared in radians within 1e-12 because the expected values come from atan2 and π.
        EXPECT_NEAR(measured(c, min_opponent_angle, xy(0, 0), xy(-10, 1)).radian(), c.expected,
                    1e-12);
    }
}

// With nobody counted the result is 20, and an opponent counts by the absolute value of his y. He
// counts from level with us at x 0 to just past their line: 10.01 counts and 10.02 does not. A
// numbered opponent counts down to level -50; unknown-side players and players without number
// count, and teammates do not.
TEST(Lateral_Opponent_Distance, SidewaysToOpponentsBetweenUsAndTheirLine) {
    // From (0, 0) with the opponents' defense line at 10.
    const Term_Case cases[] = {
        {"nobody", [](Test_World&) {}, 20},
        {"level with us", [](Test_World& w) { w.opponent(3, xy(0, 7)); }, 7},
        {"behind us", [](Test_World& w) { w.opponent(3, xy(-0.01, 7)); }, 20},
        {"just beyond their line", [](Test_World& w) { w.opponent(3, xy(10.01, -6)); }, 6},
        {"further beyond", [](Test_World& w) { w.opponent(3, xy(10.02, -6)); }, 20},
        {"level -50", [](Test_World& w) { w.opponent(3, xy(5, 3), -50); }, 3},
        {"level -51", [](Test_World& w) { w.opponent(3, xy(5, 3), -51); }, 20},
        {"without side", [](Test_World& w) { w.unknown_player(xy(5, -2)); }, 2},
        {"without number", [](Test_World& w) { w.unknown_opponent(xy(5, 12)); }, 12},
        {"teammates do not count", [](Test_World& w) { w.teammate(2, xy(5, 1)); }, 20},
        {"the least", [](Test_World& w) { w.opponent(3, xy(5, 3)).unknown_player(xy(8, -1.5)); },
         1.5},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(measured(c, lateral_opponent_distance, xy(0, 0)), c.expected);
    }
}

TEST(Opponents_On_Course_Count, OpponentsBeyondThePointWithin20DegreesOfTheCourse) {
    // The course from B (0, 0) through Z (10, 0).
    auto at = [](double distance, double degrees) {
        // Builds a point from a distance and a bearing in degrees measured from the origin B.
        return D2_Vector(D2_Vector::Pole, distance, Degree(degrees));
    };
    // An opponent counts when he is beyond Z, which lies 10 out, and within 20 degrees of the
    // course: 19.9 counts, 20.1 does not, and 9.9 out is before Z. A numbered opponent counts even
    // 70 out and down to level -40. One without number counts only under 60 out and not at -41;
    // unknown-side players and teammates do not count.
    const Term_Case cases[] = {
        {"nobody", [](Test_World&) {}, 0},
        {"on the course", [&](Test_World& w) { w.opponent(3, at(20, 0)); }, 1},
        {"19.9 degrees off", [&](Test_World& w) { w.opponent(3, at(20, -19.9)); }, 1},
        {"20.1 degrees off", [&](Test_World& w) { w.opponent(3, at(20, 20.1)); }, 0},
        {"before the point", [&](Test_World& w) { w.opponent(3, at(9.9, 0)); }, 0},
        {"far beyond", [&](Test_World& w) { w.opponent(3, at(70, 5)); }, 1},
        {"level -40", [&](Test_World& w) { w.opponent(3, at(20, 0), -40); }, 1},
        {"level -41", [&](Test_World& w) { w.opponent(3, at(20, 0), -41); }, 0},
        {"without number", [&](Test_World& w) { w.unknown_opponent(at(59.9, 0)); }, 1},
        {"without number 60 away", [&](Test_World& w) { w.unknown_opponent(at(60, 0)); }, 0},
        {"without number at -41", [&](Test_World& w) { w.unknown_opponent(at(20, 0), -41); }, 0},
        {"without side", [&](Test_World& w) { w.unknown_player(at(20, 0)); }, 0},
        {"teammates", [&](Test_World& w) { w.teammate(2, at(20, 0)); }, 0},
        {"all of them",
         [&](Test_World& w) {
             // Three counted: two numbered opponents at 0 and 10 degrees and one without number at
             // -5 degrees.
             w.opponent(3, at(20, 0)).opponent(4, at(30, 10)).unknown_opponent(at(15, -5));
         },
         3},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The term takes Z first and B second and returns an int, so the expected double is cast
        // to match.
        EXPECT_EQ(measured(c, opponents_on_course_count, xy(10, 0), xy(0, 0)),
                  static_cast<int>(c.expected));
    }
}
