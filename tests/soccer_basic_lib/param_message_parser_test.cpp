/*
 * Exercises the server_param, player_param and player_type parsers on two forms: the named form,
 * whose items come as "(name value)" in any order, and the positional form, whose values come by
 * place. parse clears the holder and plants time -1, so every test can see the parser set time 0.
 * expect_rejected also wants a false return, an unknown holder and time 0. The positional
 * server_param text is generated through Server_Param_Info::for_each_value, so its place numbers
 * and value types follow the record's own field order. The last test runs all three parsers over
 * the recorded corpus and checks both the counts and values read independently of the parsers.
 */
#include "soccer_basic_lib/param_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Parser = bool (*)(SServer_Message&, const ref_count_ptr<std::string>&);

// The holder starts with a time that the parsers must replace by 0.
bool parse(Parser parser, SServer_Message& out, const std::string& text) {
    out.clear();
    out.set_time(-1);
    // The parsers take the raw text through a ref_count_ptr, so each call wraps a fresh copy.
    return parser(out, ref_count_ptr<std::string>(new std::string(text)));
}

void expect_rejected(Parser parser, const std::string& text) {
    SCOPED_TRACE(text);
    SServer_Message out;
    EXPECT_FALSE(parse(parser, out, text));
    // A rejected message must also leave the holder unknown rather than half filled.
    EXPECT_TRUE(out.unknown());
    EXPECT_EQ(out.time(), 0);
}

// The value of "(name value)" in a recorded text, read independently of the parsers.
double recorded_value(const std::string& text, const std::string& name) {
    // The search includes the trailing blank so that one name cannot match a longer name it
    // begins. The value starts name.size() + 2 past the match: for "(id 3)" at 0, strtod begins at
    // offset 3 and reads 3.
    const std::string::size_type at = text.find("(" + name + " ");
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? 0.0
                                   : std::strtod(text.c_str() + at + name.size() + 2, nullptr);
}

// The 98 positional values: place i holds i for an integer and i + 0.25 for a real.
std::string positional_server_param(int count) {
    // The default record is used only for its field order and field types; its values are never
    // read.
    Server_Param_Info layout;
    std::string text = "(server_param";
    int place = 0;
    // The generic lambda sees each field's own type, so an int at place 56 writes "56" while a
    // double at place 9 writes "9.25".
    layout.for_each_value([&](auto& value) {
        ++place;
        // Places past count are skipped, so a count of 97 yields a text one value short.
        if (place <= count) {
            const bool real = std::is_same<std::decay_t<decltype(value)>, double>::value;
            text += " " + std::to_string(place) + (real ? ".25" : "");
        }
    });
    return text + ")";
}

}  // namespace

