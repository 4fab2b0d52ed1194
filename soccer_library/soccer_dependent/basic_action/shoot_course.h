#pragma once

#include "d2_vector/d2_vector.h"

class Field_Recog_Interface;

// How open the line from a point to a target is: the smallest angle between that line and the
// reach circle of an opponent or of a player of no side whose coordinate level is at least
// min_accuracy; 2 pi with no such player.
Angle free_course_width(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                        int min_accuracy, const D2_Vector& from);

// The widest free course from the point to the goal centre or to 1.5 inside either post of
// the opponents' goal.
Angle shoot_course_width_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                              const D2_Vector& from);
Angle shoot_course_width(const Field_Recog_Interface& field_recog, int min_accuracy);

// A shooting course at least 12.5 degrees wide.
bool can_shoot_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                    const D2_Vector& from);
bool can_shoot(const Field_Recog_Interface& field_recog, int min_accuracy);
