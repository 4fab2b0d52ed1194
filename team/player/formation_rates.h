#pragma once

#include "field_recog/estimate_records.h"

#include <cstddef>
#include <string>

// The tables a formation places its players by: rates by role, and by uniform number for the
// empty role.
namespace formation_rates {

// One row of a table by role.
struct Role_Rate {
    const char* role;
    double x_rate;
    double y_rate;
};

// One row of a table by uniform number.
struct Number_Rate {
    double x_rate;
    double y_rate;
};

// The rates of the first row that names the whole role, case and all; (0, 0) when none does.
void role_rate(const Role_Rate* rows, std::size_t row_count, const std::string& role,
               double* x_rate, double* y_rate);

template <std::size_t Row_Count>
void role_rate(const Role_Rate (&rows)[Row_Count], const std::string& role, double* x_rate,
               double* y_rate) {
    role_rate(rows, Row_Count, role, x_rate, y_rate);
}

// The rates of the uniform number, 1 to MAX_PLAYER.
void number_rate(const Number_Rate (&rows)[MAX_PLAYER], int number, double* x_rate, double* y_rate);

// The rates of a non-empty role by the role table; for the empty role, the uniform number's row.
template <std::size_t Row_Count>
void rate(const Role_Rate (&role_rows)[Row_Count], const Number_Rate (&number_rows)[MAX_PLAYER],
          const std::string& role, int number, double* x_rate, double* y_rate) {
    if (role.empty()) {
        number_rate(number_rows, number, x_rate, y_rate);
        return;
    }
    role_rate(role_rows, role, x_rate, y_rate);
}

}  // namespace formation_rates
