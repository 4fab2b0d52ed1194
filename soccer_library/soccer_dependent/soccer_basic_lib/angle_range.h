#pragma once

#include "d2_vector/d2_vector.h"

// An interval of directions from min to max, in radians.
class Angle_Range {
public:
    Angle_Range() = default;
    Angle_Range(const Angle& min_angle, const Angle& max_angle) : min(min_angle), max(max_angle) {}

    // The range with each bound of range clamped into [limits.min, limits.max]; a range wholly
    // outside the limits collapses onto the nearer limit, so the result is never empty.
    static Angle_Range intersection(const Angle_Range& limits, const Angle_Range& range);

    Angle min;
    Angle max;
};
