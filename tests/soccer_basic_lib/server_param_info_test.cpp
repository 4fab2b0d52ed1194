/*
 * Checks that Server_Param_Info::for_each_value visits all value_count fields in positional order
 * with their types. It uses a visitor that overwrites each value with its 1-based position.
 */
#include "soccer_basic_lib/server_param_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Numbers every value by its place and notes its type: 'r' real, 'i' integer.
struct Numbering_Visitor {
    // One letter per visit, so after each append its length is the position of the value just
    // visited.
    std::string types;
    void operator()(double& value) {
        types += 'r';
        value = static_cast<double>(types.size());
    }
    void operator()(int& value) {
        types += 'i';
        value = static_cast<int>(types.size());
    }
};

}  // namespace

TEST(Server_Param_Info, ValuesAreVisitedInThePositionalOrderWithTheirTypes) {
    Server_Param_Info info;
    Numbering_Visitor visitor;
    info.for_each_value(visitor);

    // The types run 55 reals, 1 integer, 2 reals, 5 integers, 6 reals, 14 integers, 11 reals and 4
    // integers, giving 98 values. Each named field below must then hold its position; for example,
    // integer_56 is the lone integer after the first 55 reals.
    const std::string expected = std::string(55, 'r') + "i" + std::string(2, 'r') +
                                 std::string(5, 'i') + std::string(6, 'r') + std::string(14, 'i') +
                                 std::string(11, 'r') + std::string(4, 'i');
    EXPECT_EQ(visitor.types, expected);
    EXPECT_EQ(static_cast<int>(visitor.types.size()), Server_Param_Info::value_count);

    EXPECT_EQ(info.stamina_max, 9);
    EXPECT_EQ(info.stamina_inc_max, 10);
    EXPECT_EQ(info.kick_power_rate, 34);
    EXPECT_EQ(info.reals_1_to_8[0], 1);
    EXPECT_EQ(info.integer_56, 56);
    EXPECT_EQ(info.integers_95_to_98[3], 98);
}
