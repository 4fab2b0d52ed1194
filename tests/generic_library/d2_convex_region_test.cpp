/*
 * Tests D2_Convex_Region, which intersects half-planes one call at a time and keeps the result as
 * a ring of corners joined by edge lines. Hand-made cases check corners, closure, area, centroid
 * and contains for triangles, cuts, parallel lines, strips, wedges, empty and degenerate regions,
 * landmark wedges and coefficients of zero or NaN. A helper checks that neighbouring corners in
 * the ring share their edge objects and that each finite corner lies on both of its edges. A final
 * randomized test compares every region with the membership of each half-plane and with a simple
 * polygon clipper run on a large box.
 */
#include "d2_convex_region/d2_convex_region.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "d2_convex_region/d2_composite_straight_line_divided_region.h"
#include "d2_convex_region/d2_straight_line_divided_region.h"

namespace {

// Lies strictly inside the triangle below, so passing it as the inside point picks the kept side
// of each line.
const D2_Vector middle = xy(0.5, 0.5);

// y >= 0, x >= 0, x + y <= 2, each given by the side of (0.5, 0.5).
D2_Convex_Region triangle() {
    // Each call keeps the side of a x + b y + c = 0 that holds middle, with the boundary included;
    // the corners are (0, 0), (2, 0), (0, 2) and the area is 2.
    D2_Convex_Region region;
    region.add_half_plane(0, 1, 0, middle, true);
    region.add_half_plane(1, 0, 0, middle, true);
    region.add_half_plane(1, 1, -2, middle, true);
    return region;
}

// Formats the corners for the SCOPED_TRACE message when a comparison fails.
std::string text_of(const std::vector<D2_Vector>& points) {
    std::ostringstream out;
    for (const D2_Vector& p : points) {
        out << "(" << p << ")";
    }
    return out.str();
}

// Corners are compared by index, so the expected list must follow the ring's order and start at
// the same corner; the default tolerance of 0 demands exact results.
void expect_corners(const D2_Convex_Region& region, const std::vector<D2_Vector>& expected,
                    double tolerance = 0.0) {
    const std::vector<D2_Vector> corners = region.corner_points();
    SCOPED_TRACE("corners " + text_of(corners) + ", expected " + text_of(expected));
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x(), expected[i].x(), tolerance);
        EXPECT_NEAR(corners[i].y(), expected[i].y(), tolerance);
    }
}

// The edge half-planes of the ring agree between neighbours, and every corner lies on both
// of its edges.
void expect_consistent_ring(const D2_Region& region) {
    // The polygon must be a D2_Composite_Straight_Line_Divided_Region; otherwise ASSERT_NE fails
    // and returns from this helper.
    const auto* polygon =
        dynamic_cast<const D2_Composite_Straight_Line_Divided_Region*>(region.entity().get());
    ASSERT_NE(polygon, nullptr);
    const auto& ring = polygon->cross_points();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& corner = ring[i];
        // The index wraps, so the last corner is checked against the first.
        const auto& following = ring[(i + 1) % ring.size()];
        // The next line of a corner must be the same object as the previous line of the following
        // corner, not just an equal line.
        EXPECT_EQ(corner.next_line.get(), following.previous_line.get());
        // A corner at infinity has no point to test, but it still took part in the neighbour check
        // above.
        if (corner.at_infinity) {
            continue;
        }
        // The tolerance grows with distance from the origin: a corner at r = 100 allows 1.01e-7.
        const double scale = 1e-9 * (1.0 + corner.point.r());
        for (const auto* edge : {&corner.next_line, &corner.previous_line}) {
            ASSERT_TRUE(*edge);
            const D2_Straight_Line& line = (*edge)->line();
            EXPECT_NEAR(line.signed_distance(corner.point) / std::hypot(line.a(), line.b()), 0.0,
                        scale);
        }
    }
}

}  // namespace

// The tested points lie above, on and below the x axis. The first four cases choose the side by
// flag, with true keeping y > 0. The last two choose it by an inside point: a point above keeps y
// > 0, and a point on the line keeps the line and the side below. A NaN point is never contained,
// and an unbounded half-plane throws for area and centroid.
TEST(D2_Straight_Line_Divided_Region, SideAndBoundary) {
    const D2_Straight_Line x_axis(xy(0, 0), Radian(0));
    struct Case {
        std::string name;
        D2_Straight_Line_Divided_Region half;
        bool above;
        bool on_line;
        bool below;
    };
    const Case cases[] = {
        {"upper with line", D2_Straight_Line_Divided_Region(x_axis, true, true), true, true, false},
        {"upper open", D2_Straight_Line_Divided_Region(x_axis, true, false), true, false, false},
        {"lower with line", D2_Straight_Line_Divided_Region(x_axis, false, true), false, true,
         true},
        {"lower open", D2_Straight_Line_Divided_Region(x_axis, false, false), false, false, true},
        {"inside point above", D2_Straight_Line_Divided_Region(x_axis, xy(3, 1), false), true,
         false, false},
        {"inside point on the line", D2_Straight_Line_Divided_Region(x_axis, xy(3, 0), true), false,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.half.contains(xy(-2, 0.5)), c.above);
        EXPECT_EQ(c.half.contains(xy(7, 0)), c.on_line);
        EXPECT_EQ(c.half.contains(xy(1, -4)), c.below);
        EXPECT_FALSE(c.half.contains(xy(std::nan(""), 1)));
        EXPECT_THROW(c.half.area(), D2_Region::Cannot_Calculate);
        EXPECT_THROW(c.half.center_of_gravity(), D2_Region::Cannot_Calculate);
    }
}

