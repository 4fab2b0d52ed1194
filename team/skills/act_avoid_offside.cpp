/*
 * Keeps a backward run toward our goal line queued and passes on its commands; the action is
 * finished the moment we leave the offside position, whether or not the run has ended.
 */
#include "skills/act_avoid_offside.h"

#include "basic_action/act_move_to_fragment.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/team_rules.h"

namespace {

// Parallel to the touch lines, toward our goal line.
const double back_direction_degrees = -180.0;

}  // namespace

Act_Avoid_Offside::Act_Avoid_Offside(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Avoid_Offside::action() {
    trace_line("Act_Avoid_Offside::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Avoid_Offside::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Avoid_Offside(*this));
}

bool Act_Avoid_Offside::finished() { return !field_recog_interface().self().in_offside_position(); }

Soccer_Composite_Command Act_Avoid_Offside::decide() {
    // A run that ends while we are still offside is replaced by a new one, so the retreat lasts
    // until finished turns true.
    if (!queue.has_next()) {
        // A negative power means the largest.
        queue.push(new Act_Move_To_Fragment(field_recog_interface(), Degree(back_direction_degrees),
                                            true, -1.0, false));
    }
    return team_rules::next_of(queue).value_or(team_rules::no_command());
}
