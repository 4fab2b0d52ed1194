/*
 * Writes a held world-model snapshot and the view's debug items (target teammate, target point,
 * message, lines) as a version-2 debug text, and reads such a text back into a new snapshot and
 * fresh comments. serialize checks that a snapshot is held and that its side is 1 or 2, then write
 * builds the whole text in a string stream. parse checks the version header and hands version 2 to
 * parse_version_2. That method reads items in any order through a scanf-based scanner into a copy
 * of the view, and replaces the view only when the whole text has been read. Comments of numbered
 * players sit at uniform number minus one; comments of unknown players sit in the order their
 * items were read.
 */
#include "agent_runtime/client_debug_view.h"

#include "error_line/error_line.h"

#include <cassert>
#include <cstdio>
#include <new>
#include <ostream>
#include <sstream>

namespace {

using Player_Info = Field_Recog_Abstract::Player_Info;

// Significant digits of the reals: the other players' items are written shorter.
constexpr int DEFAULT_PRECISION = 6;
constexpr int PLAYER_PRECISION = 4;

// The longest quoted text the reader takes.
constexpr std::size_t MAX_QUOTED_SIZE = 256;

// The age of a position estimate as the interface hands it out: an invalid coordinate
// counts as never estimated.
int coordinate_level(const Player_Info& player) {
    // The stored accuracy level is ignored when the coordinate is invalid, so such a player is
    // always reported as never estimated.
    return player.coordinate.valid ? player.coordinate_accuracy_level : NEVER_ESTIMATED;
}

// Writes the level as a quoted comment item; level 3 gives (c "3").
void write_comment(std::ostream& out, int level) { out << "(c \"" << level << "\")"; }

// Writes nothing for a never-estimated player. Otherwise, with kind "t 5", position (10.5, -3),
// level 2 and a valid body of 45 degrees, it writes ` (t 5 10.5 -3 (c "2") (bd 45))`, and the body
// item appears only when the body angle is valid.
void write_player(std::ostream& out, const std::string& kind, const Player_Info& player) {
    const int level = coordinate_level(player);
    if (level == NEVER_ESTIMATED) {
        return;
    }
    out << " (" << kind << " " << player.coordinate.vector.x() << " "
        << player.coordinate.vector.y() << " ";
    write_comment(out, level);
    if (player.body_angle.valid) {
        out << " (bd " << player.body_angle.value.degree() << ")";
    }
    out << ")";
}

// Reads the text item by item with scanf patterns; every pattern ends in "%n".
class Debug_Text_Scanner {
public:
    // Only a reference to the text is kept, so the text must outlive the scanner.
    explicit Debug_Text_Scanner(const std::string& text) : text(text) {}

    // Moves past what the pattern matched when all its conversions were made.
    template <typename... Targets>
    bool match(const char* pattern, int conversions, Targets*... targets) {
        // %n is not counted in sscanf's result, so consumed stays -1 when the input stops matching
        // before the pattern's end. That catches a bad literal tail even when every conversion
        // succeeded.
        int consumed = -1;
        const int made = std::sscanf(text.c_str() + position, pattern, targets..., &consumed);
        // At the end of the text sscanf returns EOF, which equals no conversion count, so every
        // pattern fails there.
        if (made != conversions || consumed < 0) {
            return false;
        }
        position += static_cast<std::size_t>(consumed);
        return true;
    }

    // A double quote, at most MAX_QUOTED_SIZE other characters and a double quote.
    bool quoted(std::string& out) {
        if (position >= text.size() || text[position] != '"') {
            return false;
        }
        const std::size_t end = text.find('"', position + 1);
        // end - position - 1 is the length between the quotes, so 256 characters pass and 257
        // fail. The first following quote always closes the text.
        if (end == std::string::npos || end - position - 1 > MAX_QUOTED_SIZE) {
            return false;
        }
        out = text.substr(position + 1, end - position - 1);
        position = end + 1;
        return true;
    }

