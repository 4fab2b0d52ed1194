/*
 * Answers questions about the play mode and the referee from the snapshot the interface serves, so
 * every answer can change only at a step.
 */
#include "field_recog/game_state_reference.h"

#include "field_recog/field_recog_interface.h"

Play_Mode Game_State_Reference::play_mode() const {
    return recog_interface->snapshot().game_state.play_mode;
}

long Game_State_Reference::play_mode_time() const {
    return recog_interface->snapshot().game_state.play_mode_time;
}

Referee_Info Game_State_Reference::referee_message() const {
    return recog_interface->snapshot().game_state.current_referee_message();
}

bool Game_State_Reference::is_kick_off_wait() const {
    const Play_Mode mode = play_mode();
    // After either goal the game waits for a kick-off, just as before the first kick-off.
    return mode == Play_Mode::Before_Kick_Off || mode == Play_Mode::Our_Goal ||
           mode == Play_Mode::Opponent_Goal;
}

bool Game_State_Reference::is_ball_in_play() const {
    const Play_Mode mode = play_mode();
    if (is_kick_off_wait()) {
        return false;
    }
    // A free kick awarded for offside waits for the kicker like a kick-off.
    if ((mode == Play_Mode::Our_Free_Kick || mode == Play_Mode::Opponent_Free_Kick) &&
        referee_message().reason == Play_Mode_Reason::Offside) {
        return false;
    }
    // The initial Unknown mode of a game state counts as not in play; every other mode left here
    // does.
    return mode != Play_Mode::Unknown;
}
