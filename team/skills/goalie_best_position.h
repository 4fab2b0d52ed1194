#pragma once

#include "d2_vector/d2_vector.h"

class Field_Recog_Interface;

// Where the goalkeeper should stand to cover ball_point: on the bisector of the angle under
// which the ball sees our goal mouth, deeper the wider the mouth looks and the higher our
// defence stands. keeper_point, where the keeper is now, only shortens the way out when he
// stands far off that bisector. Each flag, when given, says which of these shaped the answer:
// fallback_used a fixed point in front of the goal line (ball in the goal, or no
// construction), off_bisector the shortened depth, advanced the depth of a high defence.
D2_Vector goalie_best_position(const Field_Recog_Interface& world, const D2_Vector& ball_point,
                               const D2_Vector& keeper_point, bool* fallback_used,
                               bool* off_bisector, bool* advanced);
