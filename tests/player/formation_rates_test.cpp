/*
 * Checks the two formation_rates lookups: role_rate finds a role's x and y rates in a table of
 * rows, and number_rate reads them from an array indexed by uniform number.
 */
#include "player/formation_rates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first and third rows share the name FW with different rates, so a lookup that took a later
// match would read 0.5 and 0.5 instead of 0.9 and 0.1.
const formation_rates::Role_Rate rows[] = {
    {"FW", 0.9, 0.1},
    {"-FW", 0.8, -0.2},
    {"FW", 0.5, 0.5},
};

}  // namespace

TEST(Formation_Rates_Role_Rate, FirstRowNamingTheWholeRoleElseZero) {
    struct Case {
        std::string role;
        double x_rate;
        double y_rate;
    };
    const Case cases[] = {
        {"FW", 0.9, 0.1}, {"-FW", 0.8, -0.2}, {"fw", 0, 0}, {"FW ", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        // Both outputs start at -1, so a role with no row must be written as 0 rather than left
        // untouched.
        double x_rate = -1;
        double y_rate = -1;
        formation_rates::role_rate(rows, c.role, &x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}

TEST(Formation_Rates_Number_Rate, UniformNumbersCountFromOne) {
    formation_rates::Number_Rate numbers[MAX_PLAYER] = {};
    numbers[0] = {0.1, 0.2};
    numbers[MAX_PLAYER - 1] = {0.3, 0.4};
    double x_rate = -1;
    double y_rate = -1;
    // Uniform number 1 reads element 0 and MAX_PLAYER reads the last element, so the index is the
    // number minus one.
    formation_rates::number_rate(numbers, 1, &x_rate, &y_rate);
    EXPECT_EQ(x_rate, 0.1);
    EXPECT_EQ(y_rate, 0.2);
    formation_rates::number_rate(numbers, MAX_PLAYER, &x_rate, &y_rate);
    EXPECT_EQ(x_rate, 0.3);
    EXPECT_EQ(y_rate, 0.4);
}
