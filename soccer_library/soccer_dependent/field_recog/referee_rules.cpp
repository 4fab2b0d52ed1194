#include "field_recog/referee_rules.h"

namespace {

void set_play_mode(Game_State& state, Play_Mode mode, long time) {
    state.play_mode = mode;
    state.play_mode_time = time;
}

// The free kick that a fault gives to the other team.
void award_free_kick(Game_State& state, S_Side offender, long time) {
    if (offender == S_Side::Our_Team) {
        set_play_mode(state, Play_Mode::Opponent_Free_Kick, time);
    } else if (offender == S_Side::Opponent_Team) {
        set_play_mode(state, Play_Mode::Our_Free_Kick, time);
    }
}

}  // namespace

void apply_referee_rules(Game_State& state, const Referee_Info& referee, long time) {
    const Play_Mode_Reason reason = referee.reason;
    if (reason == Play_Mode_Reason::Time_Up || reason == Play_Mode_Reason::Time_Up_Without_A_Team ||
        (reason == Play_Mode_Reason::One_of_Play_Modes &&
         referee.play_mode == Play_Mode::Time_Over)) {
        state.game_over = true;
    }
    if (reason == Play_Mode_Reason::One_of_Play_Modes) {
        set_play_mode(state, referee.play_mode, time);
        return;
    }
    state.referee_message = referee;
    state.referee_time = time;
    switch (reason) {
        case Play_Mode_Reason::Goal:
            // A goal whose side is not known (our own side was not known yet) is credited to
            // nobody rather than to the opponents.
            if (referee.side == S_Side::Our_Team) {
                state.our_score = referee.score;
            } else if (referee.side == S_Side::Opponent_Team) {
                state.opponent_score = referee.score;
            }
            set_play_mode(state, Play_Mode::Before_Kick_Off, time);
            break;
        case Play_Mode_Reason::Offside:
        case Play_Mode_Reason::Back_Pass:
        case Play_Mode_Reason::Free_Kick_Fault:
        // Today's server stops play at these words and announces the free kick only when
        // play restarts, some cycles later; the stoppage is already the free kick's.
        case Play_Mode_Reason::Foul_Stoppage:
        case Play_Mode_Reason::Catch_Fault:
        case Play_Mode_Reason::Illegal_Defense:
            award_free_kick(state, referee.side, time);
            break;
        default:
            break;
    }
}
