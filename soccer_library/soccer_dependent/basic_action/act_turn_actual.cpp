/*
 * Turns a wanted body turn into the turn moment the server needs at the agent's present speed,
 * because the same moment turns the body less at higher speed. turn_actual_command wraps that
 * moment in a turn command. Act_Turn_Actual issues it once and finishes.
 */
#include "basic_action/act_turn_actual.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <ostream>

Angle turn_actual(const Field_Recog_Interface& field_recog, const Angle& wanted_turn) {
    // The speed is taken from the self velocity without checking its accuracy level.
    const double speed = field_recog.self().velocity().vector.r();
    const Angle moment =
        field_recog.sserver_param().turn_moment_for_angle(wanted_turn, speed, nullptr);
    if (debug_stream.good()) {
        debug_stream << "turn_actual(" << wanted_turn.degree() << ") => " << moment.degree()
                     << std::endl;
    }
    return moment;
}

Soccer_Command turn_actual_command(const Field_Recog_Interface& field_recog,
                                   const Angle& wanted_turn) {
    return Soccer_Command::turn(turn_actual(field_recog, wanted_turn));
}

Act_Turn_Actual::Act_Turn_Actual(const Field_Recog_Interface& field_recog, const Angle& wanted_turn)
    : Soccer_Action(field_recog), wanted_turn(wanted_turn) {}

Soccer_Composite_Command Act_Turn_Actual::action() {
    trace_line("Act_Turn_Actual::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Turn_Actual::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Turn_Actual(*this));
}

Soccer_Composite_Command Act_Turn_Actual::decide() {
    // One-shot: finished at its first decision, whether or not the full turn was reachable.
    set_finished();
    return turn_actual_command(field_recog_interface(), wanted_turn);
}
