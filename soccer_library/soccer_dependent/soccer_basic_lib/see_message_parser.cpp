/*
 * Reads the server's visual message "(see T ((name words) numbers) ...)" into a Sight_Info and
 * hands it to out with set_see. Two readers do this, one scanning characters by hand and one built
 * on sscanf. Each splits an item into its name words and its numbers, checks and stores the
 * numbers with set_seen_object_values, then lets parse_seen_object_name put the object into the
 * ball, player, landmark or line list. One rejected item rejects the whole message. The opponents'
 * team name met in items goes into a local string and reaches the caller's store only through
 * accept_sight.
 */
#include "soccer_basic_lib/see_message_parser.h"

#include "soccer_basic_lib/fixed_sobject_location_translator.h"
#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/word_rules.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An item's name has at most four words, as in p "team" 7 goalie; both readers keep four buffers
// of name_word_size.
constexpr int max_name_words = 4;
// Room for the longest word either reader copies (255 or 256 characters) and its NUL.
constexpr int name_word_size = 257;
// The most characters the hand scanner copies into one word.
constexpr int hand_written_word_length = 255;
// The most numbers an item may carry: six for a near player, then a pointing direction after them.
constexpr int max_numbers = 7;

// Built once on first use and shared by every later call.
const Fixed_SObject_Location_Translator& location_translator() {
    static const Fixed_SObject_Location_Translator translator;
    return translator;
}

// True when word equals any of the four spellings, which callers pass as short and long forms in
// lower and upper case.
bool is_word(const char* word, const char* a, const char* b, const char* c, const char* d) {
    return std::strcmp(word, a) == 0 || std::strcmp(word, b) == 0 || std::strcmp(word, c) == 0 ||
           std::strcmp(word, d) == 0;
}

// The bound of each of an item's count numbers, by their place: the order of
// set_seen_object_values.
double seen_value_bound(int count, int place) {
    // A lone number is a direction. Otherwise place 0 is a distance and places 1, 4, 5 and 6 are
    // directions; for example, four numbers are bounded as distance, direction, speed and
    // direction change.
    if (count == 1) {
        return max_network_direction;
    }
    switch (place) {
        case 0:
            return max_network_distance;
        case 2:
            // With three numbers the third is the pointing direction; with four or more it is the
            // distance change, bounded as a speed.
            return count == 3 ? max_network_direction : max_network_speed;
        case 3:
            return max_network_direction_change;
        default:
            return max_network_direction;
    }
}

// The time goes through the same double bound check as the seen values.
bool within_time_bound(long time) {
    return within_bound(static_cast<double>(time), static_cast<double>(max_network_time));
}

// The opponents' name that the items gave is kept only once the whole message is taken.
bool accept_sight(SServer_Message& out, const ref_count_ptr<Sight_Info>& sight,
                  std::string* opponent_name_store, const std::string& seen_opponent_name) {
    // The store is written only when the accepted sight holds an opponent player, so a sight with
    // none leaves a name kept earlier in place.
    if (opponent_name_store != nullptr) {
        for (const Seen_Player& player : sight->player) {
            if (player.side == S_Side::Opponent_Team) {
                *opponent_name_store = seen_opponent_name;
                break;
            }
        }
    }
    out.set_see(sight);
    return true;
}

bool parse_seen_player(Sight_Info& sight, std::string* opponent_name_store, int word_count,
                       const char* const words[], const Seen_Object& object,
                       const std::string& own_team_name) {
    Seen_Player player;
    player.object = object;
    // Both P and Player take this branch, since only the first character is tested; the capital
    // form must stand alone, and its side stays unknown.
    if (words[0][0] == 'P') {
        if (word_count != 1) {
            return false;
        }
        sight.player.push_back(player);
        return true;
    }
    std::string opponent_name;
    if (word_count >= 2) {
        const std::string team = words[1];
        // Our own name is matched both quoted and bare; any other team word makes an opponent, and
        // a quoted "abc" is stored as abc.
        if (team == "\"" + own_team_name + "\"" || team == own_team_name) {
            player.side = S_Side::Our_Team;
        } else {
            player.side = S_Side::Opponent_Team;
            // A lone quote character has size 1 and is kept as it is.
            const bool quoted = team.size() > 1 && team.front() == '"' && team.back() == '"';
            opponent_name = quoted ? team.substr(1, team.size() - 2) : team;
        }
    }
    if (word_count >= 3) {
        int number = 0;
        // The third word must be a player number from 1 to 11, or the item is rejected.
        if (!parse_integer_word(number, words[2]) || number < 1 || number > 11) {
            return false;
        }
        player.number = number;
        player.number_known = true;
    }
    if (word_count == 4) {
        // A fourth word is allowed only as goalie.
        if (std::strcmp(words[3], "goalie") != 0) {
            return false;
        }
        player.goalie = true;
    }
    // Only an item that is taken names the opponents.
    if (player.side == S_Side::Opponent_Team && opponent_name_store != nullptr) {
        *opponent_name_store = opponent_name;
    }
    sight.player.push_back(player);
    return true;
}

