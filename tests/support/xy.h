#pragma once

#include "d2_vector/d2_vector.h"

// A point or vector written as its two coordinates.
inline D2_Vector xy(double x, double y) { return D2_Vector(D2_Vector::XY, x, y); }
