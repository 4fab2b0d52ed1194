/*
 * Checks angles, angle normalisation and a two-dimensional vector that keeps a Cartesian form (x,
 * y), a polar form (r, θ), or both. A vector built in one form reports only that form until a
 * getter of the other is called. After that, has_xy or has_pole turns true even on a const object,
 * so the missing form is computed and kept on demand. Scaling and division keep the form the
 * operand had. normalize_angle and normalize_theta map angles into [-π, π) or [-180, 180).
 */
#include "d2_vector/d2_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

const double pi = Math_Extention::PI;

// Captures what a division writes on the standard error stream.
std::string stderr_of_division(const D2_Vector& v, double k, D2_Vector* result) {
    testing::internal::CaptureStderr();
    *result = v / k;
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(Angle, DegreeAndRadianConstruction) {
    // 0.5 degree is 0.5 · π / 180 radians.
    EXPECT_DOUBLE_EQ(Degree(0.5).radian(), 0.008726646259971648);
    EXPECT_DOUBLE_EQ(Degree(90).degree(), 90.0);
    EXPECT_EQ(Radian(7).radian(), 7.0);
    EXPECT_EQ(Angle().radian(), 0.0);
}

// Sums, differences, products and abs leave a result outside one turn as it is, so 3 + 3 stays 6
// rather than wrapping.
TEST(Angle, ArithmeticNeverNormalises) {
    const Angle sum = Radian(3) + Radian(3);
    EXPECT_EQ(sum.radian(), 6.0);
    EXPECT_EQ((Radian(-3) - Radian(3)).radian(), -6.0);
    EXPECT_EQ((Radian(2) * 4).radian(), 8.0);
    EXPECT_EQ(Radian(-5).abs().radian(), 5.0);
    EXPECT_TRUE(Radian(1) < Radian(2));
}

TEST(Normalize_Angle, OrdinaryValues) {
    struct Case {
        double value;
        bool radian;
        double expected;
    };
    // Odd multiples of a half turn land on the lower end: π and 3π give -π, and 540 and -540 give
    // -180. Meanwhile -190 wraps up by 360 to 170.
    const Case cases[] = {
        {pi, true, -pi},    {-pi, true, -pi},    {540, false, -180},    {-190, false, 170},
        {180, false, -180}, {-180, false, -180}, {179.5, false, 179.5}, {3 * pi, true, -pi},
        {0.25, true, 0.25}, {-540, false, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(normalize_angle(c.value, c.radian), c.expected);
    }
}

// At magnitudes such as 1e300 one unit of precision is far larger than a turn, so the only
// expectation is that the result lies in the half-open interval.
TEST(Normalize_Angle, ManyTurnsOutEnds) {
    for (const double value : {1e300, -1e300, 1e17, -7.5e20}) {
        SCOPED_TRACE(value);
        const double degrees = normalize_angle(value, false);
        EXPECT_GE(degrees, -180.0);
        EXPECT_LT(degrees, 180.0);
        const double radians = normalize_angle(value, true);
        EXPECT_GE(radians, -pi);
        EXPECT_LT(radians, pi);
    }
    // Exactly a whole number of turns away lands on 0.
    EXPECT_EQ(normalize_angle(360.0 * 1e6, false), 0.0);
}

// Infinity and NaN have no position within a turn and are returned as they came.
TEST(Normalize_Angle, NonFiniteComesBackUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(normalize_angle(inf, true), inf);
    EXPECT_EQ(normalize_angle(-inf, false), -inf);
    EXPECT_TRUE(std::isnan(normalize_angle(std::nan(""), true)));
}

TEST(D2_Vector, DefaultHasBothFormsAtZero) {
    const D2_Vector v;
    EXPECT_TRUE(v.has_xy());
    EXPECT_TRUE(v.has_pole());
    EXPECT_EQ(v.x(), 0.0);
    EXPECT_EQ(v.y(), 0.0);
    EXPECT_EQ(v.r(), 0.0);
    EXPECT_EQ(v.theta().radian(), 0.0);
}

// std::atan2 gives -0 for (-0, +0) and -π for (-0, -0), so expecting +0 in both cases shows that
// the zero vector's direction is fixed at +0 rather than taken from atan2.
TEST(D2_Vector, ZeroLengthHasDirectionZero) {
    for (const double zero : {0.0, -0.0}) {
        const D2_Vector v(D2_Vector::XY, zero, -0.0);
        EXPECT_EQ(v.r(), 0.0);
        EXPECT_EQ(v.theta().radian(), 0.0);
        EXPECT_FALSE(std::signbit(v.theta().radian()));
    }
}

// 1e155 squared overflows a double, yet the expected length is 1e155, so r cannot come from
// squaring x and y. Infinity is expected only when the true length exceeds the largest double, as
// for (max, max), and normalize must still give finite coordinates there.
TEST(D2_Vector, LengthStaysFiniteWhereTheSquareOverflows) {
    struct Case {
        double x, y, r;
    };
    const double largest = std::numeric_limits<double>::max();
    const Case cases[] = {{1e155, 0, 1e155},
                          {3e200, -4e200, 5e200},
                          {0, -largest, largest},
                          {largest, largest, std::numeric_limits<double>::infinity()},
                          {3, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const D2_Vector v(D2_Vector::XY, c.x, c.y);
        EXPECT_DOUBLE_EQ(v.r(), c.r);
        EXPECT_DOUBLE_EQ(v.theta().radian(), std::atan2(c.y, c.x));
        EXPECT_TRUE(std::isfinite(v.normalize().x()));
    }
}

// Asking a Cartesian vector for r fills in its polar form. A polar vector keeps θ = 7 as given,
// without normalising it, and derives x and y as cos θ · r and sin θ · r.
TEST(D2_Vector, FormsAreCompletedOnDemand) {
    const D2_Vector cartesian(D2_Vector::XY, 3, 4);
    EXPECT_FALSE(cartesian.has_pole());
    EXPECT_DOUBLE_EQ(cartesian.r(), 5.0);
    EXPECT_DOUBLE_EQ(cartesian.theta().radian(), std::atan2(4.0, 3.0));
    EXPECT_TRUE(cartesian.has_pole());

    const D2_Vector polar(D2_Vector::Pole, 2, Radian(7));
    EXPECT_FALSE(polar.has_xy());
    EXPECT_EQ(polar.x(), std::cos(7.0) * 2);
    EXPECT_EQ(polar.y(), std::sin(7.0) * 2);
    EXPECT_EQ(polar.theta().radian(), 7.0);
}

// (-1, 0) reports θ = π from atan2, which is outside [-π, π). normalize_theta turns it into -π
// without touching x and y. For the polar vector, 7 becomes 7 - 2π and the vector stays polar
// only.
TEST(D2_Vector, NormalizeThetaBringsDirectionIntoHalfOpenRange) {
    const D2_Vector left(D2_Vector::XY, -1, 0);
    EXPECT_EQ(left.theta().radian(), pi);
    const D2_Vector turned = left.normalize_theta();
    EXPECT_EQ(turned.theta().radian(), -pi);
    EXPECT_EQ(turned.x(), -1.0);
    EXPECT_EQ(turned.y(), 0.0);

    const D2_Vector seven = D2_Vector(D2_Vector::Pole, 2, Radian(7)).normalize_theta();
    EXPECT_EQ(seven.theta().radian(), 7 - 2 * pi);
    EXPECT_EQ(seven.r(), 2.0);
    EXPECT_FALSE(seven.has_xy());

    const D2_Vector far_out = D2_Vector(D2_Vector::Pole, 1, Radian(1e200)).normalize_theta();
    EXPECT_GE(far_out.theta().radian(), -pi);
    EXPECT_LT(far_out.theta().radian(), pi);

    const double inf = std::numeric_limits<double>::infinity();
    // Infinity comes back unchanged, as it does from normalize_angle.
    EXPECT_EQ(D2_Vector(D2_Vector::Pole, 1, Radian(inf)).normalize_theta().theta().radian(), inf);
}

// Multiplying a polar vector by -1 negates r and keeps θ = 0.5, so a negative length is allowed
// and still yields the opposite x and y.
TEST(D2_Vector, ScalingKeepsThePreferredForm) {
    const D2_Vector polar(D2_Vector::Pole, 2, Radian(0.5));
    const D2_Vector negated = polar * -1;
    EXPECT_FALSE(negated.has_xy());
    EXPECT_EQ(negated.r(), -2.0);
    EXPECT_EQ(negated.theta().radian(), 0.5);
    EXPECT_DOUBLE_EQ(negated.x(), -polar.x());
    EXPECT_DOUBLE_EQ(negated.y(), -polar.y());

    const D2_Vector cartesian = D2_Vector(D2_Vector::XY, 1, -2) * 3;
    EXPECT_FALSE(cartesian.has_pole());
    EXPECT_EQ(cartesian.x(), 3.0);
    EXPECT_EQ(cartesian.y(), -6.0);
}

// Divisors with magnitude up to 1e-100, including -0.0 and 1e-100 itself, count as zero. Each
// gives one warning line on stderr and a Cartesian zero vector with no polar form.
TEST(D2_Vector, DivisionByZeroWarnsAndGivesZero) {
    for (const double k : {0.0, -0.0, 1e-100, 1e-101, -1e-101}) {
        SCOPED_TRACE(k);
        // Preset to (9, 9) so that a result left unassigned would show.
        D2_Vector result(D2_Vector::XY, 9, 9);
        EXPECT_EQ(stderr_of_division(D2_Vector(D2_Vector::XY, 3, 4), k, &result),
                  "Divided by zero.\n");
        EXPECT_TRUE(result.has_xy());
        EXPECT_FALSE(result.has_pole());
        EXPECT_EQ(result.x(), 0.0);
        EXPECT_EQ(result.y(), 0.0);
    }
}

TEST(D2_Vector, OrdinaryDivision) {
    D2_Vector result;
    EXPECT_EQ(stderr_of_division(D2_Vector(D2_Vector::XY, 3, 4), -2, &result), "");
    EXPECT_EQ(result.x(), -1.5);
    EXPECT_EQ(result.y(), -2.0);

    // A polar dividend stays polar: r = 8 / 4 = 2 and θ = 1 is kept.
    EXPECT_EQ(stderr_of_division(D2_Vector(D2_Vector::Pole, 8, Radian(1)), 4, &result), "");
    EXPECT_FALSE(result.has_xy());
    EXPECT_EQ(result.r(), 2.0);
    EXPECT_EQ(result.theta().radian(), 1.0);
}

TEST(D2_Vector, StreamWritesXCommaY) {
    std::ostringstream out;
    out << D2_Vector(D2_Vector::XY, 1.5, -2);
    EXPECT_EQ(out.str(), "1.5,-2");

    const D2_Vector polar(D2_Vector::Pole, 2, Radian(0));
    std::ostringstream polar_out;
    polar_out << polar;
    EXPECT_EQ(polar_out.str(), "2,0");
    // Streaming writes x, a comma and y with no space; for a polar vector it computes x and y, so
    // has_xy is true afterwards.
    EXPECT_TRUE(polar.has_xy());
}

// Copies and assignments carry over only the forms the source has, so a copy of a polar vector
// must still compute x and y later.
TEST(D2_Vector, CopyAndAssignmentKeepOnlyTheSourceForms) {
    const D2_Vector polar(D2_Vector::Pole, 1, Radian(2));
    const D2_Vector copy(polar);
    EXPECT_FALSE(copy.has_xy());
    EXPECT_TRUE(copy.has_pole());

    D2_Vector target;
    target = polar;
    EXPECT_FALSE(target.has_xy());
    EXPECT_EQ(target.r(), 1.0);
    EXPECT_EQ(target.theta().radian(), 2.0);
}

// (3, 4) has length 5, so its unit vector is (0.6, 0.8) with r exactly 1 and the same θ, and the
// source keeps r = 5.
TEST(D2_Vector, NormalizeGivesUnitLength) {
    const D2_Vector v(D2_Vector::XY, 3, 4);
    const D2_Vector unit = v.normalize();
    EXPECT_DOUBLE_EQ(unit.x(), 0.6);
    EXPECT_DOUBLE_EQ(unit.y(), 0.8);
    EXPECT_EQ(unit.r(), 1.0);
    EXPECT_EQ(unit.theta().radian(), v.theta().radian());
    EXPECT_DOUBLE_EQ(v.r(), 5.0);

    // The zero vector has direction 0, so it normalises to (1, 0).
    const D2_Vector zero = D2_Vector(D2_Vector::XY, 0, 0).normalize();
    EXPECT_EQ(zero.x(), 1.0);
    EXPECT_EQ(zero.y(), 0.0);
    EXPECT_EQ(zero.r(), 1.0);
    EXPECT_EQ(zero.theta().radian(), 0.0);

    // A negative length points the other way, and so does its unit vector.
    const D2_Vector backwards = D2_Vector(D2_Vector::Pole, -2, Radian(0)).normalize();
    EXPECT_DOUBLE_EQ(backwards.x(), -1.0);
    EXPECT_DOUBLE_EQ(backwards.y(), 0.0);
    EXPECT_EQ(backwards.r(), 1.0);
    // θ is compared through its cosine, which is -1 for both π and -π.
    EXPECT_DOUBLE_EQ(std::cos(backwards.theta().radian()), -1.0);
}

TEST(D2_Vector, SumDifferenceAndHelpers) {
    const D2_Vector a(D2_Vector::XY, 1, 2);
    // b is 2 at 90 degrees, about (0, 2), so a + b is about (1, 4), Cartesian only, and a - b has
    // y = 0.
    const D2_Vector b(D2_Vector::Pole, 2, Degree(90));
    const D2_Vector sum = a + b;
    EXPECT_FALSE(sum.has_pole());
    EXPECT_DOUBLE_EQ(sum.x(), 1.0 + 2 * std::cos(pi / 2));
    EXPECT_DOUBLE_EQ(sum.y(), 4.0);
    EXPECT_DOUBLE_EQ((a - b).y(), 0.0);
    EXPECT_DOUBLE_EQ(a.distance(D2_Vector(D2_Vector::XY, 4, 6)), 5.0);
    // (1, 2) · (3, -1) = 3 - 2 = 1, and the distance to (4, 6) is the hypotenuse of a 3-4-5
    // triangle.
    EXPECT_DOUBLE_EQ(a.inner_product(D2_Vector(D2_Vector::XY, 3, -1)), 1.0);
    const D2_Vector turned = D2_Vector(D2_Vector::XY, 1, 0).rotate(Degree(90));
    EXPECT_NEAR(turned.x(), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(turned.y(), 1.0);
    EXPECT_EQ((-a).x(), -1.0);
}
