/*
 * Checks a two-dimensional straight line held as coefficients a, b, c, whose expected values fit
 * the equation a·x + b·y + c = 0. Lines built from a point and a direction, or from two points,
 * are expected to come out with (a, b) of unit length, while raw coefficients are kept as given.
 * The tests drive distance, projection, direction, crossing, point_on_line and containment on such
 * lines. They then wrap a line in D2_Region to check that an intersection of regions follows the
 * lines.
 */
#include "d2_straight_line/d2_straight_line.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double pi = Math_Extention::PI;

}  // namespace

// The expected values fit a = -sin θ, b = cos θ, c = -(a·x0 + b·y0) for a line through (x0, y0)
// with direction θ. Through (2, 3) at π/2 that gives a = -1, b ≈ 0, c = 2, which is x = 2. Two
// equal points give direction 0, so the line through (4, -2) is y = -2, stored as 0, 1, 2.
TEST(D2_Straight_Line, CoefficientsOfEachConstructor) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        double a;
        double b;
        double c;
    };
    const Case cases[] = {
        {"origin, direction 0", D2_Straight_Line(xy(0, 0), Radian(0)), 0, 1, 0},
        {"point, direction 90 degrees", D2_Straight_Line(xy(2, 3), Radian(pi / 2)), -1, 0, 2},
        {"(0, 0) toward (0, 1)", D2_Straight_Line(xy(0, 0), xy(0, 1)), -1, 0, 0},
        {"a point to itself is horizontal", D2_Straight_Line(xy(4, -2), xy(4, -2)), 0, 1, 2},
        {"raw coefficients", D2_Straight_Line(2, 0, -4), 2, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.line.a(), c.a, 1e-15);
        EXPECT_NEAR(c.line.b(), c.b, 1e-15);
        EXPECT_NEAR(c.line.c(), c.c, 1e-15);
    }
    // sin 0 is +0, so a = -sin 0 is negative zero; only this check sees that sign, since
    // EXPECT_NEAR above cannot.
    EXPECT_TRUE(std::signbit(D2_Straight_Line(xy(0, 0), Radian(0)).a()));
}

TEST(D2_Straight_Line, DistancesAndProjections) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        D2_Vector point;
        double signed_distance;
        double distance;
        D2_Vector projection;
    };
    const Case cases[] = {
        {"x axis", D2_Straight_Line(xy(0, 0), Radian(0)), xy(5, 2), 2, 2, xy(5, 0)},
        {"right of the y axis", D2_Straight_Line(xy(0, 0), xy(0, 1)), xy(1, 0), -1, 1, xy(0, 0)},
        {"raw x = 2", D2_Straight_Line(2, 0, -4), xy(3, 0), 2, 1, xy(2, 0)},
        {"diagonal", D2_Straight_Line(xy(0, 0), xy(1, 1)), xy(0, 2), std::sqrt(2.0), std::sqrt(2.0),
         xy(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signed distance is positive to the left of the direction of travel: (5, 2) lies above
        // the x axis traversed toward +x and gives 2, while (1, 0) lies right of the y axis
        // traversed upward and gives -1.
        EXPECT_NEAR(c.line.signed_distance(c.point), c.signed_distance, 1e-12);
        EXPECT_NEAR(c.line.distance(c.point), c.distance, 1e-12);
        // The projection is the foot of the perpendicular, for example (0, 2) onto the diagonal
        // gives (1, 1).
        const D2_Vector foot = c.line.projection(c.point);
        EXPECT_NEAR(foot.x(), c.projection.x(), 1e-12);
        EXPECT_NEAR(foot.y(), c.projection.y(), 1e-12);
    }
}

TEST(D2_Straight_Line, DirectionLiesInHalfOpenRange) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        double direction;
    };
    const Case cases[] = {
        {"from (1, 0) to (0, 0) is -pi", D2_Straight_Line(xy(1, 0), xy(0, 0)), -pi},
        {"up the y axis", D2_Straight_Line(xy(0, 0), xy(0, 1)), pi / 2},
        {"raw x = 2", D2_Straight_Line(2, 0, -4), -pi / 2},
        {"three turns", D2_Straight_Line(xy(0, 0), Radian(0.5 + 6 * pi)), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.line.direction().radian(), c.direction, 1e-12);
        EXPECT_GE(c.line.direction().radian(), -pi);
        EXPECT_LT(c.line.direction().radian(), pi);
    }
}

