#include "soccer_basic_lib/quantize_distance.h"

#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The server adds this before taking the logarithm, so that a distance of 0 has one.
constexpr double log_offset = 1e-10;
// Reported distances have one decimal.
constexpr double report_step = 0.1;

double step_for(const SServer_Param& param, bool moving) {
    return moving ? param.quantize_step() : param.quantize_step_l();
}

}  // namespace

double quantize(double x, double step) { return step * std::rint(x / step); }

void unquantize_range(double x, double step, double* min, double* max) {
    const double r = std::rint(x / step);
    if (min != nullptr) {
        *min = std::max(0.0, step * (r - 0.5));
    }
    if (max != nullptr) {
        *max = step * (r + 0.5);
    }
}

double quantize_distance(const SServer_Param& param, double distance, bool moving) {
    const double step = step_for(param, moving);
    const double log_quantized = std::rint(std::log(distance + log_offset) / step) * step;
    return std::rint(std::exp(log_quantized) / report_step) * report_step;
}

void unquantize_distance_range(const SServer_Param& param, double seen_distance, bool moving,
                               double* min, double* max) {
    assert(min != nullptr && max != nullptr);
    const double step = step_for(param, moving);

    // Before the rounding to one decimal.
    double low = 0.0;
    double high = 0.0;
    unquantize_range(std::max(0.0, seen_distance - step / 2.0), report_step, &low, nullptr);
    unquantize_range(seen_distance + step / 2.0, report_step, nullptr, &high);

    // Before the rounding of the logarithm; log(0) is minus infinity and exp gives 0 back.
    const double log_low = step * (std::rint(std::log(low) / step) - 0.5);
    const double log_high = step * (std::rint(std::log(high) / step) + 0.5);

    *min = std::max(0.0, std::exp(log_low) - log_offset);
    *max = std::max(0.0, std::exp(log_high) - log_offset);
}
