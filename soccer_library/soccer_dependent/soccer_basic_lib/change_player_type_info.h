#pragma once

// One change_player_type message: a player of either team given a new heterogeneous type. The
// server tells a team the type of its own players only: "(change_player_type 3 7)" for a
// teammate, "(change_player_type 3)" for an opponent.
struct Change_Player_Type_Info {
    // 1 to 11.
    int player_number = 0;
    // The type id of a teammate; -1 for an opponent, whose type is not told.
    int player_type = -1;
    bool our_player = false;
};
