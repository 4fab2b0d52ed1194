/*
 * Parses the server_param, player_param and player_type messages into records. Each record's kept
 * fields are listed as Kept_Value entries that point into the record being filled. The same list
 * serves both the named form, whose "(name value)" items may come in any order, and the positional
 * form, which reads values in list order. A parser tries the named form first. When that fails, it
 * resets the record and reads the text again from its start with a fresh cursor. The record goes
 * to out only after a complete read, and the time is set to 0 at the start.
 */
#include "soccer_basic_lib/param_message_parser.h"

#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/server_text_cursor.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

// One value of a message that its record keeps, with the item name of the named form.
struct Kept_Value {
    // The named form matches this against each item's word; the positional form ignores it and
    // goes by list position.
    std::string_view name;
    // The kept overload that builds the entry sets exactly one of these three pointers into the
    // record.
    double* real = nullptr;
    int* integer = nullptr;
    long* long_integer = nullptr;
    // A named form that lacks a required item is rejected.
    bool required = true;
    // Set when the named form reads this item, and compared with required once the closing ")" has
    // been read.
    bool seen = false;
};

// Only real values can be made optional; the int and long overloads always leave required true.
Kept_Value kept(std::string_view name, double& value, bool required = true) {
    Kept_Value v;
    v.name = name;
    v.real = &value;
    v.required = required;
    return v;
}

Kept_Value kept(std::string_view name, int& value) {
    Kept_Value v;
    v.name = name;
    v.integer = &value;
    return v;
}

Kept_Value kept(std::string_view name, long& value) {
    Kept_Value v;
    v.name = name;
    v.long_integer = &value;
    return v;
}

bool take_value(Server_Text_Cursor& cursor, double& value) {
    return cursor.take_real(value, max_network_parameter);
}
bool take_value(Server_Text_Cursor& cursor, int& value) {
    return cursor.take_integer(value, static_cast<long>(max_network_parameter));
}
bool take_value(Server_Text_Cursor& cursor, long& value) {
    return cursor.take_integer(value, static_cast<long>(max_network_parameter));
}

// The real pointer is tested first, then the integer one, and otherwise the long one is used;
// every entry built by kept has one of the three set.
bool take_value(Server_Text_Cursor& cursor, const Kept_Value& value) {
    if (value.real != nullptr) {
        return take_value(cursor, *value.real);
    }
    if (value.integer != nullptr) {
        return take_value(cursor, *value.integer);
    }
    return take_value(cursor, *value.long_integer);
}

bool take_head(Server_Text_Cursor& cursor, std::string_view name) {
    return cursor.take('(') && cursor.take_keyword(name);
}

// The value of an item that nobody keeps: one word or one quoted text.
bool skip_value(Server_Text_Cursor& cursor) {
    std::string_view ignored;
    // A quoted value is taken whole, so blanks inside its quotes do not split it; any other value
    // is one word.
    return cursor.next_is('"') ? cursor.take_quoted(ignored) : cursor.take_word(ignored);
}

// Reads the "(name value)" items after the head, in any order, and the message's closing ")".
// A kept name must carry a number of its type; an item of any other name is skipped. A list as
// value, an item without a value or with several rejects the whole text.
bool read_named_items(Server_Text_Cursor& cursor, std::vector<Kept_Value>& values) {
    // The loop ends at the first position that is not "("; the message's own ")" must come there.
    while (cursor.take('(')) {
        std::string_view name;
        if (!cursor.take_word(name)) {
            return false;
        }
        Kept_Value* value = nullptr;
        // There is no break, so if two entries shared a name the later one would get the value;
        // the names in each list here are distinct.
        for (Kept_Value& candidate : values) {
            if (candidate.name == name) {
                value = &candidate;
            }
        }
        if (value != nullptr) {
            if (!take_value(cursor, *value)) {
                return false;
            }
            // A repeated item is read again, and its later value overwrites the earlier one.
            value->seen = true;
        } else if (!skip_value(cursor)) {
            return false;
        }
        if (!cursor.take(')')) {
            return false;
        }
    }
    if (!cursor.take(')')) {
        return false;
    }
    // Example: a player_param text without random_seed fails here even though every item read
    // well, and its parser then tries the positional form.
    for (const Kept_Value& value : values) {
        if (value.required && !value.seen) {
            return false;
        }
    }
    return true;
}

