#include "field_recog/field_recog_state.h"
#include "field_recog/sight_analyzer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using Player_Info = Field_Recog_Abstract::Player_Info;

// Older estimates are too vague to pin an unnumbered player on.
constexpr int oldest_matchable_level = -100;
// The nearest-slot assignment is not tried for a slot whose estimate lies this close to the
// agent: a player that near would have been seen with his number.
constexpr double nearest_slot_guard = 5.0;
constexpr int unseen_loss = 1;
// Lost instead by an estimate where the agent should have seen the player but did not.
constexpr int should_have_seen_loss = 50;
// Half the narrow view less a margin, so that it holds in every view width.
const double view_cone_half_angle = Degree(45.0 / 2 - 5.0).radian();
constexpr double view_cone_reach = 35.0;

bool is_uniform_number(int number) { return 1 <= number && number <= MAX_PLAYER; }

bool holds_a_team(const std::vector<Player_Info>& team) {
    return team.size() == static_cast<std::size_t>(MAX_PLAYER);
}

// Ageing stops at NEVER_ESTIMATED instead of wrapping round.
int aged_level(int level, int loss) {
    if (level < NEVER_ESTIMATED + loss) {
        return NEVER_ESTIMATED;
    }
    return level - loss;
}

// The uncertainty of an estimate grows with its age, and so does the reach of a match.
double match_radius(const SServer_Param& param, int level) {
    return param.player_match_distance() * (1.0 - static_cast<double>(level));
}

// Nobody was placed in the slot this cycle and its last estimate is recent enough to match.
bool is_free_slot(const Player_Info& slot, const Player_Info& previous_slot) {
    return !slot.coordinate.valid &&
           previous_slot.coordinate_accuracy_level >= oldest_matchable_level;
}

// A record seen without a distance has no position to compare, so it never matches.
bool is_candidate(const Player_Info& slot, const Player_Info& previous_slot,
                  const Player_Info& record, const SServer_Param& param) {
    return record.coordinate.valid && is_free_slot(slot, previous_slot) &&
           previous_slot.coordinate.vector.distance(record.coordinate.vector) <
               match_radius(param, previous_slot.coordinate_accuracy_level);
}

struct Team_Slots {
    std::vector<Player_Info>* current;
    const std::vector<Player_Info>* previous;
};

// The one slot of the teams that could take record; null when none or more than one could.
Player_Info* single_candidate(const Player_Info& record, std::initializer_list<Team_Slots> teams,
                              const SServer_Param& param) {
    Player_Info* found = nullptr;
    for (const Team_Slots& team : teams) {
        for (int k = 0; k < MAX_PLAYER; ++k) {
            Player_Info& slot = (*team.current)[k];
            if (!is_candidate(slot, (*team.previous)[k], record, param)) {
                continue;
            }
            if (found != nullptr) {
                return nullptr;
            }
            found = &slot;
        }
    }
    return found;
}

// One pass over unidentified: each record with a single candidate slot takes it, the others
// stay in their order. True when anybody was assigned.
bool assign_single_candidates(std::vector<Player_Info>& unidentified,
                              std::initializer_list<Team_Slots> teams, const SServer_Param& param) {
    std::vector<Player_Info> kept;
    for (const Player_Info& record : unidentified) {
        Player_Info* slot = single_candidate(record, teams, param);
        if (slot != nullptr) {
            *slot = record;
        } else {
            kept.push_back(record);
        }
    }
    const bool assigned = kept.size() < unidentified.size();
    unidentified.swap(kept);
    return assigned;
}

struct Nearest_Slot {
    int index = -1;
    double distance = std::numeric_limits<double>::infinity();
};

// The free slot whose last estimate lies nearest to point; the lowest index on ties.
Nearest_Slot nearest_free_slot(const Team_Slots& team, const D2_Vector& point) {
    Nearest_Slot nearest;
    for (int k = 0; k < MAX_PLAYER; ++k) {
        const Player_Info& previous_slot = (*team.previous)[k];
        if (!is_free_slot((*team.current)[k], previous_slot)) {
            continue;
        }
        const double distance = previous_slot.coordinate.vector.distance(point);
        if (nearest.index < 0 || distance < nearest.distance) {
            nearest.index = k;
            nearest.distance = distance;
        }
    }
    return nearest;
}

