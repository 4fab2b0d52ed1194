/*
 * Implements D2_Vector's lazy pair of forms: set marks one form valid and the other stale, the
 * accessors complete the stale one on first read through the mutable fields, and arithmetic works
 * in whichever form it finds valid. calculate_xy and calculate_pole each need the other form to be
 * valid.
 */
#pragma once

// Inline implementation of D2_Vector; included by d2_vector.h only.

#include <cassert>
#include <cmath>

// Both forms start valid, so reading a default vector computes nothing.
inline D2_Vector::D2_Vector()
    : xy_calculated(true),
      x_value(0.0),
      y_value(0.0),
      pole_calculated(true),
      r_value(0.0),
      theta_value(0.0) {}

inline D2_Vector::D2_Vector(XY_or_Pole type, double a, double b) : D2_Vector() { set(type, a, b); }

inline D2_Vector::D2_Vector(XY_or_Pole type, double r, const Angle& theta) : D2_Vector() {
    set(type, r, theta);
}

// Copies only the valid forms; the target's stale fields keep their old values, which the flags
// keep from being read.
inline D2_Vector& D2_Vector::operator=(const D2_Vector& other) {
    xy_calculated = other.xy_calculated;
    if (xy_calculated) {
        x_value = other.x_value;
        y_value = other.y_value;
    }
    pole_calculated = other.pole_calculated;
    if (pole_calculated) {
        r_value = other.r_value;
        theta_value = other.theta_value;
    }
    return *this;
}

inline D2_Vector& D2_Vector::set(XY_or_Pole type, double a, double b) {
    if (type == XY) {
        x_value = a;
        y_value = b;
        xy_calculated = true;
        pole_calculated = false;
    } else {
        r_value = a;
        theta_value = b;
        pole_calculated = true;
        xy_calculated = false;
    }
    return *this;
}

// Only the polar form takes an Angle; an XY type fails the assertion.
inline D2_Vector& D2_Vector::set(XY_or_Pole type, double r, const Angle& theta) {
    assert(type == Pole);
    r_value = r;
    theta_value = theta.radian();
    pole_calculated = true;
    xy_calculated = false;
    return *this;
}

inline double D2_Vector::x() const {
    complete_xy();
    return x_value;
}

inline double D2_Vector::y() const {
    complete_xy();
    return y_value;
}

inline double D2_Vector::r() const {
    complete_pole();
    return r_value;
}

inline Angle D2_Vector::theta() const {
    complete_pole();
    return Radian(theta_value);
}

inline void D2_Vector::calculate_xy() const {
    assert(pole_calculated);
    x_value = std::cos(theta_value) * r_value;
    y_value = std::sin(theta_value) * r_value;
    xy_calculated = true;
}

inline void D2_Vector::calculate_pole() const {
    assert(xy_calculated);
    double square = x_value * x_value + y_value * y_value;
    if (square < 0.0) {
        square = 0.0;
    }
    r_value = std::sqrt(square);
    // The square overflows from about 1.3e154 on, long before the length does.
    if (std::isinf(square) && std::isfinite(x_value) && std::isfinite(y_value)) {
        // e.g. x = y = 1e200 square to infinity, and hypot then gives about 1.414e200.
        r_value = std::hypot(x_value, y_value);
    }
    // A zero length always has direction 0, also for negative zeros.
    theta_value = (r_value == 0.0) ? 0.0 : std::atan2(y_value, x_value);
    pole_calculated = true;
}

inline D2_Vector D2_Vector::operator+(const D2_Vector& other) const {
    return D2_Vector(XY, x() + other.x(), y() + other.y());
}

inline D2_Vector D2_Vector::operator-(const D2_Vector& other) const {
    return D2_Vector(XY, x() - other.x(), y() - other.y());
}

inline D2_Vector D2_Vector::operator-() const { return D2_Vector(XY, -x(), -y()); }

// Stays polar when it can, so a negative k gives a negative length with the same direction rather
// than a turned direction.
inline D2_Vector D2_Vector::operator*(double k) const {
    if (pole_calculated) {
        return D2_Vector(Pole, r_value * k, theta_value);
    }
    assert(xy_calculated);
    return D2_Vector(XY, x_value * k, y_value * k);
}

// Any divisor within 1e-100 of zero warns and gives the zero vector.
inline D2_Vector D2_Vector::operator/(double k) const {
    // Dividing by a negative number is an ordinary division.
    if (std::fabs(k) <= eps()) {
        warn_divided_by_zero();
        return D2_Vector(XY, 0.0, 0.0);
    }
    if (pole_calculated) {
        return D2_Vector(Pole, r_value / k, theta_value);
    }
    assert(xy_calculated);
    return D2_Vector(XY, x_value / k, y_value / k);
}

inline D2_Vector D2_Vector::normalize() const {
    complete_pole();
    complete_xy();
    D2_Vector result(*this);
    // The zero vector becomes (1, 0); calculate_pole then gives it direction 0 so that both forms
    // agree.
    if (r_value == 0.0) {
        result.set(XY, 1.0, 0.0);
        result.calculate_pole();
        return result;
    }
    // A negative length points the other way: the unit vector turns with it.
    const double length = std::fabs(r_value);
    result.x_value = x_value / length;
    result.y_value = y_value / length;
    result.r_value = 1.0;
    // e.g. r -2 and theta 0 have x, y (-2, 0), so the result is (-1, 0) with theta pi; the sum is
    // not brought back into [-pi, pi).
    if (r_value < 0.0) {
        result.theta_value = theta_value + Math_Extention::PI;
    }
    return result;
}

// The sum of directions is not normalised; e.g. 3 rad turned by 1 rad stays 4 rad.
inline D2_Vector D2_Vector::rotate(const Angle& angle) const {
    return D2_Vector(Pole, r(), theta() + angle);
}

inline double D2_Vector::distance(const D2_Vector& other) const { return (*this - other).r(); }

inline double D2_Vector::inner_product(const D2_Vector& other) const {
    return x() * other.x() + y() * other.y();
}
