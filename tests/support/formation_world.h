#pragma once

// Worlds and checks shared by the tests of the formation strategies: who wins the race to a
// resting ball, the referee message behind a restart, the formation rates by number and role,
// and the scores that the positioning traces.

#include "field_recog/field_recog_interface.h"
#include "skills/get_ball_fragment.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace formation_world {

// Who gets to a resting ball first: we stand at it, or an opponent does while we stand 10
// behind it.
enum class Race { Ours, Theirs };

// We (the number given) in the mode, the ball resting at ball_at, the two defense lines.
inline void race_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& ball_at,
                       Race race, double our_line, double their_line) {
    world.side(1).play_mode(mode).ball(ball_at).defense_lines(our_line, their_line);
    if (race == Race::Ours) {
        world.self(number, ball_at + xy(-0.5, 0));
    } else {
        world.self(number, ball_at + xy(-10, 0)).opponent(1, ball_at + xy(0.5, 0));
    }
    reset_get_ball_caches();
}

// The referee message behind the current play mode.
inline void referee(Test_World& world, Play_Mode_Reason reason, S_Side side) {
    Game_State& state = world.snapshot().game_state;
    state.referee_message.reason = reason;
    state.referee_message.side = side;
    state.referee_time = state.play_mode_time;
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

// The lines of a trace that score a point for the positioning.
inline std::vector<std::string> eval_lines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("positioning eval[", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace formation_world
