/*
 * Tests Field_Recog_State::estimate_defense_lines with one table of cases, run once for the
 * opponents' line at positive x and once for ours with every x negated. Each case places numbered
 * players from index 2 on, players without a number of the same team, two players of unknown side
 * and a ball, then checks the line of the team filled in. The other team has nobody, so its line
 * is checked against a value computed from the ball alone.
 */
#include "field_recog/field_recog_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Player_Info = Field_Recog_Abstract::Player_Info;

// y is fixed at 3; only validity, x and accuracy level matter to the lines.
Player_Info player_at(double x, int level = 0, bool valid = true) {
    Player_Info player;
    player.coordinate.valid = valid;
    player.coordinate.vector = D2_Vector(D2_Vector::XY, x, 3.0);
    player.coordinate_accuracy_level = level;
    return player;
}

}  // namespace

// Cases in the opponents' terms; our line is the same table mirrored at the half-way line.
TEST(Defense_Lines, SecondLastDefenderOrBallNeverBeyondTheHalfWayLine) {
    struct Numbered {
        double x;
        int level;
        bool valid;
    };
    struct Case {
        const char* name;
        std::vector<Numbered> numbered;
        std::vector<double> unnumbered;
        bool ball_valid;
        double ball_x;
        double expected;
    };
    // In the opponents' terms the line is the larger of the second-largest counted x and the ball
    // x, never below 0; a player counts if valid with level -20 or better, and two at equal x
    // count as two, as 45, 45, 30 giving 45 shows.
    const Case cases[] = {
        {"nobody, no ball", {}, {}, false, 0, 0.0},
        {"a single defender is not a line", {{40, 0, true}}, {}, false, 0, 0.0},
        {"a single defender and the ball", {{40, 0, true}}, {}, true, 10, 10.0},
        {"equal x count separately",
         {{45, 0, true}, {45, 0, true}, {30, 0, true}},
         {},
         false,
         0,
         45.0},
        {"the ball behind the second-last", {{48, 0, true}, {20, 0, true}}, {}, true, 25, 25.0},
        {"the ball before the second-last", {{48, 0, true}, {20, 0, true}}, {}, true, 15, 20.0},
        {"an invalid ball is left out", {{48, 0, true}, {20, 0, true}}, {}, false, 50, 20.0},
        {"all in the other half", {{-10, 0, true}, {-20, 0, true}}, {}, false, 0, 0.0},
        {"the ball in the other half", {}, {}, true, -5, 0.0},
        {"level -21 is left out",
         {{50, 0, true}, {40, -21, true}, {10, 0, true}},
         {},
         false,
         0,
         10.0},
        {"level -20 counts", {{50, 0, true}, {40, -20, true}, {10, 0, true}}, {}, false, 0, 40.0},
        {"an invalid coordinate is left out",
         {{50, 0, true}, {40, 0, false}, {10, 0, true}},
         {},
         false,
         0,
         10.0},
        {"players without number count", {{50, 0, true}}, {35}, false, 0, 35.0},
        {"a line of players without number", {}, {49, 30, 41}, false, 0, 41.0},
    };
    for (const Case& c : cases) {
        for (const bool ours : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (ours ? ", our line" : ", their line"));
            // Negating every x mirrors the table, so the expected line is negated as well.
            const double sign = ours ? -1.0 : 1.0;
            Field_Recog_State state(default_server_param());
            std::vector<Player_Info>& numbered = ours ? state.teammate : state.opponent;
            for (std::size_t i = 0; i < c.numbered.size(); ++i) {
                // Only these entries are set; the case with nobody gives 0, so the untouched
                // entries must not count.
                numbered[i + 2] =
                    player_at(sign * c.numbered[i].x, c.numbered[i].level, c.numbered[i].valid);
            }
            for (double x : c.unnumbered) {
                (ours ? state.unknown_teammate : state.unknown_opponent)
                    .push_back(player_at(sign * x));
            }
            // Players of unknown side hold no line.
            state.unknown_player = {player_at(sign * 51), player_at(sign * 52)};
            state.ball.coordinate.valid = c.ball_valid;
            state.ball.coordinate.vector = D2_Vector(D2_Vector::XY, sign * c.ball_x, -4.0);

            state.estimate_defense_lines();

            EXPECT_DOUBLE_EQ(ours ? state.our_defense_line : state.opponent_defense_line,
                             sign * c.expected);
            // The other team has nobody: its line follows the ball alone.
            const double ball_x = sign * c.ball_x;
            // The other line is the ball x kept in that team's half: at least 0 for the opponents,
            // at most 0 for ours, and 0 without a valid ball.
            const double other_line = !c.ball_valid ? 0.0
                                      : ours        ? std::max(0.0, ball_x)
                                                    : std::min(0.0, ball_x);
            EXPECT_DOUBLE_EQ(ours ? state.opponent_defense_line : state.our_defense_line,
                             other_line);
        }
    }
}