TEST(Parse_Server_Param_Message, NamedFormKeepsTheThreeValuesAndTackleDistMeansVersion8) {
    struct Case {
        std::string items;
        int version;
    };
    // The first case has no tackle_dist and reads as version 7, while the second has one and reads
    // as 8. Both also hold unknown names, string values containing blanks and parentheses, and
    // blanks inside items, all of which must be passed over.
    const Case cases[] = {
        {"(audio_cut_dist 50)(stamina_max 4000) (stamina_inc_max 45)"
         "(game_log_fixed_name \"rcssserver\")(kick_power_rate 0.027)(maxpower 100)",
         7},
        {" ( stamina_inc_max 45 ) (tackle_dist 2)(stamina_max 4000)(kick_power_rate 0.027)"
         "(text_log_dir \"./my logs (old)\")",
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // The NUL ends the text, so the "junk" after it must be ignored.
        const std::string text = "(server_param " + c.items + ")" + std::string(1, '\0') + "junk";
        // The item parser and the full message parser must agree on both cases.
        for (Parser parser : {parse_server_param_items, parse_server_param_message}) {
            SServer_Message out;
            ASSERT_TRUE(parse(parser, out, text));
            EXPECT_EQ(out.type(), Server_Param_Message);
            EXPECT_EQ(out.time(), 0);
            const Server_Param_Info& info = *out.server_param();
            EXPECT_EQ(info.version, c.version);
            EXPECT_EQ(info.stamina_max, 4000.0);
            EXPECT_EQ(info.stamina_inc_max, 45.0);
            EXPECT_EQ(info.kick_power_rate, 0.027);
        }
    }
}

TEST(Parse_Server_Param_Message, RejectsTextsThatNeitherFormReads) {
    // Each text breaks one rule: a list as a value, a message never closed, an item with no value
    // or with two values, an unended string, a non-finite or overflowing number, a letter after a
    // number, a word where a number belongs, a NUL before the last ')', a wrong head word, or no
    // text at all.
    const std::string texts[] = {
        "(server_param (stamina_max 4000)(wind (a b)))",
        "(server_param (stamina_max 4000)",
        "(server_param (stamina_max 4000)(foo))",
        "(server_param (foo 1 2))",
        "(server_param (text_log_dir \"unended))",
        "(server_param (stamina_max nan))",
        "(server_param (kick_power_rate 1e999))",
        "(server_param (stamina_inc_max -inf))",
        "(server_param (stamina_max 4000x))",
        "(server_param (tackle_dist two))",
        std::string("(server_param (stamina_max 4000)\0)", 34),
        "(server_params (stamina_max 4000))",
        "",
    };
    for (const std::string& text : texts) {
        expect_rejected(parse_server_param_message, text);
    }
}

TEST(Parse_Server_Param_Message, PositionalFormKeepsAll98ValuesByPlace) {
    SServer_Message out;
    // Reading the generated text puts stamina_max at place 9, stamina_inc_max at place 10 and
    // kick_power_rate at place 34, hence 9.25, 10.25 and 34.25. The positional form carries no
    // version, so version stays -1.
    ASSERT_TRUE(parse(parse_server_param_message, out, positional_server_param(98)));
    EXPECT_EQ(out.time(), 0);
    Server_Param_Info info = *out.server_param();
    EXPECT_EQ(info.version, -1);
    EXPECT_EQ(info.stamina_max, 9.25);
    EXPECT_EQ(info.stamina_inc_max, 10.25);
    EXPECT_EQ(info.kick_power_rate, 34.25);
    int place = 0;
    // Each field is compared with its own place, so a misplaced field shows up by its place
    // number.
    info.for_each_value([&](auto& value) {
        ++place;
        const bool real = std::is_same<std::decay_t<decltype(value)>, double>::value;
        EXPECT_EQ(value, place + (real ? 0.25 : 0.0)) << "place " << place;
    });
    EXPECT_EQ(place, Server_Param_Info::value_count);
}

TEST(Parse_Server_Param_Message, PositionalFormRejectsMissingOrUnreadableValues) {
    const std::string full = positional_server_param(98);
    // The blanks on both sides make each pattern match only one whole value. Place 56 holds an
    // int, and places 9 and 10 hold reals.
    const std::pair<std::string, std::string> replaced[] = {
        {" 56 ", " 56.5 "},         // a real in an integer place
        {" 59 ", " 99999999999 "},  // beyond int
        {" 9.25 ", " nan "},
        {" 10.25 ", " 1e400 "},
    };
    expect_rejected(parse_server_param_message, positional_server_param(97));
    // Drops the final ')' from the full text.
    expect_rejected(parse_server_param_message, full.substr(0, full.size() - 1));
    for (const auto& r : replaced) {
        std::string text = full;
        text.replace(text.find(r.first), r.first.size(), r.second);
        expect_rejected(parse_server_param_message, text);
    }
}

namespace {

// The player_param items as the real server sends them: by name, alphabetically.
const std::string named_player_param =
    "(player_param (dash_power_rate_delta_max 0.5)(dash_power_rate_delta_min -0.5)"
    "(effort_max_delta_factor -0.004)(effort_min_delta_factor -0.003)"
    "(extra_stamina_delta_max 50)(extra_stamina_delta_min 1)(inertia_moment_delta_factor 25)"
    "(kick_rand_delta_factor 1.5)(kickable_margin_delta_max 0.1)(kickable_margin_delta_min -0.1)"
    "(new_dash_power_rate_delta_max 0.0008)(new_dash_power_rate_delta_min -0.0012)"
    "(new_stamina_inc_max_delta_factor -6000)(player_decay_delta_max 0.2)"
    "(player_decay_delta_min -0.2)(player_size_delta_factor -100)"
    "(player_speed_max_delta_max 0.25)(player_speed_max_delta_min -0.25)(player_types 18)"
    "(pt_max 1)(random_seed 42)(stamina_inc_max_delta_factor 3)(subs_max 3))";

// The same values in the older positional form, which has no seed and no newer ranges.
const std::string positional_player_param =
    "(player_param 18 3 1 -0.25 0.25 3 -0.2 0.2 25 -0.5 0.5 -100 -0.1 0.1 1.5 1 50 -0.004 "
    "-0.003)";

// Checks the values that the named and positional forms both carry. Listing (read, expected) pairs
// lets a failure give the index of the field that is off.
void expect_player_param_values(const Player_Param_Info& info) {
    EXPECT_EQ(info.player_types, 18);
    EXPECT_EQ(info.subs_max, 3);
    EXPECT_EQ(info.pt_max, 1);
    // The first of each pair is the value read and the second the value expected.
    const std::vector<std::pair<double, double>> reals = {
        {info.player_speed_max_delta_min, -0.25}, {info.player_speed_max_delta_max, 0.25},
        {info.stamina_inc_max_delta_factor, 3},   {info.player_decay_delta_min, -0.2},
        {info.player_decay_delta_max, 0.2},       {info.inertia_moment_delta_factor, 25},
        {info.dash_power_rate_delta_min, -0.5},   {info.dash_power_rate_delta_max, 0.5},
        {info.player_size_delta_factor, -100},    {info.kickable_margin_delta_min, -0.1},
        {info.kickable_margin_delta_max, 0.1},    {info.kick_rand_delta_factor, 1.5},
        {info.extra_stamina_delta_min, 1},        {info.extra_stamina_delta_max, 50},
        {info.effort_max_delta_factor, -0.004},   {info.effort_min_delta_factor, -0.003},
    };
    for (std::size_t i = 0; i < reals.size(); ++i) {
        EXPECT_EQ(reals[i].first, reals[i].second) << "real " << i;
    }
}

}  // namespace

TEST(Parse_Player_Param_Message, NamedFormInAnyOrderKnowsTheSeed) {
    SServer_Message out;
    ASSERT_TRUE(parse(parse_player_param_message, out, named_player_param));
    EXPECT_EQ(out.type(), Player_Param_Message);
    EXPECT_EQ(out.time(), 0);
    const Player_Param_Info& info = *out.player_param();
    expect_player_param_values(info);
    EXPECT_TRUE(info.random_seed_known);
    EXPECT_EQ(info.random_seed, 42);
    EXPECT_EQ(info.new_dash_power_rate_delta_min, -0.0012);
    EXPECT_EQ(info.new_dash_power_rate_delta_max, 0.0008);
    EXPECT_EQ(info.new_stamina_inc_max_delta_factor, -6000.0);
}

// The positional form leaves the seed unknown and 0, and leaves the newer factor at 0.
TEST(Parse_Player_Param_Message, PositionalFormHasNoSeed) {
    SServer_Message out;
    ASSERT_TRUE(parse(parse_player_param_message, out, positional_player_param));
    const Player_Param_Info& info = *out.player_param();
    expect_player_param_values(info);
    EXPECT_FALSE(info.random_seed_known);
    EXPECT_EQ(info.random_seed, 0);
    EXPECT_EQ(info.new_stamina_inc_max_delta_factor, 0.0);
}

TEST(Parse_Player_Param_Message, UnknownItemsAndOlderServersMissingTheNewerRangesAreRead) {
    // Replaces everything from the first "(new_" item up to "(player_decay_delta_max", which are
    // the three new_ items, with two unknown items, one of them holding a string. The read must
    // still succeed, with the missing values left at 0.
    std::string text = named_player_param;
    text.replace(text.find("(new_"), text.find("(player_decay_delta_max") - text.find("(new_"),
                 "(some_future_range 0.5)(future_name \"text\")");
    SServer_Message out;
    ASSERT_TRUE(parse(parse_player_param_message, out, text));
    expect_player_param_values(*out.player_param());
    EXPECT_EQ(out.player_param()->new_dash_power_rate_delta_max, 0.0);
}

TEST(Parse_Player_Param_Message, RejectsMissingOrUnreadableValues) {
    // In the named form, dropping random_seed or pt_max is refused, as are an exponent in an int,
    // overflowing ints, non-finite reals, an unreadable value, and a missing closing parenthesis
    // on either the message or an item.
    const std::pair<std::string, std::string> replaced[] = {
        {"(random_seed 42)", ""},
        {"(pt_max 1)", ""},
        {"(player_types 18)", "(player_types 1e3)"},
        {"(player_types 18)", "(player_types 99999999999)"},
        {"(random_seed 42)", "(random_seed 99999999999999999999)"},
        {"(subs_max 3)", "(subs_max nan)"},
        {"(inertia_moment_delta_factor 25)", "(inertia_moment_delta_factor inf)"},
        {"(new_stamina_inc_max_delta_factor -6000)", "(new_stamina_inc_max_delta_factor x)"},
        {"(subs_max 3))", "(subs_max 3)"},
        {"(pt_max 1)", "(pt_max 1"},
    };
    for (const auto& r : replaced) {
        std::string text = named_player_param;
        text.replace(text.find(r.first), r.first.size(), r.second);
        expect_rejected(parse_player_param_message, text);
    }
    // The first 40 characters keep eight values, the last of them a cut-off "0.2", which is too
    // few for the positional form.
    expect_rejected(parse_player_param_message, positional_player_param.substr(0, 40) + ")");
    std::string cut_by_nul = named_player_param;
    // The last ')' becomes a NUL and another ')' is appended after it. The parser must stop at the
    // NUL and so find the message unclosed.
    cut_by_nul[cut_by_nul.size() - 1] = '\0';
    expect_rejected(parse_player_param_message, cut_by_nul + ")");
}

TEST(Parse_Player_Type_Message, BothFormsFillTheRecordInOrder) {
    // The three texts are the named form in record order, the named form reversed with an unknown
    // item added, and the positional form. All three must give the same record.
    const std::string texts[] = {
        "(player_type (id 3)(player_speed_max 1.1)(stamina_inc_max 2.2)(player_decay 3.3)"
        "(inertia_moment 4.4)(dash_power_rate 5.5)(player_size 6.6)(kickable_margin 7.7)"
        "(kick_rand 8.8)(extra_stamina 9.9)(effort_max 10.1)(effort_min 11.1))",
        "(player_type (effort_min 11.1)(effort_max 10.1)(extra_stamina 9.9)(kick_rand 8.8)"
        "(kickable_margin 7.7)(player_size 6.6)(dash_power_rate 5.5)(inertia_moment 4.4)"
        "(player_decay 3.3)(stamina_inc_max 2.2)(player_speed_max 1.1)(id 3)(future 1))",
        "(player_type 3 1.1 2.2 3.3 4.4 5.5 6.6 7.7 8.8 9.9 10.1 11.1)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        SServer_Message out;
        ASSERT_TRUE(parse(parse_player_type_message, out, text));
        EXPECT_EQ(out.type(), Player_Type_Message);
        EXPECT_EQ(out.time(), 0);
        const Player_Type_Info& t = *out.player_type();
        EXPECT_EQ(t.id, 3);
        // The values are listed in record order, matching the order of expected.
        const double values[] = {t.player_speed_max, t.stamina_inc_max, t.player_decay,
                                 t.inertia_moment,   t.dash_power_rate, t.player_size,
                                 t.kickable_margin,  t.kick_rand,       t.extra_stamina,
                                 t.effort_max,       t.effort_min};
        const double expected[] = {1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8, 9.9, 10.1, 11.1};
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(values[i], expected[i]) << "value " << i;
        }
    }
}