    // prefix, a quoted text and a closing parenthesis, or nothing consumed.
    bool quoted_item(const char* prefix, std::string& out) {
        // The start is restored on a partial match, so the caller's next alternative reads from
        // the same place.
        const std::size_t start = position;
        // quoted skips no whitespace itself; the trailing space in the prefix pattern does that
        // before the opening quote.
        if (match(prefix, 0) && quoted(out) && match(" ) %n", 0)) {
            return true;
        }
        position = start;
        return false;
    }

    bool comment(std::string& out) { return quoted_item(" ( c %n", out); }

    // The ball's item with its velocity and comment in one, or nothing consumed.
    bool ball_with_comment(double& x, double& y, double& vx, double& vy, std::string& comment) {
        // All four numbers must be followed directly by the quoted comment; other ball layouts are
        // left to the caller's plain ball pattern.
        const std::size_t start = position;
        if (match(" ( b %lf %lf %lf %lf %n", 4, &x, &y, &vx, &vy) && quoted(comment) &&
            match(" ) %n", 0)) {
            return true;
        }
        position = start;
        return false;
    }

    // Whitespace after the last parenthesis is already consumed by the trailing space in the
    // closing pattern, so it still counts as the end.
    bool at_end() const { return position == text.size(); }

private:
    const std::string& text;
    std::size_t position = 0;
};

// Reports and rejects numbers outside 1..MAX_PLAYER, such as 0, before they are used as index
// number - 1.
bool valid_number(int number) {
    if (1 <= number && number <= MAX_PLAYER) {
        return true;
    }
    write_error_line("bad uniform-number");
    return false;
}

// A player read from text counts as seen at level 0; every other field keeps its default.
Player_Info known_at(double x, double y) {
    Player_Info player;
    player.coordinate.valid = true;
    player.coordinate.vector = D2_Vector(D2_Vector::XY, x, y);
    player.coordinate_accuracy_level = 0;
    return player;
}

void set_ball(Ball_Info& ball, double x, double y) {
    ball.coordinate.valid = true;
    ball.coordinate.vector = D2_Vector(D2_Vector::XY, x, y);
    ball.coordinate_accuracy_level = 0;
}

void set_ball_velocity(Ball_Info& ball, double x, double y) {
    ball.velocity.valid = true;
    ball.velocity.vector = D2_Vector(D2_Vector::XY, x, y);
    ball.velocity_accuracy_level = 0;
}

void set_body(Player_Info& player, double degrees) {
    player.body_angle.valid = true;
    player.body_angle.value = Degree(degrees);
}

// The sub-items of a player's item up to its closing parenthesis.
bool read_player_rest(Debug_Text_Scanner& scanner, Player_Info& player, std::string& comment) {
    // Body and comment sub-items may come in any order and any number of times; a later one
    // replaces an earlier one. Anything else, or the end of the text, fails.
    for (;;) {
        double body = 0.0;
        if (scanner.match(" ) %n", 0)) {
            return true;
        }
        if (scanner.match(" ( bd %lf ) %n", 1, &body)) {
            set_body(player, body);
        } else if (!scanner.comment(comment)) {
            return false;
        }
    }
}

}  // namespace

// Only the address of params is kept, so the parameters must outlive this view and every copy. The
// comment vectors start with MAX_PLAYER empty strings so the numbered accessors can index them
// directly.
Client_Debug_View::Client_Debug_View(const SServer_Param& params)
    : params(&params), teammate_comments(MAX_PLAYER), opponent_comments(MAX_PLAYER) {}

void Client_Debug_View::set_snapshot(const ref_count_ptr<const Snapshot>& new_snapshot) {
    held_snapshot = new_snapshot;
}

const std::string& Client_Debug_View::teammate_comment(int num) const {
    // Uniform number 1 maps to index 0; the range check exists only while assertions are enabled.
    assert(1 <= num && num <= MAX_PLAYER);
    return teammate_comments[static_cast<std::size_t>(num - 1)];
}

const std::string& Client_Debug_View::opponent_comment(int num) const {
    assert(1 <= num && num <= MAX_PLAYER);
    return opponent_comments[static_cast<std::size_t>(num - 1)];
}

const std::string& Client_Debug_View::unknown_teammate_comment(unsigned indx) const {
    // Unknown players have no number, so the index is their position in the order their items were
    // read.
    assert(indx < ut_comment.size());
    return ut_comment[indx];
}

