#pragma once

#include "d2_vector/d2_vector.h"

class Field_Recog_Interface;

// The terms that every strategy's positioning evaluation adds up, each measured from a
// candidate point over what the interface knows of the players.

// Behind our defense line, within depth_margin of the offside line or within the touch-line
// margin: a point that no evaluation prefers.
bool off_the_formation_ground(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                              double depth_margin);
// Distance to the nearest teammate whose estimate is older than 40 cycles (and was ever made),
// or seen without a number; the pitch diagonal when there is none.
double nearest_teammate_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point);
// The same over the opponents, those seen without a number and the players of no side.
double nearest_opponent_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point);
// The least angle at point between the way to target and the way to an opponent placed at
// accuracy -100 or better; a full turn when there is none.
Angle min_opponent_angle(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                         const D2_Vector& target);
// The least sideways distance to an opponent (or player of no side) placed at accuracy -50 or
// better between point's x and the opponents' defense line; 20 when there is none.
double lateral_opponent_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point);
// The opponents placed at accuracy -40 or better beyond point on the course from ball_point
// through it, less than 20 degrees off; those seen without a number only within 60 of
// ball_point.
int opponents_on_course_count(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                              const D2_Vector& ball_point);