// Reads the first count values in their order, then wants at least one more character, as the
// positional forms end in ")".
bool read_positional_values(Server_Text_Cursor& cursor, const std::vector<Kept_Value>& values,
                            std::vector<Kept_Value>::size_type count) {
    // count must not exceed values.size(). With 19 out of 23 entries, this reads player_types,
    // subs_max, pt_max and the 16 reals, and stops before random_seed.
    for (std::vector<Kept_Value>::size_type i = 0; i < count; ++i) {
        if (!take_value(cursor, values[i])) {
            return false;
        }
    }
    return !cursor.at_end();
}

std::vector<Kept_Value> player_param_values(Player_Param_Info& info) {
    return {
        kept("player_types", info.player_types),
        kept("subs_max", info.subs_max),
        kept("pt_max", info.pt_max),
        kept("player_speed_max_delta_min", info.player_speed_max_delta_min),
        kept("player_speed_max_delta_max", info.player_speed_max_delta_max),
        kept("stamina_inc_max_delta_factor", info.stamina_inc_max_delta_factor),
        kept("player_decay_delta_min", info.player_decay_delta_min),
        kept("player_decay_delta_max", info.player_decay_delta_max),
        kept("inertia_moment_delta_factor", info.inertia_moment_delta_factor),
        kept("dash_power_rate_delta_min", info.dash_power_rate_delta_min),
        kept("dash_power_rate_delta_max", info.dash_power_rate_delta_max),
        kept("player_size_delta_factor", info.player_size_delta_factor),
        kept("kickable_margin_delta_min", info.kickable_margin_delta_min),
        kept("kickable_margin_delta_max", info.kickable_margin_delta_max),
        kept("kick_rand_delta_factor", info.kick_rand_delta_factor),
        kept("extra_stamina_delta_min", info.extra_stamina_delta_min),
        kept("extra_stamina_delta_max", info.extra_stamina_delta_max),
        kept("effort_max_delta_factor", info.effort_max_delta_factor),
        kept("effort_min_delta_factor", info.effort_min_delta_factor),
        kept("random_seed", info.random_seed),
        // Older servers do not send these.
        kept("new_dash_power_rate_delta_min", info.new_dash_power_rate_delta_min, false),
        kept("new_dash_power_rate_delta_max", info.new_dash_power_rate_delta_max, false),
        kept("new_stamina_inc_max_delta_factor", info.new_stamina_inc_max_delta_factor, false),
    };
}

// The positional form lists the integers and the 16 reals, without the seed.
constexpr std::vector<Kept_Value>::size_type positional_player_param_count = 19;

// The positional form reads these in exactly this order, id first, so reordering the list changes
// what that form stores.
std::vector<Kept_Value> player_type_values(Player_Type_Info& info) {
    return {
        kept("id", info.id),
        kept("player_speed_max", info.player_speed_max),
        kept("stamina_inc_max", info.stamina_inc_max),
        kept("player_decay", info.player_decay),
        kept("inertia_moment", info.inertia_moment),
        kept("dash_power_rate", info.dash_power_rate),
        kept("player_size", info.player_size),
        kept("kickable_margin", info.kickable_margin),
        kept("kick_rand", info.kick_rand),
        kept("extra_stamina", info.extra_stamina),
        kept("effort_max", info.effort_max),
        kept("effort_min", info.effort_min),
    };
}

}  // namespace

