#pragma once

// Worlds and checks shared by the tests of the formation strategies: who wins the race to a
// resting ball, the referee message behind a restart, the formation rates by number and role,
// and the scores that the positioning traces.

#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "soccer_basic_lib/play_mode.h"
#include "test_world.h"
#include "xy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace formation_world {

// We (the number given) in the mode at self_at, the ball resting at ball_at, the two defense
// lines (well apart unless said).
inline void place(Test_World& world, Play_Mode mode, int number, const D2_Vector& self_at,
                  const D2_Vector& ball_at, double our_line = -45.0, double their_line = 45.0) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(our_line, their_line);
    reset_skill_caches();
}

// Who gets to a resting ball first: we stand at it, or an opponent does while we stand 10
// behind it.
enum class Race { Ours, Theirs };

// We (the number given) in the mode, the ball resting at ball_at, the two defense lines.
inline void race_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& ball_at,
                       Race race, double our_line, double their_line) {
    if (race == Race::Ours) {
        place(world, mode, number, ball_at + xy(-0.5, 0), ball_at, our_line, their_line);
    } else {
        place(world, mode, number, ball_at + xy(-10, 0), ball_at, our_line, their_line);
        world.opponent(1, ball_at + xy(0.5, 0));
    }
}

// The referee message behind the current play mode.
inline void referee(Test_World& world, Play_Mode_Reason reason, S_Side side) {
    Game_State& state = world.snapshot().game_state;
    state.referee_message.reason = reason;
    state.referee_message.side = side;
    state.referee_time = state.play_mode_time;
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

// Where the strategy, given the role, would stand in the world.
template <typename Strategy>
D2_Vector target_of(Test_World& world, const std::string& role = "") {
    return Strategy(world.interface(), role).positioning_target();
}

// The strategy's target in the world is (x, y), to within rounding.
template <typename Strategy>
void expect_target(Test_World& world, const std::string& role, double x, double y) {
    const D2_Vector target = target_of<Strategy>(world, role);
    EXPECT_NEAR(target.x(), x, 1e-9);
    EXPECT_NEAR(target.y(), y, 1e-9);
}

// The formation rates a strategy gives us with the number and the role.
struct Rate_Case {
    int number;
    std::string role;
    double x_rate;
    double y_rate;
};

template <typename Strategy>
void expect_base_position_rates(const std::vector<Rate_Case>& cases) {
    for (const Rate_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.role);
        Test_World world(100);
        world.self(c.number, xy(-20, 0));
        double x_rate = -1;
        double y_rate = -1;
        Strategy(world.interface(), c.role).base_position_rate(&x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}

// Without a uniform number the strategy stops with the failed check that message matches.
template <typename Strategy>
void expect_base_position_rate_stops_without_number(const std::string& role,
                                                    const std::string& message) {
    Test_World world(100);
    world.ball(xy(0, 0));
    const Strategy player(world.interface(), role);
    double x_rate = 0;
    double y_rate = 0;
    EXPECT_DEATH(player.base_position_rate(&x_rate, &y_rate), message);
}

// The lines of a trace that start with start.
inline std::vector<std::string> lines_starting(const std::string& trace, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The lines of a trace that score a point for the positioning.
inline std::vector<std::string> eval_lines(const std::string& trace) {
    return lines_starting(trace, "positioning eval[");
}

}  // namespace formation_world
