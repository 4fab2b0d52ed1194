/*
 * Checks the agent's kickable-ball test with a margin of zero.
 */
#include "skills/self_ball_kickable_predicate.h"

#include "field_recog/field_recog_interface.h"

bool Self_Ball_Kickable_Predicate::check(const Field_Recog_Interface& field_recog) const {
    return field_recog.self().ball_kickable_with_margin(0.0);
}
