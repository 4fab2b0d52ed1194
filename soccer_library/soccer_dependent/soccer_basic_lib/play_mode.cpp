/*
 * Gives play modes and referee reasons display names by indexing tables in enum order, and turns
 * the server's play-mode words into modes seen from our team. play_mode_name and
 * play_mode_reason_name index the name tables by the enum's integer value, so each table must keep
 * its enumeration's order and length. parse_play_mode tests the three side-free words first, then
 * walks the sided table through sided_word_letter and side_of_letter.
 */
#include "soccer_basic_lib/play_mode.h"

#include "soccer_basic_lib/word_rules.h"

#include <cassert>

namespace {

// Indexed by Play_Mode's integer value, so these 18 entries must keep the enumeration's order,
// from Unknown (0) to Opponent_Catch (17).
const char* const play_mode_names[] = {
    "Unknown",
    "Before Kick Off",
    "Play On",
    "Time Over",
    "Our Kick Off",
    "Our Kick In",
    "Our Free Kick",
    "Our Corner Kick",
    "Our Goal Kick",
    "Our Goal",
    "Our Catch",
    "Opponent Kick Off",
    "Opponent Kick In",
    "Opponent Free Kick",
    "Opponent Corner Kick",
    "Opponent Goal Kick",
    "Opponent Goal",
    "Opponent Catch",
};

// Indexed by Play_Mode_Reason's integer value: 16 entries in the enumeration's order, from Unknown
// (0) to Illegal_Defense (15).
const char* const play_mode_reason_names[] = {
    "Unknown",
    "Goal",
    "Foul",
    "Offside",
    "Drop_Ball",
    "Goalie_Catch_Ball",
    "Back_Pass",
    "Free_Kick_Fault",
    "Half_Time",
    "Time_Up",
    "Time_Up_Without_A_Team",
    "Time_Extended",
    "One_of_Play_Modes",
    "Foul_Stoppage",
    "Catch_Fault",
    "Illegal_Defense",
};

// Both counts are taken from the tables, so a name added to a table widens the range that the
// asserts accept.
constexpr int play_mode_count = sizeof(play_mode_names) / sizeof(play_mode_names[0]);
constexpr int play_mode_reason_count =
    sizeof(play_mode_reason_names) / sizeof(play_mode_reason_names[0]);

// A sided server word without its side letter, and the mode it means when that side is ours and
// when it is the opponents'.
struct Sided_Mode {
    const char* rest;
    Play_Mode ours;
    Play_Mode opponents;
};

// Both free-kick words lead to the same pair of modes.
const Sided_Mode sided_modes[] = {
    {"kick_off", Play_Mode::Our_Kick_Off, Play_Mode::Opponent_Kick_Off},
    {"kick_in", Play_Mode::Our_Kick_In, Play_Mode::Opponent_Kick_In},
    {"free_kick", Play_Mode::Our_Free_Kick, Play_Mode::Opponent_Free_Kick},
    // The free kick after a foul or a back pass, from which no goal may be scored directly.
    {"indirect_free_kick", Play_Mode::Our_Free_Kick, Play_Mode::Opponent_Free_Kick},
    {"corner_kick", Play_Mode::Our_Corner_Kick, Play_Mode::Opponent_Corner_Kick},
    {"goal_kick", Play_Mode::Our_Goal_Kick, Play_Mode::Opponent_Goal_Kick},
    {"goal", Play_Mode::Our_Goal, Play_Mode::Opponent_Goal},
};

}  // namespace

const char* play_mode_name(Play_Mode mode) {
    const int index = static_cast<int>(mode);
    // The range is checked by the assert only.
    assert(index >= 0 && index < play_mode_count);
    return play_mode_names[index];
}

const char* play_mode_reason_name(Play_Mode_Reason reason) {
    const int index = static_cast<int>(reason);
    assert(index >= 0 && index < play_mode_reason_count);
    return play_mode_reason_names[index];
}

Play_Mode parse_play_mode(const std::string& name, const int* own_side) {
    if (name == "before_kick_off") {
        return Play_Mode::Before_Kick_Off;
    }
    if (name == "play_on") {
        return Play_Mode::Play_On;
    }
    if (name == "time_over") {
        return Play_Mode::Time_Over;
    }
    // The first entry for which sided_word_letter finds a side letter decides the result; later
    // entries are not tried, even when the side turns out unknown.
    for (const Sided_Mode& mode : sided_modes) {
        const char letter = sided_word_letter(name, mode.rest);
        if (letter != 0) {
            // Without our side the server's l and r cannot be told apart into ours and theirs.
            const S_Side side = side_of_letter(letter, own_side);
            return side == S_Side::Our_Team        ? mode.ours
                   : side == S_Side::Opponent_Team ? mode.opponents
                                                   : Play_Mode::Unknown;
        }
    }
    return Play_Mode::Unknown;
}
