/*
 * Tests `generate_see_message`, which writes the see datagram an observer would receive from a
 * `See_World`. The main test rebuilds worlds from recorded full-state messages and compares the
 * generated text item by item with the recorded see of the same cycle. An item that differs only
 * in a detail the server draws at random, at a distance where that draw happens, counts as a
 * match. Further tests build worlds from recorded move positions or by hand and check view width,
 * name detail by distance, the mirrored right side, the datagram ending, noise-free output and low
 * view quality.
 */
#include "see_generator.h"

#include "protocol_corpus.h"
#include "xy.h"

#include "soccer_basic_lib/fullstate_message_parser.h"
#include "soccer_basic_lib/see_message_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps text in the shared pointer type that the message parsers take.
ref_count_ptr<std::string> shared_text(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

// One item of a see message: the words of its name and its numbers, as written.
struct See_Item {
    std::vector<std::string> name;
    std::vector<std::string> values;
};

// Splits on whitespace, so repeated spaces produce no empty words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Joins with single spaces, with no leading space before the first part.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

// Rebuilds an item in see syntax for failure messages, for example "((b) 5 37 1 0)".
std::string describe(const See_Item& item) {
    return "((" + joined(item.name) + ") " + joined(item.values) + ")";
}

// The items of a see text "(see T ((name) v ...) ...)"; names hold no parentheses.
std::vector<See_Item> see_items(const std::string& text) {
    // Each item starts at "((". Its name runs up to the next ')', and its values run from there to
    // the ')' after that. For example, "((f c) 0 0 0 0) ((b) 5 37 1 0)" yields the items (f c | 0
    // 0 0 0) and (b | 5 37 1 0). The search resumes after each item's end.
    std::vector<See_Item> items;
    std::string::size_type at = text.find("((");
    while (at != std::string::npos) {
        const std::string::size_type name_end = text.find(')', at + 2);
        const std::string::size_type item_end = text.find(')', name_end + 1);
        items.push_back({words(text.substr(at + 2, name_end - at - 2)),
                         words(text.substr(name_end + 1, item_end - name_end - 1))});
        at = text.find("((", item_end);
    }
    return items;
}

// True when every word of the shorter list equals the word at the same place in the longer one; an
// empty shorter list is a prefix of anything.
bool is_prefix(const std::vector<std::string>& shorter, const std::vector<std::string>& longer) {
    if (shorter.size() > longer.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shorter.size(); ++i) {
        if (shorter[i] != longer[i]) {
            return false;
        }
    }
    return true;
}

// `Random_Detail` is an item pair that differs only in what the server may randomly leave out at
// that distance.
enum class Item_Match { Exact, Random_Detail, Different };

// The server draws the details of an object between 20 and 40 m and a player's team name between
// 40 and 60 m; the generator takes the likelier outcome. Items that differ only there, at a
// reported distance in that band (with room for the rounding), are not faults.
Item_Match compare_items(const See_Item& generated, const See_Item& recorded) {
    if (generated.name == recorded.name && generated.values == recorded.values) {
        return Item_Match::Exact;
    }
    // The side with fewer values and the side with fewer name words are picked separately, since
    // the generator and the recording may each be the shorter one.
    const bool fewer_values = generated.values.size() <= recorded.values.size();
    const See_Item& few_values = fewer_values ? generated : recorded;
    const See_Item& many_values = fewer_values ? recorded : generated;
    const bool fewer_words = generated.name.size() <= recorded.name.size();
    const std::vector<std::string>& few_words = fewer_words ? generated.name : recorded.name;
    const std::vector<std::string>& many_words = fewer_words ? recorded.name : generated.name;
    // Beyond an exact match, the pair must share its first name word and have shorter lists that
    // are prefixes of the longer ones. The shorter value list must hold at least distance and
    // direction. Only player items may differ in their names. Any other difference is a fault.
    if (few_values.values.size() < 2 || few_words.empty() ||
        generated.name[0] != recorded.name[0] ||
        !is_prefix(few_values.values, many_values.values) || !is_prefix(few_words, many_words) ||
        (generated.name[0] != "p" && generated.name != recorded.name)) {
        return Item_Match::Different;
    }
    // The distance is read from the recorded item, so the band test uses what the server reported.
    const double distance = std::stod(recorded.values[0]);
    // Details differ when the value lists differ in length, or when both names carry a team but
    // one adds the number or goalie word. For example, (p "Opp") against (p "Opp" 5 goalie) counts
    // as a detail difference, not a team difference.
    const bool details_differ = few_values.values.size() != many_values.values.size() ||
                                (few_words.size() != many_words.size() && few_words.size() >= 2);
    // The team differs when one name is the bare "p" and the other names a team.
    const bool team_differs = few_words.size() == 1 && many_words.size() > 1;
    // The bands of 19 to 42 and 38 to 63 are wider than 20 to 40 and 40 to 60 to allow for the
    // rounding of the reported distance. For example, a detail difference at 36.6 passes, but the
    // same difference at 15 is a fault.
    if (details_differ && (distance < 19.0 || distance > 42.0)) {
        return Item_Match::Different;
    }
    if (team_differs && (distance < 38.0 || distance > 63.0)) {
        return Item_Match::Different;
    }
    return Item_Match::Random_Detail;
}

struct Match_Count {
    int exact = 0;
    int random_detail = 0;
    int different = 0;
};

// Compares generated and recorded item by item; reports every difference as a failure.
void compare_see(const std::string& generated, const std::string& recorded, Match_Count& count) {
    const std::vector<See_Item> mine = see_items(generated);
    const std::vector<See_Item> theirs = see_items(recorded);
    // When the item counts differ, item positions no longer line up, so one failure is recorded
    // for the whole see and no items are compared.
    if (mine.size() != theirs.size()) {
        ++count.different;
        ADD_FAILURE() << "items differ\n generated: " << generated << "\n recorded:  " << recorded;
        return;
    }
    for (std::size_t i = 0; i < mine.size(); ++i) {
        switch (compare_items(mine[i], theirs[i])) {
            case Item_Match::Exact:
                ++count.exact;
                break;
            case Item_Match::Random_Detail:
                ++count.random_detail;
                break;
            case Item_Match::Different:
                ++count.different;
                ADD_FAILURE() << "generated " << describe(mine[i]) << ", recorded "
                              << describe(theirs[i]) << "\n in " << recorded;
                break;
        }
    }
}

// Only checks that the generated datagram parses as a see message for the given side and team; a
// null pointer is passed as the parser's first argument.
void expect_parses(const std::string& datagram, int side, const std::string& team) {
    SServer_Message message;
    EXPECT_TRUE(parse_see_message(message, nullptr, shared_text(datagram), &side, team))
        << datagram;
    EXPECT_EQ(message.type(), See_Message);
}

// Fills world from a full state read in absolute coordinates (that is, as the left side sees
// it), for the observer of that side and number. The full state gives the neck relative to the
// body, so turning the right side's world half round leaves the neck as it is.
void world_from_fullstate(const Fullstate_Info& info, int side, int number, See_World& world) {
    // For the right side every position and velocity is negated and every body angle turned by pi,
    // then normalized.
    const double sign = side == 2 ? -1.0 : 1.0;
    const Angle turn = Radian(side == 2 ? Math_Extention::PI : 0.0);
    const auto own_angle = [&turn](const Angle& absolute) {
        return Radian(normalize_angle((absolute + turn).radian(), true));
    };
    const auto add_team = [&](const std::array<Fullstate_Player, 11>& team, const std::string& name,
                              bool observer_team) {
        for (int i = 0; i < Fullstate_Info::players_per_team; ++i) {
            const Fullstate_Player& p = team[static_cast<std::size_t>(i)];
            if (!p.known) {
                continue;
            }
            // The observer's own entry fills the world's position, velocity and angles and is kept
            // out of the list of seen players.
            if (observer_team && i + 1 == number) {
                world.position = p.coordinate * sign;
                world.velocity = p.velocity * sign;
                world.body_angle = own_angle(p.body_angle);
                // The neck is copied unchanged because it is relative to the body, which the half
                // turn does not affect.
                world.neck_angle = p.neck_angle;
                continue;
            }
            See_World_Player seen;
            seen.team = name;
            seen.number = i + 1;
            seen.goalie = p.goalie;
            seen.position = p.coordinate * sign;
            seen.velocity = p.velocity * sign;
            seen.body_angle = own_angle(p.body_angle);
            seen.neck_angle = p.neck_angle;
            world.players.push_back(seen);
        }
    };
    world.side = side;
    world.players.clear();
    // The full state is parsed for the left side, so `teammate` is the left team, named "CapA",
    // and `opponent` is the right team, "CapB". The observer is in whichever team matches its
    // side.
    add_team(info.teammate, "CapA", side == 1);
    add_team(info.opponent, "CapB", side == 2);
    world.ball_position = info.ball_coordinate * sign;
    world.ball_velocity = info.ball_velocity * sign;
    world.ball_on_field = true;
    world.view_width = info.view_width;
    world.view_quality = info.view_quality;
}

// Names a client in the recording together with the side, team and player number that client plays
// as.
struct Observer {
    const char* client;
    int side;
    const char* team;
    int number;
};

// The recording gives, every cycle, the full state of a left and a right player beside the see
// of that cycle. A see whose full state was followed by a move or a new player before it shows
// a world that the full state does not hold; those are left out.
TEST(See_Generator, ReproducesTheRecordedSeesFromTheFullState) {
    // Both observers are player 1, one on each side, so the mirroring in `world_from_fullstate` is
    // exercised for both sides.
    const Observer observers[] = {{"A1", 1, "CapA", 1}, {"B1", 2, "CapB", 1}};
    const std::vector<Recorded_Datagram> traffic =
        load_recorded_traffic("fullstate_and_game_end.txt");
    Match_Count count;
    int compared = 0;
    int left_out = 0;
    for (const Observer& observer : observers) {
        SCOPED_TRACE(observer.client);
        std::string fullstate;
        bool world_changed = false;
        for (const Recorded_Datagram& d : traffic) {
            // A move or init from any client marks the world as changed until this observer's next
            // full state. Client datagrams are not filtered by observer, because another client's
            // move changes what this one sees.
            if (!d.from_server) {
                const std::string text = d.text();
                world_changed =
                    world_changed || text.rfind("(move", 0) == 0 || text.rfind("(init", 0) == 0;
                continue;
            }
            if (d.client != observer.client) {
                continue;
            }
            const std::string text = d.text();
            // Each full state replaces the last one and clears the change mark.
            if (text.rfind("(fullstate ", 0) == 0) {
                fullstate = text;
                world_changed = false;
                continue;
            }
            // Only sees are compared, and only once a full state has been seen.
            if (text.rfind("(see ", 0) != 0 || fullstate.empty()) {
                continue;
            }
            SCOPED_TRACE(d.line);
            SServer_Message state;
            const int absolute = 1;
            // The stored full state is parsed anew for each see, with side 1, so its coordinates
            // are absolute.
            ASSERT_TRUE(parse_fullstate_message(state, shared_text(fullstate), &absolute, 0));
            long see_time = -1;
            std::istringstream(text.substr(5)) >> see_time;
            // A see is compared only against the full state of its own cycle; sees from a cycle
            // without one are skipped rather than counted as left out.
            if (state.time() != see_time) {
                continue;
            }
            if (world_changed) {
                ++left_out;
                continue;
            }
            See_World world;
            world.time = see_time;
            world.team = observer.team;
            world_from_fullstate(*state.fullstate(), observer.side, observer.number, world);
            const std::string generated = generate_see_message(world);
            expect_parses(generated, observer.side, observer.team);
            // The generated text ends with a NUL that the recorded text lacks, so the last
            // character is cut before comparing.
            compare_see(generated.substr(0, generated.size() - 1), text, count);
            ++compared;
        }
    }
    const int items = count.exact + count.random_detail + count.different;
    std::cout << "see generator against the full state: " << compared << " sees, " << items
              << " items: " << count.exact << " exact, " << count.random_detail
              << " differing only in a random detail, " << count.different << " different; "
              << left_out << " sees left out\n";
    RecordProperty("exact_items", count.exact);
    RecordProperty("random_detail_items", count.random_detail);
    RecordProperty("items", items);
    // At least 700 sees must be compared, no item may differ, and exact items must be more than
    // nine tenths. With 1000 items, for example, more than 900 must match exactly.
    EXPECT_GT(compared, 700);
    EXPECT_EQ(count.different, 0);
    EXPECT_GT(count.exact, items * 9 / 10);
}

// Builds a seen player at a position with a body angle; velocity and neck keep their defaults.
See_World_Player player(const std::string& team, int number, bool goalie, double x, double y,
                        double body_degrees = 0.0) {
    See_World_Player p;
    p.team = team;
    p.number = number;
    p.goalie = goalie;
    p.position = xy(x, y);
    p.body_angle = Degree(body_degrees);
    return p;
}

// Before kick-off the recorded players stand where their move commands put them. A turn carries
// noise, so a turned player's body is one from the range that reproduces every item.
TEST(See_Generator, ReproducesRecordedSeesOfWorldsKnownFromTheMoves) {
    // Each case names one recorded see at time 0 and gives the observer's position and body angle
    // and the other players' positions, taken from their moves. The ball stands at the centre.
    struct Case {
        const char* file;
        int line;
        int side;
        const char* team;
        double x;
        double y;
        double body_degrees;
        std::vector<See_World_Player> players;
    };
    const Case cases[] = {
        // A flag and the ball at exactly 45 degrees of a normal view are out of it.
        {"two_teams.txt",
         139,
         1,
         "CapA",
         -0.45,
         -0.45,
         0,
         {player("CapA", 1, true, -47, 0), player("CapA", 3, false, -3, -0.6),
          player("CapB", 1, false, 3, -37), player("CapB", 2, true, 6, -37)}},
        {"two_teams.txt",
         150,
         1,
         "CapA",
         -3,
         -0.6,
         0,
         {player("CapA", 1, true, -47, 0), player("CapA", 2, false, -0.45, -0.45),
          player("CapB", 1, false, 10, -2), player("CapB", 2, true, 50, 0)}},
        {"two_teams.txt",
         302,
         1,
         "CapA",
         -0.45,
         -0.45,
         169.2,
         {player("CapA", 1, true, -47, 0), player("CapA", 3, false, -3, -0.6),
          player("CapB", 1, false, 10, -2), player("CapB", 2, true, 50, 0)}},
        // The right side: its own goalkeeper close ahead, with his number and the word goalie.
        {"two_teams.txt",
         138,
         2,
         "CapB",
         -3,
         37,
         180,
         {player("CapA", 1, true, 47, 0), player("CapA", 2, false, 0.45, 0.45),
          player("CapA", 3, false, 3, 0.6), player("CapB", 2, true, -6, 37, 180)}},
        // Outside the top touch line and facing in: two lines, r before t.
        {"reconnect_and_errors.txt",
         180,
         1,
         "CapA",
         -6,
         -37,
         31.76,
         {player("CapA", 3, true, -9, -37), player("CapA", 1, false, -10, -5)}},
    };
    // Each recording is loaded once and cached by file name for the cases that share it.
    std::map<std::string, std::vector<Recorded_Datagram>> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.line));
        if (files.count(c.file) == 0) {
            files[c.file] = load_recorded_traffic(c.file);
        }
        std::string recorded;
        // If more than one datagram carried the case's line, the last one would be used.
        for (const Recorded_Datagram& d : files[c.file]) {
            if (d.line == c.line) {
                recorded = d.text();
            }
        }
        // The recorded datagram must be a see at time 0, that is, before kick-off, when the
        // positions given by the moves still hold.
        ASSERT_EQ(recorded.rfind("(see 0 ", 0), 0u) << recorded;
        See_World world;
        world.side = c.side;
        world.team = c.team;
        world.position = xy(c.x, c.y);
        world.body_angle = Degree(c.body_degrees);
        world.ball_position = xy(0, 0);
        world.players = c.players;
        const std::string generated = generate_see_message(world);
        expect_parses(generated, c.side, c.team);
        Match_Count count;
        compare_see(generated.substr(0, generated.size() - 1), recorded, count);
        // Random-detail differences are allowed here as well; only real differences fail.
        EXPECT_EQ(count.different, 0);
    }
}

