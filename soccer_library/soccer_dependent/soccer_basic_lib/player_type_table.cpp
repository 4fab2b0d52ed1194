/*
 * Keeps one Player_Type_Info per type id as a shared pointer, with a null pointer marking a type
 * not yet received. set_player_param sizes and empties the table, set_player_type then fills slots
 * by id, and all_known reports when every slot is set.
 */
#include "soccer_basic_lib/player_type_table.h"

namespace {

// Real servers announce 18 types; a larger count is not believed.
constexpr int max_player_types = 1000;

}  // namespace

// Starts with one default-built type at id 0, so size is 1 and all_known holds before any
// player_param arrives.
Player_Type_Table::Player_Type_Table(const SServer_Param& param)
    : param(param), types{ref_count_ptr<const Player_Type_Info>(new Player_Type_Info())} {}

void Player_Type_Table::set_server_param(const Server_Param_Info&) {}

void Player_Type_Table::set_player_param(const ref_count_ptr<const Player_Param_Info>& info) {
    if (info.is_null()) {
        return;
    }
    const int count = info->player_types;
    // An unchanged count keeps the types already received; for example 18 after 18 changes
    // nothing, while a count of 0 empties the table.
    if (count < 0 || count > max_player_types || count == size()) {
        return;
    }
    // Every slot becomes null, the initial default entry included.
    types.assign(static_cast<std::size_t>(count), ref_count_ptr<const Player_Type_Info>());
}

void Player_Type_Table::set_player_type(const ref_count_ptr<const Player_Type_Info>& info) {
    if (info.is_null()) {
        return;
    }
    const int id = info->id;
    if (id < 0 || id >= size()) {
        return;
    }
    ref_count_ptr<const Player_Type_Info>& entry = types[static_cast<std::size_t>(id)];
    if (entry != info) {
        entry = info;
    }
}

ref_count_ptr<const Player_Type_Info> Player_Type_Table::player_type(int i) const {
    if (i < 0 || i >= size()) {
        return ref_count_ptr<const Player_Type_Info>();
    }
    return types[static_cast<std::size_t>(i)];
}

// An empty table counts as all known.
bool Player_Type_Table::all_known() const {
    for (const ref_count_ptr<const Player_Type_Info>& entry : types) {
        if (entry.is_null()) {
            return false;
        }
    }
    return true;
}
