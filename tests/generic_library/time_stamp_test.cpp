/*
 * Tests a time stamp made of seconds and microseconds that normalises on construction, so that the
 * microseconds lie in 0..999999. It also tests a difference type that keeps its two fields as
 * subtracted and converts them to totals. The tests cover comparison and millisecond, second and
 * microsecond shifts that return new stamps, and reading the clock through the now tag or update.
 */
#include "time_stamp/time_stamp.h"

#include <gtest/gtest.h>

#include <sys/time.h>

TEST(Time_Stamp, ReadsNormalised) {
    struct Case {
        long sec;
        long usec;
        long expected_sec;
        long expected_usec;
    };
    // For example, (1, -2500000) is -1.5 s, which normalises to (-2, 500000). Likewise (0,
    // -3000000) becomes (-3, 0).
    const Case cases[] = {
        {5, 1500000, 6, 500000}, {5, -1, 4, 999999}, {5, 999999, 5, 999999},
        {0, -3000000, -3, 0},    {2, 1000000, 3, 0}, {1, -2500000, -2, 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sec << "," << c.usec);
        const Time_Stamp stamp(c.sec, c.usec);
        EXPECT_EQ(stamp.sec(), c.expected_sec);
        EXPECT_EQ(stamp.usec(), c.expected_usec);
    }
}

TEST(Time_Stamp, DifferenceIsFieldByField) {
    // The parts stay unnormalised (1 and -899800), while usec() totals them: 1000000 - 899800 =
    // 100200, so msec() is 100 and sec() is 0.
    const Time_Difference difference = Time_Stamp(10, 200) - Time_Stamp(9, 900000);
    EXPECT_EQ(difference.sec_part(), 1);
    EXPECT_EQ(difference.usec_part(), -899800);
    EXPECT_EQ(difference.usec(), 100200);
    EXPECT_EQ(difference.msec(), 100);
    EXPECT_EQ(difference.sec(), 0);
    EXPECT_DOUBLE_EQ(difference.double_msec(), 100.2);
    // Totals truncate toward zero: -1500 µs gives -1 ms, and -1.5 s gives -1 s.
    EXPECT_EQ(Time_Difference(0, -1500).msec(), -1);
    EXPECT_EQ(Time_Difference(-2, 500000).sec(), -1);
}

TEST(Time_Stamp, ComparesNormalisedValues) {
    EXPECT_TRUE(Time_Stamp(3, 1000000) == Time_Stamp(4, 0));
    EXPECT_FALSE(Time_Stamp(3, 1000000) != Time_Stamp(4, 0));
    EXPECT_TRUE(Time_Stamp(4, 0) < Time_Stamp(4, 1));
    EXPECT_TRUE(Time_Stamp(4, 1) > Time_Stamp(4, 0));
    // (5, -1) normalises to (4, 999999), so the two stamps are equal.
    EXPECT_FALSE(Time_Stamp(5, -1) < Time_Stamp(4, 999999));
}

TEST(Time_Stamp, ShiftsGiveNormalisedStamps) {
    const Time_Stamp start(1, 600000);
    // 1.6 s + 1.5 s = 3.1 s, which normalises to (3, 100000).
    EXPECT_EQ(start.plus_msec(1500), Time_Stamp(3, 100000));
    const Time_Stamp shifted = start.plus_msec(1500);
    EXPECT_EQ(shifted.sec(), 3);
    EXPECT_EQ(shifted.usec(), 100000);
    EXPECT_EQ(start.plus_sec(2), Time_Stamp(3, 600000));
    EXPECT_EQ(start.plus_usec(400001), Time_Stamp(2, 1));
    EXPECT_EQ(start.minus_usec(600001), Time_Stamp(0, 999999));
    // 1.6 s - 1.7 s = -0.1 s, which is (-1, 900000).
    EXPECT_EQ(start.minus_msec(1700), Time_Stamp(-1, 900000));
    EXPECT_EQ(start.minus_sec(1), Time_Stamp(0, 600000));
    EXPECT_EQ(start.sec(), 1);
    EXPECT_EQ(start.usec(), 600000);
}

TEST(Time_Difference, SumCarriesAndDifferenceBorrows) {
    // 700000 + 600000 µs carries one second: 1 + 2 + 1 = 4, and 300000 µs remain.
    const Time_Difference sum = Time_Difference(1, 700000) + Time_Difference(2, 600000);
    EXPECT_EQ(sum.sec_part(), 4);
    EXPECT_EQ(sum.usec_part(), 300000);

    // 100000 - 400000 µs borrows a second, leaving 1 s and 700000 µs.
    const Time_Difference difference = Time_Difference(3, 100000) - Time_Difference(1, 400000);
    EXPECT_EQ(difference.sec_part(), 1);
    EXPECT_EQ(difference.usec_part(), 700000);

    const Time_Difference no_borrow = Time_Difference(3, 500000) - Time_Difference(1, 400000);
    EXPECT_EQ(no_borrow.sec_part(), 2);
    EXPECT_EQ(no_borrow.usec_part(), 100000);
}

TEST(Time_Stamp, NowFollowsTheClock) {
    timeval before;
    gettimeofday(&before, nullptr);
    Time_Stamp stamp(Time_Stamp::now);
    timeval after;
    gettimeofday(&after, nullptr);
    // The stamp is bracketed by two clock readings taken just before and after it.
    EXPECT_FALSE(stamp < Time_Stamp(before.tv_sec, before.tv_usec));
    EXPECT_FALSE(stamp > Time_Stamp(after.tv_sec, after.tv_usec));

    Time_Stamp updated;
    updated.update();
    EXPECT_FALSE(updated < stamp);
}