// An observer at the centre facing the opponents' goal, alone with the ball.
See_World lone_observer() {
    // The observer keeps the world's default position and angles. The ball is off the field, so
    // only fixed objects are seen unless a test adds more.
    See_World world;
    world.time = 7;
    world.team = "Tolvane";
    world.ball_on_field = false;
    return world;
}

// A plain substring test, so an item counts even if it is embedded in a longer one.
bool holds_item(const std::string& datagram, const std::string& item) {
    return datagram.find(item) != std::string::npos;
}

// The half-widths of the cones, as the cases bound them, are below 30 for narrow, below 60 for
// normal and below 100 for wide, with 20, 30 and 60 seen. A ball behind at 2 m still appears as an
// unnamed "(B)" with distance and direction only, but at 3.5 m behind it does not appear at all.
TEST(See_Generator, ViewWidthDecidesWhatIsInViewAndCloseObjectsBehindComeUnnamed) {
    struct Case {
        View_Width width;
        double ball_degrees;
        double ball_distance;
        const char* item;  // null when the ball is not seen
    };
    // The two trailing zeros of a seen ball are its distance and direction change: the ball and
    // the observer are both still.
    const Case cases[] = {
        {View_Width::Narrow, 20, 10, "((b) 10 20 0 0)"}, {View_Width::Narrow, 30, 10, nullptr},
        {View_Width::Normal, 30, 10, "((b) 10 30 0 0)"}, {View_Width::Normal, 60, 10, nullptr},
        {View_Width::Wide, 60, 10, "((b) 10 60 0 0)"},   {View_Width::Wide, 100, 10, nullptr},
        {View_Width::Normal, 180, 2, "((B) 2 180)"},     {View_Width::Normal, -100, 3.5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_degrees);
        See_World world = lone_observer();
        world.view_width = c.width;
        world.ball_on_field = true;
        world.ball_position = D2_Vector(D2_Vector::Pole, c.ball_distance, Degree(c.ball_degrees));
        const std::string datagram = generate_see_message(world);
        if (c.item != nullptr) {
            EXPECT_TRUE(holds_item(datagram, c.item)) << datagram;
        } else {
            // When the ball is out of view neither the named nor the unnamed form may appear.
            EXPECT_FALSE(holds_item(datagram, "(b)") || holds_item(datagram, "(B)")) << datagram;
        }
    }
}

