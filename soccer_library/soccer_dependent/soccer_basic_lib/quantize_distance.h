#pragma once

class SServer_Param;

// The server reports the rounded logarithm of a seen distance, itself rounded to one decimal.
// These functions model that rounding and give the true distances behind a reported value.

// step * rint(x / step).
double quantize(double x, double step);

// Bounds of the values that quantize to x (the lower one not below 0); a null pointer skips
// its bound.
void unquantize_range(double x, double step, double* min, double* max);

// The distance the server reports for a true distance; moving objects (ball, players) use
// quantize_step, landmarks quantize_step_l.
double quantize_distance(const SServer_Param& param, double distance, bool moving);

// Bounds of the true distances behind a reported distance; both pointers are required.
void unquantize_distance_range(const SServer_Param& param, double seen_distance, bool moving,
                               double* min, double* max);
