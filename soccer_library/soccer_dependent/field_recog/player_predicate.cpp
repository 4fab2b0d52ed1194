/*
 * Implements the player tests. Each evaluate reads only the Player_Reference it is given and, for
 * the ball or agent tests, the interface stored at construction. So one tree can answer for many
 * players and follows the interface's current state at every call. And, Or and Not delegate to
 * operands held through shared handles, taken in the order given to the constructor. Distance and
 * coordinate tests use the position estimate whatever its accuracy; putting one in an And with
 * Coordinate_Accurate_Player_Predicate filters out stale estimates.
 */
#include "field_recog/player_predicate.h"

#include "field_recog/field_recog_interface.h"

namespace {

// Only the vector is taken and the accuracy level is not consulted, so every positional test below
// accepts an old estimate as readily as a fresh one.
const D2_Vector& coordinate_of(const Player_Reference& player) {
    return player.coordinate().vector;
}

}  // namespace

// The bare base matches nobody. Used as an operand, it makes an And false and leaves an Or to
// decide by its other operands.
bool Player_Predicate_Entity::evaluate(const Player_Reference&) const { return false; }

And_Player_Predicate::And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p2)
    : operands{p1, p2} {}

And_Player_Predicate::And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p2,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p3)
    : operands{p1, p2, p3} {}

And_Player_Predicate::And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p2,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p3,
                                           const ref_count_ptr<const Player_Predicate_Entity>& p4)
    : operands{p1, p2, p3, p4} {}

// Operands run in the order passed to the constructor, so a cheap or often-false test placed first
// spares the calls to the rest.
bool And_Player_Predicate::evaluate(const Player_Reference& player) const {
    for (const ref_count_ptr<const Player_Predicate_Entity>& operand : operands) {
        if (!operand->evaluate(player)) {
            return false;
        }
    }
    return true;
}

Or_Player_Predicate::Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p2)
    : operands{p1, p2} {}

Or_Player_Predicate::Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p2,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p3)
    : operands{p1, p2, p3} {}

Or_Player_Predicate::Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p2,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p3,
                                         const ref_count_ptr<const Player_Predicate_Entity>& p4)
    : operands{p1, p2, p3, p4} {}

// Operands run in the order passed to the constructor, so putting the likeliest-true test first
// saves the later calls.
bool Or_Player_Predicate::evaluate(const Player_Reference& player) const {
    for (const ref_count_ptr<const Player_Predicate_Entity>& operand : operands) {
        if (operand->evaluate(player)) {
            return true;
        }
    }
    return false;
}

bool Not_Player_Predicate::evaluate(const Player_Reference& player) const {
    return !operand->evaluate(player);
}

bool All_Player_Predicate::evaluate(const Player_Reference&) const { return true; }

bool All_Player_Except_Self_Predicate::evaluate(const Player_Reference& player) const {
    return !player.is_self();
}

// Tests side() against Our_Team directly. Unlike Teammate_Except_Self_Predicate, it does not
// exclude the agent.
bool Teammate_Predicate::evaluate(const Player_Reference& player) const {
    return player.side() == S_Side::Our_Team;
}

bool Teammate_Except_Self_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_teammate() && !player.is_self();
}

bool Opponent_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_opponent();
}

bool Unknown_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_unknown_side();
}

// A player whose side is unknown passes here, so this covers every player that may be an opponent.
bool Opponent_Or_Unknown_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_opponent() || player.is_unknown_side();
}

bool Self_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_self();
}

bool Goalie_Predicate::evaluate(const Player_Reference& player) const { return player.is_goalie(); }

bool Field_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_field_player();
}

bool Our_Team_Goalie_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_teammate() && player.is_goalie();
}

bool Our_Team_Field_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_teammate() && player.is_field_player();
}

bool Opponent_Team_Goalie_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_opponent() && player.is_goalie();
}

bool Opponent_Team_Field_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.is_opponent() && player.is_field_player();
}

bool Offside_Position_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.in_offside_position();
}

bool Coordinate_Accurate_Player_Predicate::evaluate(const Player_Reference& player) const {
    // The comparison is inclusive: with threshold -5, level -5 passes, -2 passes and -7 fails.
    return player.coordinate().accuracy_level >= threshold;
}

bool Velocity_Accurate_Player_Predicate::evaluate(const Player_Reference& player) const {
    return player.velocity().accuracy_level >= threshold;
}

// The ball position is read through the interface at every call, so the same predicate follows the
// ball from cycle to cycle. A ball exactly at the kickable distance counts.
bool Ball_Kickable_Player_Predicate::evaluate(const Player_Reference& player) const {
    const double distance =
        coordinate_of(player).distance(recog_interface->ball().coordinate().vector);
    return distance <= player.kickable_distance();
}

bool Ball_Controllable_Player_Predicate::evaluate(const Player_Reference& player) const {
    const double distance =
        coordinate_of(player).distance(recog_interface->ball().coordinate().vector);
    // margin widens the reach. With control distance 1.0 and margin 0.2, a ball at 1.15 passes and
    // one at 1.25 fails; a negative margin narrows it.
    return distance <= player.ball_control_distance() + margin;
}

bool Point_Close_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).distance(point) <= distance;
}

bool Ball_Close_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).distance(recog_interface->ball().coordinate().vector) <= distance;
}

// The agent is rejected before any distance is measured, so only other players within distance of
// the agent's estimated position pass.
bool Self_Close_Player_Predicate::evaluate(const Player_Reference& player) const {
    return !player.is_self() &&
           coordinate_of(player).distance(recog_interface->self().coordinate().vector) <= distance;
}

// Inclusive bound: a player exactly at x passes both this test and the backward one, so the two
// leave no gap between them.
bool X_Coordinate_Forward_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).x() >= x;
}

bool X_Coordinate_Backward_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).x() <= x;
}

bool Y_Coordinate_Plus_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).y() >= y;
}

bool Y_Coordinate_Minus_Player_Predicate::evaluate(const Player_Reference& player) const {
    return coordinate_of(player).y() <= y;
}
