#include "field_recog/field_recog_state.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Player_Info = Field_Recog_Abstract::Player_Info;

// Older estimates are too stale to hold a line.
constexpr int oldest_counting_level = -20;

void add_counting_x(const std::vector<Player_Info>& players, std::vector<double>& xs) {
    for (const Player_Info& player : players) {
        if (player.coordinate.valid && player.coordinate_accuracy_level >= oldest_counting_level) {
            xs.push_back(player.coordinate.vector.x());
        }
    }
}

}  // namespace

// Each line is the second-last defender or the ball, whichever is nearer that team's goal,
// and never beyond the half-way line.
void Field_Recog_State::estimate_defense_lines() {
    std::vector<double> ours;
    add_counting_x(teammate, ours);
    add_counting_x(unknown_teammate, ours);
    std::sort(ours.begin(), ours.end());
    double our_line = 0.0;
    if (ours.size() > 1) {
        our_line = std::min(our_line, ours[1]);
    }
    if (ball.coordinate.valid) {
        our_line = std::min(our_line, ball.coordinate.vector.x());
    }
    our_defense_line = our_line;

    std::vector<double> theirs;
    add_counting_x(opponent, theirs);
    add_counting_x(unknown_opponent, theirs);
    std::sort(theirs.begin(), theirs.end(), std::greater<double>());
    double opponent_line = 0.0;
    if (theirs.size() > 1) {
        opponent_line = std::max(opponent_line, theirs[1]);
    }
    if (ball.coordinate.valid) {
        opponent_line = std::max(opponent_line, ball.coordinate.vector.x());
    }
    opponent_defense_line = opponent_line;
}
