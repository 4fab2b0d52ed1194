#include "soccer_basic_lib/angle_range.h"

namespace {

// Written out rather than std::clamp, which has no defined result for inverted limits.
Angle clamped(const Angle& value, const Angle& low, const Angle& high) {
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

}  // namespace

Angle_Range Angle_Range::intersection(const Angle_Range& limits, const Angle_Range& range) {
    return Angle_Range(clamped(range.min, limits.min, limits.max),
                       clamped(range.max, limits.min, limits.max));
}
