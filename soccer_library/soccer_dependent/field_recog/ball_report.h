#pragma once

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_state.h"
#include "soccer_basic_lib/hear_info.h"

#include <string>

// The teammates' ball report: the ball's coordinate, velocity and their accuracy levels in a
// say text beginning with "_". The compact form (protocol version above 7) packs them into
// nine characters of the say alphabet; the plain form writes them as text with our team name.

// Writes the report of the published snapshot into out; after a kick of a ball within reach it
// reports the ball as the kick will leave it. False when out is null or the ball is not known
// well enough (a level below -40).
bool write_ball_report(std::string* out,
                       const Field_Recog_Abstract::Field_Recog_Snapshot& published,
                       const SServer_Param& param, const Soccer_Composite_Command& command);

// Decodes a heard report into heard; false, leaving heard unchanged, for anything that is not a
// teammate's well-formed report.
bool read_ball_report(Heard_Ball& heard, const Hear_Info& message, long time,
                      const std::string& team_name, bool compact);