TEST(Parse_Player_Type_Message, RejectsMissingOrUnreadableValues) {
    // The rejected texts have too few items, an id that is not an integer, eleven positional
    // values where twelve are needed, a nan, a missing final ')', and an id too large for an int.
    const std::string texts[] = {
        "(player_type (id 3)(player_speed_max 1.1))",
        "(player_type (id 3.5)(player_speed_max 1.1)(stamina_inc_max 2.2)(player_decay 3.3)"
        "(inertia_moment 4.4)(dash_power_rate 5.5)(player_size 6.6)(kickable_margin 7.7)"
        "(kick_rand 8.8)(extra_stamina 9.9)(effort_max 10.1)(effort_min 11.1))",
        "(player_type 3 1.1 2.2 3.3 4.4 5.5 6.6 7.7 8.8 9.9 10.1)",
        "(player_type 3 1.1 2.2 3.3 4.4 nan 6.6 7.7 8.8 9.9 10.1 11.1)",
        "(player_type 3 1.1 2.2 3.3 4.4 5.5 6.6 7.7 8.8 9.9 10.1 11.1",
        "(player_type 4294967299 1.1 2.2 3.3 4.4 5.5 6.6 7.7 8.8 9.9 10.1 11.1)",
    };
    for (const std::string& text : texts) {
        expect_rejected(parse_player_type_message, text);
    }
}

