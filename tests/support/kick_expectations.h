#pragma once

// Checks shared by the tests of the kicks, whose expected numbers are worked out by hand from
// the kick model.

#include "contains.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kick_expectations {

constexpr double tolerance = 1e-9;

inline void expect_kick(const Soccer_Composite_Command& command, double power, double degrees) {
    ASSERT_EQ(command.command_type(), Kick_Command);
    EXPECT_NEAR(command.base_command().kick_power(), power, tolerance);
    EXPECT_NEAR(command.base_command().kick_direction().degree(), degrees, tolerance);
}

inline void expect_vector(const D2_Vector& actual, const D2_Vector& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// The least speed across a kick of speed along that turns the ball's course by bound or more.
inline double least_bending_speed(double along, const Angle& bound) {
    double across = along * std::tan(bound.radian());
    while (std::atan2(across, along) >= bound.radian()) {
        across = std::nextafter(across, 0.0);
    }
    while (std::atan2(across, along) < bound.radian()) {
        across = std::nextafter(across, 1.0);
    }
    return across;
}

// A ball's speed across the kick and whether the kick first stops the ball: at the least
// speed that bends the kick by bound it does, just below it it does not.
struct Bending_Case {
    double speed;
    bool stops;
};

inline std::vector<Bending_Case> bending_cases(double along, const Angle& bound) {
    const double across = least_bending_speed(along, bound);
    return {{across, true}, {std::nextafter(across, 0.0), false}};
}

inline D2_Vector polar(double length, double degrees) {
    return D2_Vector(D2_Vector::Pole, length, Degree(degrees));
}

}  // namespace kick_expectations
