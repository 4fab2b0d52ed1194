#pragma once

#include <string>

// Phase of the game, always seen from the agent's own team.
enum class Play_Mode : int {
    Unknown = 0,
    Before_Kick_Off = 1,
    Play_On = 2,
    Time_Over = 3,
    Our_Kick_Off = 4,
    Our_Kick_In = 5,
    Our_Free_Kick = 6,
    Our_Corner_Kick = 7,
    Our_Goal_Kick = 8,
    Our_Goal = 9,
    Our_Catch = 10,
    Opponent_Kick_Off = 11,
    Opponent_Kick_In = 12,
    Opponent_Free_Kick = 13,
    Opponent_Corner_Kick = 14,
    Opponent_Goal_Kick = 15,
    Opponent_Goal = 16,
    Opponent_Catch = 17,
};

// What a referee announcement was about.
enum class Play_Mode_Reason : int {
    Unknown = 0,
    Goal = 1,
    Foul = 2,
    Offside = 3,
    Drop_Ball = 4,
    Goalie_Catch_Ball = 5,
    Back_Pass = 6,
    Free_Kick_Fault = 7,
    Half_Time = 8,
    Time_Up = 9,
    Time_Up_Without_A_Team = 10,
    Time_Extended = 11,
    One_of_Play_Modes = 12,
    // Today's server stops play for these faults and then restarts with a free kick for the
    // other team; side is the team that committed the fault.
    // foul_charge_, foul_push_, foul_multiple_attack_ or foul_ballout_ and a side letter.
    Foul_Stoppage = 13,
    // catch_fault_ and a side letter.
    Catch_Fault = 14,
    // illegal_defense_ and a side letter.
    Illegal_Defense = 15,
};

// Display names for trace output; a value outside the enumeration stops the process.
const char* play_mode_name(Play_Mode mode);
const char* play_mode_reason_name(Play_Mode_Reason reason);

// Turns the server's absolute play-mode name ("kick_off_l") into our or the opponent's mode.
// own_side: 1 when our team plays from the left, 2 from the right; any other value (or a null
// pointer) is not known yet and leaves every sided name Unknown.
Play_Mode parse_play_mode(const std::string& name, const int* own_side);
