#pragma once

// The worlds that the tests of the test strategy and of the second team's defender build.

#include "skill_caches.h"
#include "soccer_basic_lib/play_mode.h"
#include "test_world.h"
#include "xy.h"

// In play, we (the number given) at self_at and the ball resting at ball_at; the lines well
// apart.
inline void play_world(Test_World& world, int number, const D2_Vector& self_at,
                       const D2_Vector& ball_at, Play_Mode mode = Play_Mode::Play_On) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(-45.0, 45.0);
    reset_skill_caches();
}

// We (the number given) at self_at, the ball resting at ball_at, the lines well apart.
inline void formation_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& self_at,
                            const D2_Vector& ball_at, double our_line = -45.0,
                            double their_line = 45.0) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(our_line, their_line);
    reset_skill_caches();
}

// The ball resting at ball_at and we (number 1 unless said) right behind it, so that our side
// gets it first; or far off with an opponent beside it, so that theirs does.
inline void race_world(Test_World& world, Play_Mode mode, const D2_Vector& ball_at, bool ours_first,
                       int number = 1, double our_line = -45.0, double their_line = 45.0) {
    formation_world(world, mode, number, ball_at + xy(0, ours_first ? -0.8 : -20), ball_at,
                    our_line, their_line);
    if (!ours_first) {
        world.opponent(9, ball_at + xy(0.5, 0.5));
    }
}

inline void set_referee(Test_World& world, Play_Mode_Reason reason, S_Side side) {
    world.snapshot().game_state.referee_message.reason = reason;
    world.snapshot().game_state.referee_message.side = side;
}

// The restarts with the ball at a field player's feet, and whether it is his to play: our
// goalkeeper's restarts are not.
struct Restart_Case {
    const char* name;
    Play_Mode mode;
    Play_Mode_Reason reason;
    S_Side side;
    bool ball_is_his;
};

inline const Restart_Case restart_cases[] = {
    {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, S_Side::Unknown, true},
    {"our goal kick", Play_Mode::Our_Goal_Kick, Play_Mode_Reason::Unknown, S_Side::Unknown, false},
    {"our keeper's free kick", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
     S_Side::Our_Team, false},
    {"our free kick for a foul", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul,
     S_Side::Opponent_Team, true},
};
