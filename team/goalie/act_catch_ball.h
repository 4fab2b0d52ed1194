#pragma once

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The goalkeeper's catch toward the ball: one command, then finished.
class Act_Catch_Ball : public Soccer_Action {
public:
    explicit Act_Catch_Ball(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();
};

// The catch toward the ball, relative to the body, in [-pi, pi). A ball beyond the catchable
// length is aimed at with the far corner of the catchable rectangle.
Soccer_Composite_Command catch_command(const Field_Recog_Interface& field_recog);

// The distance up to which the goalkeeper counts the ball as catchable: a hair inside the
// catchable length, so that rounding in the server's check cannot fail the catch.
double catch_reach(const Field_Recog_Interface& field_recog);