const std::string& Client_Debug_View::unknown_opponent_comment(unsigned indx) const {
    assert(indx < uo_comment.size());
    return uo_comment[indx];
}

const std::string& Client_Debug_View::unknown_player_comment(unsigned indx) const {
    assert(indx < u_comment.size());
    return u_comment[indx];
}

bool Client_Debug_View::serialize(std::string& out) const {
    // The output is cleared first, so every failure leaves it empty.
    out.clear();
    if (held_snapshot.is_null()) {
        return false;
    }
    const int side = held_snapshot->game_state.side;
    // write maps side 1 to "l" and everything else to "r", so other sides are refused here.
    if (side != 1 && side != 2) {
        return false;
    }
    try {
        std::string text;
        write(text);
        // A text of MAX_TEXT_SIZE characters or more is refused rather than cut short.
        if (text.size() >= MAX_TEXT_SIZE) {
            return false;
        }
        // out is touched only once the whole text has been built and accepted.
        out.swap(text);
        return true;
    } catch (const std::bad_alloc&) {
        write_error_line("Not enough memory for send debug info !!");
        out.clear();
        return false;
    }
}

void Client_Debug_View::write(std::string& out) const {
    const Snapshot& snapshot = *held_snapshot;
    const Game_State& game = snapshot.game_state;
    const int self_number = game.self_player_number;
    // An out-of-range self number makes write use a default Player_Info for the self item instead
    // of indexing the teammates.
    const bool self_known = 1 <= self_number && self_number <= MAX_PLAYER;
    const Player_Info self =
        self_known ? snapshot.teammate[static_cast<std::size_t>(self_number - 1)] : Player_Info();

    std::ostringstream text;
    text.precision(DEFAULT_PRECISION);
    text << "((debug (format-version 2))";
    text << " (time " << game.time.time << ")";

    // The face direction is written absolute; the world model keeps it relative to the body.
    text << " (s " << (game.side == 1 ? "l" : "r") << " " << self_number << " "
         << self.coordinate.vector.x() << " " << self.coordinate.vector.y() << " "
         << self.velocity.vector.x() << " " << self.velocity.vector.y() << " "
         << self.body_angle.value.degree() << " "
         << (self.body_angle.value + self.face_angle.value).degree();
    const int self_level = coordinate_level(self);
    // The self item carries its level comment only when that level is negative.
    if (self_level < 0) {
        text << " ";
        write_comment(text, self_level);
    }
    text << ")";

    const Ball_Info& ball = snapshot.ball;
    // The ball item is left out when the coordinate is invalid; its velocity is written whether or
    // not that velocity is valid.
    const int ball_level = ball.coordinate.valid ? ball.coordinate_accuracy_level : NEVER_ESTIMATED;
    if (ball_level != NEVER_ESTIMATED) {
        text << " (b " << ball.coordinate.vector.x() << " " << ball.coordinate.vector.y() << " "
             << ball.velocity.vector.x() << " " << ball.velocity.vector.y() << " ";
        write_comment(text, ball_level);
        text << ")";
    }

    // Other players are written with fewer significant digits, and the default precision is
    // restored for the items after them.
    text.precision(PLAYER_PRECISION);
    for (int number = 1; number <= MAX_PLAYER; ++number) {
        // The self player is already written in the s item, so it is skipped here.
        if (number != self_number) {
            write_player(text, "t " + std::to_string(number),
                         snapshot.teammate[static_cast<std::size_t>(number - 1)]);
        }
    }
    for (int number = 1; number <= MAX_PLAYER; ++number) {
        write_player(text, "o " + std::to_string(number),
                     snapshot.opponent[static_cast<std::size_t>(number - 1)]);
    }
    for (const Player_Info& player : snapshot.unknown_teammate) {
        write_player(text, "ut", player);
    }
    for (const Player_Info& player : snapshot.unknown_opponent) {
        write_player(text, "uo", player);
    }
    for (const Player_Info& player : snapshot.unknown_player) {
        write_player(text, "u", player);
    }
    text.precision(DEFAULT_PRECISION);

    if (items.has_target_teammate()) {
        text << " (target-teammate " << items.target_teammate() << ")";
    }
    if (items.has_target_point()) {
        text << " (target-point " << items.target_point().x() << " " << items.target_point().y()
             << ")";
    }
    if (items.has_message()) {
        // The message is written between quotes exactly as stored.
        text << " (message \"" << items.message() << "\")";
    }
    for (const Debug_View_Line& line : items.lines()) {
        text << " (line " << line.from.x() << " " << line.from.y() << " " << line.to.x() << " "
             << line.to.y() << ")";
    }
    text << ")";
    out = text.str();
}

