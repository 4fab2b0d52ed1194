#pragma once

#include "d2_vector/d2_vector.h"

class Field_Recog_Interface;
class Team_Reference;

// A goalkeeper never stands deeper than this, so that he stays in front of our goal line.
constexpr double goalie_deepest_x = -50.7;

// A point in our goal, behind the line between the posts; a goalkeeper covers it from
// (goalie_deepest_x, its y).
bool inside_our_goal(const Field_Recog_Interface& world, const D2_Vector& point);

// The bisector of the angle under which a point sees our goal mouth, and where it meets the
// goal line. Throws D2_Region::No_Region_Error when the two are parallel (the point on the goal
// line's extension).
struct Goal_Mouth_Bisector {
    double direction;  // radians, pointing away from the goal line
    D2_Vector mouth_point;
};
Goal_Mouth_Bisector goal_mouth_bisector(const Team_Reference& our_team, const D2_Vector& point);

// The point at distance from the bisector's mouth_point toward point, brought forward to
// goalie_deepest_x when it lies deeper.
D2_Vector along_bisector(const D2_Vector& mouth_point, const D2_Vector& point, double distance);

// What stands in for the bisector's point when there is none: the post on the point's side
// (the goal centre for y = 0) at the given x. Reports the failed construction on the standard
// error stream.
D2_Vector goal_line_fallback(const Team_Reference& our_team, const D2_Vector& point, double x);

// Where the goalkeeper should stand to cover ball_point: on the bisector of the angle under
// which the ball sees our goal mouth, deeper the wider the mouth looks and the higher our
// defence stands. keeper_point, where the keeper is now, only shortens the way out when he
// stands far off that bisector. Each flag, when given, says which of these shaped the answer:
// fallback_used a fixed point in front of the goal line (ball in the goal, or no
// construction), off_bisector the shortened depth, advanced the depth of a high defence.
D2_Vector goalie_best_position(const Field_Recog_Interface& world, const D2_Vector& ball_point,
                               const D2_Vector& keeper_point, bool* fallback_used,
                               bool* off_bisector, bool* advanced);
