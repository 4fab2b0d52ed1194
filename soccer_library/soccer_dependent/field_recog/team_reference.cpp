/*
 * Answers questions about one team (field side, score, name, defence and offside lines, goalie,
 * goal and area lines) by taking a snapshot value or a server parameter and letting by_side pick
 * our team's value, the opponent's, or a neutral default when the side is unknown. Nothing is
 * cached: snapshot values are read afresh on each call. opponent_team builds a second reference
 * over the same interface with the side swapped.
 */
#include "field_recog/team_reference.h"

#include "field_recog/field_recog_interface.h"

int Team_Reference::absolute_side() const {
    const int own_side = recog_interface->snapshot().game_state.side;
    if (own_side == 0) {
        return 0;
    }
    // The opponent reports the other field side: with our side 2 the opponent gives 1, and with
    // our side 1 it gives 2.
    return by_side(own_side, own_side == 1 ? 2 : 1, 0);
}

int Team_Reference::goal_x_sign() const { return by_side(-1, 1, 0); }

int Team_Reference::score() const {
    const Game_State& state = recog_interface->snapshot().game_state;
    return by_side(state.our_score, state.opponent_score, -1);
}

std::string Team_Reference::team_name() const {
    const Game_State& state = recog_interface->snapshot().game_state;
    return by_side(state.team_name, state.opponent_team_name, std::string());
}

Team_Reference Team_Reference::opponent_team() const {
    return Team_Reference(*recog_interface,
                          by_side(S_Side::Opponent_Team, S_Side::Our_Team, S_Side::Unknown));
}

double Team_Reference::defense_line() const {
    const Field_Recog_Abstract::Field_Recog_Snapshot& now = recog_interface->snapshot();
    return by_side(now.our_defense_line, now.opponent_defense_line, 0.0);
}

// The opponent's defence line bounds our attackers, and ours bounds theirs. An unknown team maps
// to an unknown opponent, whose defence line is 0.
double Team_Reference::offside_line() const { return opponent_team().defense_line(); }

Player_Reference Team_Reference::goalie() const {
    const Field_Recog_Abstract::Field_Recog_Snapshot& now = recog_interface->snapshot();
    // A number that names no player gives the empty reference.
    if (is_our_team()) {
        return recog_interface->teammate(now.our_goalie_number);
    }
    if (is_opponent_team()) {
        return recog_interface->opponent(now.opponent_goalie_number);
    }
    return recog_interface->teammate(0);
}

D2_Vector Team_Reference::goal_point() const { return D2_Vector(D2_Vector::XY, goal_x(), 0.0); }

D2_Vector Team_Reference::goal_post_plus() const {
    // Both teams' plus post lies at positive y because both are given in our frame. With no side,
    // goal_x is also 0, so the post is (0, 0).
    const double y =
        by_side(SServer_Param::goal_half_width(), SServer_Param::goal_half_width(), 0.0);
    return D2_Vector(D2_Vector::XY, goal_x(), y);
}

D2_Vector Team_Reference::goal_post_minus() const {
    const double y =
        by_side(-SServer_Param::goal_half_width(), -SServer_Param::goal_half_width(), 0.0);
    return D2_Vector(D2_Vector::XY, goal_x(), y);
}

double Team_Reference::goal_x() const {
    const double half_length = SServer_Param::pitch_half_length();
    return by_side(-half_length, half_length, 0.0);
}

double Team_Reference::goal_line_x() const {
    return by_side(SServer_Param::our_goal_line_x(), SServer_Param::their_goal_line_x(), 0.0);
}

double Team_Reference::penalty_line_x() const {
    return by_side(SServer_Param::our_penalty_area_line_x(),
                   SServer_Param::their_penalty_area_line_x(), 0.0);
}
