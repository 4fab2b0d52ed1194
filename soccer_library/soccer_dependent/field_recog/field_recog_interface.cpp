/*
 * Serves actions one snapshot per cycle. Each step clears the debug items, takes the world model's
 * current snapshot (or the fixed one), counts a change of snapshot in the serial, refreshes the
 * held ball and player references, and lets every registered action evaluate. The numbered player
 * references are built once at construction, with element 0 standing for any number out of range,
 * and self is fixed then by the uniform number known at that moment. Unknown players, teams and
 * the game state are wrapped around this interface afresh on each call.
 */
#include "field_recog/field_recog_interface.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/player_set.h"

#include <cassert>

Field_Recog_Interface::Field_Recog_Interface() : world(nullptr) {}

Field_Recog_Interface::Field_Recog_Interface(const Field_Recog_Abstract& world) : world(&world) {
    refresh_snapshot();
    make_cache();
}

Field_Recog_Interface::Field_Recog_Interface(const ref_count_ptr<const Snapshot>& fixed)
    : world(nullptr), fixed(fixed) {
    refresh_snapshot();
    make_cache();
}

Field_Recog_Interface::~Field_Recog_Interface() = default;

void Field_Recog_Interface::refresh_snapshot() {
    // With no bound world model the fixed snapshot comes back each time, so the serial rises once,
    // at construction, and never again.
    const ref_count_ptr<const Snapshot> next = world != nullptr ? world->snapshot() : fixed;
    // The served snapshot is still held here, so an equal address is the same snapshot.
    if (next.get() != served.get()) {
        ++serial;
    }
    served = next;
}

const Field_Recog_Interface::Snapshot& Field_Recog_Interface::snapshot() const {
    assert(!served.is_null());
    return *served;
}

void Field_Recog_Interface::step() {
    // Cleared before the new snapshot is taken, so items that actions left in the previous cycle
    // never show in this one.
    items.clear();
    refresh_snapshot();
    // Follows refresh_snapshot, so the held references are refreshed while the snapshot of this
    // cycle is the one served.
    update_cache();
    if (debug_stream) {
        // Printed as time-stopped, e.g. cycle 120 with 3 stopped steps gives "%% step 120-3"; the
        // stopped part is left out when it is 0.
        const Game_Time now = time();
        debug_stream << "%% step " << now.time;
        if (now.stopped != 0) {
            debug_stream << "-" << now.stopped;
        }
        debug_stream << std::endl;
    }
    if (debug_stream) {
        debug_stream << "evaluating actions: " << registered_actions.size() << std::endl;
    }
    // Actions that answer true are dropped, releasing this interface's share of them; the others
    // wait for the next step in their original order.
    std::vector<ref_count_ptr<Registered_Action>> kept;
    for (const ref_count_ptr<Registered_Action>& action : registered_actions) {
        if (!action->evaluate()) {
            kept.push_back(action);
        }
    }
    registered_actions.swap(kept);
}

const SServer_Param& Field_Recog_Interface::sserver_param() const { return *snapshot().params; }

bool Field_Recog_Interface::game_over() const { return snapshot().game_state.game_over; }

Game_Time Field_Recog_Interface::time() const { return snapshot().game_state.time; }

const Player_Type_Table& Field_Recog_Interface::player_type_table() const {
    return *snapshot().game_state.player_type_table;
}

Field_Recog_Interface::Snapshot::Fullstate Field_Recog_Interface::fullstate_info() const {
    return snapshot().fullstate;
}

Soccer_Composite_Command Field_Recog_Interface::last_command() const {
    if (world != nullptr) {
        return world->last_command();
    }
    // A fixed snapshot has no record of commands sent, so an empty command is returned.
    return Soccer_Composite_Command(Soccer_Command());
}

bool Field_Recog_Interface::make_say_message(std::string* out,
                                             const Soccer_Composite_Command& command) const {
    // Only a bound world model knows the commands and the team's messages.
    assert(world != nullptr);
    return world->make_say_message(out, command);
}

void Field_Recog_Interface::make_cache() {
    ball_reference = ref_count_ptr<Ball_Reference>(new Ball_Reference(*this));
    teammates.clear();
    opponents.clear();
    teammates.reserve(MAX_PLAYER + 1);
    opponents.reserve(MAX_PLAYER + 1);
    // Element 0 is built first as the empty reference, so the loop below puts uniform number n at
    // element n.
    teammates.emplace_back(*this);
    opponents.emplace_back(*this);
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        teammates.emplace_back(*this, S_Side::Our_Team, n);
        opponents.emplace_back(*this, S_Side::Opponent_Team, n);
    }
    // Before the handshake the number is -1: self is then nobody, like any number that
    // names no player.
    const int self_number = snapshot().game_state.self_player_number;
    // make_cache runs only in the constructors, so an interface built before the handshake keeps
    // the empty reference as self.
    self_reference = &teammate(self_number);
}

void Field_Recog_Interface::update_cache() {
    // A default-constructed interface has no ball reference and empty vectors, so a step refreshes
    // nothing for it.
    if (!ball_reference.is_null()) {
        ball_reference->update_cache();
    }
    for (Player_Reference& reference : teammates) {
        reference.update_cache();
    }
    for (Player_Reference& reference : opponents) {
        reference.update_cache();
    }
}

const Player_Reference& Field_Recog_Interface::teammate(int n) const {
    // Any number outside 1 to MAX_PLAYER, e.g. 0, -1 or MAX_PLAYER + 1, falls back to element 0;
    // the reference returned lives as long as this interface.
    return 1 <= n && n <= MAX_PLAYER ? teammates[n] : teammates[0];
}

const Player_Reference& Field_Recog_Interface::opponent(int n) const {
    return 1 <= n && n <= MAX_PLAYER ? opponents[n] : opponents[0];
}

// Unlike teammate and opponent, this builds a new reference on each call for any side and number,
// returned by value.
Player_Reference Field_Recog_Interface::player(const S_Side& side, int n) const {
    return Player_Reference(*this, side, n);
}

int Field_Recog_Interface::n_unknown_teammates() const {
    return static_cast<int>(snapshot().unknown_teammate.size());
}

Player_Reference Field_Recog_Interface::unknown_teammate(int i) const {
    return Player_Reference(*this, S_Side::Our_Team, -1, i);
}

int Field_Recog_Interface::n_unknown_opponents() const {
    return static_cast<int>(snapshot().unknown_opponent.size());
}

Player_Reference Field_Recog_Interface::unknown_opponent(int i) const {
    return Player_Reference(*this, S_Side::Opponent_Team, -1, i);
}

int Field_Recog_Interface::n_unknown_players() const {
    return static_cast<int>(snapshot().unknown_player.size());
}

Player_Reference Field_Recog_Interface::unknown_player(int i) const {
    return Player_Reference(*this, S_Side::Unknown, -1, i);
}

bool Field_Recog_Interface::in_offside_area(const D2_Vector& point) const {
    // A point exactly on the line counts; with the line at x 30, x 30 gives true and x 29.9 false.
    return point.x() >= opponent_team().defense_line();
}

std::vector<Player_Reference> Field_Recog_Interface::players(
    const ref_count_ptr<const Player_Predicate_Entity>& predicate) const {
    // The Player_Set built from the predicate is handed back as a plain vector of references.
    return Player_Set(*this, predicate);
}
