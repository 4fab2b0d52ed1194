#pragma once

#include <iosfwd>

namespace Math_Extention {
constexpr double PI = 3.141592653589793;
}  // namespace Math_Extention

// Zero threshold of vector division and slack of the direction check.
inline double eps() { return 1e-100; }

// Brings value into [-half, half), half being pi in radians or 180 in degrees;
// exactly +half becomes -half. A non-finite value comes back unchanged.
double normalize_angle(double value, bool radian);

// Writes "Divided by zero." on the standard error stream.
void warn_divided_by_zero();

// A direction or turn in radians; arithmetic never normalises it.
class Angle {
public:
    Angle() : value(0.0) {}
    virtual ~Angle() = default;
    Angle(const Angle&) = default;
    Angle& operator=(const Angle&) = default;

    double radian() const { return value; }
    double degree() const { return value * 180.0 / Math_Extention::PI; }

    Angle operator+(const Angle& other) const { return Angle(value + other.value); }
    Angle operator-(const Angle& other) const { return Angle(value - other.value); }
    Angle operator-() const { return Angle(-value); }
    Angle operator*(double k) const { return Angle(value * k); }
    Angle operator/(double k) const { return Angle(value / k); }
    Angle& operator+=(const Angle& other) {
        value += other.value;
        return *this;
    }
    Angle& operator-=(const Angle& other) {
        value -= other.value;
        return *this;
    }
    Angle abs() const { return Angle(value < 0 ? -value : value); }

    bool operator==(const Angle& other) const { return value == other.value; }
    bool operator!=(const Angle& other) const { return value != other.value; }
    bool operator<(const Angle& other) const { return value < other.value; }
    bool operator<=(const Angle& other) const { return value <= other.value; }
    bool operator>(const Angle& other) const { return value > other.value; }
    bool operator>=(const Angle& other) const { return value >= other.value; }

protected:
    explicit Angle(double radian_value) : value(radian_value) {}

private:
    double value;
};

inline Angle operator*(double k, const Angle& angle) { return angle * k; }

// An Angle built from radians.
class Radian : public Angle {
public:
    explicit Radian(double radian_value) : Angle(radian_value) {}
};

// An Angle built from degrees.
class Degree : public Angle {
public:
    explicit Degree(double degree_value) : Angle(degree_value * Math_Extention::PI / 180.0) {}
};

// A plane vector that keeps a Cartesian and a polar form and computes the
// missing one only when it is read.
class D2_Vector {
public:
    enum XY_or_Pole { XY = 0, Pole = 1 };

    D2_Vector();
    D2_Vector(XY_or_Pole type, double a, double b);
    D2_Vector(XY_or_Pole type, double r, const Angle& theta);
    D2_Vector(const D2_Vector& other) = default;
    D2_Vector& operator=(const D2_Vector& other);

    D2_Vector& set(XY_or_Pole type, double a, double b);
    D2_Vector& set(XY_or_Pole type, double r, const Angle& theta);

    double x() const;
    double y() const;
    double r() const;
    Angle theta() const;

    bool has_xy() const { return xy_calculated; }
    bool has_pole() const { return pole_calculated; }

    void calculate_xy() const;
    void calculate_pole() const;

    D2_Vector operator+(const D2_Vector& other) const;
    D2_Vector operator-(const D2_Vector& other) const;
    D2_Vector operator-() const;
    D2_Vector operator*(double k) const;
    D2_Vector operator/(double k) const;
    D2_Vector& operator+=(const D2_Vector& other) { return *this = *this + other; }
    D2_Vector& operator-=(const D2_Vector& other) { return *this = *this - other; }

    // Unit vector in the same direction; (1, 0) for the zero vector.
    D2_Vector normalize() const;
    // Copy whose direction lies in [-pi, pi).
    D2_Vector normalize_theta() const;

    D2_Vector rotate(const Angle& angle) const;
    double distance(const D2_Vector& other) const;
    double inner_product(const D2_Vector& other) const;

private:
    void complete_xy() const {
        if (!xy_calculated) {
            calculate_xy();
        }
    }
    void complete_pole() const {
        if (!pole_calculated) {
            calculate_pole();
        }
    }

    mutable bool xy_calculated;
    mutable double x_value;
    mutable double y_value;
    mutable bool pole_calculated;
    mutable double r_value;
    mutable double theta_value;
};

inline D2_Vector operator*(double k, const D2_Vector& v) { return v * k; }

// Writes x, a comma and y in the stream's current number format.
std::ostream& operator<<(std::ostream& out, const D2_Vector& v);

#include "d2_vector/d2_vector_inline.h"
