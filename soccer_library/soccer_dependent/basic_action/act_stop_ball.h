#pragma once

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Kicks the ball at our feet against its motion, once a cycle, until it is slow enough or out
// of reach.
class Act_Stop_Ball : public Soccer_Action {
public:
    // Stopped means at most |speed_threshold|.
    Act_Stop_Ball(const Field_Recog_Interface& field_recog, double speed_threshold);
    ~Act_Stop_Ball() override = default;

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    double speed_threshold;
};
