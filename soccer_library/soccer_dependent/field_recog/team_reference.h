#pragma once

#include "field_recog/player_reference.h"
#include "soccer_basic_lib/soccer_command.h"

#include <string>

class Field_Recog_Interface;

// One team seen from the agent, with the field facts of its side read from the interface's
// current snapshot. Coordinates are our team's: our goal lies at negative x on either side.
class Team_Reference {
public:
    Team_Reference(const Field_Recog_Interface& interface, const S_Side& side)
        : recog_interface(&interface), team_side(side) {}

    S_Side side() const { return team_side; }
    // Field side: 1 left, 2 right, 0 not known.
    int absolute_side() const;
    // -1 for our team, 1 for the opponent, 0 for no side.
    int goal_x_sign() const;
    int score() const;
    std::string team_name() const;
    Team_Reference opponent_team() const;
    double defense_line() const;
    double defense_line_x() const { return defense_line(); }
    // The line beyond which this team's players stand offside.
    double offside_line() const;
    Player_Reference goalie() const;
    D2_Vector goal_point() const;
    D2_Vector goal_post_plus() const;
    D2_Vector goal_post_minus() const;
    double goal_line_x() const;
    double penalty_line_x() const;
    double penalty_area_x() const { return penalty_line_x(); }

private:
    bool is_our_team() const { return team_side == S_Side::Our_Team; }
    bool is_opponent_team() const { return team_side == S_Side::Opponent_Team; }
    // x of the goal's centre and posts.
    double goal_x() const;
    // The value of our side, of the opponent's, or of no side.
    template <typename T>
    T by_side(const T& ours, const T& theirs, const T& nobodys) const {
        return is_our_team() ? ours : is_opponent_team() ? theirs : nobodys;
    }

    const Field_Recog_Interface* recog_interface;
    S_Side team_side;
};