bool parse_seen_line(Sight_Info& sight, const char* side_word, const Seen_Object& object,
                     int own_side) {
    // Outward direction of each line in quarter turns, seen from the left side.
    static const struct {
        const char* word;
        int kind;
    } lines[] = {{"r", 0}, {"b", 1}, {"l", 2}, {"t", 3}};
    // Without a known side a line cannot be turned to our view, so the item is refused, and with
    // it the whole message.
    if (own_side != 1 && own_side != 2) {
        return false;
    }
    for (const auto& line : lines) {
        if (std::strcmp(side_word, line.word) == 0) {
            Seen_Line seen;
            // From the right side the kinds turn by half a turn: l (2) becomes 0 and r (0) becomes
            // 2.
            seen.kind = own_side == 1 ? line.kind : (line.kind + 2) % 4;
            seen.object = object;
            sight.line.push_back(seen);
            return true;
        }
    }
    return false;
}

ref_count_ptr<Sight_Info> new_sight() { return ref_count_ptr<Sight_Info>(new Sight_Info()); }

}  // namespace

// Every number is checked against its bound before any is stored, so a rejected count or value
// leaves object untouched. With seven numbers the order is distance, direction, distance change,
// direction change, body, face, then pointing direction.
bool set_seen_object_values(Seen_Object& object, int count, const double values[]) {
    if (count <= 0 || count > max_numbers) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!within_bound(values[i], seen_value_bound(count, i))) {
            return false;
        }
    }
    if (count >= 6) {
        object.face_direction = Degree(values[5]);
        object.face_direction_known = true;
    }
    if (count >= 5) {
        object.body_direction = Degree(values[4]);
        object.body_direction_known = true;
    }
    if (count >= 4) {
        object.distance_change = values[2];
        object.direction_change = Degree(values[3]);
        object.distance_change_known = true;
        object.direction_change_known = true;
    }
    if (count == 1) {
        object.direction = Degree(values[0]);
        object.direction_known = true;
    } else {
        object.distance = values[0];
        object.direction = Degree(values[1]);
        object.distance_known = true;
        object.direction_known = true;
    }
    // A pointing player adds his arm's direction after the distance and direction, or after
    // all six numbers of a near player.
    if (count == 3 || count == 7) {
        // For three numbers this is values[2]; for seven, values[6].
        object.pointing_direction = Degree(values[count - 1]);
        object.pointing_direction_known = true;
    }
    return true;
}

