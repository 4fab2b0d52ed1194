/*
 * Sorts one server datagram by its leading keyword and hands it to the parser for that kind, after
 * cutting the text at its first NUL. parse_server_message first resets out, sets the time to -1
 * and keeps the raw text; it clears out again when the chosen parser refuses. A text with no known
 * keyword is read as an S-expression and accepted only as an error, ok or warning reply. The same
 * file also reads the init and reconnect replies into side, uniform number and play mode,
 * reporting unexpected ones on the error line.
 */
#include "soccer_basic_lib/server_message_parser.h"

#include "soccer_basic_lib/fullstate_message_parser.h"
#include "soccer_basic_lib/hear_message_parser.h"
#include "soccer_basic_lib/max_message_length.h"
#include "soccer_basic_lib/message_scanner.h"
#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/param_message_parser.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/see_message_parser.h"
#include "soccer_basic_lib/sense_body_message_parser.h"
#include "soccer_basic_lib/word_rules.h"

#include "error_line/error_line.h"

#include <cctype>
#include <utility>

namespace {

// The server ends every datagram with a NUL; the text stops there.
std::string text_of(const ref_count_ptr<std::string>& text) {
    // A null text reads as empty, which parse_server_message turns into an empty message.
    if (text.is_null()) {
        return std::string();
    }
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text->substr(0, text->find('\0'));
}

// Reads a play-mode name: one or more lower-case letters and underscores.
bool read_mode_word(Message_Scanner& scanner, std::string& out) {
    // The result is not checked, so the blank before the mode word is optional.
    scanner.expect(" ");
    // Stops at a blank or a parenthesis: from "before_kick_off)" it reads "before_kick_off".
    if (!scanner.read_until(out, MAX_MESSAGE_LENGTH, " \t\n\r()")) {
        return false;
    }
    for (const char c : out) {
        // Digits and upper-case letters reject the word. The cast keeps islower defined for bytes
        // above 127.
        if (!std::islower(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// Returns 0 for any letter but 'l' or 'r'; callers treat 0 as no side.
int side_of_reply_letter(char letter) {
    if (letter == 'l') {
        return 1;
    }
    if (letter == 'r') {
        return 2;
    }
    return 0;
}

// Logs the whole reply and rejects it when it exceeds MAX_MESSAGE_LENGTH.
bool too_long(const std::string& text) {
    if (text.size() > static_cast<std::string::size_type>(MAX_MESSAGE_LENGTH)) {
        write_error_line("too long initial message. [" + text + "]");
        return true;
    }
    return false;
}

// "(init l 7 before_kick_off)": a player's reply.
bool read_player_init_reply(const std::string& text, int& side, int& uniform_number,
                            int& play_mode) {
    Message_Scanner scanner(text);
    char letter = 0;
    int number = 0;
    std::string mode;
    char close = 0;
    if (!scanner.expect("(init ") || !scanner.read_char(letter) || !scanner.read_integer(number) ||
        !read_mode_word(scanner, mode) || !scanner.read_char(close)) {
        return false;
    }
    const int reply_side = side_of_reply_letter(letter);
    // A number the server never gives a player must not reach the world model.
    if (reply_side == 0 || close != ')' || number < 1 || number > 11) {
        return false;
    }
    // The outputs are written only after every check passed, so a refused reply leaves them
    // untouched.
    side = reply_side;
    uniform_number = number;
    play_mode = static_cast<int>(parse_play_mode(mode, &side));
    return true;
}

// "(init l ok)": the online coach's reply.
bool read_coach_init_reply(const std::string& text, int& side, int& uniform_number) {
    Message_Scanner scanner(text);
    char letter = 0;
    char close = 0;
    if (!scanner.expect("(init ") || !scanner.read_char(letter) || !scanner.expect(" ok") ||
        !scanner.read_char(close)) {
        return false;
    }
    const int reply_side = side_of_reply_letter(letter);
    if (reply_side == 0 || close != ')') {
        return false;
    }
    side = reply_side;
    // 0 marks the online coach, which has no uniform number.
    uniform_number = 0;
    return true;
}

// "(see_global T ...)": the online coach's cycle; only the time is read, the rest is left.
bool parse_see_global_message(SServer_Message& out, const std::string& text) {
    Message_Scanner scanner(text);
    int time = 0;
    char after = 0;
    // Trying "(see_global 12)" or "(see_global 12 ((b) ...": after the time there must be a blank
    // or the closing parenthesis, and a negative time is refused.
    if (!scanner.expect("(see_global") || !scanner.read_integer(time, max_network_time) ||
        time < 0 || !scanner.read_char(after) || (after != ' ' && after != ')')) {
        return false;
    }
    out.set_see_global();
    out.set_time(time);
    return true;
}

// "(change_player_type 3 7)" of a teammate, "(change_player_type 3)" of an opponent.
bool parse_change_player_type_message(SServer_Message& out, const std::string& text) {
    Message_Scanner scanner(text);
    // held owns info from the moment it is created, so every early return below releases it.
    Change_Player_Type_Info* info = new Change_Player_Type_Info();
    const ref_count_ptr<const Change_Player_Type_Info> held(info);
    char after = 0;
    if (!scanner.expect("(change_player_type") ||
        !scanner.read_integer(info->player_number, max_network_count) || info->player_number < 1 ||
        info->player_number > 11 || !scanner.read_char(after)) {
        return false;
    }
    // A blank after the number means a type follows, as for a teammate. A ')' right away means an
    // opponent, and our_player keeps its default.
    if (after == ' ') {
        char close = 0;
        if (!scanner.read_integer(info->player_type, max_network_count) || info->player_type < 0 ||
            !scanner.read_char(close) || close != ')') {
            return false;
        }
        info->our_player = true;
    } else if (after != ')') {
        return false;
    }
    // Anything after the closing parenthesis refuses the message.
    if (!scanner.rest().empty()) {
        return false;
    }
    out.set_change_player_type(held);
    return true;
}

// The one whole list that text holds, when it has an atom at its head.
bool read_headed_list(const std::string& text, S_Expression& list) {
    S_Expression_Parser parser;
    if (!parser.feed(text)) {
        return false;
    }
    S_Expression root = parser.result();
    // Exactly one top-level expression is allowed: two lists, or none, are refused.
    if (root.children.size() != 1) {
        return false;
    }
    list = std::move(root.children.front());
    return list.is(S_Expression::List) && list.closed && !list.children.empty() &&
           list.children[0].is(S_Expression::Atom);
}

// "(clang (ver (p "Opp" 3) 7 8))": only its head is read.
bool parse_clang_message(SServer_Message& out, const std::string& text) {
    S_Expression list;
    if (!read_headed_list(text, list) || list.children[0].atom != "clang") {
        return false;
    }
    out.set_clang();
    return true;
}

bool starts_with(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal, so it never matches.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A reply of the error, ok or warning kind, read as an expression; false for anything else.
bool parse_reply(SServer_Message& out, const std::string& text) {
    S_Expression list;
    // At least a head and one atom word are needed. Longer forms are checked by
    // parse_server_response_message.
    if (!read_headed_list(text, list) || list.children.size() < 2 ||
        !list.children[1].is(S_Expression::Atom)) {
        return false;
    }
    const std::string& head = list.children[0].atom;
    if (head != "error" && head != "ok" && head != "warning") {
        return false;
    }
    return parse_server_response_message(out, list);
}

}  // namespace

void parse_server_message(SServer_Message& out, std::string* opponent_name_store,
                          const ref_count_ptr<std::string>& text, const int* own_side,
                          const std::string& own_team_name, int own_number,
                          bool hand_written_see_parser) {
    // Resets out first so nothing from the previous message survives. The raw text is kept even
    // when parsing fails.
    out.clear();
    out.set_time(-1);
    out.set_raw_message(text);
    const std::string message = text_of(text);
    if (message.empty()) {
        out.set_empty();
        return;
    }
    bool parsed = false;
    // Each prefix ends in a blank, so "(see_global 3)" does not match "(see " because its fifth
    // character is '_'.
    if (starts_with(message, "(hear ")) {
        parsed = parse_hear_message(out, text, own_side);
    } else if (starts_with(message, "(sense_body ")) {
        parsed = parse_sense_body_message(out, text);
    } else if (starts_with(message, "(see ")) {
        parsed =
            hand_written_see_parser
                ? parse_see_message(out, opponent_name_store, text, own_side, own_team_name)
                : parse_see_message_scanf(out, opponent_name_store, text, own_side, own_team_name);
    } else if (starts_with(message, "(server_param ")) {
        parsed = parse_server_param_message(out, text);
    } else if (starts_with(message, "(player_param ")) {
        parsed = parse_player_param_message(out, text);
    } else if (starts_with(message, "(player_type ")) {
        parsed = parse_player_type_message(out, text);
    } else if (starts_with(message, "(fullstate ")) {
        parsed = parse_fullstate_message(out, text, own_side, own_number);
    } else if (starts_with(message, "(see_global ")) {
        // These three parsers take the NUL-cut copy; the others take the shared text.
        parsed = parse_see_global_message(out, message);
    } else if (starts_with(message, "(clang ")) {
        parsed = parse_clang_message(out, message);
    } else if (starts_with(message, "(change_player_type ")) {
        parsed = parse_change_player_type_message(out, message);
    } else {
        // Returns early so the failure handling below is skipped. A refused reply is cleared and
        // its time reset to -1 here instead.
        if (!parse_reply(out, message)) {
            out.clear();
            out.set_time(-1);
        }
        return;
    }
    // A recognized keyword whose parser refuses leaves out cleared.
    if (!parsed) {
        out.clear();
    }
}

bool parse_server_response_message(SServer_Message& out, const S_Expression& list) {
    if (list.children.size() < 2) {
        return false;
    }
    // Every word must be an atom; a nested list anywhere refuses the reply.
    for (const S_Expression& child : list.children) {
        if (!child.is(S_Expression::Atom)) {
            return false;
        }
    }
    const std::string& head = list.children[0].atom;
    const std::string& what = list.children[1].atom;
    Server_Response_Info* info = new Server_Response_Info();
    // held owns info, so the early return for a bad compression level releases it.
    ref_count_ptr<const Server_Response_Info> held(info);
    const std::size_t count = list.children.size();
    // The word count is part of each match: "(ok compression)" has two words and falls through to
    // the final branch, which refuses it.
    if (count == 2 && head == "error" && what == "illegal_command_form") {
        info->code = Error_Illegal_Command_Form;
    } else if (count == 3 && head == "ok" && what == "compression") {
        // The level must be a whole number within max_network_count.
        if (!parse_integer_word(info->compression_level, list.children[2].atom) ||
            !within_bound(info->compression_level, static_cast<double>(max_network_count))) {
            return false;
        }
        info->code = Ok_Compression;
    } else if (count == 3 && head == "ok" && what == "eye" &&
               (list.children[2].atom == "on" || list.children[2].atom == "off")) {
        info->code = Ok_Eye;
    } else if (count == 2 && head == "warning" && what == "compression_unsupported") {
        info->code = Warning_Compression_Unsupported;
    } else if (count == 2 && head == "warning" && what == "message_not_null_terminated") {
        info->code = Warning_Message_Not_Null_Terminated;
    } else if (count == 2 && (head == "error" || head == "warning")) {
        // The server has many more such words (no_more_team, unknown_command, ...).
        info->code = head == "error" ? Error_Other_Reply : Warning_Other_Reply;
        info->reply_word = what;
    } else {
        return false;
    }
    out.set_server_response(held);
    return true;
}

void parse_init_reply(int& side, int& uniform_number, int& play_mode,
                      const ref_count_ptr<std::string>& text, bool online_coach) {
    // The failure values are set first, so an overlong reply returns with them.
    side = 0;
    uniform_number = -1;
    play_mode = static_cast<int>(Play_Mode::Unknown);
    const std::string reply = text_of(text);
    if (too_long(reply)) {
        return;
    }
    // A player registered as the coach would act with a uniform number it does not have.
    if (read_player_init_reply(reply, side, uniform_number, play_mode) ||
        (online_coach && read_coach_init_reply(reply, side, uniform_number))) {
        return;
    }
    // Restores the failure values before reporting, whichever reader was tried last.
    side = 0;
    uniform_number = -1;
    play_mode = static_cast<int>(Play_Mode::Unknown);
    write_error_line("\"" + reply + "\" : Unexpected initial message from server.");
}

void parse_reconnect_reply(int& side, int& play_mode, const ref_count_ptr<std::string>& text) {
    side = 0;
    play_mode = static_cast<int>(Play_Mode::Unknown);
    const std::string reply = text_of(text);
    if (too_long(reply)) {
        return;
    }
    Message_Scanner scanner(reply);
    char letter = 0;
    std::string mode;
    // Only the letter and the mode word are checked; anything after the mode word is not read.
    if (scanner.expect("(reconnect ") && scanner.read_char(letter) &&
        side_of_reply_letter(letter) != 0 && read_mode_word(scanner, mode)) {
        side = side_of_reply_letter(letter);
        play_mode = static_cast<int>(parse_play_mode(mode, &side));
        return;
    }
    write_error_line("\"" + reply + "\" : Unexpected reconnect message from server.");
}