TEST(Parameter_Parsers, ReadEveryRecordedParameterMessage) {
    // These names are in the same order as the values array built below, so recorded_value can
    // check each field by index.
    const std::vector<std::string> type_values = {
        "player_speed_max", "stamina_inc_max", "player_decay",    "inertia_moment",
        "dash_power_rate",  "player_size",     "kickable_margin", "kick_rand",
        "extra_stamina",    "effort_max",      "effort_min"};
    std::set<int> ids;
    int server_params = 0;
    int player_params = 0;
    for (const std::string& file : recorded_file_names()) {
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            // text is used for prefix matching and for the independent reads, while the raw bytes
            // are what the parsers receive.
            const std::string text = d.text();
            if (!d.from_server) {
                continue;
            }
            SCOPED_TRACE(file + " line " + std::to_string(d.line));
            SServer_Message out;
            const ref_count_ptr<std::string> raw(new std::string(d.bytes));
            // rfind with position 0 is a starts-with test.
            if (text.rfind("(server_param ", 0) == 0) {
                ++server_params;
                ASSERT_TRUE(parse_server_param_message(out, raw));
                const Server_Param_Info& info = *out.server_param();
                EXPECT_EQ(info.version, 8);
                EXPECT_EQ(info.stamina_max, 8000.0);
                EXPECT_EQ(info.stamina_inc_max, 45.0);
                EXPECT_EQ(info.kick_power_rate, 0.027);
            } else if (text.rfind("(player_param ", 0) == 0) {
                ++player_params;
                ASSERT_TRUE(parse_player_param_message(out, raw));
                EXPECT_EQ(out.player_param()->player_types, 18);
                EXPECT_EQ(out.player_param()->random_seed, 42);
            } else if (text.rfind("(player_type ", 0) == 0) {
                ASSERT_TRUE(parse_player_type_message(out, raw));
                const Player_Type_Info& t = *out.player_type();
                const double values[] = {t.player_speed_max, t.stamina_inc_max, t.player_decay,
                                         t.inertia_moment,   t.dash_power_rate, t.player_size,
                                         t.kickable_margin,  t.kick_rand,       t.extra_stamina,
                                         t.effort_max,       t.effort_min};
                // recorded_value reads the number with strtod straight from the text, without the
                // parser.
                EXPECT_EQ(t.id, recorded_value(text, "id"));
                for (std::size_t i = 0; i < type_values.size(); ++i) {
                    EXPECT_EQ(values[i], recorded_value(text, type_values[i])) << type_values[i];
                }
                ids.insert(t.id);
            }
        }
    }
    // The counts pin down what the corpus holds. Eighteen distinct ids, running from 0 to 17, show
    // that every player type was read.
    EXPECT_EQ(server_params, 31);
    EXPECT_EQ(player_params, 31);
    EXPECT_EQ(ids.size(), 18u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 17);
}
