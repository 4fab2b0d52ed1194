#pragma once

class Field_Recog_Interface;

// The trace of what a player knows at the start of his decision.
namespace situation_trace {

// Writes the play mode, the ball, our own state and, from a full state, the true places of
// everybody to the trace; nothing while the trace is off.
void trace_situation(const Field_Recog_Interface& field_recog);

}  // namespace situation_trace
