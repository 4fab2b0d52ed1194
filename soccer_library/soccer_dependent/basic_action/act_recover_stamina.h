#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// Stands still and keeps scanning the field, a full circle after another, until the stamina is
// back up to a threshold.
class Act_Recover_Stamina : public Soccer_Action {
public:
    // A threshold below 0 means just under the largest stamina.
    Act_Recover_Stamina(const Field_Recog_Interface& field_recog, double stamina_threshold);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;

    virtual Soccer_Composite_Command decide();

private:
    double stamina_threshold;
    // The Act_Scan_Field under way.
    Command_Queue queue;
};
