#pragma once

#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_command.h"

#include <string>

// One referee announcement.
struct Referee_Info {
    Play_Mode_Reason reason = Play_Mode_Reason::Unknown;
    // The new play mode, when the reason is One_of_Play_Modes.
    Play_Mode play_mode = Play_Mode::Unknown;
    // The team concerned by a goal, foul, offside, catch, back pass, free-kick fault, foul
    // stoppage, catch fault or illegal defense.
    S_Side side = S_Side::Unknown;
    // The player who fouled, when the announcement names him.
    int player_number = -1;
    // The scoring team's score after a goal.
    int score = 0;
    // The referee's word as sent; the only trace of an announcement whose reason is Unknown
    // (the server has more words than the reasons: yellow_card_r_5, penalty_kick_l, ...).
    std::string announcement;
};
