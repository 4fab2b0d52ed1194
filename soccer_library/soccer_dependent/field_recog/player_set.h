#pragma once

#include "field_recog/player_predicate.h"
#include "field_recog/player_reference.h"

#include <vector>

// The valid players that a predicate accepts: our numbers 1 to 11, the opponents' 1 to 11,
// then the unknown teammates, the unknown opponents and the players of no side, in this order.
class Player_Set : public std::vector<Player_Reference> {
public:
    // An empty predicate handle accepts nobody.
    Player_Set(const Field_Recog_Interface& interface,
               const ref_count_ptr<const Player_Predicate_Entity>& predicate);
};
