/*
 * Arithmetic and comparison for wall-clock instants held as seconds plus microseconds, and for the
 * differences between them. An instant brings its microsecond part into 0..999999 lazily, from its
 * const accessors, shifts and comparisons. A difference keeps whatever part the arithmetic leaves.
 */
#include "time_stamp/time_stamp.h"

#include <cstdio>
#include <sys/time.h>

Time_Difference Time_Difference::operator+(const Time_Difference& other) const {
    const long usec_sum = usec_value + other.usec_value;
    // Whole seconds are carried out of the sum; e.g. (1, 700000) + (2, 500000) gives (4, 200000).
    return Time_Difference(sec_value + other.sec_value + usec_sum / 1000000L, usec_sum % 1000000L);
}

Time_Difference Time_Difference::operator-(const Time_Difference& other) const {
    const long usec_difference = usec_value - other.usec_value;
    // Borrows one second; e.g. (5, 200000) - (2, 700000) gives (2, 500000).
    if (usec_difference < 0) {
        return Time_Difference(sec_value - other.sec_value - 1, usec_difference + 1000000L);
    }
    return Time_Difference(sec_value - other.sec_value, usec_difference);
}

Time_Stamp::Time_Stamp(Now) : sec_value(0), usec_value(0) { update(); }

void Time_Stamp::update() {
    timeval now_value;
    if (gettimeofday(&now_value, nullptr) != 0) {
        std::perror("gettimeofday");
        sec_value = 0;
        usec_value = 0;
        return;
    }
    sec_value = now_value.tv_sec;
    usec_value = now_value.tv_usec;
}

void Time_Stamp::normalize() const {
    // Whole seconds at once, so that far-out values need no long loop.
    if (usec_value > 999999 || usec_value < 0) {
        // Integer division truncates toward zero, so a negative part needs one more borrow. E.g.
        // -2500000 gives carry -2 and -500000, then 500000 and carry -3.
        long carry = usec_value / 1000000L;
        usec_value -= carry * 1000000L;
        if (usec_value < 0) {
            usec_value += 1000000L;
            --carry;
        }
        sec_value += carry;
    }
}

long Time_Stamp::sec() const {
    normalize();
    return sec_value;
}

long Time_Stamp::usec() const {
    normalize();
    return usec_value;
}

Time_Stamp Time_Stamp::shifted(long sec_shift, long usec_shift) const {
    Time_Stamp result(sec_value, usec_value);
    // The stamp is normalised before and after the shift, so the result's part is in range
    // whatever the inputs.
    result.normalize();
    result.sec_value += sec_shift;
    result.usec_value += usec_shift;
    result.normalize();
    return result;
}

Time_Stamp Time_Stamp::plus_sec(long n) const { return shifted(n, 0); }
// The count is split into seconds and microseconds; e.g. 2500 ms shifts by (2, 500000).
Time_Stamp Time_Stamp::plus_msec(long n) const { return shifted(n / 1000L, (n % 1000L) * 1000L); }
Time_Stamp Time_Stamp::plus_usec(long n) const { return shifted(n / 1000000L, n % 1000000L); }
Time_Stamp Time_Stamp::minus_sec(long n) const { return shifted(-n, 0); }
Time_Stamp Time_Stamp::minus_msec(long n) const {
    return shifted(-(n / 1000L), -((n % 1000L) * 1000L));
}
Time_Stamp Time_Stamp::minus_usec(long n) const {
    return shifted(-(n / 1000000L), -(n % 1000000L));
}

Time_Difference Time_Stamp::operator-(const Time_Stamp& other) const {
    // No normalisation is done: e.g. (10, 100000) - (9, 900000) gives (1, -800000), whose usec()
    // is still 200000.
    return Time_Difference(sec_value - other.sec_value, usec_value - other.usec_value);
}

bool Time_Stamp::operator==(const Time_Stamp& other) const {
    // Both sides are normalised first, so (1, 1500000) equals (2, 500000).
    normalize();
    other.normalize();
    return sec_value == other.sec_value && usec_value == other.usec_value;
}

bool Time_Stamp::operator<(const Time_Stamp& other) const {
    normalize();
    other.normalize();
    if (sec_value != other.sec_value) {
        return sec_value < other.sec_value;
    }
    return usec_value < other.usec_value;
}
