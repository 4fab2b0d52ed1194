/*
 * Drives `apply_referee_rules` with referee announcements and checks the play mode, its start
 * time, the two scores, the stored referee message and the game-over flag. Each test starts from
 * one game in play at time 50 with a 1 to 1 score. The tests cover each reason with each side,
 * announcements that build on each other, and the words of today's server as read by
 * `parse_hear_message` for a left-side player.
 */
#include "field_recog/referee_rules.h"

#include "soccer_basic_lib/hear_message_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a `Referee_Info` with the given reason, side, score and play mode. The player number is
// fixed at 7 so that tests can check it was copied into the stored message.
Referee_Info announcement(Play_Mode_Reason reason, S_Side side = S_Side::Unknown, int score = 0,
                          Play_Mode mode = Play_Mode::Unknown) {
    Referee_Info info;
    info.reason = reason;
    info.side = side;
    info.score = score;
    info.play_mode = mode;
    info.player_number = 7;
    return info;
}

// A game in play at time 50 with a score of 1 to 1.
Game_State game_in_play() {
    // Every test compares against this start: play mode `Play_On` since time 50, with both scores
    // at 1.
    Game_State state(default_server_param());
    state.play_mode = Play_Mode::Play_On;
    state.play_mode_time = 50;
    state.our_score = 1;
    state.opponent_score = 1;
    return state;
}

}  // namespace

// Each case applies one announcement at time 60 with score 2. A stoppage that names the side at
// fault gives the free kick to the other team, and naming nobody leaves `Play_On` untouched. A
// goal sends play to before kick-off and credits the named side, and credits nobody when no side
// is named. Fouls, drop balls, catches, half time and extensions leave the mode as it is. Only the
// two time-up reasons end the game.
TEST(Referee_Rules, EveryReasonWithBothSides) {
    using R = Play_Mode_Reason;
    constexpr S_Side ours = S_Side::Our_Team;
    constexpr S_Side theirs = S_Side::Opponent_Team;
    constexpr S_Side nobody = S_Side::Unknown;
    struct Case {
        R reason;
        S_Side side;
        Play_Mode announced;
        bool stored;
        Play_Mode mode;
        int our_score, opponent_score;
        bool game_over;
    };
    const Play_Mode play_on = Play_Mode::Play_On;
    const Play_Mode none = Play_Mode::Unknown;
    // The `stored` flag is false only for plain play-mode announcements, which set the mode, and
    // `Time_Over` also the game-over flag, but never replace the stored referee message.
    const Case cases[] = {
        {R::One_of_Play_Modes, nobody, Play_Mode::Our_Corner_Kick, false,
         Play_Mode::Our_Corner_Kick, 1, 1, false},
        {R::One_of_Play_Modes, nobody, Play_Mode::Time_Over, false, Play_Mode::Time_Over, 1, 1,
         true},
        {R::Goal, ours, none, true, Play_Mode::Before_Kick_Off, 2, 1, false},
        {R::Goal, theirs, none, true, Play_Mode::Before_Kick_Off, 1, 2, false},
        // Credited to nobody while our side is not known.
        {R::Goal, nobody, none, true, Play_Mode::Before_Kick_Off, 1, 1, false},
        {R::Offside, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Offside, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Offside, nobody, none, true, play_on, 1, 1, false},
        {R::Back_Pass, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Back_Pass, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Free_Kick_Fault, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Free_Kick_Fault, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Foul_Stoppage, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Foul_Stoppage, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Foul_Stoppage, nobody, none, true, play_on, 1, 1, false},
        {R::Catch_Fault, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Catch_Fault, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Illegal_Defense, ours, none, true, Play_Mode::Opponent_Free_Kick, 1, 1, false},
        {R::Illegal_Defense, theirs, none, true, Play_Mode::Our_Free_Kick, 1, 1, false},
        {R::Foul, ours, none, true, play_on, 1, 1, false},
        {R::Foul, theirs, none, true, play_on, 1, 1, false},
        {R::Drop_Ball, nobody, none, true, play_on, 1, 1, false},
        {R::Goalie_Catch_Ball, ours, none, true, play_on, 1, 1, false},
        {R::Goalie_Catch_Ball, theirs, none, true, play_on, 1, 1, false},
        {R::Half_Time, nobody, none, true, play_on, 1, 1, false},
        {R::Time_Up, nobody, none, true, play_on, 1, 1, true},
        {R::Time_Up_Without_A_Team, nobody, none, true, play_on, 1, 1, true},
        {R::Time_Extended, nobody, none, true, play_on, 1, 1, false},
        {R::Unknown, nobody, none, true, play_on, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << play_mode_reason_name(c.reason) << " side " << static_cast<int>(c.side));
        Game_State state = game_in_play();
        // The announced score is 2 in every case, so the stored message must carry 2 whatever the
        // reason.
        Referee_Info info = announcement(c.reason, c.side, 2, c.announced);
        info.announcement = "word";
        apply_referee_rules(state, info, 60);
        EXPECT_EQ(state.play_mode, c.mode);
        // The play-mode time moves to 60 only when the mode changes; when it stays `Play_On` the
        // original 50 is kept.
        EXPECT_EQ(state.play_mode_time, c.mode == play_on ? 50 : 60);
        EXPECT_EQ(state.our_score, c.our_score);
        EXPECT_EQ(state.opponent_score, c.opponent_score);
        EXPECT_EQ(state.game_over, c.game_over);
        if (c.stored) {
            EXPECT_EQ(state.referee_time, 60);
            EXPECT_EQ(state.referee_message.reason, c.reason);
            EXPECT_EQ(state.referee_message.side, c.side);
            EXPECT_EQ(state.referee_message.player_number, 7);
            EXPECT_EQ(state.referee_message.score, 2);
            EXPECT_EQ(state.referee_message.announcement, "word");
        } else {
            // Without a stored message the referee time stays -1 and the reason stays `Unknown`.
            EXPECT_EQ(state.referee_time, -1);
            EXPECT_EQ(state.referee_message.reason, Play_Mode_Reason::Unknown);
        }
    }
}

