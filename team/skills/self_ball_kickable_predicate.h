#pragma once

#include "basic_action/field_predicate.h"

// Holds while the agent can still kick the ball.
class Self_Ball_Kickable_Predicate : public Field_Predicate {
public:
    ~Self_Ball_Kickable_Predicate() override = default;

    bool check(const Field_Recog_Interface& field_recog) const override;
};
