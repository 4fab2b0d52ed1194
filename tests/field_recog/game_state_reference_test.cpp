/*
 * Checks the play-mode queries that Field_Recog_Interface::game_state answers over a single
 * snapshot. Each test sets the mode, the time it changed, the referee time and the referee reason,
 * wraps the snapshot in an interface and reads the answers back.
 */
#include "field_recog/field_recog_interface.h"

#include "test_world.h"

#include <gtest/gtest.h>

using namespace test_world;

// Rows of the table: a free kick for offside whose referee call came at 100 or 101 holds the ball
// out of play, while one at 99, or one for a foul, does not. The two goal modes and
// Before_Kick_Off are the table's only kick-off waits.
TEST(Game_State_Reference, BallInPlayAndKickOffWait) {
    struct Case {
        Play_Mode mode;
        Play_Mode_Reason reason;
        long referee_time;
        bool in_play, kick_off_wait;
    };
    // The play mode changed at time 101.
    const Case cases[] = {
        {Play_Mode::Opponent_Kick_In, Play_Mode_Reason::Unknown, -1, true, false},
        {Play_Mode::Our_Free_Kick, Play_Mode_Reason::Offside, 101, false, false},
        {Play_Mode::Opponent_Free_Kick, Play_Mode_Reason::Offside, 100, false, false},
        {Play_Mode::Our_Free_Kick, Play_Mode_Reason::Offside, 99, true, false},
        {Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul, 101, true, false},
        {Play_Mode::Play_On, Play_Mode_Reason::Offside, 101, true, false},
        {Play_Mode::Time_Over, Play_Mode_Reason::Unknown, -1, true, false},
        {Play_Mode::Opponent_Catch, Play_Mode_Reason::Goalie_Catch_Ball, 101, true, false},
        {Play_Mode::Before_Kick_Off, Play_Mode_Reason::Unknown, -1, false, true},
        {Play_Mode::Our_Goal, Play_Mode_Reason::Goal, 101, false, true},
        {Play_Mode::Opponent_Goal, Play_Mode_Reason::Goal, 101, false, true},
        {Play_Mode::Unknown, Play_Mode_Reason::Unknown, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        SCOPED_TRACE(c.referee_time);
        // Every row shares the change time 101, so the mode, the reason and the referee time are
        // all that differ.
        Snapshot snapshot = blank(101);
        snapshot.game_state.play_mode = c.mode;
        snapshot.game_state.play_mode_time = 101;
        snapshot.game_state.referee_time = c.referee_time;
        snapshot.game_state.referee_message.reason = c.reason;
        const Field_Recog_Interface interface(share(snapshot));
        const Game_State_Reference state = interface.game_state();
        EXPECT_EQ(state.is_ball_in_play(), c.in_play);
        EXPECT_EQ(state.is_kick_off_wait(), c.kick_off_wait);
        EXPECT_EQ(state.play_mode(), c.mode);
        EXPECT_EQ(state.current_play_mode(), c.mode);
        EXPECT_TRUE(state.is_play_mode(c.mode));
        EXPECT_FALSE(state.is_not_play_mode(c.mode));
        EXPECT_EQ(state.is_play_on(), c.mode == Play_Mode::Play_On);
        EXPECT_EQ(state.play_mode_time(), 101);
    }
}

// The offside call at 100 came two cycles before the mode changed at 102. The reference therefore
// hides it: reason and side read as unknown, the player number as 0, and the ball counts as in
// play.
TEST(Game_State_Reference, RefereeMessageOnlyWhileItSetTheMode) {
    Snapshot snapshot = blank(102);
    snapshot.game_state.play_mode = Play_Mode::Our_Free_Kick;
    snapshot.game_state.play_mode_time = 102;
    snapshot.game_state.referee_time = 100;
    snapshot.game_state.referee_message.reason = Play_Mode_Reason::Offside;
    snapshot.game_state.referee_message.side = S_Side::Opponent_Team;
    const Field_Recog_Interface interface(share(snapshot));
    const Referee_Info message = interface.game_state().referee_message();
    EXPECT_EQ(message.reason, Play_Mode_Reason::Unknown);
    EXPECT_EQ(message.side, S_Side::Unknown);
    EXPECT_EQ(message.player_number, 0);
    EXPECT_TRUE(interface.game_state().is_ball_in_play());
}
