/*
 * Tests the two see-message parsers, the hand-written scanner and the format-driven reader, which
 * share one signature. Each fills an SServer_Message from shared text, takes the client's side by
 * pointer and its own team name, and may write the opponents' name into an optional store. The
 * describe helpers render records as short text, so whole results can be compared as strings,
 * while exact compares every field bit for bit to show that the two parsers agree. Recorded
 * traffic supplies real sees, and follow_handshake replays each client's init or reconnect
 * exchange so every see is parsed with the side and team its client had at that point.
 */
#include "soccer_basic_lib/see_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace std::string_literals;

namespace {

using Parser = bool (*)(SServer_Message&, std::string*, const ref_count_ptr<std::string>&,
                        const int*, const std::string&);

// Pairs each parser with a label for the trace, so every case below runs once through each parser.
struct Named_Parser {
    const char* name;
    Parser parse;
};

const Named_Parser parsers[] = {{"hand-written", parse_see_message},
                                {"format-driven", parse_see_message_scanf}};

// The parsers take their text through ref_count_ptr, so each call wraps a fresh heap copy.
ref_count_ptr<std::string> shared_text(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

std::string number_text(double value) {
    char buffer[64];
    // %g keeps the output short, so 10.0 prints as 10 and a negative zero as -0, which lets the
    // expected strings omit trailing zeros.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The values of an entry in the message's order and units, pointing and tackling marked.
std::string describe(const Seen_Object& o) {
    std::string text;
    const auto add = [&text](double value) { text += " " + number_text(value); };
    if (o.distance_known) add(o.distance);
    if (o.direction_known) add(o.direction.degree());
    if (o.distance_change_known) add(o.distance_change);
    if (o.direction_change_known) add(o.direction_change.degree());
    if (o.body_direction_known) add(o.body_direction.degree());
    if (o.face_direction_known) add(o.face_direction.degree());
    // The point prefix marks the arm direction, so a pointing player's last value is not mistaken
    // for a face direction.
    if (o.pointing_direction_known) text += " point" + number_text(o.pointing_direction.degree());
    if (o.tackling) text += " t";
    return text;
}

std::string describe(const Seen_Player& p) {
    // The side enumerator indexes this array, so 0 prints ?, 1 prints our and 2 prints opp.
    static const char* const sides[] = {"?", "our", "opp"};
    std::string text = p.object.lower_case ? "p " : "P ";
    text += sides[static_cast<int>(p.side)];
    if (p.number_known) text += " " + std::to_string(p.number);
    if (p.goalie) text += " goalie";
    return text + describe(p.object);
}

std::string describe(const Seen_Landmark& l) {
    std::string text = l.kind == Seen_Landmark::Flag ? "f" : "g";
    // A capital letter in the message (F, G) sets lower_case false, and the first letter is
    // shifted up to match.
    if (!l.object.lower_case) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    text += l.position_known
                ? " (" + number_text(l.position.x()) + "," + number_text(l.position.y()) + ")"
                : " ?";
    return text + describe(l.object);
}

std::string describe_ball(const Seen_Object& b) { return (b.lower_case ? "b" : "B") + describe(b); }

// The whole record: balls, players, landmarks, lines, each entry in parentheses.
std::string describe(const Sight_Info& sight) {
    std::string text;
    const auto add = [&text](const std::string& entry) {
        text += (text.empty() ? "(" : " (") + entry + ")";
    };
    for (const Seen_Object& b : sight.ball) add(describe_ball(b));
    for (const Seen_Player& p : sight.player) add(describe(p));
    for (const Seen_Landmark& l : sight.landmark) add(describe(l));
    // Lines print as l followed by their numeric kind.
    for (const Seen_Line& l : sight.line) add("l" + std::to_string(l.kind) + describe(l.object));
    return text;
}

auto exact(const Seen_Object& o) {
    // Directions are compared in radians and every known flag is included, so two records match
    // only if the parsers produced the same doubles and flags.
    return std::make_tuple(o.distance_known, o.direction_known, o.distance_change_known,
                           o.direction_change_known, o.body_direction_known, o.face_direction_known,
                           o.distance, o.direction.radian(), o.distance_change,
                           o.direction_change.radian(), o.body_direction.radian(),
                           o.face_direction.radian(), o.lower_case, o.pointing_direction_known,
                           o.pointing_direction.radian(), o.tackling);
}

void expect_same_sight(const Sight_Info& a, const Sight_Info& b) {
    // Sizes are asserted first, so the index loops below never read past the shorter record.
    ASSERT_EQ(a.ball.size(), b.ball.size());
    ASSERT_EQ(a.player.size(), b.player.size());
    ASSERT_EQ(a.landmark.size(), b.landmark.size());
    ASSERT_EQ(a.line.size(), b.line.size());
    for (std::size_t i = 0; i < a.ball.size(); ++i) {
        EXPECT_EQ(exact(a.ball[i]), exact(b.ball[i]));
    }
    for (std::size_t i = 0; i < a.player.size(); ++i) {
        const Seen_Player &p = a.player[i], &q = b.player[i];
        EXPECT_EQ(std::make_tuple(p.side, p.number, p.number_known, p.goalie),
                  std::make_tuple(q.side, q.number, q.number_known, q.goalie));
        EXPECT_EQ(exact(p.object), exact(q.object));
    }
    for (std::size_t i = 0; i < a.landmark.size(); ++i) {
        const Seen_Landmark &l = a.landmark[i], &m = b.landmark[i];
        EXPECT_EQ(std::make_tuple(l.kind, l.position_known, l.position.x(), l.position.y()),
                  std::make_tuple(m.kind, m.position_known, m.position.x(), m.position.y()));
        EXPECT_EQ(exact(l.object), exact(m.object));
    }
    for (std::size_t i = 0; i < a.line.size(); ++i) {
        EXPECT_EQ(a.line[i].kind, b.line[i].kind);
        EXPECT_EQ(exact(a.line[i].object), exact(b.line[i].object));
    }
}

struct Client {
    // Side stays 0 until the server's reply to init or reconnect names l or r.
    int side = 0;
    std::string team;
    std::string opponent_name;  // what the store learnt, passed while still empty
};

std::string word_after(const std::string& text, std::string::size_type from) {
    // The word ends at a space, at a closing parenthesis or at the end of the text; "(init CapA
    // (version 8.05))" read from index 6 gives CapA.
    const std::string::size_type end = text.find_first_of(" )", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Follows each client's handshake: its team from its init or reconnect request, its side from
// the server's reply.
void follow_handshake(const Recorded_Datagram& d, std::map<std::string, Client>& clients) {
    const std::string text = d.text();
    for (const std::string& head : {"(init "s, "(reconnect "s}) {
        // A text too short to hold a character after the head is skipped, which keeps the indexing
        // below in range.
        if (text.compare(0, head.size(), head) != 0 || text.size() <= head.size()) {
            continue;
        }
        if (!d.from_server) {
            clients[d.client].team = word_after(text, head.size());
        } else if (text[head.size()] == 'l' || text[head.size()] == 'r') {
            clients[d.client].side = text[head.size()] == 'l' ? 1 : 2;
        }
    }
}

// The see that the server sent in a file's line, with the side and team of its client.
struct Recorded_See {
    std::string bytes;
    Client client;
};

Recorded_See recorded_see(const std::string& file, int line) {
    std::map<std::string, Client> clients;
    for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
        // The handshake is followed before the line test, so the client returned already reflects
        // every datagram up to and including this one.
        follow_handshake(d, clients);
        if (d.line == line) {
            return {d.bytes, clients[d.client]};
        }
    }
    // A missing line fails the test but still returns an empty record, so the caller goes on with
    // side 0 and no text.
    ADD_FAILURE() << "no line " << line << " in " << file;
    return {};
}

}  // namespace

TEST(See_Message_Parser, ReadsTheItemsOrRefusesTheMessage) {
    struct Case {
        std::string text;
        int side;
        bool hand_written, format_driven;  // accepted by each
        std::string expected;              // the record of an accepted text
    };
    // t is a prefix that leaves one teammate item open for the number lists in the cases below.
    const std::string t = "(see 7 ((p \"T\" 3) ";
    // With side 1 and own team T, a player of T is ours and any other team is opp. Side 2 mirrors
    // flag positions and renumbers lines, and side 0 leaves positions unknown and refuses lines.
    const Case cases[] = {
        {"(see 0)", 1, true, true, ""},
        {"(see 7 ((b) 10 -20))", 1, true, true, "(b 10 -20)"},
        {"(see 7 ((B) 1.5 170) ((ball) 3 4 -0.1 2))", 1, true, true, "(B 1.5 170) (b 3 4 -0.1 2)"},
        {"(see 7 ((p \"T\" 7 goalie) 10 20 0 0 45 30))", 1, true, true,
         "(p our 7 goalie 10 20 0 0 45 30)"},
        {"(see 7 ((p \"U\" 7 goalie) 10 20 0 0 45 30))", 1, true, true,
         "(p opp 7 goalie 10 20 0 0 45 30)"},
        {"(see 7 ((p) 30 40) ((P) 1 2) ((player T 2) 5))", 1, true, true,
         "(p ? 30 40) (P ? 1 2) (p our 2 5)"},
        {"(see 7 ((p \"T\" 12) 30 40))", 1, false, false, ""},
        {"(see 7 ((p \"T\" 3 keeper) 30 40))", 1, false, false, ""},
        {"(see 7 ((P \"T\") 30 40))", 1, false, false, ""},
        {"(see 7 ((f c t) 20 -10) ((G) 5 80) ((g r) 1 2) ((F) 3 4))", 2, true, true,
         "(f (-0,34) 20 -10) (G ? 5 80) (g (-52.5,-0) 1 2) (F ? 3 4)"},
        {"(see 7 ((f c t) 20 -10) ((f x y) 1 2))", 0, true, true, "(f ? 20 -10) (f ? 1 2)"},
        {"(see 7 ((l t) 12 -60) ((line r) 1 2))", 1, true, true, "(l3 12 -60) (l0 1 2)"},
        {"(see 7 ((l t) 12 -60) ((line r) 1 2))", 2, true, true, "(l1 12 -60) (l2 1 2)"},
        {"(see 7 ((l t) 12 -60))", 0, false, false, ""},
        {"(see 7 ((b x) 1 2))", 1, false, false, ""},
        {"(see 7 ((g c) 1 2))", 1, false, false, ""},
        {"(see 7 ((f) 1 2))", 1, false, false, ""},
        {"(see 7 ((z) 1 2))", 1, false, false, ""},
        {"(see 7 (() 1 2))", 1, false, false, ""},
        // a pointing player: distance, direction and his arm, or all seven numbers
        {"(see 7 ((p \"T\") 44.7 -1 4))", 1, true, true, "(p our 44.7 -1 point4)"},
        {t + "1 2 3 4 5 6 7))", 1, true, false, "(p our 3 1 2 3 4 5 6 point7)"},
        // the tackle mark holds no number
        {"(see 7 ((p \"T\") 44.7 -1 4 t))", 1, true, false, "(p our 44.7 -1 point4 t)"},
        {t + "1 2 3 4 5 6 t))", 1, true, false, "(p our 3 1 2 3 4 5 6 t)"},
        {t + "1 2 3 4 5 6 7 t))", 1, true, false, "(p our 3 1 2 3 4 5 6 point7 t)"},
        {t + "1 2 t))", 1, true, false, "(p our 3 1 2 t)"},
        {t + "1 2 3 4 5 6 7 8))", 1, false, false, ""},
        {t + "t))", 1, false, false, ""},
        {t + "1 t 2))", 1, false, false, ""},
        {t + "1 2 t t))", 1, false, false, ""},
        {t + "1 k))", 1, false, false, ""},
        // outside numbers that are not finite, also once turned into radians
        {t + "nan 2))", 1, false, false, ""},
        {t + "1 inf))", 1, false, false, ""},
        {t + "1e999 2))", 1, false, false, ""},
        {t + "1 1e308))", 1, false, false, ""},
        // the time
        {"(see 99999999999999999999 ((b) 1 2))", 1, false, false, ""},
        {"(see ((b) 1 2))", 1, false, false, ""},
        {"(see )", 1, false, false, ""},
        {"(see", 1, false, false, ""},
        {"(hear 7 ((b) 1 2))", 1, false, false, ""},
        // the end of the text, which is also its first NUL
        {"(see 7 ((b) 1 2))\n", 1, true, true, "(b 1 2)"},
        {"(see 7 ((b) 1 2))\n\n", 1, false, false, ""},
        {"(see 7 ((b) 1 2)) ", 1, true, false, "(b 1 2)"},
        {"(see 7 ((b) 1 2)) x", 1, false, false, ""},
        {"(see 7 ((b) 1 2))\0junk"s, 1, true, true, "(b 1 2)"},
        {"(see 7 ((b) 1 2)\0)"s, 1, false, false, ""},
        {"(see 7 ((b) 1 2)", 1, false, false, ""},
        {"(see 7 ((b) 1 2) ", 1, false, false, ""},
        {"(see 7 ((b", 1, false, false, ""},
    };
    for (const Case& c : cases) {
        for (const Named_Parser& parser : parsers) {
            SCOPED_TRACE(parser.name + (": " + c.text));
            SServer_Message out;
            // No store is passed, and the own team is T.
            const bool accepted = parser.parse(out, nullptr, shared_text(c.text), &c.side, "T");
            // The expected verdict is chosen by comparing function pointers, so each case carries
            // one flag per parser.
            const bool expected =
                parser.parse == parse_see_message ? c.hand_written : c.format_driven;
            ASSERT_EQ(accepted, expected);
            if (accepted) {
                EXPECT_EQ(out.type(), See_Message);
                // Among the accepted texts, only (see 0) carries a time other than 7.
                EXPECT_EQ(out.time(), c.text == "(see 0)" ? 0 : 7);
                EXPECT_EQ(describe(*out.see()), c.expected);
            } else {
                // A refused message must leave no sight record behind.
                EXPECT_FALSE(out.see());
            }
        }
    }
}

TEST(See_Message_Parser, DirectionsAreDegreesInRadians) {
    for (const Named_Parser& parser : parsers) {
        SCOPED_TRACE(parser.name);
        SServer_Message out;
        const int side = 1;
        ASSERT_TRUE(
            parser.parse(out, nullptr, shared_text("(see 3 ((b) 10 -20 0.5 90))"), &side, "T"));
        const Seen_Object& ball = out.see()->ball.at(0);
        // A direction written in degrees is compared as an angle, so -20 and 90 must come back as
        // the same stored values that Degree builds.
        EXPECT_EQ(ball.direction, Degree(-20));
        EXPECT_EQ(ball.direction_change, Degree(90));
        EXPECT_EQ(ball.distance_change, 0.5);
    }
}

TEST(See_Message_Parser, TheOpponentNameStoreLearnsFromTakenOpponentItems) {
    struct Case {
        std::string item;
        std::string expected;  // the store, which starts as "none"
    };
    // Quoted and bare team names both count; an empty quote stores an empty name and a lone quote
    // stores the quote itself. Items of the own team, items without a team and refused items leave
    // the store untouched.
    const Case cases[] = {
        {"((p \"Tolvane\" 7) 1 2)", "Tolvane"},
        {"((p Tolvane) 1 2)", "Tolvane"},
        {"((p \"\") 1 2)", ""},
        {"((p \") 1 2)", "\""},
        {"((p \"Own\" 7) 1 2)", "none"},
        {"((p Own) 1 2)", "none"},
        {"((p) 1 2)", "none"},
        {"((p \"Tolvane\" 12) 1 2)", "none"},  // the item and the message are refused
        // Only a message taken whole names the opponents.
        {"((p \"Evil\" 3) 1 2) ((zz) 1 2)", "none"},
        {"((p \"Evil\" 3) 1 2) ((b) 1e20 2)", "none"},
        {"((p \"Evil\" 3) 1 2) ((p \"Other\" 4) 1 2)", "Other"},
    };
    for (const Case& c : cases) {
        for (const Named_Parser& parser : parsers) {
            SCOPED_TRACE(parser.name + (": " + c.item));
            SServer_Message out;
            std::string store = "none";
            const int side = 1;
            // The own team is Own, so only other names count; the return value is ignored because
            // only the store is checked.
            parser.parse(out, &store, shared_text("(see 1 " + c.item + ")"), &side, "Own");
            EXPECT_EQ(store, c.expected);
        }
    }
}

TEST(See_Message_Parser, LongWordsStayWithinTheirRoom) {
    const int side = 1;
    // The hand-written scanner goes on with a further word after 255 characters.
    const std::string team(255, 'A');
    SServer_Message out;
    std::string store;
    // The 255-character team runs straight into 7 with no space, yet the scanner splits there and
    // reads 7 as the number, so the store holds the 255 letters.
    ASSERT_TRUE(parse_see_message(out, &store, shared_text("(see 1 ((p " + team + "7) 1 2))"),
                                  &side, "Own"));
    EXPECT_EQ(store, team);
    EXPECT_EQ(describe(*out.see()), "(p opp 7 1 2)");

    for (const Named_Parser& parser : parsers) {
        SCOPED_TRACE(parser.name);
        // A 5000-character team, a 5000-character flag word and a run of 5000 spaces all exceed
        // that room, and both parsers must refuse them.
        for (const std::string& item :
             {"((p " + std::string(5000, 'A') + ") 1 2)", "((" + std::string(5000, 'f') + ") 1 2)",
              "((f " + std::string(5000, ' ') + ") 1 2)"}) {
            EXPECT_FALSE(
                parser.parse(out, &store, shared_text("(see 1 " + item + ")"), &side, "Own"));
        }
    }
}

TEST(See_Message_Parser, EveryCutOfARecordedSeeIsRefused) {
    const Recorded_See see = recorded_see("two_teams.txt", 127);
    const std::string text = see.bytes.substr(0, see.bytes.find('\0'));
    // Every prefix, from empty up to one byte short of the text before its NUL, must be refused,
    // so no cut-off see parses as complete.
    for (std::string::size_type length = 0; length < text.size(); ++length) {
        for (const Named_Parser& parser : parsers) {
            SServer_Message out;
            std::string store;
            EXPECT_FALSE(parser.parse(out, &store, shared_text(text.substr(0, length)),
                                      &see.client.side, see.client.team))
                << parser.name << " at " << length;
        }
    }
}

// Spot checks against the recorded text: A3 (left, CapA) sees a teammate, two opponents and
// their goalie; B1 (right, CapB) sees the ball, the opponents' goalie and a line; A2 (left, CapA)
// sees a teammate who points and tackles.
TEST(See_Message_Parser, RecordedSeesBecomeTheirRecords) {
    {
        const Recorded_See see = recorded_see("two_teams.txt", 127);
        SServer_Message out;
        std::string store;
        // The client's side and team come from the replayed handshake, so ours and opp follow that
        // client.
        ASSERT_TRUE(parse_see_message(out, &store, shared_text(see.bytes), &see.client.side,
                                      see.client.team));
        const Sight_Info& sight = *out.see();
        EXPECT_EQ(out.time(), 0);
        EXPECT_TRUE(sight.ball.empty());
        EXPECT_TRUE(sight.line.empty());
        ASSERT_EQ(sight.landmark.size(), 20u);
        EXPECT_EQ(describe(sight.landmark[0]), "f (0,-34) 9.5 18 0 0");
        EXPECT_EQ(describe(sight.landmark[3]), "g (52.5,0) 71.5 31");
        EXPECT_EQ(describe(sight.landmark[5]), "f (36,0) 58 39");
        EXPECT_EQ(describe(sight.landmark[13]), "F ? 2.2 -117");
        EXPECT_EQ(describe(sight.landmark[19]), "f (57.5,20) 87.4 41");
        ASSERT_EQ(sight.player.size(), 3u);
        EXPECT_EQ(describe(sight.player[0]), "p our 2 3 0 0 0 0 0");
        EXPECT_EQ(describe(sight.player[1]), "p opp 1 12.2 0 0 0 0 0");
        EXPECT_EQ(describe(sight.player[2]), "p opp 2 goalie 14.9 0 0 0 180 180");
        EXPECT_EQ(store, "CapB");
    }
    {
        const Recorded_See see = recorded_see("two_teams.txt", 2237);
        // This client plays on the right, so flag positions come back mirrored, which is where the
        // -0 coordinates come from.
        ASSERT_EQ(see.client.side, 2);
        SServer_Message out;
        std::string store;
        ASSERT_TRUE(parse_see_message(out, &store, shared_text(see.bytes), &see.client.side,
                                      see.client.team));
        EXPECT_EQ(out.time(), 131);
        EXPECT_EQ(describe(*out.see()),
                  "(b 12.2 -5 -0 -0) (p opp 1 goalie 22.2 -11 -0 -0.1 178 178) "
                  "(f (52.5,-7.01) 29.1 -23 -0 -0.1) (g (52.5,-0) 27.4 -9) "
                  "(f (52.5,7.01) 27.4 5 -0 0) (f (36,-0) 11.2 -20 -0 -0.2) (f (57.5,-0) 32.5 -8) "
                  "(f (57.5,10) 32.8 9) (f (57.5,20) 36.2 25) (f (57.5,30) 41.7 37) "
                  "(f (57.5,-10) 34.8 -25) (f (57.5,-20) 40 -38) (l0 27.4 88)");
        EXPECT_EQ(store, "CapA");
    }
    {
        const Recorded_See see = recorded_see("two_teams.txt", 1012);
        SServer_Message out;
        // No store is passed, showing that a null one is accepted on real traffic.
        ASSERT_TRUE(parse_see_message(out, nullptr, shared_text(see.bytes), &see.client.side,
                                      see.client.team));
        const Sight_Info& sight = *out.see();
        EXPECT_EQ(out.time(), 3);
        ASSERT_EQ(sight.ball.size(), 1u);
        EXPECT_EQ(describe_ball(sight.ball[0]), "B 0.6 -124");
        ASSERT_EQ(sight.player.size(), 2u);
        EXPECT_EQ(describe(sight.player[0]), "p our 44.7 10");
        EXPECT_EQ(describe(sight.player[1]), "p our 3 2.5 14 -0 0 -169 -169 point-169 t");
        ASSERT_EQ(sight.line.size(), 1u);
        EXPECT_EQ(sight.line[0].kind, 2);
        EXPECT_EQ(sight.landmark.size(), 19u);
        SServer_Message strict;
        // The format-driven reader refuses this see because one player carries a tackle mark.
        EXPECT_FALSE(parse_see_message_scanf(strict, nullptr, shared_text(see.bytes),
                                             &see.client.side, see.client.team));
    }
}

// Every see of the recorded traffic, read with its client's side and team: the hand-written
// scanner takes them all, and the format-driven reader gives the same record for each one it
// takes; it refuses exactly those with a tackle mark or seven numbers.
TEST(See_Message_Parser, EveryRecordedSeeIsReadAndBothParsersAgree) {
    // sees counts every server see, and both counts those the format-driven reader also took.
    int sees = 0;
    int both = 0;
    for (const std::string& file : recorded_file_names()) {
        SCOPED_TRACE(file);
        std::map<std::string, Client> clients;
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            follow_handshake(d, clients);
            if (!d.from_server || d.text().compare(0, 5, "(see ") != 0) {
                continue;
            }
            SCOPED_TRACE("line " + std::to_string(d.line));
            ++sees;
            Client& client = clients[d.client];
            // Every see must come after its client's handshake reply, or the side would still be
            // 0.
            ASSERT_NE(client.side, 0);
            const ref_count_ptr<std::string> text = shared_text(d.bytes);

            SServer_Message hand;
            // A fresh empty store for each see shows which opponent name this see alone yields.
            std::string hand_store;
            ASSERT_TRUE(parse_see_message(hand, &hand_store, text, &client.side, client.team));
            // Keeps the first non-empty name a client learns, so later sees cannot overwrite it.
            if (client.opponent_name.empty()) {
                client.opponent_name = hand_store;
            }

            bool strict_refusal = false;
            for (const Seen_Player& p : hand.see()->player) {
                // Face and pointing both known means the seven-number form, because the
                // three-number form carries only distance, direction and pointing.
                strict_refusal |= p.object.tackling || (p.object.face_direction_known &&
                                                        p.object.pointing_direction_known);
            }
            SServer_Message scanf;
            std::string scanf_store;
            const bool taken =
                parse_see_message_scanf(scanf, &scanf_store, text, &client.side, client.team);
            // The prediction drawn from the hand-written record must match the format-driven
            // verdict exactly.
            EXPECT_EQ(taken, !strict_refusal);
            if (taken) {
                ++both;
                EXPECT_EQ(scanf.time(), hand.time());
                EXPECT_EQ(scanf_store, hand_store);
                expect_same_sight(*hand.see(), *scanf.see());
            }
        }
        for (const auto& [label, client] : clients) {
            if (!client.opponent_name.empty()) {
                // No client may learn its own team as the opponents'.
                EXPECT_NE(client.opponent_name, client.team) << label;
            }
        }
        if (file == "two_teams.txt") {
            for (const char* label : {"G", "A2", "A3"}) {
                EXPECT_EQ(clients[label].opponent_name, "CapB") << label;
            }
            EXPECT_EQ(clients["B1"].opponent_name, "CapA");
            EXPECT_EQ(clients["B2"].opponent_name, "");  // B2, the goalie, never sees one
        }
    }
    // The totals pin the corpus: 5222 sees, of which the format-driven reader may refuse at most
    // 19.
    EXPECT_EQ(sees, 5222);
    EXPECT_GT(both, sees - 20);
}
