/*
 * Formation rates are looked up in tables that the caller passes in: by role, the first row whose
 * name matches the whole role exactly; by uniform number, the table is indexed directly.
 */
#include "player/formation_rates.h"

#include <cassert>

namespace formation_rates {

void role_rate(const Role_Rate* rows, std::size_t row_count, const std::string& role,
               double* x_rate, double* y_rate) {
    for (std::size_t i = 0; i < row_count; ++i) {
        // Rows are searched in order, so when two rows name the same role the earlier one wins.
        if (role == rows[i].role) {
            *x_rate = rows[i].x_rate;
            *y_rate = rows[i].y_rate;
            return;
        }
    }
    *x_rate = 0.0;
    *y_rate = 0.0;
}

void number_rate(const Number_Rate (&rows)[MAX_PLAYER], int number, double* x_rate,
                 double* y_rate) {
    // Number n reads row n − 1, so number 1 reads the first row.
    assert(1 <= number && number <= MAX_PLAYER);
    *x_rate = rows[number - 1].x_rate;
    *y_rate = rows[number - 1].y_rate;
}

}  // namespace formation_rates
