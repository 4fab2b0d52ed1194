#pragma once

#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Brings the agent to a standstill by dashing against its velocity; it waits while the
// velocity is not observed or the stamina would not bear a full backward dash.
class Act_Stop : public Soccer_Action {
public:
    // Stopped means at most speed_threshold, in an observed velocity.
    Act_Stop(const Field_Recog_Interface& field_recog, double speed_threshold);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    double speed_threshold;
};
