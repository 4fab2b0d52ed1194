#pragma once

#include <cmath>

// The largest magnitude of each kind of number that the parsers take from the server. A message
// with a number beyond its bound is refused as one with a non-finite number is. Every bound lies
// far above what a real server sends and far below where squares and products of such numbers
// overflow.

// Cycles: at ten cycles a second a game would have to run for three years to pass it.
constexpr long max_network_time = 1000000000L;
// Metres, seen distances: the pitch with its margins is about 140 m across.
constexpr double max_network_distance = 1000.0;
// Metres, full-state coordinates: the server keeps every object within the pitch's margins.
constexpr double max_network_coordinate = 1000.0;
// Degrees: the server writes every direction within half a turn.
constexpr double max_network_direction = 3600.0;
// Degrees a cycle: a seen direction change grows as the object comes close; a ball at the edge
// of a player's body changes by some 600.
constexpr double max_network_direction_change = 100000.0;
// Metres a cycle, speeds, velocities and seen distance changes: the ball's limit is 3.
constexpr double max_network_speed = 100.0;
// Stamina points: stamina_max is 8000, the capacity 130600.
constexpr double max_network_stamina = 1000000.0;
// Effort and recovery are factors near 1.
constexpr double max_network_effort = 100.0;
// Command counters, expiry cycles, scores, player types and the like: at most one a cycle.
constexpr long max_network_count = 1000000000L;
// Parameter values: ports, 32-bit random seeds (up to 2.2e9) and cycle counts stay below it.
constexpr double max_network_parameter = 1e10;

inline bool within_bound(double value, double bound) { return std::fabs(value) <= bound; }
