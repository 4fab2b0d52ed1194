#include "soccer_basic_lib/fullstate_message_parser.h"

#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/server_text_cursor.h"
#include "soccer_basic_lib/word_rules.h"

#include <memory>
#include <string_view>

namespace {

// The seventh to ninth numbers of a player entry are a pointing distance and direction, or in
// the older form stamina, effort and recovery; stamina's bound is the widest of these.
constexpr double max_unnamed_value = max_network_stamina;

// Turns the server's absolute positions and directions into our own frame.
struct Frame {
    double sign = 1.0;
    double offset = 0.0;

    D2_Vector vector(double x, double y) const {
        return D2_Vector(D2_Vector::XY, sign * x, sign * y);
    }
    Angle direction(const Angle& absolute) const {
        return Radian(normalize_angle(absolute.radian() + offset, true));
    }
};

// bound: max_network_coordinate for a position, max_network_speed for a velocity.
bool take_vector(Server_Text_Cursor& cursor, const Frame& frame, double bound, D2_Vector& out) {
    double x = 0.0;
    double y = 0.0;
    if (!cursor.take_real(x, bound) || !cursor.take_real(y, bound)) {
        return false;
    }
    out = frame.vector(x, y);
    return true;
}

bool take_direction(Server_Text_Cursor& cursor, const Frame& frame, Angle& out) {
    Angle absolute;
    if (!cursor.take_degrees(absolute, max_network_direction)) {
        return false;
    }
    out = frame.direction(absolute);
    return true;
}

// A direction relative to the body, which mirroring leaves as it is.
bool take_relative_direction(Server_Text_Cursor& cursor, Angle& out) {
    Angle relative;
    if (!cursor.take_degrees(relative, max_network_direction)) {
        return false;
    }
    out = Radian(normalize_angle(relative.radian(), true));
    return true;
}

// The entry of the player that the side letter and number name; null when they name none.
Fullstate_Player* player_entry(Fullstate_Info& info, std::string_view letter, int number,
                               const int* own_side) {
    if (number < 1 || number > Fullstate_Info::players_per_team) {
        return nullptr;
    }
    const std::size_t index = static_cast<std::size_t>(number - 1);
    switch (side_of_letter(std::string(letter), own_side)) {
        case S_Side::Our_Team:
            return &info.teammate[index];
        case S_Side::Opponent_Team:
            return &info.opponent[index];
        default:
            return nullptr;
    }
}

// Position, velocity, body and neck direction: the first six numbers of every player entry.
bool take_player_motion(Server_Text_Cursor& cursor, const Frame& frame, Fullstate_Player& entry) {
    return take_vector(cursor, frame, max_network_coordinate, entry.coordinate) &&
           take_vector(cursor, frame, max_network_speed, entry.velocity) &&
           take_direction(cursor, frame, entry.body_angle) &&
           take_relative_direction(cursor, entry.neck_angle);
}

// "(stamina s e r)" and any further lists of a current player entry, up to its ")".
bool take_player_lists(Server_Text_Cursor& cursor, Fullstate_Player& entry) {
    while (cursor.next_is('(')) {
        const Server_Text_Cursor list_start = cursor;
        if (cursor.take('(') && cursor.take_keyword("stamina")) {
            if (!cursor.take_real(entry.stamina, max_network_stamina) ||
                !cursor.take_real(entry.effort, max_network_effort) ||
                !cursor.take_real(entry.recovery, max_network_effort) || !cursor.take(')')) {
                return false;
            }
            continue;
        }
        cursor = list_start;
        if (!cursor.skip_list()) {
            return false;
        }
    }
    return cursor.take(')');
}

// "((p l 1 0) x y vx vy body neck [two numbers] (stamina s e r))", after its "((p"; a goalie
// Puts a complete entry in its place; false when the player has none.
bool store_player(Fullstate_Info& info, std::string_view letter, int number, const int* own_side,
                  Fullstate_Player& entry) {
    Fullstate_Player* const place = player_entry(info, letter, number, own_side);
    if (place == nullptr) {
        return false;
    }
    entry.known = true;
    *place = entry;
    return true;
}

// carries "g" before the type.
bool take_current_player(Server_Text_Cursor& cursor, const Frame& frame, const int* own_side,
                         Fullstate_Info& info) {
    std::string_view letter;
    int number = 0;
    Fullstate_Player entry;
    if (!cursor.take_word(letter) || !cursor.take_integer(number, max_network_count)) {
        return false;
    }
    entry.goalie = cursor.take_keyword("g");
    if (!cursor.take_integer(entry.player_type, max_network_count) || !cursor.take(')') ||
        !take_player_motion(cursor, frame, entry)) {
        return false;
    }
    // A pointing player's entry has two more numbers.
    if (!cursor.next_is('(') && !cursor.next_is(')') &&
        (!cursor.take_real(entry.seventh_value, max_unnamed_value) ||
         !cursor.take_real(entry.eighth_value, max_unnamed_value))) {
        return false;
    }
    if (!take_player_lists(cursor, entry)) {
        return false;
    }
    return store_player(info, letter, number, own_side, entry);
}

// "(l_5 x y vx vy body neck u7 u8 u9)" of the older form, after its name.
bool take_older_player(Server_Text_Cursor& cursor, const Frame& frame, std::string_view letter,
                       int number, const int* own_side, Fullstate_Info& info) {
    Fullstate_Player entry;
    double ninth_value = 0.0;
    if (!take_player_motion(cursor, frame, entry) ||
        !cursor.take_real(entry.seventh_value, max_unnamed_value) ||
        !cursor.take_real(entry.eighth_value, max_unnamed_value) ||
        !cursor.take_real(ninth_value, max_unnamed_value) || !cursor.take(')')) {
        return false;
    }
    return store_player(info, letter, number, own_side, entry);
}

// "x y vx vy)" of the ball.
bool take_ball(Server_Text_Cursor& cursor, const Frame& frame, Fullstate_Info& info) {
    return take_vector(cursor, frame, max_network_coordinate, info.ball_coordinate) &&
           take_vector(cursor, frame, max_network_speed, info.ball_velocity) && cursor.take(')');
}

bool take_view_mode(Server_Text_Cursor& cursor, Fullstate_Info& info) {
    std::string_view quality;
    std::string_view width;
    if (!cursor.take_word(quality) || !cursor.take_word(width) || !cursor.take(')')) {
        return false;
    }
    if (quality == "high") {
        info.view_quality = View_Quality::High;
    } else if (quality == "low") {
        info.view_quality = View_Quality::Low;
    } else {
        return false;
    }
    if (width == "narrow") {
        info.view_width = View_Width::Narrow;
    } else if (width == "normal") {
        info.view_width = View_Width::Normal;
    } else if (width == "wide") {
        info.view_width = View_Width::Wide;
    } else {
        return false;
    }
    return true;
}

// The older form names a player "l_5": a side letter, "_" and the uniform number.
bool older_player_name(std::string_view name, std::string_view& letter, int& number) {
    if (name.size() < 3 || name[1] != '_') {
        return false;
    }
    if (!parse_integer_word(number, std::string(name.substr(2)))) {
        return false;
    }
    letter = name.substr(0, 1);
    return true;
}

// One item after the time, from its "(" on. An item that is neither the ball, a player nor one
// of the game's words is skipped whole; a known item that does not read rejects the message.
bool take_item(Server_Text_Cursor& cursor, const Frame& frame, const int* own_side,
               Fullstate_Info& info) {
    const Server_Text_Cursor item_start = cursor;
    if (!cursor.take('(')) {
        return false;
    }
    if (cursor.take('(')) {
        if (cursor.take_keyword("b")) {
            return cursor.take(')') && take_ball(cursor, frame, info);
        }
        if (cursor.take_keyword("p")) {
            return take_current_player(cursor, frame, own_side, info);
        }
        cursor = item_start;
        return cursor.skip_list();
    }
    std::string_view name;
    if (!cursor.take_word(name)) {
        cursor = item_start;
        return cursor.skip_list();
    }
    std::string_view letter;
    int number = 0;
    if (name == "ball") {
        return take_ball(cursor, frame, info);
    }
    if (older_player_name(name, letter, number)) {
        return take_older_player(cursor, frame, letter, number, own_side, info);
    }
    if (name == "pmode") {
        std::string_view mode;
        if (!cursor.take_word(mode) || !cursor.take(')')) {
            return false;
        }
        info.play_mode = parse_play_mode(std::string(mode), own_side);
        return true;
    }
    if (name == "vmode") {
        return take_view_mode(cursor, info);
    }
    if (name == "score") {
        return cursor.take_integer(info.our_score, max_network_count) &&
               cursor.take_integer(info.opponent_score, max_network_count) && cursor.take(')');
    }
    cursor = item_start;
    return cursor.skip_list();
}

}  // namespace

bool parse_fullstate_message(SServer_Message& out, const ref_count_ptr<std::string>& text,
                             const int* own_side, int own_number) {
    if (text.is_null()) {
        return false;
    }
    Server_Text_Cursor cursor(*text);
    long time = 0;
    if (!cursor.take('(') || !cursor.take_keyword("fullstate") ||
        !cursor.take_integer(time, max_network_time)) {
        return false;
    }
    out.set_time(time);
    Frame frame;
    if (own_side != nullptr && *own_side == 2) {
        frame.sign = -1.0;
        frame.offset = Math_Extention::PI;
    }
    std::unique_ptr<Fullstate_Info> info(new Fullstate_Info());
    while (!cursor.take(')')) {
        if (!take_item(cursor, frame, own_side, *info)) {
            return false;
        }
    }
    if (own_number >= 1 && own_number <= Fullstate_Info::players_per_team) {
        const Fullstate_Player& own = info->teammate[static_cast<std::size_t>(own_number - 1)];
        if (own.known) {
            info->self = own;
        }
    }
    out.set_fullstate(ref_count_ptr<const Fullstate_Info>(info.release()));
    return true;
}
