#pragma once

#include "soccer_basic_lib/sight_info.h"
#include "soccer_basic_lib/sserver_message.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Readers of the server's visual message "(see T ((name ...) numbers ...) ...)" into a
// Sight_Info. The text ends at its first NUL. own_side is 1 when our team plays from the left, 2
// from the right. When opponent_name_store is given it takes the team name of the opponents seen,
// only once the whole message is taken. A number beyond its bound (network_bounds.h) refuses the
// message. On success out holds the record and the time; on refusal out keeps no record, though
// the time may already be set.

// The hand-written scanner the agents use.
bool parse_see_message(SServer_Message& out, std::string* opponent_name_store,
                       const ref_count_ptr<std::string>& text, const int* own_side,
                       const std::string& own_team_name);

// The format-driven reader: stricter about blanks, and it takes at most six numbers an item
// without the tackle mark.
bool parse_see_message_scanf(SServer_Message& out, std::string* opponent_name_store,
                             const ref_count_ptr<std::string>& text, const int* own_side,
                             const std::string& own_team_name);

// Classifies one item by its 1 to 4 name words and appends it to sight; false refuses the
// whole message.
bool parse_seen_object_name(Sight_Info& sight, std::string* opponent_name_store, int word_count,
                            const char* const words[], const Seen_Object& values,
                            const int* own_side, const std::string& own_team_name);

// Fills the value part of an item from its count numbers (directions in degrees): direction;
// distance, direction; the same and the pointing direction; the same, distance change and
// direction change; then body, face and pointing direction. False, which refuses the whole
// message, when a number lies beyond its bound.
bool set_seen_object_values(Seen_Object& object, int count, const double values[]);
