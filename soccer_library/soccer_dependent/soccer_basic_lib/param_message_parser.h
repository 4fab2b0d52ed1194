#pragma once

#include "soccer_basic_lib/sserver_message.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Readers of the messages that the server sends once at the start: its parameters, the ranges
// of the player types and each player type. Each comes in a named form, whose items carry their
// names and may come in any order, and an older positional form of bare values. A reader that
// accepts the text stores its record in out and answers true; a rejected text leaves out
// Unknown_Message. These messages carry no time, so out's time becomes 0 either way. The text
// ends at its first NUL. A kept value beyond max_network_parameter rejects the text.

// The named form of "(server_param ": keeps stamina_max, stamina_inc_max and kick_power_rate;
// version 8 when it carries tackle_dist, else 7.
bool parse_server_param_items(SServer_Message& out, const ref_count_ptr<std::string>& text);
// The positional form: all 98 values by their place; version -1.
bool parse_server_param_positional(SServer_Message& out, const ref_count_ptr<std::string>& text);
// The named form, else the positional one.
bool parse_server_param_message(SServer_Message& out, const ref_count_ptr<std::string>& text);

// "(player_param ", named (with the random seed) or positional (without).
bool parse_player_param_message(SServer_Message& out, const ref_count_ptr<std::string>& text);

// "(player_type ", named or positional.
bool parse_player_type_message(SServer_Message& out, const ref_count_ptr<std::string>& text);
