/*
 * Stores a line as the coefficients of a x + b y + c = 0 and answers every query from them.
 * Constructors from a point and a direction give a unit normal; cross_point solves both line
 * equations, and projection and distance build on it with a perpendicular line.
 */
#include "d2_straight_line/d2_straight_line.h"

#include <cmath>

namespace {

// Below this determinant two lines count as parallel.
constexpr double parallel_threshold = 1e-15;

double determinant(const D2_Straight_Line& first, const D2_Straight_Line& second) {
    return first.a() * second.b() - second.a() * first.b();
}

}  // namespace

// The normal (-sin, cos) is the direction turned a quarter turn left, and c puts point on the
// line; e.g. point (0, 1) with direction 0 gives y - 1 = 0.
D2_Straight_Line::D2_Straight_Line(const D2_Vector& point, const Angle& direction)
    : a_value(-std::sin(direction.radian())),
      b_value(std::cos(direction.radian())),
      c_value(-(a_value * point.x() + b_value * point.y())) {}

D2_Straight_Line::D2_Straight_Line(const D2_Vector& p1, const D2_Vector& p2)
    : D2_Straight_Line(p1, (p2 - p1).theta()) {}

D2_Straight_Line::D2_Straight_Line(double a, double b, double c)
    : a_value(a), b_value(b), c_value(c) {}

bool D2_Straight_Line::contains(const D2_Vector& point) const {
    return signed_distance(point) == 0.0;
}

ref_count_ptr<const D2_Region_Entity> D2_Straight_Line::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(new D2_Straight_Line(*this));
}

double D2_Straight_Line::area() const { return 0.0; }

// Cramer's rule on a1 x + b1 y = -c1 and a2 x + b2 y = -c2: y = 0 and x = 2, that is (0, 1, 0) and
// (1, 0, -2), give det -1 and the point (2, 0).
D2_Vector D2_Straight_Line::cross_point(const D2_Straight_Line& other) const {
    const double det = determinant(*this, other);
    if (std::fabs(det) < parallel_threshold) {
        throw D2_Region::No_Region_Error();
    }
    return D2_Vector(D2_Vector::XY, (b_value * other.c_value - other.b_value * c_value) / det,
                     (other.a_value * c_value - a_value * other.c_value) / det);
}

bool D2_Straight_Line::is_cross(const D2_Straight_Line& other) const {
    // A NaN determinant fails the comparison and counts as crossing.
    return !(std::fabs(determinant(*this, other)) < parallel_threshold);
}

// Positive to the left of the direction; a true distance only when (a, b) has length 1.
double D2_Straight_Line::signed_distance(const D2_Vector& point) const {
    return a_value * point.x() + b_value * point.y() + c_value;
}

Angle D2_Straight_Line::direction() const {
    return D2_Vector(D2_Vector::Pole, 1.0, std::atan2(-a_value, b_value)).normalize_theta().theta();
}

double D2_Straight_Line::distance(const D2_Vector& point) const {
    return (projection(point) - point).r();
}

D2_Vector D2_Straight_Line::point_on_line() const {
    if (a_value == 0.0 && b_value == 0.0) {
        // Not a line: it holds every point or none.
        throw D2_Region::No_Region_Error();
    }
    // Divides by the larger coefficient to avoid a tiny divisor; e.g. (1, 0, -2) gives (2, 0).
    if (std::fabs(a_value) >= std::fabs(b_value)) {
        return D2_Vector(D2_Vector::XY, -c_value / a_value, 0.0);
    }
    return D2_Vector(D2_Vector::XY, 0.0, -c_value / b_value);
}

D2_Vector D2_Straight_Line::projection(const D2_Vector& point) const {
    const Angle perpendicular_direction = direction() + Radian(Math_Extention::PI / 2.0);
    return cross_point(D2_Straight_Line(point, perpendicular_direction));
}
