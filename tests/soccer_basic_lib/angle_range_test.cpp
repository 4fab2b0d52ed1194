#include "soccer_basic_lib/angle_range.h"

#include <gtest/gtest.h>

TEST(Angle_Range, IntersectionClampsEachBoundIntoTheLimits) {
    struct Case {
        double min_degree;
        double max_degree;
        double expected_min;
        double expected_max;
    };
    // Limits are [-90, 90] degrees.
    const Case cases[] = {
        {-10, 20, -10, 20},      // inside: unchanged
        {80, 100, 80, 90},       // overlapping the upper limit
        {-100, -80, -90, -80},   // overlapping the lower limit
        {-120, 120, -90, 90},    // covering the limits
        {100, 120, 90, 90},      // wholly above: collapses onto the upper limit
        {-120, -100, -90, -90},  // wholly below: collapses onto the lower limit
        {90, 90, 90, 90},        // a bound exactly on a limit stays
    };
    const Angle_Range limits(Degree(-90), Degree(90));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min_degree << " " << c.max_degree);
        const Angle_Range result = Angle_Range::intersection(
            limits, Angle_Range(Degree(c.min_degree), Degree(c.max_degree)));
        EXPECT_DOUBLE_EQ(result.min.degree(), c.expected_min);
        EXPECT_DOUBLE_EQ(result.max.degree(), c.expected_max);
    }
}
