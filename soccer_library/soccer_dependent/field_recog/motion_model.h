#pragma once

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_state.h"
#include "field_recog/sight_analyzer.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/sserver_param.h"

// The steps of the update pass that bring the agent's own body record (state.self) from the
// previous snapshot to this cycle: a prediction from the previous record and the commands sent
// (state.last_body_command, state.turn_neck_angle), checked against the cycle's sense_body record
// (state.latest_body) and, for the body direction and the position, the sight. A predicted
// interval stays while the observation agrees with it and gives way to the observation's
// interval when it does not. They run in the order declared here.
//
// body_current: state.latest_body is of this cycle. sight: the analyser of this cycle's visual
// record, empty when there is none.

// neck_turn_executed: the neck turn of the previous cycle was carried out.
void estimate_neck_angle(Field_Recog_State& state,
                         const Field_Recog_Abstract::Field_Recog_Snapshot& previous,
                         const SServer_Param& param, bool body_current, bool neck_turn_executed);

// Without a current sense_body record both keep the previous values.
void estimate_stamina_and_effort(Field_Recog_State& state,
                                 const Field_Recog_Abstract::Field_Recog_Snapshot& previous,
                                 const SServer_Param& param, bool body_current);

void estimate_speed(Field_Recog_State& state, const SServer_Param& param, bool body_current);

// The sight's body direction when it gives one. Otherwise (no sight, or no field line seen) the
// previous record is carried over, turned by a turn command; it is valid only when the previous
// one was, and a record that nothing observed covers every direction rather than claiming 0.
void estimate_body_angle(Field_Recog_State& state,
                         const Field_Recog_Abstract::Field_Recog_Snapshot& previous,
                         const SServer_Param& param, const ref_count_ptr<Sight_Analyzer>& sight);

// Needs this cycle's speed, neck and body records. The sensed direction is taken from the body
// direction, so without one the velocity is not claimed valid.
void estimate_self_velocity(Field_Recog_State& state, bool body_current);

// May refine the body direction: the self-localisation narrows it.
void estimate_self_coordinate(Field_Recog_State& state,
                              const Field_Recog_Abstract::Field_Recog_Snapshot& previous,
                              const ref_count_ptr<Sight_Analyzer>& sight);

// The body direction after a turn by moment that nothing observed: the range holds every
// direction the turn can have produced from the previous range, whatever the speed within
// speed_at_turn and the server's random factor; the value turns the previous value at the speed
// value. An invalid previous record gives an invalid one that covers the whole circle.
Ranged_Angle turned_body_angle(const Ranged_Angle& previous, const Angle& moment,
                               const Ranged_Double& speed_at_turn, const SServer_Param& param);