TEST(D2_Straight_Line, CrossPoints) {
    const D2_Vector origin =
        D2_Straight_Line(xy(0, 0), Radian(0)).cross_point(D2_Straight_Line(xy(0, 0), xy(0, 1)));
    EXPECT_NEAR(origin.x(), 0, 1e-15);
    EXPECT_NEAR(origin.y(), 0, 1e-15);
    // x + y - 2 = 0 and x - y = 0 meet at (1, 1), and the exact comparison expects no rounding for
    // these small integer coefficients.
    const D2_Vector one = D2_Straight_Line(1, 1, -2).cross_point(D2_Straight_Line(1, -1, 0));
    EXPECT_EQ(one.x(), 1.0);
    EXPECT_EQ(one.y(), 1.0);
    EXPECT_TRUE(D2_Straight_Line(1, 1, -2).is_cross(D2_Straight_Line(1, -1, 0)));
}

TEST(D2_Straight_Line, ParallelLinesDoNotCross) {
    // Directions 0.3 and 0.3 + π give parallel lines, and a line is parallel to itself, so both
    // pairs must report no crossing and make cross_point throw No_Region_Error rather than return
    // a point.
    const D2_Straight_Line line(xy(0, 1), Radian(0.3));
    const D2_Straight_Line parallel(xy(5, -2), Radian(0.3 + pi));
    for (const D2_Straight_Line& other : {parallel, line}) {
        EXPECT_FALSE(line.is_cross(other));
        EXPECT_THROW(line.cross_point(other), D2_Region::No_Region_Error);
    }
    const double nan = std::nan("");
    // A NaN coefficient is expected to count as crossing, so is_cross does not filter out such
    // lines.
    EXPECT_TRUE(line.is_cross(D2_Straight_Line(nan, 1, 0)));
}

// point_on_line is expected to set the coordinate with the larger coefficient magnitude to -c
// divided by that coefficient, and the other to 0. For x + 0.5y + 4 = 0 that gives (-4, 0). Equal
// magnitudes in x + y - 2 = 0 pick x, giving (2, 0). With a and b both zero there is no point, and
// it throws.
TEST(D2_Straight_Line, PointOnLineUsesTheLargerCoefficient) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        D2_Vector point;
    };
    const Case cases[] = {
        {"x = 2", D2_Straight_Line(2, 0, -4), xy(2, 0)},
        {"y = 3", D2_Straight_Line(0, -1, 3), xy(0, 3)},
        {"equal coefficients", D2_Straight_Line(1, 1, -2), xy(2, 0)},
        {"steep", D2_Straight_Line(1, 0.5, 4), xy(-4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const D2_Vector point = c.line.point_on_line();
        // Exact equality is expected, and contains is then checked on the very point returned.
        EXPECT_EQ(point.x(), c.point.x());
        EXPECT_EQ(point.y(), c.point.y());
        EXPECT_TRUE(c.line.contains(point));
    }
    EXPECT_THROW(D2_Straight_Line(0, 0, 1).point_on_line(), D2_Region::No_Region_Error);
}

TEST(D2_Straight_Line, ContainsExactlyTheLineAndHasNoCentre) {
    const D2_Straight_Line line(2, 0, -4);
    EXPECT_TRUE(line.contains(xy(2, 5)));
    // contains has no tolerance: a shift of 1e-12 off x = 2 is already outside.
    EXPECT_FALSE(line.contains(xy(2 + 1e-12, 5)));
    EXPECT_EQ(line.area(), 0.0);
    // A line has zero area and so no centre of gravity, which makes center_of_gravity throw
    // Cannot_Calculate.
    EXPECT_THROW(line.center_of_gravity(), D2_Region::Cannot_Calculate);

    const D2_Region region(line);
    EXPECT_TRUE(region.contains(2, -7));
    EXPECT_EQ(region.area(), 0.0);
    // The intersection of x = 2 with y = 0 must contain (2, 0) but not (2, 1), a point of x = 2
    // that is off y = 0.
    const D2_Region crossing = region.intersection(D2_Region(D2_Straight_Line(0, 1, 0)));
    EXPECT_TRUE(crossing.contains(2, 0));
    EXPECT_FALSE(crossing.contains(2, 1));
}