// A region with no half-planes is not the whole plane but holds nothing, and intersecting it with
// a half-plane still holds nothing.
TEST(D2_Convex_Region, FreshRegionIsOpenAndHoldsNothing) {
    const D2_Convex_Region region;
    EXPECT_FALSE(region.is_closed());
    EXPECT_FALSE(region.contains(xy(0, 0)));
    EXPECT_TRUE(region.corner_points().empty());
    EXPECT_THROW(region.area(), D2_Region::Cannot_Calculate);
    EXPECT_THROW(region.center_of_gravity(), D2_Region::Cannot_Calculate);
    const D2_Region half_plane(
        D2_Straight_Line_Divided_Region(D2_Straight_Line(0, 1, 0), true, true));
    EXPECT_FALSE(region.region().intersection(half_plane).contains(0, 1));
}

TEST(D2_Convex_Region, ThreeHalfPlanesCloseATriangle) {
    const D2_Convex_Region region = triangle();
    ASSERT_TRUE(region.is_closed());
    expect_corners(region, {xy(0, 0), xy(2, 0), xy(0, 2)});
    // Exact equality holds because every corner has integer coordinates.
    EXPECT_EQ(region.area(), 2.0);
    const D2_Vector centre = region.center_of_gravity();
    EXPECT_DOUBLE_EQ(centre.x(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(centre.y(), 2.0 / 3.0);
    EXPECT_TRUE(region.contains(middle));
    // (2, 0) is a corner, and it is contained because every boundary is included.
    EXPECT_TRUE(region.contains(xy(2, 0)));
    EXPECT_FALSE(region.contains(xy(3, 3)));
    expect_consistent_ring(region.region());
}

// The same triangle is built from a point and an angle, a point and a second point, and two points
// on x + y = 2. The angle form brings rounding, so corners and area are compared within 1e-12.
TEST(D2_Convex_Region, TriangleFromPointsAndDirections) {
    D2_Convex_Region region;
    region.add_half_plane(xy(0, 0), Degree(0), middle, true);
    region.add_half_plane(xy(0, 0), xy(0, 1), middle, true);
    region.add_half_plane(xy(2, 0), xy(0, 2), middle, true);
    ASSERT_TRUE(region.is_closed());
    expect_corners(region, {xy(0, 0), xy(2, 0), xy(0, 2)}, 1e-12);
    EXPECT_NEAR(region.area(), 2.0, 1e-12);
}

// Each line crosses two edges, so one corner is replaced by two and the count goes from 3 to 4.
// When the first corner drops, the ring starts at the new crossing after it, as in (0.5, 0) … (0,
// 0.5); the area there is 2 - 0.125 = 1.875.
TEST(D2_Convex_Region, CutsOfTheTriangle) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        std::vector<D2_Vector> corners;
        double area;
    };
    const Case cases[] = {
        {"x <= 1 drops the second corner",
         D2_Straight_Line(1, 0, -1),
         {xy(0, 0), xy(1, 0), xy(1, 1), xy(0, 2)},
         1.5},
        {"x + y >= 0.5 drops the first corner",
         D2_Straight_Line(1, 1, -0.5),
         {xy(0.5, 0), xy(2, 0), xy(0, 2), xy(0, 0.5)},
         1.875},
        {"y <= 1 drops the last corner",
         D2_Straight_Line(0, 1, -1),
         {xy(0, 0), xy(2, 0), xy(1, 1), xy(0, 1)},
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D2_Convex_Region region = triangle();
        // This overload takes a line object and an inside point.
        region.add_half_plane(c.line, middle, true);
        ASSERT_TRUE(region.is_closed());
        expect_corners(region, c.corners);
        EXPECT_EQ(region.area(), c.area);
        expect_consistent_ring(region.region());
    }
}

// The second cut removes both the last and the first corner of the ring, so the new ring starts at
// (0.5, 0). Its area is the trapezoid of width 0.5 with heights 1.5 and 1: 0.5 × 1.25 = 0.625.
TEST(D2_Convex_Region, CutWhoseOutsideCornersWrapAroundTheRing) {
    D2_Convex_Region region = triangle();
    region.add_half_plane(1, 0, -1, middle, true);
    // The first and the last corner of (0, 0), (1, 0), (1, 1), (0, 2) lie outside x >= 0.5.
    region.add_half_plane(1, 0, -0.5, xy(1, 0.5), true);
    ASSERT_TRUE(region.is_closed());
    expect_corners(region, {xy(0.5, 0), xy(1, 0), xy(1, 1), xy(0.5, 1.5)});
    EXPECT_EQ(region.area(), 0.625);
    EXPECT_FALSE(region.contains(xy(0.25, 0.25)));
    expect_consistent_ring(region.region());
}

// A half-plane holding the whole triangle changes nothing. An open boundary through the corner (2,
// 0) keeps that corner in the list but drops it from contains.
TEST(D2_Convex_Region, HalfPlaneHoldingTheTriangleChangesNoCorner) {
    D2_Convex_Region region = triangle();
    region.add_half_plane(1, 0, 1, middle, true);    // x >= -1
    region.add_half_plane(1, 0, -2, middle, false);  // x < 2 touches the corner (2, 0)
    ASSERT_TRUE(region.is_closed());
    expect_corners(region, {xy(0, 0), xy(2, 0), xy(0, 2)});
    EXPECT_EQ(region.area(), 2.0);
    EXPECT_FALSE(region.contains(xy(2, 0)));
    EXPECT_TRUE(region.contains(xy(1.9, 0)));
}

// Once the region is empty, it stays empty: the later half-planes all hold (6, 1), yet the region
// neither closes nor contains it.
TEST(D2_Convex_Region, DisjointHalfPlaneEmptiesForGood) {
    D2_Convex_Region region = triangle();
    region.add_half_plane(1, 0, -5, xy(6, 0), true);  // x >= 5
    EXPECT_FALSE(region.is_closed());
    EXPECT_TRUE(region.corner_points().empty());
    EXPECT_THROW(region.area(), D2_Region::Cannot_Calculate);
    // Further half-planes never bring points back.
    region.add_half_plane(0, 1, 0, xy(6, 1), true);
    region.add_half_plane(1, 0, -7, xy(6, 1), true);
    region.add_half_plane(0, 1, -2, xy(6, 1), true);
    EXPECT_FALSE(region.is_closed());
    EXPECT_FALSE(region.contains(xy(6, 1)));
    EXPECT_TRUE(region.corner_points().empty());
}

TEST(D2_Convex_Region, TouchingFromOutsideWithoutBoundaryIsEmpty) {
    D2_Convex_Region region = triangle();
    // In this overload the fourth argument picks the side by flag, so false keeps y < 0. With y >=
    // 0 only the line is shared, and the open boundary removes it.
    region.add_half_plane(0, 1, 0, false, false);  // y < 0 only touches the edge y = 0
    EXPECT_FALSE(region.is_closed());
    EXPECT_FALSE(region.contains(xy(1, 0)));
}

// Two parallel lines never cross, so the region stays open and cornerless until x >= 0 is added.
// Then each remaining boundary gives one corner on x = 0. A tighter line replaces a looser one in
// either order, and an open boundary replaces a closed one on the same line. Closed opposite sides
// leave just the line, while an open opposite side leaves nothing.
TEST(D2_Convex_Region, ParallelHalfPlanes) {
    struct Case {
        std::string name;
        // (c, side, include boundary) of y + c = 0 for the first two half-planes.
        double first_c;
        bool first_side;
        bool first_boundary;
        double second_c;
        bool second_side;
        bool second_boundary;
        // Corners after a crossing x >= 0 has been added; "empty" when no point is left.
        bool empty;
        std::vector<D2_Vector> corners;
        D2_Vector inside;
        D2_Vector outside;
    };
    const Case cases[] = {
        {"y >= 0 then y >= 1 replaces",
         0,
         true,
         true,
         -1,
         true,
         true,
         false,
         {xy(0, 1)},
         xy(1, 1.5),
         xy(1, 0.5)},
        {"y >= 1 then y >= 0 keeps",
         -1,
         true,
         true,
         0,
         true,
         true,
         false,
         {xy(0, 1)},
         xy(1, 1.5),
         xy(1, 0.5)},
        {"y >= 1 then y <= 0 is empty",
         -1,
         true,
         true,
         0,
         false,
         true,
         true,
         {},
         xy(0, 0),
         xy(0, 1)},
        {"strip 0 <= y <= 1",
         0,
         true,
         true,
         -1,
         false,
         true,
         false,
         {xy(0, 0), xy(0, 1)},
         xy(9, 1),
         xy(9, 1.5)},
        {"the same half-plane twice",
         0,
         true,
         true,
         0,
         true,
         true,
         false,
         {xy(0, 0)},
         xy(3, 0),
         xy(-1, 1)},
        {"y >= 0 then y > 0 replaces",
         0,
         true,
         true,
         0,
         true,
         false,
         false,
         {xy(0, 0)},
         xy(3, 1),
         xy(3, 0)},
        {"y >= 0 and y <= 0 leave the line",
         0,
         true,
         true,
         0,
         false,
         true,
         false,
         {xy(0, 0)},
         xy(3, 0),
         xy(3, 0.5)},
        {"y >= 0 and y < 0 leave nothing",
         0,
         true,
         true,
         0,
         false,
         false,
         true,
         {},
         xy(0, 0),
         xy(3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D2_Convex_Region region;
        region.add_half_plane(0, 1, c.first_c, c.first_side, c.first_boundary);
        region.add_half_plane(0, 1, c.second_c, c.second_side, c.second_boundary);
        EXPECT_FALSE(region.is_closed());
        EXPECT_TRUE(region.corner_points().empty());
        // Even after the crossing line the region stays unbounded in x, so is_closed stays false
        // in every case.
        region.add_half_plane(1, 0, 0, true, true);
        EXPECT_FALSE(region.is_closed());
        expect_corners(region, c.corners);
        // Empty cases have no inside point to test.
        if (!c.empty) {
            EXPECT_TRUE(region.contains(c.inside));
        }
        EXPECT_FALSE(region.contains(c.outside));
        // (-1, 0.5) is excluded by x >= 0 in every case.
        EXPECT_FALSE(region.contains(xy(-1, 0.5)));
    }
}

// The strip has no corners and reaches x = -1e6 until x >= 0 gives it two corners. It is still
// open until x <= 3 closes it into a 3 × 1 rectangle, with area 3 and centroid (1.5, 0.5).
TEST(D2_Convex_Region, StripStaysOpenUntilBothEndsAreCut) {
    D2_Convex_Region region;
    region.add_half_plane(0, 1, 0, true, true);    // y >= 0
    region.add_half_plane(0, 1, -1, false, true);  // y <= 1
    region.add_half_plane(0, 1, -2, false, true);  // y <= 2 changes nothing
    EXPECT_FALSE(region.is_closed());
    EXPECT_TRUE(region.corner_points().empty());
    EXPECT_TRUE(region.contains(xy(-1e6, 0.5)));
    EXPECT_FALSE(region.contains(xy(0, 1.5)));

    region.add_half_plane(1, 0, 0, true, true);  // x >= 0
    EXPECT_FALSE(region.is_closed());
    expect_corners(region, {xy(0, 0), xy(0, 1)});
    EXPECT_TRUE(region.contains(xy(1e6, 0.5)));
    EXPECT_FALSE(region.contains(xy(-1, 0.5)));

    region.add_half_plane(1, 0, -3, false, true);  // x <= 3
    ASSERT_TRUE(region.is_closed());
    expect_corners(region, {xy(0, 0), xy(3, 0), xy(3, 1), xy(0, 1)});
    EXPECT_EQ(region.area(), 3.0);
    const D2_Vector centre = region.center_of_gravity();
    EXPECT_DOUBLE_EQ(centre.x(), 1.5);
    EXPECT_DOUBLE_EQ(centre.y(), 0.5);
    expect_consistent_ring(region.region());
}

// Cutting the wedge's apex off with x + y >= 2 replaces the corner (0, 0) by (2, 0) and (0, 2).
// Both edges still run to infinity, so the region stays open and area throws.
TEST(D2_Convex_Region, WedgeCutOnItsFarSideStaysOpen) {
    D2_Convex_Region region;
    region.add_half_plane(0, 1, 0, middle, true);  // y >= 0
    region.add_half_plane(1, 0, 0, middle, true);  // x >= 0
    EXPECT_FALSE(region.is_closed());
    expect_corners(region, {xy(0, 0)});
    region.add_half_plane(1, 1, -2, xy(3, 3), true);  // x + y >= 2
    EXPECT_FALSE(region.is_closed());
    expect_corners(region, {xy(2, 0), xy(0, 2)});
    EXPECT_TRUE(region.contains(xy(3, 3)));
    EXPECT_FALSE(region.contains(middle));
    EXPECT_THROW(region.area(), D2_Region::Cannot_Calculate);
    expect_consistent_ring(region.region());
}

// In the first case, -x + y - 1 = 0 is y = x + 1, and the inside point (0, 0) keeps y <= x + 1.
// The corner stays, and a new corner (0, 1) appears on the x = 0 edge. With the inside point (0,
// 2), the corner is dropped and only (0, 1) remains. A line parallel to an edge either replaces
// it, as x >= 2 does, or caps the other edge, as y <= 2 does.
TEST(D2_Convex_Region, WedgeCutBesideItsCorner) {
    struct Case {
        std::string name;
        D2_Straight_Line line;
        D2_Vector inside_point;
        std::vector<D2_Vector> corners;
        D2_Vector inside;
        D2_Vector outside;
    };
    // The wedge y >= 0, x >= 0 and lines that cross only one of its edges.
    const Case cases[] = {
        {"y <= x + 1 keeps the corner",
         D2_Straight_Line(-1, 1, -1),
         xy(0, 0),
         {xy(0, 0), xy(0, 1)},
         xy(50, 50.5),
         xy(0.5, 1.6)},
        {"y >= x - 1 keeps the corner",
         D2_Straight_Line(-1, 1, 1),
         xy(0, 0),
         {xy(0, 0), xy(1, 0)},
         xy(50.5, 50),
         xy(1.6, 0.5)},
        {"y >= x + 1 drops the corner",
         D2_Straight_Line(-1, 1, -1),
         xy(0, 2),
         {xy(0, 1)},
         xy(0.5, 50),
         xy(0.5, 1.4)},
        {"x >= 2 parallel to an edge",
         D2_Straight_Line(1, 0, -2),
         xy(3, 0),
         {xy(2, 0)},
         xy(2, 1e6),
         xy(1.5, 1)},
        {"y <= 2 parallel to an edge",
         D2_Straight_Line(0, 1, -2),
         xy(0, 0),
         {xy(0, 0), xy(0, 2)},
         xy(1e6, 2),
         xy(1, 2.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D2_Convex_Region region;
        region.add_half_plane(0, 1, 0, middle, true);
        region.add_half_plane(1, 0, 0, middle, true);
        region.add_half_plane(c.line, c.inside_point, true);
        EXPECT_FALSE(region.is_closed());
        expect_corners(region, c.corners);
        EXPECT_TRUE(region.contains(c.inside));
        EXPECT_FALSE(region.contains(c.outside));
        expect_consistent_ring(region.region());
    }
}

// Regions of zero area stay closed. The segment has area 0 and its centroid at the midpoint (1,
// 0). The point region has no slack in contains: 1e-300 beyond the origin is outside.
TEST(D2_Convex_Region, RegionsWithoutAreaKeepTheirCorners) {
    D2_Convex_Region segment;
    segment.add_half_plane(0, 1, 0, true, true);    // y >= 0
    segment.add_half_plane(0, 1, 0, false, true);   // y <= 0
    segment.add_half_plane(1, 0, 0, true, true);    // x >= 0
    segment.add_half_plane(1, 0, -2, false, true);  // x <= 2
    ASSERT_TRUE(segment.is_closed());
    EXPECT_EQ(segment.area(), 0.0);
    EXPECT_EQ(segment.center_of_gravity().x(), 1.0);
    EXPECT_EQ(segment.center_of_gravity().y(), 0.0);
    EXPECT_TRUE(segment.contains(xy(0.5, 0)));

    D2_Convex_Region point;
    point.add_half_plane(0, 1, 0, true, true);
    point.add_half_plane(1, 0, 0, true, true);
    point.add_half_plane(1, 1, 0, false, true);  // x + y <= 0
    ASSERT_TRUE(point.is_closed());
    expect_corners(point, {xy(0, 0)});
    EXPECT_EQ(point.area(), 0.0);
    EXPECT_EQ(point.center_of_gravity().x(), 0.0);
    EXPECT_TRUE(point.contains(xy(0, 0)));
    EXPECT_FALSE(point.contains(xy(1e-300, 0)));
}

// A D2_Region taken from region() and a copy of the D2_Convex_Region both keep the triangle after
// the original is cut down to area 1.5.
TEST(D2_Convex_Region, RegionTakenEarlierKeepsTheOldPolygon) {
    D2_Convex_Region region = triangle();
    const D2_Region before = region.region();
    const D2_Convex_Region copy = region;
    region.add_half_plane(1, 0, -1, middle, true);
    EXPECT_TRUE(before.contains(1.5, 0.2));
    EXPECT_EQ(before.area(), 2.0);
    EXPECT_TRUE(copy.contains(xy(1.5, 0.2)));
    EXPECT_EQ(copy.corner_points().size(), 3u);
    EXPECT_FALSE(region.contains(xy(1.5, 0.2)));
    EXPECT_EQ(region.region().area(), 1.5);
}

// Intersecting with a half-plane yields another straight-line polygon of area 1.5 and leaves the
// original at 2. Intersecting with a point yields a D2_Composite_Region that holds only that
// point. Building a D2_Region from the dereferenced entity gives a distinct entity with the same
// area.
TEST(D2_Convex_Region, IntersectionWithAHalfPlaneCutsThePolygon) {
    const D2_Region polygon = triangle().region();
    const D2_Region half_plane(
        D2_Straight_Line_Divided_Region(D2_Straight_Line(1, 0, -1), middle, true));
    const D2_Region cut = polygon.intersection(half_plane);
    EXPECT_TRUE(dynamic_cast<const D2_Composite_Straight_Line_Divided_Region*>(cut.entity().get()));
    EXPECT_EQ(cut.area(), 1.5);
    EXPECT_EQ(polygon.area(), 2.0);

    const D2_Region with_point = polygon.intersection(D2_Region(middle));
    EXPECT_TRUE(dynamic_cast<const D2_Composite_Region*>(with_point.entity().get()));
    EXPECT_TRUE(with_point.contains(middle));
    EXPECT_FALSE(with_point.contains(xy(0.25, 0.25)));

    const D2_Region copy(*polygon.entity());
    EXPECT_NE(copy.entity().get(), polygon.entity().get());
    EXPECT_EQ(copy.area(), 2.0);
}

namespace {

// Point at radius r and angle theta in radians from the origin.
D2_Vector polar(double r, double theta) { return D2_Vector(D2_Vector::Pole, r, Radian(theta)); }

// The four half-planes in which an agent at `agent` sees the landmark: between the two
// directions of the seen direction interval, and between the two seen distances.
void add_landmark(D2_Convex_Region& region, const D2_Vector& landmark, const D2_Vector& agent,
                  double distance_error) {
    const double pi = Math_Extention::PI;
    // Vector from the agent to the landmark; m is its direction, and the seen direction interval
    // is m ± 0.5 degree.
    const D2_Vector seen = landmark - agent;
    const double m = seen.theta().radian();
    const double lo = m - Degree(0.5).radian();
    const double hi = m + Degree(0.5).radian();
    // The seen distance is taken within ±1 m, and distance_error shifts both limits outward.
    const double d_min = seen.r() - 1 + distance_error;
    const double d_max = seen.r() + 1 + distance_error;
    // Each side line runs through the landmark at one end of the direction interval, widened by a
    // tiny angle, and keeps the side toward a point 100 m off at right angles to m.
    region.add_half_plane(landmark, Radian(hi + 1.7453292519943295e-8),
                          landmark + polar(100, m + pi / 2), true);
    region.add_half_plane(landmark, Radian(lo - 1.7453292519943295e-8),
                          landmark + polar(100, m - pi / 2), true);
    // A point d_max + 0.01 from the landmark on the agent's side. The line through it,
    // perpendicular to m, keeps the landmark's side and so drops points farther than that.
    const D2_Vector far = landmark + polar(d_max + 0.01, m + pi);
    region.add_half_plane(far, Radian(m + pi / 2), landmark, true);
    // A chord through two points at d_min - 0.01 from the landmark, 2.01 degrees either side of
    // the way back to the agent. It spans the ±0.5 degree wedge and keeps the side of far, which
    // drops points nearer than about d_min.
    region.add_half_plane(landmark + polar(d_min - 0.01, m + pi + Degree(2.01).radian()),
                          landmark + polar(d_min - 0.01, m + pi - Degree(2.01).radian()), far,
                          true);
}

}  // namespace

// One landmark already closes a four-cornered region holding the agent, with its centroid within
// 1.5 m. Three landmarks in different directions bring the centroid within 0.5 m.
TEST(D2_Convex_Region, LandmarksBoundTheAgent) {
    const D2_Vector agent = xy(-10, 5);
    D2_Convex_Region region;
    add_landmark(region, xy(52.5, 34), agent, 0);
    ASSERT_TRUE(region.is_closed());
    EXPECT_EQ(region.corner_points().size(), 4u);
    EXPECT_TRUE(region.contains(agent));
    EXPECT_LT((region.center_of_gravity() - agent).r(), 1.5);

    add_landmark(region, xy(52.5, -34), agent, 0);
    add_landmark(region, xy(-52.5, 7.01), agent, 0);
    ASSERT_TRUE(region.is_closed());
    EXPECT_TRUE(region.contains(agent));
    EXPECT_LT((region.center_of_gravity() - agent).r(), 0.5);
    expect_consistent_ring(region.region());
}

// The second landmark's distance limits are shifted 10 m, so its band cannot meet the first
// landmark's region. The intersection empties, and a third, consistent landmark cannot restore it.
TEST(D2_Convex_Region, InconsistentLandmarksLeaveNoRegion) {
    const D2_Vector agent = xy(20, -15);
    D2_Convex_Region region;
    add_landmark(region, xy(52.5, 34), agent, 0);
    add_landmark(region, xy(-52.5, -34), agent, 10);
    EXPECT_FALSE(region.is_closed());
    // A further landmark that agrees with the first cannot undo the contradiction.
    add_landmark(region, xy(0, 34), agent, 0);
    EXPECT_FALSE(region.is_closed());
    EXPECT_FALSE(region.contains(agent));
    EXPECT_TRUE(region.corner_points().empty());
}

TEST(D2_Convex_Region, LinesWithoutDirectionHoldAllOrNothing) {
    D2_Convex_Region region = triangle();
    // With a = b = 0 the test reduces to the sign of c. Keeping 1 > 0 keeps everything, while the
    // opposite side with 1 <= 0 holds nowhere and empties the region.
    region.add_half_plane(0, 0, 1, true, false);  // 0 x + 0 y + 1 > 0 everywhere
    ASSERT_TRUE(region.is_closed());
    EXPECT_EQ(region.area(), 2.0);
    EXPECT_TRUE(region.contains(middle));
    region.add_half_plane(0, 0, 1, false, true);  // nowhere
    EXPECT_FALSE(region.is_closed());
    EXPECT_FALSE(region.contains(middle));

    D2_Convex_Region not_a_number;
    // A NaN coefficient gives a half-plane that holds no point, so the region stays empty even
    // though the other three would close a triangle.
    not_a_number.add_half_plane(std::nan(""), 1, 0, true, true);
    not_a_number.add_half_plane(0, 1, 0, true, true);
    not_a_number.add_half_plane(1, 0, 0, true, true);
    not_a_number.add_half_plane(1, 1, -2, false, true);
    EXPECT_FALSE(not_a_number.is_closed());
    EXPECT_FALSE(not_a_number.contains(middle));
}

namespace {

struct Plane_Point {
    double x;
    double y;
};

// A polygon clipped independently of the region code: a large box cut by closed
// half-planes, one after the other.
class Reference_Polygon {
public:
    // Half-width of the starting square that stands in for the whole plane; a corner left on it
    // means the true region is unbounded there.
    static constexpr double box = 1e6;

    Reference_Polygon() : corners{{-box, -box}, {box, -box}, {box, box}, {-box, box}} {}

    // Keeps each corner with value >= 0 and adds the crossing point on every edge whose ends lie
    // on opposite sides. For example, values 2 and -1 give t = 2/3 along that edge. sign makes the
    // kept side positive, and the boundary always counts as inside, whatever the half-plane's own
    // flag. Once clipped to nothing, the polygon stays empty.
    void clip(const D2_Straight_Line_Divided_Region& half) {
        const D2_Straight_Line& line = half.line();
        const double sign = half.positive_side() ? 1.0 : -1.0;
        auto value = [&](const Plane_Point& p) {
            return sign * (line.a() * p.x + line.b() * p.y + line.c());
        };
        std::vector<Plane_Point> clipped;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Plane_Point& here = corners[i];
            const Plane_Point& next = corners[(i + 1) % corners.size()];
            const double here_value = value(here);
            const double next_value = value(next);
            if (here_value >= 0) {
                clipped.push_back(here);
            }
            if ((here_value >= 0) != (next_value >= 0)) {
                const double t = here_value / (here_value - next_value);
                clipped.push_back({here.x + t * (next.x - here.x), here.y + t * (next.y - here.y)});
            }
        }
        corners.swap(clipped);
    }

    bool is_empty() const { return corners.empty(); }

    static bool on_box(const Plane_Point& p) {
        // A corner counts as on the box when its larger coordinate is within a relative 1e-9 of
        // the box edge.
        return std::max(std::fabs(p.x), std::fabs(p.y)) >= box * (1 - 1e-9);
    }
    bool touches_box() const { return std::any_of(corners.begin(), corners.end(), on_box); }
    bool well_inside_box() const {
        return std::all_of(corners.begin(), corners.end(), [](const Plane_Point& p) {
            // All corners within half the box, well clear of it, so the polygon is taken as
            // bounded.
            return std::max(std::fabs(p.x), std::fabs(p.y)) < box / 2;
        });
    }

    // Measured from the first corner, so that a tiny polygon far from the origin keeps its
    // tiny area.
    double signed_area() const {
        double sum = 0;
        // Fan triangles from corner 0; with fewer than three corners the sum is 0.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            const double here_x = corners[i].x - corners[0].x;
            const double here_y = corners[i].y - corners[0].y;
            const double next_x = corners[i + 1].x - corners[0].x;
            const double next_y = corners[i + 1].y - corners[0].y;
            sum += here_x * next_y - next_x * here_y;
        }
        return sum / 2;
    }
    double area() const { return std::fabs(signed_area()); }

    // Area over extent: about the width of the polygon, and about 0 for a segment or a point,
    // however long (rounding makes the area of a long segment far from 0).
    double width() const {
        double extent = 0;
        for (const Plane_Point& p : corners) {
            for (const Plane_Point& q : corners) {
                extent = std::max(extent, std::hypot(p.x - q.x, p.y - q.y));
            }
        }
        // For a 3 × 1 rectangle this gives area 3 over diameter √10 ≈ 3.16, about 0.95. The
        // diameter search is quadratic in the corner count.
        return extent > 0 ? area() / extent : 0;
    }

    // The usual polygon centroid, with every corner taken relative to corner 0 and divided by six
    // times the signed area. It needs at least one corner and a nonzero area; the test calls it
    // only for polygons wider than 1e-6.
    Plane_Point centroid() const {
        const Plane_Point& origin = corners[0];
        double x = 0;
        double y = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Plane_Point& here = corners[i];
            const Plane_Point& next = corners[(i + 1) % corners.size()];
            const double here_x = here.x - origin.x;
            const double here_y = here.y - origin.y;
            const double next_x = next.x - origin.x;
            const double next_y = next.y - origin.y;
            const double cross = here_x * next_y - next_x * here_y;
            x += (here_x + next_x) * cross;
            y += (here_y + next_y) * cross;
        }
        const double area6 = 6 * signed_area();
        return {origin.x + x / area6, origin.y + y / area6};
    }

    // The corners without those that lie on the segment between their neighbours: clipping
    // along an edge with a coincident line leaves such points where rounding flips a sign.
    std::vector<Plane_Point> proper_corners() const {
        std::vector<Plane_Point> proper = corners;
        bool removed = true;
        // Removes one near-collinear corner at a time and rescans from the start, until a full
        // pass removes none or only two corners remain.
        while (removed && proper.size() > 2) {
            removed = false;
            for (std::size_t i = 0; i < proper.size(); ++i) {
                const Plane_Point& before = proper[(i + proper.size() - 1) % proper.size()];
                const Plane_Point& here = proper[i];
                const Plane_Point& after = proper[(i + 1) % proper.size()];
                const double length = std::hypot(after.x - before.x, after.y - before.y);
                const double cross = (here.x - before.x) * (after.y - before.y) -
                                     (here.y - before.y) * (after.x - before.x);
                // cross / length is the distance from here to the line through its neighbours;
                // under 1e-7 the corner counts as lying on that segment.
                if (length > 0 && std::fabs(cross) / length < 1e-7) {
                    proper.erase(proper.begin() + i);
                    removed = true;
                    break;
                }
            }
        }
        return proper;
    }

    std::vector<Plane_Point> corners;
};

bool near(const Plane_Point& p, const D2_Vector& q) {
    // The tolerance scales with the larger coordinate of p: at (100, 0) it is 1.01e-4.
    const double tolerance = 1e-6 * (1 + std::max(std::fabs(p.x), std::fabs(p.y)));
    return std::fabs(p.x - q.x()) <= tolerance && std::fabs(p.y - q.y()) <= tolerance;
}

// Every corner lies near a corner of the reference, and every proper corner of the reference
// near a corner.
void expect_same_corners(const std::vector<D2_Vector>& corners,
                         const Reference_Polygon& reference) {
    for (const D2_Vector& corner : corners) {
        // Region corners beyond half the box are skipped, since the box-bounded reference cannot
        // have them.
        if (std::max(std::fabs(corner.x()), std::fabs(corner.y())) > Reference_Polygon::box / 2) {
            continue;
        }
        EXPECT_TRUE(std::any_of(reference.corners.begin(), reference.corners.end(),
                                [&](const Plane_Point& p) { return near(p, corner); }))
            << "corner " << corner << " is not a reference corner";
    }
    for (const Plane_Point& p : reference.proper_corners()) {
        // Reference corners on the box come from the box, not from any half-plane, so no region
        // corner has to match them.
        if (Reference_Polygon::on_box(p)) {
            continue;
        }
        EXPECT_TRUE(std::any_of(corners.begin(), corners.end(),
                                [&](const D2_Vector& corner) { return near(p, corner); }))
            << "reference corner " << p.x << "," << p.y << " is missing";
    }
}

class Random_Half_Planes {
public:
    // A fixed seed makes every run draw the same half-planes.
    explicit Random_Half_Planes(unsigned seed) : generator(seed) {}

    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(generator);
    }
    bool chance(double probability) { return uniform(0, 1) < probability; }
    int integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(generator);
    }

    // Grid points give corners shared by several lines.
    D2_Vector point() {
        // Half the points come from the integer grid -3 … 3; the rest are uniform in [-10, 10] on
        // each axis.
        if (chance(0.5)) {
            return xy(integer(-3, 3), integer(-3, 3));
        }
        return xy(uniform(-10, 10), uniform(-10, 10));
    }
    Angle direction() { return Radian(uniform(-Math_Extention::PI, Math_Extention::PI)); }

    // Small integer coefficients make exactly parallel and coincident boundaries. (Lines
    // built from directions that differ by a half turn are parallel only to within rounding;
    // the region takes those as parallel, while clipping with their exact coefficients sees
    // a crossing far away.)
    D2_Straight_Line exact_line() {
        static const int normals[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        const int* normal = normals[integer(0, 3)];
        // ±2^k for k in -3 … 3, so every coefficient is a power of two and multiplies without
        // rounding.
        const double scale = std::ldexp(chance(0.5) ? 1.0 : -1.0, integer(-3, 3));
        const double a = normal[0] * scale;
        const double b = normal[1] * scale;
        // c is chosen so the line passes through a grid point (i, j), making a i + b j + c exactly
        // 0.
        return D2_Straight_Line(a, b, -(a * integer(-3, 3) + b * integer(-3, 3)));
    }

    // Adds a random half-plane through one of the eight forms and returns an equal one.
    D2_Straight_Line_Divided_Region add_to(D2_Convex_Region& region, D2_Vector& on_boundary) {
        const D2_Vector p = point();
        const Angle d = direction();
        on_boundary = p;
        const bool by_side = chance(0.5);
        const bool side = chance(0.5);
        const D2_Vector inside = point();
        const bool include_boundary = chance(0.5);
        const int form = integer(0, 4);
        // q lies 0.5 to 5 along d from p, so the two-point form describes the same line as the
        // direction form.
        const D2_Vector q = p + D2_Vector(D2_Vector::Pole, uniform(0.5, 5), d);
        const D2_Straight_Line base(p, d);
        const double scale = uniform(0.01, 100) * (chance(0.5) ? 1 : -1);
        const D2_Straight_Line exact = exact_line();
        D2_Straight_Line line = base;
        switch (form) {
            case 0:
                by_side ? region.add_half_plane(p, d, side, include_boundary)
                        : region.add_half_plane(p, d, inside, include_boundary);
                break;
            case 1:
                line = D2_Straight_Line(p, q);
                by_side ? region.add_half_plane(p, q, side, include_boundary)
                        : region.add_half_plane(p, q, inside, include_boundary);
                break;
            case 2:
                // A negative scale flips which side is positive; the returned half-plane uses the
                // same scaled line, so the flag still names the same side.
                line = D2_Straight_Line(base.a() * scale, base.b() * scale, base.c() * scale);
                by_side
                    ? region.add_half_plane(line.a(), line.b(), line.c(), side, include_boundary)
                    : region.add_half_plane(line.a(), line.b(), line.c(), inside, include_boundary);
                break;
            case 3:
                line = exact;
                on_boundary = line.point_on_line();
                by_side
                    ? region.add_half_plane(line.a(), line.b(), line.c(), side, include_boundary)
                    : region.add_half_plane(line.a(), line.b(), line.c(), inside, include_boundary);
                break;
            default:
                line = exact;
                on_boundary = line.point_on_line();
                by_side ? region.add_half_plane(line, side, include_boundary)
                        : region.add_half_plane(line, inside, include_boundary);
                break;
        }
        return by_side ? D2_Straight_Line_Divided_Region(line, side, include_boundary)
                       : D2_Straight_Line_Divided_Region(line, inside, include_boundary);
    }

private:
    std::mt19937 generator;
};

// The half-planes with every digit, to rebuild a failing case.
std::string describe(const std::vector<D2_Straight_Line_Divided_Region>& halves) {
    std::ostringstream out;
    // 17 significant digits print each double so it reads back to the same value.
    out.precision(17);
    for (const D2_Straight_Line_Divided_Region& h : halves) {
        out << "[" << h.line().a() << ", " << h.line().b() << ", " << h.line().c()
            << (h.positive_side() ? " +" : " -")
            << (h.boundary_included() ? " closed] " : " open] ");
    }
    return out.str();
}

// Checks only the first count half-planes, so a region taken at an earlier step can be checked
// against the half-planes it had then.
bool in_every(const std::vector<D2_Straight_Line_Divided_Region>& halves, std::size_t count,
              const D2_Vector& point) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!halves[i].contains(point)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(D2_Convex_Region, AgreesWithEveryHalfPlaneAndAnIndependentClip) {
    Random_Half_Planes random(20240611);
    int bounded = 0;
    int unbounded = 0;
    int empty = 0;
    // 3000 sets of 1 to 7 half-planes each. After every addition, membership is checked exactly,
    // and the shape is compared with the reference clip according to whether the reference is
    // empty, reaches the box or lies well inside it.
    for (int set = 0; set < 3000; ++set) {
        SCOPED_TRACE("set " + std::to_string(set));
        D2_Convex_Region region;
        Reference_Polygon reference;
        std::vector<D2_Straight_Line_Divided_Region> halves;
        std::vector<D2_Vector> probes;
        std::vector<D2_Region> earlier;
        const int count = random.integer(1, 7);
        for (int step = 0; step < count; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            D2_Vector on_boundary;
            halves.push_back(random.add_to(region, on_boundary));
            SCOPED_TRACE(describe(halves));
            reference.clip(halves.back());
            // The region as it stood after each step, checked again at the end once later
            // half-planes have been added.
            earlier.push_back(region.region());
            probes.push_back(on_boundary);

            // Probes include every boundary point drawn so far, where open and closed boundaries
            // differ, plus 20 random points and the region's own corners.
            std::vector<D2_Vector> points = probes;
            for (int i = 0; i < 20; ++i) {
                points.push_back(xy(random.uniform(-12, 12), random.uniform(-12, 12)));
            }
            const std::vector<D2_Vector> corners = region.corner_points();
            points.insert(points.end(), corners.begin(), corners.end());
            for (const D2_Vector& p : points) {
                // The region must agree exactly with the plain intersection of its half-planes at
                // every probe.
                ASSERT_EQ(region.contains(p), in_every(halves, halves.size(), p)) << p;
            }

            const double reference_area = reference.area();
            // A segment or point has unreliable reference corners and area, so the shape
            // comparisons below apply only to polygons wider than 1e-6.
            const bool thick = reference.width() > 1e-6;
            if (reference.is_empty()) {
                ++empty;
                // The reference keeps every boundary, so the region may be empty or closed with no
                // area.
                EXPECT_TRUE(!region.is_closed() || region.area() < 1e-9);
            } else if (reference.touches_box()) {
                ++unbounded;
                // A region that reaches the box must not report itself closed, whether judged by
                // the reference's corners or by its own.
                EXPECT_FALSE(region.is_closed() && reference.well_inside_box());
                EXPECT_FALSE(region.is_closed() &&
                             std::all_of(corners.begin(), corners.end(), [](const D2_Vector& c) {
                                 return c.r() < Reference_Polygon::box / 2;
                             }));
                if (thick) {
                    expect_same_corners(corners, reference);
                }
            } else if (reference.well_inside_box()) {
                ++bounded;
                if (thick) {
                    ASSERT_TRUE(region.is_closed());
                    EXPECT_NEAR(region.area(), reference_area, 1e-6 + 1e-9 * reference_area);
                    const D2_Vector centre = region.center_of_gravity();
                    EXPECT_TRUE(near(reference.centroid(), centre)) << centre;
                    expect_same_corners(corners, reference);
                } else if (region.is_closed()) {
                    EXPECT_LT(region.area(), 1e-5);
                }
            }
            // The ring check needs the region to have a ring, which it has when closed or with at
            // least one corner.
            if (region.is_closed() || !corners.empty()) {
                expect_consistent_ring(region.region());
            }
        }
        // Regions taken before later half-planes still answer for their own.
        for (std::size_t i = 0; i < earlier.size(); ++i) {
            for (const D2_Vector& p : probes) {
                ASSERT_EQ(earlier[i].contains(p), in_every(halves, i + 1, p));
            }
        }
    }
    // These minimum counts show that the random sets reached every kind of region often enough for
    // the checks above to mean something.
    EXPECT_GT(bounded, 1000);
    EXPECT_GT(unbounded, 1000);
    EXPECT_GT(empty, 500);
}
