/*
 * Tests the rounding helpers that mirror how the server reports values, and their inverses, which
 * recover the interval of true values from a report. quantize and unquantize_range work with a
 * given step. quantize_distance and unquantize_distance_range take their constants from a default
 * SServer_Param and treat moving objects differently from landmarks. The key property, checked on
 * a dense grid, is that every true distance lies inside the interval computed from its own report.
 */
#include "soccer_basic_lib/quantize_distance.h"

#include "soccer_basic_lib/sserver_param.h"

#include <gtest/gtest.h>

namespace {
// Names for the bool argument, so each case reads as a moving object or a landmark.
constexpr bool moving = true;
constexpr bool landmark = false;
}  // namespace

TEST(Quantize, RoundsToTheStepWithTiesToEven) {
    struct Case {
        double x;
        double step;
        double expected;
    };
    const Case cases[] = {
        {2.5, 1.0, 2.0}, {3.5, 1.0, 4.0}, {-2.5, 1.0, -2.0}, {0.25, 0.1, 0.2}, {0.37, 0.1, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " step " << c.step);
        EXPECT_DOUBLE_EQ(quantize(c.x, c.step), c.expected);
    }
}

TEST(Unquantize_Range, BoundsOfTheValuesThatRoundToX) {
    struct Case {
        double x;
        double expected_min;
        double expected_max;
    };
    // Near zero the lower bound stops at 0.
    const Case cases[] = {{0.0123, 0.005, 0.015}, {0.003, 0.0, 0.005}, {-0.02, 0.0, -0.015}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        double min = -1;
        double max = -1;
        // With step 0.01, 0.0123 reports as 0.01 and so stands for anything within half a step of
        // it, 0.005 to 0.015.
        unquantize_range(c.x, 0.01, &min, &max);
        EXPECT_NEAR(min, c.expected_min, 1e-12);
        EXPECT_NEAR(max, c.expected_max, 1e-12);
    }
}

TEST(Unquantize_Range, NullPointerSkipsItsBound) {
    double bound = -1;
    // Either output pointer may be null, and then only the other bound is written.
    unquantize_range(0.0123, 0.01, nullptr, &bound);
    EXPECT_NEAR(bound, 0.015, 1e-12);
    unquantize_range(0.0123, 0.01, &bound, nullptr);
    EXPECT_NEAR(bound, 0.005, 1e-12);
}

TEST(Quantize_Distance, ReportsWhatTheServerWould) {
    struct Case {
        double distance;
        bool moving;
        double expected;
    };
    // At 10 both kinds report 10, but at 35 a moving object reports 36.6 while a landmark reports
    // 35.2, so at that range moving objects are rounded more coarsely.
    const Case cases[] = {{10.0, landmark, 10.0}, {10.0, moving, 10.0}, {35.0, landmark, 35.2},
                          {35.0, moving, 36.6},   {0.0, moving, 0.0},   {0.0, landmark, 0.0}};
    const SServer_Param param;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.moving ? " moving" : " landmark"));
        EXPECT_NEAR(quantize_distance(param, c.distance, c.moving), c.expected, 1e-9);
    }
}

TEST(Unquantize_Distance_Range, IntervalOfTrueDistances) {
    struct Case {
        double seen;
        bool moving;
        double expected_min;
        double expected_max;
    };
    // The intervals are not centred on the report: a landmark seen at 10 spans 9.9244 to 10.1249.
    const Case cases[] = {{10.0, landmark, 9.9244, 10.1249},
                          {50.0, landmark, 49.6501, 50.1491},
                          {0.5, landmark, 0.4471, 0.5516}};
    const SServer_Param param;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seen << (c.moving ? " moving" : " landmark"));
        double min = -1;
        double max = -1;
        unquantize_distance_range(param, c.seen, c.moving, &min, &max);
        EXPECT_NEAR(min, c.expected_min, 1e-4);
        EXPECT_NEAR(max, c.expected_max, 1e-4);
    }
}

TEST(Unquantize_Distance_Range, SeenZeroStartsAtZero) {
    const SServer_Param param;
    for (const bool kind : {moving, landmark}) {
        SCOPED_TRACE(kind ? "moving" : "landmark");
        double min = -1;
        double max = -1;
        unquantize_distance_range(param, 0.0, kind, &min, &max);
        EXPECT_EQ(min, 0.0);
        EXPECT_GT(max, 0.0);
        EXPECT_LT(max, 0.2);
    }
}

TEST(Unquantize_Distance_Range, EveryDistanceLiesInTheIntervalOfItsReport) {
    const SServer_Param param;
    for (const bool kind : {moving, landmark}) {
        SCOPED_TRACE(kind ? "moving" : "landmark");
        int failures = 0;
        // A fine grid over the whole field and a little beyond, including the tiny distances
        // whose report is 0.
        for (int i = 0; i <= 1500000 && failures < 5; ++i) {
            const double distance = i * 0.0001;
            const double seen = quantize_distance(param, distance, kind);
            double min = -1;
            double max = -1;
            unquantize_distance_range(param, seen, kind, &min, &max);
            if (!(min <= distance && distance <= max)) {
                ++failures;
                ADD_FAILURE() << distance << " reported as " << seen << " outside [" << min << ", "
                              << max << "]";
            }
        }
    }
}

TEST(Unquantize_Distance_Range, BothPointersAreRequired) {
    const SServer_Param param;
    double bound = 0;
    // Unlike unquantize_range, both bounds are required here, and a null one dies on the quoted
    // check.
    EXPECT_DEATH(unquantize_distance_range(param, 10.0, moving, &bound, nullptr),
                 "min != nullptr && max != nullptr");
}