bool parse_seen_object_name(Sight_Info& sight, std::string* opponent_name_store, int word_count,
                            const char* const words[], const Seen_Object& values,
                            const int* own_side, const std::string& own_team_name) {
    const Fixed_SObject_Location_Translator& translator = location_translator();
    if (word_count < 1 || word_count > max_name_words) {
        return false;
    }
    const char* const first = words[0];
    // A null own_side becomes 0, which parse_seen_line refuses and which is passed to the
    // translator as it stands.
    const int side = own_side != nullptr ? *own_side : 0;
    Seen_Object object = values;
    // Records whether the name began in lower case; the G and P branches below also treat the
    // capital forms differently.
    object.lower_case = std::islower(static_cast<unsigned char>(first[0])) != 0;

    if (is_word(first, "f", "F", "flag", "Flag")) {
        // A flag needs a second word, except a capital form standing alone; F and Flag both pass
        // the capital test.
        if (!(word_count >= 2 || (first[0] == 'F' && word_count == 1))) {
            return false;
        }
        Seen_Landmark flag;
        flag.kind = Seen_Landmark::Flag;
        // A flag that the translator cannot place is still kept, with position_known false.
        flag.position_known =
            translator.translate(flag.position, static_cast<unsigned>(word_count), words, side);
        flag.object = object;
        sight.landmark.push_back(flag);
        return true;
    }
    if (is_word(first, "p", "P", "player", "Player")) {
        return parse_seen_player(sight, opponent_name_store, word_count, words, object,
                                 own_team_name);
    }
    if (is_word(first, "b", "B", "ball", "Ball")) {
        if (word_count != 1) {
            return false;
        }
        sight.ball.push_back(object);
        return true;
    }
    if (is_word(first, "g", "G", "goal", "Goal")) {
        Seen_Landmark goal;
        goal.kind = Seen_Landmark::Goal;
        goal.object = object;
        // g and goal must name side l or r and get a position; G or Goal must stand alone and
        // stays unplaced.
        if (first[0] == 'g') {
            if (word_count != 2 ||
                (std::strcmp(words[1], "l") != 0 && std::strcmp(words[1], "r") != 0)) {
                return false;
            }
            goal.position_known = translator.translate(goal.position, 2, words, side);
        } else if (word_count != 1) {
            return false;
        }
        sight.landmark.push_back(goal);
        return true;
    }
    if (std::strcmp(first, "l") == 0 || std::strcmp(first, "line") == 0) {
        // Only the lower-case forms name a line, and always with exactly one side word.
        return word_count == 2 && parse_seen_line(sight, words[1], object, side);
    }
    return false;
}

bool parse_see_message(SServer_Message& out, std::string* opponent_name_store,
                       const ref_count_ptr<std::string>& text, const int* own_side,
                       const std::string& own_team_name) {
    if (!text) {
        return false;
    }
    // Scanning the C string stops at the first NUL, where the server ends its text.
    const char* p = text->c_str();
    // A text that does not start with (see is refused before anything is written to out.
    if (std::strncmp(p, "(see", 4) != 0) {
        return false;
    }
    p += 4;
    char* number_end = nullptr;
    // strtol skips the blank before the time; a missing number rejects the text.
    const long time = std::strtol(p, &number_end, 10);
    // A message without a time is no visual message.
    if (number_end == p || !within_time_bound(time)) {
        return false;
    }
    // The time is set before the items are read, so a text rejected later still leaves it in out.
    out.set_time(time);
    p = number_end;

    const ref_count_ptr<Sight_Info> sight = new_sight();
    std::string seen_opponent_name;
    // An immediate ) after the time accepts an empty sight without looking at what follows.
    if (*p == ')') {
        return accept_sight(out, sight, opponent_name_store, seen_opponent_name);
    }
    if (*p != ' ') {
        return false;
    }
    ++p;

    char words[max_name_words][name_word_size];
    const char* const word_pointers[max_name_words] = {words[0], words[1], words[2], words[3]};
    while (true) {
        // After the last item the text must hold one ), at most one newline or blank, and then its
        // end.
        if (*p == ')') {
            ++p;
            if (*p == '\n' || *p == ' ') {
                ++p;
            }
            if (*p != '\0') {
                return false;
            }
            return accept_sight(out, sight, opponent_name_store, seen_opponent_name);
        }
        // Each item opens with ((.
        if (p[0] != '(' || p[1] != '(') {
            return false;
        }
        p += 2;

        // One blank parts the words, so a second blank gives an empty word; a run longer than a
        // word's room goes on in the next word.
        int word_count = 0;
        while (true) {
            if (*p == ' ') {
                ++p;
            }
            if (*p == ')') {
                ++p;
                break;
            }
            if (word_count == max_name_words) {
                break;
            }
            if (*p == '\0') {
                return false;
            }
            char* word = words[word_count++];
            int length = 0;
            // A word ends at a blank, a ) or the end of the text; for example ((b) gives the
            // single word b.
            while (length < hand_written_word_length && *p != ' ' && *p != ')' && *p != '\0') {
                word[length++] = *p++;
            }
            word[length] = '\0';
        }

        // The numbers, then at most the tackle mark "t", which holds no number.
        double values[max_numbers];
        int count = 0;
        bool tackling = false;
        while (true) {
            while (*p == ' ') {
                ++p;
            }
            // The item's ) ends its numbers, with at most one blank after it.
            if (*p == ')') {
                ++p;
                if (*p == ' ') {
                    ++p;
                }
                break;
            }
            // The tackle mark must be the item's last entry.
            if (tackling) {
                return false;
            }
            if (*p == 't') {
                ++p;
                tackling = true;
                continue;
            }
            if (count == max_numbers) {
                return false;
            }
            // strtod accepts signs and decimals; for example ((p "x" 3) 12.5 -30 t) gives two
            // numbers and sets tackling.
            const double value = std::strtod(p, &number_end);
            if (number_end == p) {
                return false;
            }
            values[count++] = value;
            p = number_end;
        }

        Seen_Object object;
        // A bad count or value rejects the message before the name is looked at.
        if (!set_seen_object_values(object, count, values)) {
            return false;
        }
        object.tackling = tackling;
        // Items write opponent names to the local seen_opponent_name, not to the caller's store.
        if (!parse_seen_object_name(*sight, &seen_opponent_name, word_count, word_pointers, object,
                                    own_side, own_team_name)) {
            return false;
        }
    }
}

