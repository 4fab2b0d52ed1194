#pragma once

#include "d2_vector/d2_vector.h"

#include <string>

// Who said a heard message. Player is a teammate, or a player whose team the message does not
// tell; the server names an opponent's messages with "opp".
enum class Hear_Sender : int {
    Self = 0,
    Player = 1,
    Our_Coach = 2,
    Opponent_Coach = 3,
    Opponent_Player = 4,
};

// One heard message that did not come from the referee.
struct Hear_Info {
    // Where a player's message came from, in radians; 0 for every other sender.
    Angle direction;
    Hear_Sender sender = Hear_Sender::Self;
    // The said text without its surrounding double quotes.
    std::string message;
    // The uniform number of a teammate whose message names it; -1 otherwise.
    int player_number = -1;
};
