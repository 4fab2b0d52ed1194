/*
 * Collects the players that a predicate accepts, asking the interface first for each numbered
 * teammate and opponent and then for every entry of the three numberless lists. It keeps those
 * that are valid and accepted, in that order.
 */
#include "field_recog/player_set.h"

#include "field_recog/field_recog_interface.h"

Player_Set::Player_Set(const Field_Recog_Interface& interface,
                       const ref_count_ptr<const Player_Predicate_Entity>& predicate) {
    // A null predicate leaves the set empty without consulting the interface.
    if (predicate.is_null()) {
        return;
    }
    const auto take_if_accepted = [&](const Player_Reference& player) {
        // Validity is checked first, so the predicate is never evaluated on a reference that names
        // nobody.
        if (player.is_valid() && predicate->evaluate(player)) {
            push_back(player);
        }
    };
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        take_if_accepted(interface.teammate(n));
    }
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        take_if_accepted(interface.opponent(n));
    }
    for (int i = 0; i < interface.n_unknown_teammates(); ++i) {
        take_if_accepted(interface.unknown_teammate(i));
    }
    for (int i = 0; i < interface.n_unknown_opponents(); ++i) {
        take_if_accepted(interface.unknown_opponent(i));
    }
    for (int i = 0; i < interface.n_unknown_players(); ++i) {
        take_if_accepted(interface.unknown_player(i));
    }
}
