#include "d2_vector/d2_vector.h"

#include "error_line/error_line.h"

#include <cassert>
#include <cmath>
#include <ostream>

namespace {

// Beyond this many turns the value is first reduced with an exact remainder,
// so that huge inputs do not step for ages; closer values step one turn at a
// time and keep that rounding.
constexpr double many_turns = 1024.0;

}  // namespace

double normalize_angle(double value, bool radian) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double half = radian ? Math_Extention::PI : 180.0;
    const double full = 2.0 * half;
    if (std::fabs(value) > many_turns * full) {
        value = std::fmod(value, full);
    }
    if (value >= half) {
        while (value >= half) {
            value -= full;
        }
    } else {
        while (value < -half) {
            value += full;
        }
    }
    return value;
}

void warn_divided_by_zero() { write_error_line("Divided by zero."); }

D2_Vector D2_Vector::normalize_theta() const {
    complete_pole();
    D2_Vector ret;
    ret = *this;
    if (!std::isfinite(theta_value)) {
        return ret;
    }
    double theta = normalize_angle(theta_value, true);
    if (theta >= Math_Extention::PI || theta < -Math_Extention::PI) {
        theta = -Math_Extention::PI;
    }
    ret.theta_value = theta;
    // clang-format off
    assert((- Math_Extention::PI) - eps() <= ret.theta_value && ret.theta_value < (+ Math_Extention::PI) + eps());
    // clang-format on
    return ret;
}

std::ostream& operator<<(std::ostream& out, const D2_Vector& v) {
    return out << v.x() << "," << v.y();
}
