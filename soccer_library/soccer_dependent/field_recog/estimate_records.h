#pragma once

#include "d2_region/d2_region.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/angle_range.h"

#include <limits>

// Accuracy level of a value that was never estimated; 0 means observed in this cycle and
// every cycle without observation lowers the level.
constexpr int NEVER_ESTIMATED = std::numeric_limits<int>::min();

// The number of players of a side; uniform numbers run from 1 to MAX_PLAYER.
constexpr int MAX_PLAYER = 11;

// Time of a snapshot: the simulation time of the newest sensor message and the number of
// updates since that time last changed (it counts the cycles of a stopped clock).
struct Game_Time {
    Game_Time() = default;
    Game_Time(long time_value, long stopped_value) : time(time_value), stopped(stopped_value) {}

    bool operator==(const Game_Time& other) const {
        return time == other.time && stopped == other.stopped;
    }
    bool operator!=(const Game_Time& other) const { return !(*this == other); }

    long time = 0;
    long stopped = 0;
};

// A scalar estimate whose true value lies in [min, max].
struct Ranged_Double {
    bool valid = false;
    double min = 0.0;
    double max = 0.0;
    double value = 0.0;
};

// A direction estimate whose true value lies in range.
struct Ranged_Angle {
    bool valid = false;
    Angle_Range range;
    Angle value;
};

// A position or velocity estimate with the region known to hold the true value: the universal
// region when nothing bounds it, a point region when the value is exact.
struct D2_Vector_with_Region {
    bool valid = false;
    D2_Region region;
    D2_Vector vector;
};

// A coordinate or velocity handed out together with its accuracy levels.
struct D2_Vector_with_Accuracy {
    D2_Vector vector;
    int accuracy_level = NEVER_ESTIMATED;
    int sight_accuracy_level = NEVER_ESTIMATED;
};

// A region handed out together with its accuracy levels.
struct D2_Region_with_Accuracy {
    D2_Region region;
    int accuracy_level = NEVER_ESTIMATED;
    int sight_accuracy_level = NEVER_ESTIMATED;
};
