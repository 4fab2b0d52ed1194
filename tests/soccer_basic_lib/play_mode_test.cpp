/*
 * Checks the play-mode helpers against fixed tables. parse_play_mode turns a referee word into a
 * Play_Mode seen from our side, while play_mode_name and play_mode_reason_name turn enumerator
 * values into text. The side is passed by pointer, with 1 for left and 2 for right. Sided words
 * end in _l or _r and need that side to tell ours from the opponents', while sideless words ignore
 * it. Words with a reason, a changed case or stray spaces must come back as Unknown, and death
 * tests pin the assertion text each name lookup prints for a value outside its table.
 */
#include "soccer_basic_lib/play_mode.h"

#include <gtest/gtest.h>

#include <string>

TEST(Parse_Play_Mode, SidedNamesSwapOursAndOpponentsWithTheFieldSide) {
    struct Case {
        std::string rest;
        Play_Mode ours;
        Play_Mode opponents;
    };
    // Each row holds one sided word without its suffix; indirect_free_kick shares the free-kick
    // pair, so two words land on the same two modes.
    const Case cases[] = {
        {"kick_off", Play_Mode::Our_Kick_Off, Play_Mode::Opponent_Kick_Off},
        {"kick_in", Play_Mode::Our_Kick_In, Play_Mode::Opponent_Kick_In},
        {"free_kick", Play_Mode::Our_Free_Kick, Play_Mode::Opponent_Free_Kick},
        {"indirect_free_kick", Play_Mode::Our_Free_Kick, Play_Mode::Opponent_Free_Kick},
        {"corner_kick", Play_Mode::Our_Corner_Kick, Play_Mode::Opponent_Corner_Kick},
        {"goal_kick", Play_Mode::Our_Goal_Kick, Play_Mode::Opponent_Goal_Kick},
        {"goal", Play_Mode::Our_Goal, Play_Mode::Opponent_Goal},
    };
    const int left = 1;
    const int right = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        // On the left (side 1) the _l suffix means ours and _r the opponents'; on the right the
        // two swap, so kick_off_l with side 2 gives Opponent_Kick_Off.
        EXPECT_EQ(parse_play_mode(c.rest + "_l", &left), c.ours);
        EXPECT_EQ(parse_play_mode(c.rest + "_r", &left), c.opponents);
        EXPECT_EQ(parse_play_mode(c.rest + "_l", &right), c.opponents);
        EXPECT_EQ(parse_play_mode(c.rest + "_r", &right), c.ours);
    }
}

TEST(Parse_Play_Mode, SidelessNamesDoNotNeedTheFieldSide) {
    // Side 0 is included to show that a sideless word parses even while the side is neither left
    // nor right.
    const int sides[] = {0, 1, 2};
    for (const int side : sides) {
        SCOPED_TRACE(side);
        EXPECT_EQ(parse_play_mode("before_kick_off", &side), Play_Mode::Before_Kick_Off);
        EXPECT_EQ(parse_play_mode("play_on", &side), Play_Mode::Play_On);
        EXPECT_EQ(parse_play_mode("time_over", &side), Play_Mode::Time_Over);
    }
    // A null side pointer is accepted for a sideless word.
    EXPECT_EQ(parse_play_mode("play_on", nullptr), Play_Mode::Play_On);
}

TEST(Parse_Play_Mode, SidedNameIsUnknownWhileTheFieldSideIsNot) {
    // 0, 3 and -1 are neither left nor right, so a sided word cannot be turned into ours or theirs
    // and the parser answers Unknown.
    const int sides[] = {0, 3, -1};
    for (const int side : sides) {
        SCOPED_TRACE(side);
        EXPECT_EQ(parse_play_mode("kick_off_l", &side), Play_Mode::Unknown);
        EXPECT_EQ(parse_play_mode("goal_r", &side), Play_Mode::Unknown);
    }
    EXPECT_EQ(parse_play_mode("kick_off_l", nullptr), Play_Mode::Unknown);
}

TEST(Parse_Play_Mode, WordsThatAreNoPlayMode) {
    // Referee words that name a reason, server modes this system does not know, malformed names.
    const char* const words[] = {
        "offside_l",
        "goal_l_1",
        "foul_r",
        "drop_ball",
        "half_time",
        "time_up",
        "goalie_catch_ball_l",
        "back_pass_r",
        "free_kick_fault_l",
        "catch_fault_l",
        "foul_charge_r",
        "illegal_defense_l",
        "direct_free_kick_l",
        "penalty_kick_l",
        "catch_l",
        "kick_off",
        "kick_off_x",
        "kick_off_L",
        "kick_off__l",
        "Kick_Off_l",
        "play_on_l",
        "PLAY_ON",
        "_l",
        "l",
        "",
        " kick_off_l",
        "kick_off_l ",
    };
    // Only valid sides are tried, so every Unknown here comes from the word itself.
    const int sides[] = {1, 2};
    for (const int side : sides) {
        for (const char* word : words) {
            SCOPED_TRACE(std::to_string(side) + " " + word);
            EXPECT_EQ(parse_play_mode(word, &side), Play_Mode::Unknown);
        }
    }
}

TEST(Play_Mode_Name, EveryModeHasItsDisplayName) {
    const char* const names[] = {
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
    // The values 0 to 17 are cast straight to the enumeration, so the names array must follow the
    // enumerator order exactly.
    for (int value = 0; value < 18; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(std::string(play_mode_name(static_cast<Play_Mode>(value))), names[value]);
    }
}

TEST(Play_Mode_Reason_Name, EveryReasonIsSpelledAsItsEnumerator) {
    const char* const names[] = {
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
    // Same scheme for the 16 reasons: each index is cast to Play_Mode_Reason and must spell its
    // enumerator.
    for (int value = 0; value < 16; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(std::string(play_mode_reason_name(static_cast<Play_Mode_Reason>(value))),
                  names[value]);
    }
}

TEST(Play_Mode_Name_Death, ValueOutsideTheTableStops) {
    // The threadsafe style makes gtest re-run the test binary in the child instead of continuing
    // from the forked state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 18 is one past the last Play_Mode, and -1 and 16 lie just below and just above the reason
    // table; each pattern is the failing check's own text, so the death must come from that bounds
    // check.
    EXPECT_DEATH(play_mode_name(static_cast<Play_Mode>(18)), "index < play_mode_count");
    EXPECT_DEATH(play_mode_reason_name(static_cast<Play_Mode_Reason>(-1)), "index >= 0");
    EXPECT_DEATH(play_mode_reason_name(static_cast<Play_Mode_Reason>(16)),
                 "index < play_mode_reason_count");
}
