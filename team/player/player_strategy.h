#pragma once

#include "basic_action/soccer_action.h"
#include "field_recog/field_recog_interface.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// The top-level strategies that the player program chooses between.
enum class Player_Strategy { Coach, Sweeper, Test, Flat_10, Eleven_Goalies, Tolvane };

// The coach option comes first; roles are compared as whole, case-sensitive strings, and any
// other role (the empty one too) is the default strategy's formation role.
Player_Strategy choose_player_strategy(bool online_coach, const std::string& role);

// The top action for the choice; empty for a value outside the list.
ref_count_ptr<Soccer_Action> make_player_action(const Field_Recog_Interface& interface,
                                                Player_Strategy strategy, const std::string& role);
