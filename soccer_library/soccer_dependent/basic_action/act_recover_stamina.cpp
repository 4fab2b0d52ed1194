/*
 * Recovers stamina by running Act_Scan_Field from its queue and pushing a new scan whenever the
 * old one runs dry. finished() stops the whole action as soon as the stamina reaches the
 * threshold.
 */
#include "basic_action/act_recover_stamina.h"

#include "basic_action/act_scan_field.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

Act_Recover_Stamina::Act_Recover_Stamina(const Field_Recog_Interface& field_recog,
                                         double stamina_threshold)
    : Soccer_Action(field_recog),
      stamina_threshold(stamina_threshold < 0.0 ? SServer_Param::stamina_max() - 0.001
                                                : stamina_threshold) {}

Soccer_Composite_Command Act_Recover_Stamina::action() {
    trace_line("Act_Recover_Stamina::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Recover_Stamina::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Recover_Stamina(*this));
}

bool Act_Recover_Stamina::finished() {
    // This is read afresh on each call, so a stamina that drops again makes the action unfinished
    // once more.
    return field_recog_interface().self().stamina() >= stamina_threshold;
}

Soccer_Composite_Command Act_Recover_Stamina::decide() {
    // Eight turns after the first: a full circle.
    if (!queue.has_next()) {
        queue.push(new Act_Scan_Field(field_recog_interface(), false, 8));
    }
    return queue.pop();
}