bool parse_server_param_items(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    // Set before any check, so even a rejected or null text leaves the time at 0.
    out.set_time(0);
    if (text.is_null()) {
        return false;
    }
    std::unique_ptr<Server_Param_Info> info(new Server_Param_Info());
    // Only its presence tells the newer parameter set; the value itself is not kept.
    double tackle_dist = 0.0;
    // All entries are optional, so a named message with none of them still reads. tackle_dist must
    // stay last, because the version below is taken from values.back().
    std::vector<Kept_Value> values = {
        kept("stamina_inc_max", info->stamina_inc_max, false),
        kept("stamina_max", info->stamina_max, false),
        kept("kick_power_rate", info->kick_power_rate, false),
        kept("tackle_dist", tackle_dist, false),
    };
    Server_Text_Cursor cursor(*text);
    if (!take_head(cursor, "server_param") || !read_named_items(cursor, values)) {
        return false;
    }
    // Example: an items message containing "(tackle_dist 2.0)" gets version 8; one without it gets
    // 7.
    info->version = values.back().seen ? 8 : 7;
    out.set_server_param(ref_count_ptr<const Server_Param_Info>(info.release()));
    return true;
}

bool parse_server_param_positional(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    out.set_time(0);
    if (text.is_null()) {
        return false;
    }
    std::unique_ptr<Server_Param_Info> info(new Server_Param_Info());
    // -1 marks a record that was read in the positional form.
    info->version = -1;
    Server_Text_Cursor cursor(*text);
    bool read = take_head(cursor, "server_param");
    // Once read turns false, the && skips every later take_value call, so the cursor stays at the
    // first failure.
    info->for_each_value([&](auto& value) { read = read && take_value(cursor, value); });
    // A text that ends right after its last number is refused, since the positional form still
    // needs its ")".
    if (!read || cursor.at_end()) {
        return false;
    }
    out.set_server_param(ref_count_ptr<const Server_Param_Info>(info.release()));
    return true;
}

bool parse_server_param_message(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    // The positional parser builds its own cursor, so it rereads the text from the start no matter
    // how far the items parser got.
    return parse_server_param_items(out, text) || parse_server_param_positional(out, text);
}

bool parse_player_param_message(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    out.set_time(0);
    if (text.is_null()) {
        return false;
    }
    std::unique_ptr<Player_Param_Info> info(new Player_Param_Info());
    // The entries point into *info; the reset below assigns into that same object, so the pointers
    // stay valid for the positional read.
    std::vector<Kept_Value> values = player_param_values(*info);
    Server_Text_Cursor named(*text);
    if (take_head(named, "player_param") && read_named_items(named, values)) {
        // Only the named form requires random_seed, so only this path marks the seed as known.
        info->random_seed_known = true;
        out.set_player_param(ref_count_ptr<const Player_Param_Info>(info.release()));
        return true;
    }
    // The failed named reading may have filled some values.
    *info = Player_Param_Info();
    // A fresh cursor, because the named attempt may have stopped anywhere in the text.
    Server_Text_Cursor positional(*text);
    if (!take_head(positional, "player_param") ||
        !read_positional_values(positional, values, positional_player_param_count)) {
        return false;
    }
    out.set_player_param(ref_count_ptr<const Player_Param_Info>(info.release()));
    return true;
}

bool parse_player_type_message(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    out.set_time(0);
    if (text.is_null()) {
        return false;
    }
    std::unique_ptr<Player_Type_Info> info(new Player_Type_Info());
    std::vector<Kept_Value> values = player_type_values(*info);
    Server_Text_Cursor named(*text);
    if (!(take_head(named, "player_type") && read_named_items(named, values))) {
        *info = Player_Type_Info();
        Server_Text_Cursor positional(*text);
        if (!take_head(positional, "player_type") ||
            !read_positional_values(positional, values, values.size())) {
            return false;
        }
    }
    out.set_player_type(ref_count_ptr<const Player_Type_Info>(info.release()));
    return true;
}
