#pragma once

#include <array>

// One server_param message. The older positional form lists 98 bare values; they are kept in
// that order and with their types (55 reals, 1 integer, 2 reals, 5 integers, 6 reals,
// 14 integers, 11 reals, 4 integers). Only three of them are used by name; the others are kept
// by their place in the message, counted from 1. The named form fills only the three.
struct Server_Param_Info {
    // 7 for the named form, 8 for the named form that carries tackle_dist, -1 for the positional
    // form.
    int version = 7;

    std::array<double, 8> reals_1_to_8{};
    double stamina_max = 0.0;      // 9
    double stamina_inc_max = 0.0;  // 10
    std::array<double, 23> reals_11_to_33{};
    double kick_power_rate = 0.0;  // 34
    std::array<double, 21> reals_35_to_55{};
    int integer_56 = 0;
    std::array<double, 2> reals_57_to_58{};
    std::array<int, 5> integers_59_to_63{};
    std::array<double, 6> reals_64_to_69{};
    std::array<int, 14> integers_70_to_83{};
    std::array<double, 11> reals_84_to_94{};
    std::array<int, 4> integers_95_to_98{};

    static constexpr int value_count = 98;

    // Hands every value to visit (as double& or int&) in the order of the positional message,
    // so that a reader of that form can fill the record in one pass.
    template <typename Visitor>
    void for_each_value(Visitor&& visit) {
        visit_all(visit, reals_1_to_8);
        visit(stamina_max);
        visit(stamina_inc_max);
        visit_all(visit, reals_11_to_33);
        visit(kick_power_rate);
        visit_all(visit, reals_35_to_55);
        visit(integer_56);
        visit_all(visit, reals_57_to_58);
        visit_all(visit, integers_59_to_63);
        visit_all(visit, reals_64_to_69);
        visit_all(visit, integers_70_to_83);
        visit_all(visit, reals_84_to_94);
        visit_all(visit, integers_95_to_98);
    }

private:
    template <typename Visitor, typename Values>
    static void visit_all(Visitor& visit, Values& values) {
        for (auto& value : values) {
            visit(value);
        }
    }
};
