#include "soccer_basic_lib/hear_message_parser.h"

#include "soccer_basic_lib/max_message_length.h"
#include "soccer_basic_lib/message_scanner.h"
#include "soccer_basic_lib/network_bounds.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/word_rules.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace {

constexpr std::size_t word_width = MAX_MESSAGE_LENGTH;

// What precedes the said text.
struct Hear_Head {
    long time = 0;
    std::string sender;
    // The message names the sender's team and number ("(hear 5 30 our 7 ...").
    bool numbered = false;
    int number = -1;
    std::string_view said;
};

bool read_numbered_head(std::string_view text, Hear_Head& head) {
    Message_Scanner scanner(text);
    std::string team;
    int number = 0;
    if (!(scanner.expect("(hear ") && scanner.read_integer(head.time, max_network_time) &&
          scanner.read_word(head.sender, word_width) && scanner.expect(" ") &&
          scanner.read_until(team, word_width, "\" \t") && scanner.read_integer(number) &&
          scanner.expect(" "))) {
        return false;
    }
    head.numbered = true;
    head.number = number;
    head.said = scanner.rest();
    return true;
}

bool read_plain_head(std::string_view text, Hear_Head& head) {
    Message_Scanner scanner(text);
    if (!(scanner.expect("(hear ") && scanner.read_integer(head.time, max_network_time) &&
          scanner.read_word(head.sender, word_width) && scanner.expect(" ")) ||
        head.sender[0] == '(') {
        return false;
    }
    head.numbered = false;
    head.said = scanner.rest();
    return true;
}

// The coach's form, "(hear 110 (p "Opp" 1) text)"; a goalkeeper's number is followed by the
// word goalie: "(p "Opp" 1 goalie)".
bool read_bracketed_head(std::string_view text, Hear_Head& head) {
    for (const std::string_view number_end : {")", " goalie)"}) {
        Message_Scanner scanner(text);
        std::string team;
        int number = 0;
        if (scanner.expect("(hear ") && scanner.read_integer(head.time, max_network_time) &&
            scanner.expect(" ( ") && scanner.read_word(head.sender, word_width) &&
            scanner.read_word(team, word_width) && scanner.read_integer(number) &&
            scanner.expect(number_end)) {
            head.numbered = true;
            head.number = number;
            head.said = scanner.rest();
            return true;
        }
    }
    return false;
}

// The said text without the message's closing parenthesis and without its quotes.
bool prepare_said_text(std::string_view said, std::string& out) {
    if (said.empty()) {
        return false;
    }
    if (said.back() == '\n') {
        said.remove_suffix(1);
    }
    if (said.empty() || said.back() != ')') {
        return false;
    }
    said.remove_suffix(1);
    if (!said.empty() && said.front() == '"') {
        // An opening quote without its closing one is a cut text.
        if (said.size() < 2 || said.back() != '"') {
            return false;
        }
        said = said.substr(1, said.size() - 2);
    }
    out.assign(said);
    return true;
}

// The words that are "_" and a side letter away from whole, with the reason each announces; the
// letter names the side concerned (for a fault, the side that committed it).
struct Sided_Word {
    std::string_view word;
    Play_Mode_Reason reason;
};

constexpr Sided_Word sided_words[] = {
    {"goalie_catch_ball", Play_Mode_Reason::Goalie_Catch_Ball},
    {"back_pass", Play_Mode_Reason::Back_Pass},
    {"free_kick_fault", Play_Mode_Reason::Free_Kick_Fault},
    {"offside", Play_Mode_Reason::Offside},
    {"foul_charge", Play_Mode_Reason::Foul_Stoppage},
    {"foul_push", Play_Mode_Reason::Foul_Stoppage},
    {"foul_multiple_attack", Play_Mode_Reason::Foul_Stoppage},
    {"foul_ballout", Play_Mode_Reason::Foul_Stoppage},
    {"catch_fault", Play_Mode_Reason::Catch_Fault},
    {"illegal_defense", Play_Mode_Reason::Illegal_Defense},
};

const Sided_Word* find_sided_word(const std::string& t) {
    for (const Sided_Word& sided : sided_words) {
        if (sided_word_letter(t, sided.word) != 0) {
            return &sided;
        }
    }
    return nullptr;
}

// prefix + side letter, then nothing or "_" and a number; the number is -1 when absent.
bool read_sided_number(const std::string& t, std::string_view prefix, bool number_required,
                       char& letter, int& number) {
    const std::size_t at = prefix.size();
    if (t.size() <= at || t.compare(0, at, prefix) != 0 || !is_side_letter(t[at])) {
        return false;
    }
    letter = t[at];
    if (t.size() == at + 1) {
        number = -1;
        return !number_required;
    }
    return t[at + 1] == '_' && t.size() > at + 2 && parse_integer_word(number, t.substr(at + 2)) &&
           within_bound(number, static_cast<double>(max_network_count));
}