// At 10 and 2 m the item carries team, number, goalie word, body direction 180 and face direction
// 150. An empty team name is written as the observer's own team. At 35 m only the team remains,
// written at the rounded distance 36.6, and at 55 m the bare "p" remains. Each generated datagram
// must also parse.
TEST(See_Generator, PlayerNamesAndDetailsFollowTheDistance) {
    struct Case {
        const char* team;
        double distance;
        const char* item;
    };
    // The seen player faces us with his head turned 30 degrees to his left.
    const Case cases[] = {
        {"Opp", 10, "((p \"Opp\" 5 goalie) 10 0 0 0 180 150)"},
        {"", 10, "((p \"Tolvane\" 5 goalie) 10 0 0 0 180 150)"},
        {"Opp", 35, "((p \"Opp\") 36.6 0)"},
        {"Opp", 55, "((p) 54.6 0)"},
        {"Opp", 2, "((p \"Opp\" 5 goalie) 2 0 0 0 180 150)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        See_World world = lone_observer();
        // A body angle of 180 at a spot ahead of the observer makes the player face it; with the
        // neck at -30 the face direction comes out 150.
        See_World_Player seen = player(c.team, 5, true, c.distance, 0, 180);
        seen.neck_angle = Degree(-30);
        world.players.push_back(seen);
        const std::string datagram = generate_see_message(world);
        EXPECT_TRUE(holds_item(datagram, c.item)) << datagram;
        expect_parses(datagram, 1, world.team);
    }
    // A player 2.5 m behind is out of view but close enough to appear as "(P)" with distance and
    // direction only.
    See_World behind = lone_observer();
    behind.players.push_back(player("Opp", 5, false, -2.5, 0));
    EXPECT_TRUE(holds_item(generate_see_message(behind), "((P) 2.5 180)"));
}

// A right-side observer sees the same absolute field, so the mirrored world gives the same text.
TEST(See_Generator, RightSideSeesItsWorldTurnedHalfRound) {
    // The observer, ball and players all move, so the mirroring must hold for velocities as well
    // as positions.
    See_World left = lone_observer();
    left.position = xy(-12.3, 8.1);
    left.velocity = xy(0.31, -0.12);
    left.body_angle = Degree(23.4);
    left.neck_angle = Degree(-41.2);
    left.ball_on_field = true;
    left.ball_position = xy(-2.2, 1.7);
    left.ball_velocity = xy(1.1, -0.4);
    left.players = {player("Opp", 9, false, -5.1, -3.3, 97.1), player("", 4, false, 7, 20, -12)};
    left.players[0].velocity = xy(-0.2, 0.35);

    // The right-side world is the left one with positions and velocities negated and body angles
    // turned by pi. The observer's neck is left as it is, being relative to the body.
    See_World right = left;
    right.side = 2;
    const auto mirror = [](const D2_Vector& v) { return v * -1.0; };
    const auto turn = [](const Angle& a) {
        return Radian(normalize_angle(a.radian() + Math_Extention::PI, true));
    };
    right.position = mirror(left.position);
    right.velocity = mirror(left.velocity);
    right.body_angle = turn(left.body_angle);
    right.ball_position = mirror(left.ball_position);
    right.ball_velocity = mirror(left.ball_velocity);
    for (See_World_Player& p : right.players) {
        p.position = mirror(p.position);
        p.velocity = mirror(p.velocity);
        p.body_angle = turn(p.body_angle);
    }
    const std::string datagram = generate_see_message(left);
    // Both sides must produce byte-identical text, which must parse for side 1 and side 2 alike.
    EXPECT_EQ(generate_see_message(right), datagram);
    EXPECT_TRUE(holds_item(datagram, "((p \"Opp\" 9)"));
    EXPECT_TRUE(holds_item(datagram, "((b)"));
    expect_parses(datagram, 1, left.team);
    expect_parses(datagram, 2, left.team);
}

TEST(See_Generator, DatagramEndsWithOneNulAndNoNewline) {
    const std::string datagram = generate_see_message(lone_observer());
    ASSERT_GE(datagram.size(), 2u);
    // The observer's default spot is the centre, so the centre flag is at distance 0 and comes
    // first, at time 7 from `lone_observer`.
    EXPECT_EQ(datagram.rfind("(see 7 ((f c) 0 0 0 0) ((f r t) ", 0), 0u) << datagram;
    // The datagram ends with the closing parenthesis and exactly one NUL, which is its only NUL.
    EXPECT_EQ(datagram.substr(datagram.size() - 2), std::string(")\0", 2));
    EXPECT_EQ(datagram.find('\0'), datagram.size() - 1);
    // The right line, 52.5 m away at 90 degrees, is the last item, followed by the see's own
    // closing parenthesis.
    EXPECT_TRUE(holds_item(datagram, " ((l r) 52.5 90))")) << datagram;
}

TEST(See_Generator, NoiseFreeValuesAreExactAndLowQualityGivesDirectionsOnly) {
    See_World world = lone_observer();
    world.ball_on_field = true;
    world.ball_position = xy(4, 3);
    world.ball_velocity = xy(0.8, 0.6);
    // The second argument asks for noise-free output. The ball at (4, 3) is at distance 5 and
    // direction atan2(3, 4) ≈ 36.87 degrees. Its velocity (0.8, 0.6) points straight away from the
    // observer, so the distance change is 0.8·0.8 + 0.6·0.6 = 1 and the direction change is 0.
    const std::string exact = generate_see_message(world, true);
    EXPECT_TRUE(holds_item(exact, "((b) 5 36.86989765 1 0)")) << exact;
    EXPECT_TRUE(holds_item(exact, "((l r) 52.5 90)")) << exact;
    // Default output rounds the same ball to distance 5 and direction 37.
    EXPECT_TRUE(holds_item(generate_see_message(world), "((b) 5 37 1 0)"));

    SServer_Message message;
    const int left = 1;
    // Parsing the exact text must give back distance 5 and direction atan2(3, 4) to within 1e-9.
    ASSERT_TRUE(parse_see_message(message, nullptr, shared_text(exact), &left, world.team));
    ASSERT_EQ(message.see()->ball.size(), 1u);
    EXPECT_DOUBLE_EQ(message.see()->ball[0].distance, 5.0);
    EXPECT_NEAR(message.see()->ball[0].direction.radian(), std::atan2(3.0, 4.0), 1e-9);

    // At low view quality each item carries only its direction, as the ball at 37, the right goal
    // at 0 and the right line at 90 show.
    world.view_quality = View_Quality::Low;
    const std::string low = generate_see_message(world);
    EXPECT_TRUE(holds_item(low, "((b) 37)")) << low;
    EXPECT_TRUE(holds_item(low, "((g r) 0)")) << low;
    EXPECT_TRUE(holds_item(low, "((l r) 90)")) << low;
    expect_parses(low, 1, world.team);
}

}  // namespace
