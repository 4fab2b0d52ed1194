#pragma once

#include "basic_action/soccer_action.h"
#include "field_recog/field_recog_interface.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// The top-level strategies that the defender program chooses between.
enum class Df_Player_Strategy { Coach, Sweeper, Vosk_Df };

// The coach option comes first; "Sweeper" is the one role word, compared as a whole,
// case-sensitive string, and any other role (the empty one too) is the defender's formation
// role.
Df_Player_Strategy choose_df_player_strategy(bool online_coach, const std::string& role);

// The top action for the choice.
ref_count_ptr<Soccer_Action> make_df_player_action(const Field_Recog_Interface& interface,
                                                   Df_Player_Strategy strategy,
                                                   const std::string& role);
