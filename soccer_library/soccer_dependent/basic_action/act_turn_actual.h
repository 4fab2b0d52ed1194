#pragma once

#include "basic_action/soccer_action.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The turn moment that turns the body by wanted_turn at the agent's present speed; a turn
// that needs more than the largest moment gets that moment and turns less.
Angle turn_actual(const Field_Recog_Interface& field_recog, const Angle& wanted_turn);
// A turn command with that moment.
Soccer_Command turn_actual_command(const Field_Recog_Interface& field_recog,
                                   const Angle& wanted_turn);

// Turns the body by a wanted angle in one command.
class Act_Turn_Actual : public Soccer_Action {
public:
    // wanted_turn: relative to the body direction when the command is given.
    Act_Turn_Actual(const Field_Recog_Interface& field_recog, const Angle& wanted_turn);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();

private:
    Angle wanted_turn;
};