// Words are matched whole: the server knows more words than the reasons cover, and one of
// them is never taken for another of the same length. A word that fits no reason is kept as an
// announcement of the reason Unknown.
void read_announcement(const std::string& t, const int* own_side, Referee_Info& referee) {
    referee.announcement = t;
    const Play_Mode mode = parse_play_mode(t, own_side);
    char letter = 0;
    int number = -1;
    if (mode != Play_Mode::Unknown) {
        referee.reason = Play_Mode_Reason::One_of_Play_Modes;
        referee.play_mode = mode;
    } else if (t == "half_time") {
        referee.reason = Play_Mode_Reason::Half_Time;
    } else if (t == "time_up") {
        referee.reason = Play_Mode_Reason::Time_Up;
    } else if (t == "time_up_without_a_team") {
        referee.reason = Play_Mode_Reason::Time_Up_Without_A_Team;
    } else if (t == "time_extended") {
        referee.reason = Play_Mode_Reason::Time_Extended;
    } else if (const Sided_Word* sided = find_sided_word(t)) {
        referee.reason = sided->reason;
        referee.side = side_of_letter(t.back(), own_side);
    } else if (read_sided_number(t, "goal_", true, letter, number)) {
        referee.reason = Play_Mode_Reason::Goal;
        referee.side = side_of_letter(letter, own_side);
        referee.score = number;
    } else if (read_sided_number(t, "foul_", false, letter, number)) {
        referee.reason = Play_Mode_Reason::Foul;
        referee.side = side_of_letter(letter, own_side);
        referee.player_number = number;
    } else if (t == "drop_ball") {
        referee.reason = Play_Mode_Reason::Drop_Ball;
    }
}

// A player's message gives its direction in degrees.
bool read_direction(const std::string& word, Angle& out) {
    double degrees = 0.0;
    if (!parse_real_word(degrees, word) || !within_bound(degrees, max_network_direction)) {
        return false;
    }
    out = Degree(degrees);
    return true;
}

Hear_Sender coach_sender(bool left_coach, const int* own_side) {
    const int side = own_side == nullptr ? 0 : *own_side;
    if (side != 1 && side != 2) {
        return Hear_Sender::Self;
    }
    return left_coach == (side == 1) ? Hear_Sender::Our_Coach : Hear_Sender::Opponent_Coach;
}

// An opponent's message carries "opp" before its quoted text: "(hear 5 -30 opp "text")".
bool strip_opponent_mark(std::string_view& said) {
    constexpr std::string_view mark = "opp";
    if (said.compare(0, mark.size(), mark) != 0) {
        return false;
    }
    const std::size_t quote = said.find_first_not_of(" \t", mark.size());
    if (quote == mark.size() || quote == std::string_view::npos || said[quote] != '"') {
        return false;
    }
    said.remove_prefix(quote);
    return true;
}

}  // namespace

bool parse_hear_message(SServer_Message& out, const ref_count_ptr<std::string>& text,
                        const int* own_side) {
    if (text.get() == nullptr) {
        return false;
    }
    const std::string_view message(*text);
    Hear_Head head;
    if (!read_numbered_head(message, head) && !read_plain_head(message, head) &&
        !read_bracketed_head(message, head)) {
        return false;
    }
    out.set_time(head.time);
    // A numbered message names one of a team's players.
    if (head.numbered && (head.number < 1 || head.number > 11)) {
        return false;
    }

    if (head.sender == "referee") {
        std::string said;
        if (!prepare_said_text(head.said, said) || said.empty()) {
            return false;
        }
        Referee_Info* referee = new Referee_Info;
        const ref_count_ptr<const Referee_Info> record(referee);
        read_announcement(said, own_side, *referee);
        out.set_referee(record);
        return true;
    }

    Hear_Info* hear = new Hear_Info;
    const ref_count_ptr<const Hear_Info> record(hear);
    if (head.sender == "online_coach_left" || head.sender == "online_coach_right") {
        hear->sender = coach_sender(head.sender == "online_coach_left", own_side);
    } else if (head.sender == "self") {
        hear->sender = Hear_Sender::Self;
    } else if (head.numbered) {
        hear->sender = Hear_Sender::Player;
        hear->player_number = head.number;
        // The real server puts the direction where older ones put the sender's name.
        double degrees = 0.0;
        if (parse_real_word(degrees, head.sender) &&
            !read_direction(head.sender, hear->direction)) {
            return false;
        }
    } else {
        if (!read_direction(head.sender, hear->direction)) {
            return false;
        }
        hear->sender =
            strip_opponent_mark(head.said) ? Hear_Sender::Opponent_Player : Hear_Sender::Player;
    }
    if (!prepare_said_text(head.said, hear->message)) {
        return false;
    }
    out.set_hear(record);
    return true;
}