bool Client_Debug_View::parse(const std::string& text) {
    int version = 0;
    // Only the header is checked here, so a version-1 text can be reported by name before any
    // further reading.
    if (std::sscanf(text.c_str(), " ( ( debug ( format-version %d ) )", &version) != 1) {
        return false;
    }
    if (version == 1) {
        write_error_line("debug message version 1 is not supported anymore.");
        return false;
    }
    // Versions other than 1 and 2 are refused without a report.
    return version == 2 && parse_version_2(text);
}

bool Client_Debug_View::parse_version_2(const std::string& text) {
    // Read into a copy, so that a text that fails half-way leaves the view as it was.
    Client_Debug_View read(*this);
    // Comments are cleared so that those missing from the new text end up empty, not stale.
    read.ball_comment_text.clear();
    read.teammate_comments.assign(MAX_PLAYER, std::string());
    read.opponent_comments.assign(MAX_PLAYER, std::string());
    read.ut_comment.clear();
    read.uo_comment.clear();
    read.u_comment.clear();
    // A fresh snapshot is built, so anything the text does not mention keeps its default state.
    ref_count_ptr<Snapshot> built(new Snapshot(*params));
    Snapshot& snapshot = *built;

    // The five player items differ only in their pattern, in whether a uniform number leads
    // the position, and in where the player and its comment go; "ut" is tried before "u".
    struct Player_Item {
        const char* pattern;
        bool numbered;
        std::vector<Player_Info> Snapshot::*players;
        std::vector<std::string> Client_Debug_View::*comments;
    };
    static constexpr Player_Item player_items[] = {
        {" ( t %d %lf %lf %n", true, &Snapshot::teammate, &Client_Debug_View::teammate_comments},
        {" ( o %d %lf %lf %n", true, &Snapshot::opponent, &Client_Debug_View::opponent_comments},
        {" ( ut %lf %lf %n", false, &Snapshot::unknown_teammate, &Client_Debug_View::ut_comment},
        {" ( uo %lf %lf %n", false, &Snapshot::unknown_opponent, &Client_Debug_View::uo_comment},
        {" ( u %lf %lf %n", false, &Snapshot::unknown_player, &Client_Debug_View::u_comment},
    };

    Debug_Text_Scanner scanner(text);
    if (!scanner.match(" ( ( debug ( format-version 2 ) ) %n", 0)) {
        return false;
    }
    for (;;) {
        int number = 0;
        long time = 0;
        char side = 0;
        double x = 0.0;
        double y = 0.0;
        double vx = 0.0;
        double vy = 0.0;
        double body = 0.0;
        double face = 0.0;
        std::string quoted;
        const Player_Item* player_item = nullptr;
        // The first entry whose pattern matches wins.
        for (const Player_Item& item : player_items) {
            if (item.numbered ? scanner.match(item.pattern, 3, &number, &x, &y)
                              : scanner.match(item.pattern, 2, &x, &y)) {
                player_item = &item;
                break;
            }
        }
        if (player_item != nullptr) {
            std::vector<Player_Info>& players = snapshot.*player_item->players;
            std::vector<std::string>& comments = read.*player_item->comments;
            // A numbered item replaces the slot at number - 1. An unnumbered item is appended
            // together with an empty comment, so comments[i] always belongs to players[i].
            std::size_t index = 0;
            if (player_item->numbered) {
                if (!valid_number(number)) {
                    return false;
                }
                index = static_cast<std::size_t>(number - 1);
                players[index] = known_at(x, y);
            } else {
                index = players.size();
                players.push_back(known_at(x, y));
                comments.emplace_back();
            }
            if (!read_player_rest(scanner, players[index], comments[index])) {
                // Returning early leaves this view untouched, since only the copy has been
                // changed.
                return false;
            }
        } else if (scanner.match(" ( time %ld ) %n", 1, &time)) {
            // The text carries one time count; the second part of the game time is set to 0.
            snapshot.game_state.time = Game_Time(time, 0);
        } else if (scanner.ball_with_comment(x, y, vx, vy, quoted)) {
            set_ball(snapshot.ball, x, y);
            set_ball_velocity(snapshot.ball, vx, vy);
            read.ball_comment_text = quoted;
        } else if (scanner.match(" ( b %lf %lf %n", 2, &x, &y)) {
            set_ball(snapshot.ball, x, y);
            // The ball's velocity pair and comments may follow its position in any order until the
            // closing parenthesis.
            for (;;) {
                if (scanner.match(" ) %n", 0)) {
                    break;
                }
                if (scanner.match(" %lf %lf %n", 2, &vx, &vy)) {
                    set_ball_velocity(snapshot.ball, vx, vy);
                } else if (!scanner.comment(read.ball_comment_text)) {
                    return false;
                }
            }
        } else if (scanner.match(" ( s %c %d %lf %lf %lf %lf %lf %lf %n", 8, &side, &number, &x, &y,
                                 &vx, &vy, &body, &face)) {
            if (side != 'l' && side != 'r') {
                write_error_line("bad team side");
                return false;
            }
            if (!valid_number(number)) {
                return false;
            }
            Game_State& game = snapshot.game_state;
            game.side = side == 'l' ? 1 : 2;
            game.self_player_number = number;
            const std::size_t index = static_cast<std::size_t>(number - 1);
            // The text gives the face direction absolute; the snapshot keeps it relative.
            const Angle neck = Degree(face - body);
            Self_Info& self = snapshot.self;
            self.coordinate.valid = true;
            self.coordinate.vector = D2_Vector(D2_Vector::XY, x, y);
            self.body_angle.valid = true;
            self.body_angle.value = Degree(body);
            self.neck_angle.valid = true;
            self.neck_angle.value = neck;
            // The self player is also stored in its teammate slot with the same position, body and
            // relative face.
            Player_Info& player = snapshot.teammate[index];
            player = known_at(x, y);
            set_body(player, body);
            player.face_angle.valid = true;
            player.face_angle.value = neck;
            for (;;) {
                if (scanner.match(" ) %n", 0)) {
                    break;
                }
                if (!scanner.comment(read.teammate_comments[index])) {
                    return false;
                }
            }
        } else if (scanner.match(" ( target-teammate %d ) %n", 1, &number) ||
                   scanner.match(" ( unofficial-target-teammate %d ) %n", 1, &number)) {
            read.set_target_teammate(number);
        } else if (scanner.match(" ( target-point %lf %lf ) %n", 2, &x, &y) ||
                   scanner.match(" ( unofficial-target-point %lf %lf ) %n", 2, &x, &y)) {
            read.set_target_point(D2_Vector(D2_Vector::XY, x, y));
        } else if (scanner.quoted_item(" ( message %n", quoted) ||
                   scanner.quoted_item(" ( unofficial-message %n", quoted)) {
            read.set_message(quoted);
        } else if (scanner.match(" ( line %lf %lf %lf %lf) %n", 4, &x, &y, &vx, &vy) ||
                   scanner.match(" ( unofficial-line %lf %lf %lf %lf) %n", 4, &x, &y, &vx, &vy)) {
            read.add_line(D2_Vector(D2_Vector::XY, x, y), D2_Vector(D2_Vector::XY, vx, vy));
        } else {
            // An unrecognized item ends the loop; the checks after it then decide whether the text
            // was complete.
            break;
        }
    }
    // The text is accepted only when the outer closing parenthesis ends it, with at most
    // whitespace around it.
    if (!scanner.match(" ) %n", 0) || !scanner.at_end()) {
        return false;
    }
    // The built snapshot joins the copy first, then the copy replaces this view in one assignment.
    read.held_snapshot = built;
    *this = read;
    return true;
}
