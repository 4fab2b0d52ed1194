#pragma once

#include "player/tolvane.h"

#include <string>

class Field_Recog_Interface;

// The default strategy's decision with the ten field players in one line across the pitch,
// which moves up and down with the ball while every player keeps his lateral slot.
class Act_Flat_10 : public Act_Tolvane {
public:
    Act_Flat_10(const Field_Recog_Interface& field_recog, const std::string& role);
    Act_Flat_10(const Act_Flat_10& other) = default;
    ~Act_Flat_10() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    // The rates of the role, or our uniform number's slot in the line when the role is empty;
    // only the y rate places us. Read by this class's own positioning only, so not virtual.
    void base_position_rate(double* x_rate, double* y_rate) const;
    // The ball point's x held between the formation lines, at our slot across the pitch; no
    // points around us are scored.
    D2_Vector positioning_target() const override;
};