// Gives the slots that nobody filled this cycle their last estimate, one cycle older.
void age_unseen(std::vector<Player_Info>& team, const std::vector<Player_Info>& previous_team,
                const Self_Info& self, const SServer_Param& param) {
    const Angle face = self.body_angle.value + self.neck_angle.value;
    for (int k = 0; k < MAX_PLAYER; ++k) {
        Player_Info& slot = team[k];
        if (slot.coordinate.valid) {
            slot.coordinate_accuracy_level = 0;
            continue;
        }
        const Player_Info& before = previous_team[k];
        slot.coordinate = before.coordinate;
        if (before.coordinate_accuracy_level == NEVER_ESTIMATED) {
            slot.coordinate_accuracy_level = NEVER_ESTIMATED;
            continue;
        }
        const D2_Vector to_player = slot.coordinate.vector - self.coordinate.vector;
        const double distance = to_player.r();
        const double off_face =
            std::fabs(normalize_angle((to_player.theta() - face).radian(), true));
        const bool should_have_seen = distance > param.visible_distance() &&
                                      off_face <= view_cone_half_angle &&
                                      distance < view_cone_reach;
        slot.coordinate_accuracy_level =
            aged_level(before.coordinate_accuracy_level,
                       should_have_seen ? should_have_seen_loss : unseen_loss);
    }
}

}  // namespace

void Field_Recog_State::estimate_players(const ref_count_ptr<const Snapshot>& previous,
                                         const SServer_Param& param,
                                         const ref_count_ptr<Sight_Analyzer>& sight) {
    assert(previous);
    if (sight) {
        sight->players(teammate, opponent, unknown_teammate, unknown_opponent, unknown_player);
    } else {
        for (std::vector<Player_Info>* team : {&teammate, &opponent}) {
            for (Player_Info& player : *team) {
                player.forget();
            }
        }
        unknown_teammate.clear();
        unknown_opponent.clear();
        unknown_player.clear();
    }
    assert(holds_a_team(teammate) && holds_a_team(opponent));
    assert(holds_a_team(previous->teammate) && holds_a_team(previous->opponent));

    const int self_number = game_state.self_player_number;
    const bool has_own_slot = is_uniform_number(self_number);
    if (has_own_slot) {
        teammate[self_number - 1].coordinate = self.coordinate;
    }

    match_unidentified_players(previous, param);

    age_unseen(teammate, previous->teammate, self, param);
    age_unseen(opponent, previous->opponent, self, param);

    if (has_own_slot) {
        Player_Info& own = teammate[self_number - 1];
        own.coordinate = self.coordinate;
        own.velocity = self.velocity;
        own.body_angle = self.body_angle;
        // Like every seen player's face: relative to the body.
        own.face_angle = self.neck_angle;
        own.coordinate_accuracy_level = self.coordinate.valid ? 0 : NEVER_ESTIMATED;
        own.velocity_accuracy_level = self.velocity.valid ? 0 : NEVER_ESTIMATED;
    }
}

void Field_Recog_State::match_unidentified_players(const ref_count_ptr<const Snapshot>& previous,
                                                   const SServer_Param& param) {
    assert(previous);
    assert(holds_a_team(teammate) && holds_a_team(opponent));
    assert(holds_a_team(previous->teammate) && holds_a_team(previous->opponent));
    const Team_Slots teammates = {&teammate, &previous->teammate};
    const Team_Slots opponents = {&opponent, &previous->opponent};

    // A slot taken in one pass may leave a single candidate to a record in the next.
    while (assign_single_candidates(unknown_teammate, {teammates}, param)) {
    }
    while (assign_single_candidates(unknown_opponent, {opponents}, param)) {
    }
    assign_single_candidates(unknown_player, {teammates, opponents}, param);

    // One more player of unknown side: the one nearest to the agent may take the free slot
    // nearest to the agent.
    const D2_Vector& own = self.coordinate.vector;
    auto nearest_record = unknown_player.end();
    double nearest_record_distance = 0.0;
    for (auto record = unknown_player.begin(); record != unknown_player.end(); ++record) {
        if (!record->coordinate.valid) {
            continue;
        }
        const double distance = record->coordinate.vector.distance(own);
        if (nearest_record == unknown_player.end() || distance < nearest_record_distance) {
            nearest_record = record;
            nearest_record_distance = distance;
        }
    }
    const Nearest_Slot nearest_teammate = nearest_free_slot(teammates, own);
    const Nearest_Slot nearest_opponent = nearest_free_slot(opponents, own);
    if (nearest_record == unknown_player.end() ||
        (nearest_teammate.index < 0 && nearest_opponent.index < 0) ||
        std::min(nearest_teammate.distance, nearest_opponent.distance) < nearest_slot_guard) {
        return;
    }
    const bool to_teammate =
        nearest_teammate.index >= 0 && nearest_teammate.distance < nearest_opponent.distance;
    const Team_Slots& team = to_teammate ? teammates : opponents;
    const int index = to_teammate ? nearest_teammate.index : nearest_opponent.index;
    const Player_Info& previous_slot = (*team.previous)[index];
    if (nearest_record->coordinate.vector.distance(previous_slot.coordinate.vector) <
        match_radius(param, previous_slot.coordinate_accuracy_level)) {
        (*team.current)[index] = *nearest_record;
        unknown_player.erase(nearest_record);
    }
}
