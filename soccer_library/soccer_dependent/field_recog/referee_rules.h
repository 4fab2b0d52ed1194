#pragma once

#include "field_recog/field_recog_abstract.h"
#include "soccer_basic_lib/referee_info.h"

// Applies one referee announcement, heard at time, to the game state: the play mode and its time,
// the scores, the stored referee message and the game-over flag. Announcements of one cycle are
// applied in the order of arrival.
void apply_referee_rules(Game_State& state, const Referee_Info& referee, long time);
