#pragma once

// Interval between two instants; the microsecond part is not normalised.
class Time_Difference {
public:
    Time_Difference(long sec, long usec) : sec_value(sec), usec_value(usec) {}

    long sec_part() const { return sec_value; }
    long usec_part() const { return usec_value; }

    // Whole interval in microseconds, milliseconds and seconds, truncated toward zero.
    long usec() const { return usec_value + sec_value * 1000000L; }
    long msec() const { return usec() / 1000L; }
    long sec() const { return usec() / 1000000L; }

    double double_sec() const { return static_cast<double>(sec_value) + usec_value / 1e6; }
    double double_msec() const { return double_sec() * 1000.0; }
    double double_usec() const { return double_sec() * 1000000.0; }

    Time_Difference operator+(const Time_Difference& other) const;
    Time_Difference operator-(const Time_Difference& other) const;

private:
    long sec_value;
    long usec_value;
};

// Wall-clock instant in seconds and microseconds since the epoch.
class Time_Stamp {
public:
    struct Now {};
    static constexpr Now now{};

    Time_Stamp() : sec_value(0), usec_value(0) {}
    explicit Time_Stamp(Now);
    Time_Stamp(long sec, long usec) : sec_value(sec), usec_value(usec) {}

    // Sets the value to the current time; (0, 0) when the clock cannot be read.
    void update();

    long sec() const;
    long usec() const;

    Time_Stamp plus_sec(long n) const;
    Time_Stamp plus_msec(long n) const;
    Time_Stamp plus_usec(long n) const;
    Time_Stamp minus_sec(long n) const;
    Time_Stamp minus_msec(long n) const;
    Time_Stamp minus_usec(long n) const;

    Time_Difference operator-(const Time_Stamp& other) const;

    bool operator==(const Time_Stamp& other) const;
    bool operator!=(const Time_Stamp& other) const { return !(*this == other); }
    bool operator<(const Time_Stamp& other) const;
    bool operator>(const Time_Stamp& other) const { return other < *this; }

private:
    void normalize() const;
    Time_Stamp shifted(long sec_shift, long usec_shift) const;

    mutable long sec_value;
    mutable long usec_value;
};