// After `Time_Up` sets game over, a later play-mode announcement still changes the mode, and a
// time extension does not clear the flag.
TEST(Referee_Rules, GameOverIsNeverCleared) {
    Game_State state = game_in_play();
    apply_referee_rules(state, announcement(Play_Mode_Reason::Time_Up), 6000);
    apply_referee_rules(state,
                        announcement(Play_Mode_Reason::One_of_Play_Modes, S_Side::Unknown, 0,
                                     Play_Mode::Before_Kick_Off),
                        6001);
    apply_referee_rules(state, announcement(Play_Mode_Reason::Time_Extended), 6002);
    EXPECT_TRUE(state.game_over);
    EXPECT_EQ(state.play_mode, Play_Mode::Before_Kick_Off);
}

// A play-mode announcement does not replace the stored message, so the reason that led to the free
// kick is still the offside. The mode and its time, 101, still come from the second announcement.
TEST(Referee_Rules, OffsideThenPlayModeKeepsTheOffsideAsTheReason) {
    Game_State state = game_in_play();
    apply_referee_rules(state, announcement(Play_Mode_Reason::Offside, S_Side::Our_Team), 100);
    apply_referee_rules(state,
                        announcement(Play_Mode_Reason::One_of_Play_Modes, S_Side::Unknown, 0,
                                     Play_Mode::Opponent_Free_Kick),
                        101);
    EXPECT_EQ(state.play_mode, Play_Mode::Opponent_Free_Kick);
    EXPECT_EQ(state.play_mode_time, 101);
    EXPECT_EQ(state.current_referee_message().reason, Play_Mode_Reason::Offside);
}

// A foul alone leaves `Play_On`. The play-mode announcement that follows in the same cycle sets
// the free kick at time 70, while the foul stays the current reason.
TEST(Referee_Rules, FoulLeavesThePlayModeUntilThePlayModeMessage) {
    Game_State state = game_in_play();
    apply_referee_rules(state, announcement(Play_Mode_Reason::Foul, S_Side::Opponent_Team), 70);
    EXPECT_EQ(state.play_mode, Play_Mode::Play_On);
    apply_referee_rules(state,
                        announcement(Play_Mode_Reason::One_of_Play_Modes, S_Side::Unknown, 0,
                                     Play_Mode::Our_Free_Kick),
                        70);
    EXPECT_EQ(state.play_mode, Play_Mode::Our_Free_Kick);
    EXPECT_EQ(state.play_mode_time, 70);
    EXPECT_EQ(state.current_referee_message().reason, Play_Mode_Reason::Foul);
}

// The words of today's server, as a player on the left hears them: a stoppage is the free kick of
// the team that did not commit the fault from the word on, the indirect free kick that ends it is
// the free kick of the team it names, and a card changes nothing.
TEST(Referee_Rules, TodaysStoppagesAreTheFreeKickOfTheOtherTeamFromTheWord) {
    // For a left-side listener, `_l` names our team. A foul by us gives `Opponent_Free_Kick`, and
    // an indirect free kick for us gives `Our_Free_Kick`. Cards carry a player number after the
    // side and must leave `Play_On` and time 50 as they were.
    struct Case {
        std::string word;
        Play_Mode mode;
    };
    const Play_Mode ours = Play_Mode::Our_Free_Kick;
    const Play_Mode theirs = Play_Mode::Opponent_Free_Kick;
    const Case cases[] = {
        {"foul_charge_l", theirs},
        {"foul_charge_r", ours},
        {"foul_push_l", theirs},
        {"foul_push_r", ours},
        {"foul_multiple_attack_l", theirs},
        {"foul_multiple_attack_r", ours},
        {"foul_ballout_l", theirs},
        {"foul_ballout_r", ours},
        {"catch_fault_l", theirs},
        {"catch_fault_r", ours},
        {"illegal_defense_l", theirs},
        {"illegal_defense_r", ours},
        {"indirect_free_kick_l", ours},
        {"indirect_free_kick_r", theirs},
        {"yellow_card_l_5", Play_Mode::Play_On},
        {"red_card_r_11", Play_Mode::Play_On},
    };
    // The side passed to the parser is 1, the left side, which decides whether `_l` reads as ours
    // or as the opponents'.
    const int left = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SServer_Message heard;
        // The text is wrapped as a full hear datagram at time 60 and parsed, so that the side
        // letter is translated by the parser rather than by the rules.
        ASSERT_TRUE(parse_hear_message(
            heard, ref_count_ptr<std::string>(new std::string("(hear 60 referee " + c.word + ")")),
            &left));
        ASSERT_EQ(heard.type(), Referee_Message);
        Game_State state = game_in_play();
        // The parsed message's own time, 60, is passed on, so a mode change must show play-mode
        // time 60.
        apply_referee_rules(state, *heard.referee(), heard.time());
        EXPECT_EQ(state.play_mode, c.mode);
        EXPECT_EQ(state.play_mode_time, c.mode == Play_Mode::Play_On ? 50 : 60);
    }
}