bool parse_see_message_scanf(SServer_Message& out, std::string* opponent_name_store,
                             const ref_count_ptr<std::string>& text, const int* own_side,
                             const std::string& own_team_name) {
    if (!text) {
        return false;
    }
    const char* const begin = text->c_str();
    long time = 0;
    int head_length = -1;
    char next = '\0';
    // 18 digits always fit a long, so the conversion cannot overflow; a longer time is refused.
    if (std::sscanf(begin, "(see %18ld %n%c", &time, &head_length, &next) != 2 || head_length < 0 ||
        !within_time_bound(time)) {
        return false;
    }
    out.set_time(time);

    const ref_count_ptr<Sight_Info> sight = new_sight();
    std::string seen_opponent_name;
    // As in the hand scanner, a ) right after the time accepts an empty sight.
    if (next == ')') {
        return accept_sight(out, sight, opponent_name_store, seen_opponent_name);
    }
    if (next != '(') {
        return false;
    }
    const char* p = begin + head_length;

    char words[max_name_words][name_word_size];
    const char* const word_pointers[max_name_words] = {words[0], words[1], words[2], words[3]};
    while (true) {
        int word_ends[max_name_words] = {-1, -1, -1, -1};
        // Blanks before (( are skipped. Each word holds up to 256 characters without parentheses
        // or blanks, any run of blanks parts the words, and word_ends holds the offset just past
        // each word and its blanks; for example ((p "x" 3) 12 reads three words and leaves p at
        // the ).
        const int word_count = std::sscanf(
            p, " ((%256[^() ] %n%256[^() ] %n%256[^() ] %n%256[^() ] %n", words[0], &word_ends[0],
            words[1], &word_ends[1], words[2], &word_ends[2], words[3], &word_ends[3]);
        // word_count is the number of words read, and the check needs the offset after the last of
        // them.
        if (word_count < 1 || word_ends[word_count - 1] < 0) {
            return false;
        }
        p += word_ends[word_count - 1];
        if (*p != ')') {
            return false;
        }
        ++p;

        // Only numbers are read here: a seventh number or a tackle mark leaves p short of the ),
        // and the message is refused.
        double values[6] = {0, 0, 0, 0, 0, 0};
        int number_ends[6] = {-1, -1, -1, -1, -1, -1};
        const int count =
            std::sscanf(p, "%lf%n%lf%n%lf%n%lf%n%lf%n%lf%n", &values[0], &number_ends[0],
                        &values[1], &number_ends[1], &values[2], &number_ends[2], &values[3],
                        &number_ends[3], &values[4], &number_ends[4], &values[5], &number_ends[5]);
        // %lf skips the blanks before each number; number_ends[count - 1] marks the end of the
        // last number read.
        if (count < 1 || number_ends[count - 1] < 0) {
            return false;
        }
        p += number_ends[count - 1];
        if (*p != ')') {
            return false;
        }
        ++p;

        Seen_Object object;
        // The numbers are stored first, then the name decides which list the object goes into, as
        // in the hand scanner.
        if (!set_seen_object_values(object, count, values) ||
            !parse_seen_object_name(*sight, &seen_opponent_name, word_count, word_pointers, object,
                                    own_side, own_team_name)) {
            return false;
        }

        // Any other character sends the loop round again, and its format skips the blanks before
        // the next ((.
        if (*p == ')') {
            ++p;
            // Only a newline may follow the closing ) in this reader.
            if (*p == '\n') {
                ++p;
            }
            if (*p != '\0') {
                return false;
            }
            return accept_sight(out, sight, opponent_name_store, seen_opponent_name);
        }
    }
}
