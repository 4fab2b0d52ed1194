/*
 * Tests parse_server_message as a dispatcher: which kind each text becomes, what time it records,
 * that the raw text is kept in every case, and how change_player_type and the see-reader flag
 * behave. Recorded traffic is replayed per client. Client_State takes the team name from the
 * client's own init or reconnect, the side and number from the server's replies, and the first
 * opponent name that a parse stores, and all of these are passed back as context. A last test
 * mutates real datagrams at random for three seconds and checks only that parsing always keeps the
 * raw text, leaving crashes and bad reads to the sanitizers.
 */
#include "soccer_basic_lib/server_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

ref_count_ptr<std::string> held(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

// The opponent storage is null, so no opponent name is recorded. The side defaults to 1.
SServer_Message parsed(const std::string& text, int side = 1) {
    SServer_Message out;
    parse_server_message(out, nullptr, held(text), &side, "Tolvane", 3, true);
    return out;
}

// What one recorded client knows when a datagram reaches it.
struct Client_State {
    std::string team;
    int side = 0;
    int number = -1;
    std::string opponent;
};

// The kind each datagram of the real server must become, by its opening words; -1 for those
// that may stay unknown.
int expected_kind(const std::string& text) {
    const std::pair<const char*, int> kinds[] = {
        {"(see ", See_Message},
        {"(sense_body ", Sense_Body_Message},
        {"(server_param ", Server_Param_Message},
        {"(player_param ", Player_Param_Message},
        {"(player_type ", Player_Type_Message},
        {"(fullstate ", Fullstate_Message},
        {"(error ", Server_Response_Message},
        {"(ok ", Server_Response_Message},
        {"(warning ", Server_Response_Message},
        {"(change_player_type ", Change_Player_Type_Message},
    };
    for (const auto& kind : kinds) {
        // A starts-with test. The trailing blank in each prefix keeps "(see " from matching
        // "(see_global".
        if (text.compare(0, std::char_traits<char>::length(kind.first), kind.first) == 0) {
            return kind.second;
        }
    }
    if (text.compare(0, 6, "(hear ") == 0) {
        const std::size_t after_time = text.find(' ', 6);
        const bool referee =
            after_time != std::string::npos && text.compare(after_time, 9, " referee ") == 0;
        return referee ? Referee_Message : Hear_Message;
    }
    return -1;
}

}  // namespace

TEST(Parse_Server_Message, SortsTextsByTheirOpeningWords) {
    struct Case {
        std::string text;
        SServer_Message_Type type;
        long time;
    };
    // Empty text and a lone NUL are Empty_Message with time -1. A time once read is kept even when
    // the rest fails, as in "(see 10 ((b) k))". A trailing NUL is accepted but trailing text is
    // not. A see_global with a negative or too-large time stays unknown with time -1.
    const Case cases[] = {
        {"", Empty_Message, -1},
        {std::string("\0", 1), Empty_Message, -1},
        {"(see 10)", See_Message, 10},
        {"(see)", Unknown_Message, -1},
        {"(see 10 ((b) k))", Unknown_Message, 10},
        {"(hear 5 referee play_on)", Referee_Message, 5},
        {"(hear 5 self \"x\")", Hear_Message, 5},
        {std::string("(error illegal_command_form)\0", 29), Server_Response_Message, -1},
        {"(error illegal_command_form) x", Unknown_Message, -1},
        {"(error illegal_command_form extra)", Unknown_Message, -1},
        {"(ok compression 3)", Server_Response_Message, -1},
        {"(ok eye on)", Server_Response_Message, -1},
        {"(see_global 12 ((g r) 52.5 0) ((b) 0 0 0 0))", See_Global_Message, 12},
        {"(see_global 12)", See_Global_Message, 12},
        {"(see_global -1 ((b) 0 0 0 0))", Unknown_Message, -1},
        {"(see_global 2000000000 ((b) 0 0 0 0))", Unknown_Message, -1},
        {"(see_global 12x)", Unknown_Message, -1},
        {"(hear 110 (p \"Opp\" 1 goalie) \"Paihs9\")", Hear_Message, 110},
        {std::string("(clang (ver (p \"Opp\" 3) 7 8))") + '\0', Clang_Message, -1},
        {"(clang (ver (p \"Opp\" 3) 7 8)", Unknown_Message, -1},
        {"(clang (ver) x) y", Unknown_Message, -1},
        {"(clang)", Unknown_Message, -1},
        {"(ok say)", Unknown_Message, -1},
        {"(warning compression_unsupported)", Server_Response_Message, -1},
        {"(init l 1 before_kick_off)", Unknown_Message, -1},
        {"(change_player_type 3 1)", Change_Player_Type_Message, -1},
        {"((error x))", Unknown_Message, -1},
        {"(error x", Unknown_Message, -1},
        {")(", Unknown_Message, -1},
        {"\x78\xda\x01\x02", Unknown_Message, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SServer_Message out = parsed(c.text);
        EXPECT_EQ(out.type(), c.type);
        EXPECT_EQ(out.time(), c.time);
        ASSERT_FALSE(out.raw_message().is_null());
        EXPECT_EQ(*out.raw_message(), c.text);  // kept whole, also when unknown
    }
    // An ok response carries the compression level.
    EXPECT_EQ(parsed("(ok compression 3)").server_response()->compression_level, 3);
    EXPECT_EQ(parsed("(warning compression_unsupported)").server_response()->code,
              Warning_Compression_Unsupported);

    SServer_Message out;
    // A null raw pointer together with a null side still yields Empty_Message.
    parse_server_message(out, nullptr, ref_count_ptr<std::string>(), nullptr, "", 0, true);
    EXPECT_EQ(out.type(), Empty_Message);
}

// The server tells a team the new type of its own players only (the first two are recorded).
TEST(Parse_Server_Message, ChangePlayerTypeTellsTheTypeOfOurPlayersOnly) {
    struct Case {
        std::string text;
        int number;
        int type;
        bool ours;
    };
    // With a type given, the change is ours and the type is kept. With only a number, the type is
    // -1 and our_player is false.
    const Case cases[] = {
        {std::string("(change_player_type 2 1)") + '\0', 2, 1, true},
        {std::string("(change_player_type 2)") + '\0', 2, -1, false},
        {"(change_player_type 11 17)", 11, 17, true},
        {"(change_player_type 1 0)", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SServer_Message out = parsed(c.text);
        ASSERT_EQ(out.type(), Change_Player_Type_Message);
        EXPECT_EQ(out.time(), -1);
        const Change_Player_Type_Info& change = *out.change_player_type();
        EXPECT_EQ(change.player_number, c.number);
        EXPECT_EQ(change.player_type, c.type);
        EXPECT_EQ(change.our_player, c.ours);
    }
    // Refused forms include numbers outside 1 to 11, a negative type, extra tokens, words where
    // numbers belong, a missing final ')', and trailing text.
    const char* const malformed[] = {
        "(change_player_type 12 1)",     "(change_player_type 0)",
        "(change_player_type 3 -1)",     "(change_player_type 3 1 2)",
        "(change_player_type 3 x)",      "(change_player_type 3 1",
        "(change_player_type 3 1) x",    "(change_player_type 3 )",
        "(change_player_type 3x)",       "(change_player_type l 3 goalie)",
        "(change_player_type 3 goalie)", "(change_player_type )",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        const SServer_Message out = parsed(text);
        EXPECT_EQ(out.type(), Unknown_Message);
        // A refused message leaves no change record behind.
        EXPECT_TRUE(out.change_player_type().is_null());
    }
}

TEST(Parse_Server_Message, FormatDrivenSeeParserIsChosenByTheFlag) {
    // The player item holds seven numbers and a "t", eight places in all. The hand-written reader
    // takes it. The format-driven reader refuses it, although it has already recorded time 3.
    const std::string eight_places = "(see 3 ((p \"X\" 3) 2.5 14 -0 0 -169 -169 -169 t))";
    int side = 1;
    // The same holder is reused, so the second parse must overwrite the See_Message type it was
    // left with.
    SServer_Message out;
    parse_server_message(out, nullptr, held(eight_places), &side, "Tolvane", 3, true);
    EXPECT_EQ(out.type(), See_Message);
    parse_server_message(out, nullptr, held(eight_places), &side, "Tolvane", 3, false);
    EXPECT_EQ(out.type(), Unknown_Message);
    EXPECT_EQ(out.time(), 3);
}

// Also shows that every number the real server sends lies within its bound (network_bounds.h).
TEST(Parse_Server_Message, EveryRecordedDatagramBecomesTheRecordOfItsKind) {
    for (const std::string& file : recorded_file_names()) {
        SCOPED_TRACE(file);
        // Each client label gets a default state the first time it appears.
        std::map<std::string, Client_State> clients;
        std::map<int, int> kinds_seen;
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            Client_State& client = clients[d.client];
            const std::string text = d.text();
            if (!d.from_server) {
                // The team is the first word after the command, cut at a blank or ')'. For
                // example, "(init Abc)" gives "Abc".
                if (text.compare(0, 6, "(init ") == 0 || text.compare(0, 11, "(reconnect ") == 0) {
                    client.team = text.substr(text.find(' ') + 1);
                    client.team = client.team.substr(0, client.team.find_first_of(" )"));
                }
                continue;
            }
            SCOPED_TRACE(d.client + " line " + std::to_string(d.line) + ": " + text.substr(0, 80));
            if (text.compare(0, 6, "(init ") == 0) {
                int mode = 0;
                // Any output to stderr during the init reply fails the test.
                testing::internal::CaptureStderr();
                parse_init_reply(client.side, client.number, mode, held(d.bytes), false);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                continue;
            }
            if (text.compare(0, 11, "(reconnect ") == 0) {
                int mode = 0;
                // The reconnect reply sets the side only, and that side must not be 0.
                parse_reconnect_reply(client.side, mode, held(d.bytes));
                EXPECT_NE(client.side, 0);
                continue;
            }
            SServer_Message out;
            // Storage is offered only while no opponent name is known, so the first name learnt is
            // the one kept.
            std::string* store = client.opponent.empty() ? &client.opponent : nullptr;
            parse_server_message(out, store, held(d.bytes), &client.side, client.team,
                                 client.number, true);
            const int expected = expected_kind(text);
            if (expected != -1) {
                EXPECT_EQ(out.type(), expected);
            } else {
                // Only what the server sends once compression is on may stay unknown.
                EXPECT_NE(text[0], '(');
            }
            ++kinds_seen[out.type()];
            if (out.type() == Server_Param_Message) {
                EXPECT_EQ(out.server_param()->version, 8);
                EXPECT_EQ(out.server_param()->stamina_max, 8000);
                EXPECT_EQ(out.server_param()->stamina_inc_max, 45);
                EXPECT_EQ(out.server_param()->kick_power_rate, 0.027);
            }
            if (out.type() == Player_Param_Message) {
                EXPECT_EQ(out.player_param()->player_types, 18);
            }
            if (out.type() == Player_Type_Message) {
                EXPECT_GE(out.player_type()->id, 0);
                EXPECT_LT(out.player_type()->id, 18);
            }
        }
        // Each recorded file must yield at least one sense_body.
        EXPECT_GT(kinds_seen[Sense_Body_Message], 0);
        for (const auto& [label, client] : clients) {
            // Clients that saw an opponent learnt a name that is not their own.
            if (!client.opponent.empty()) {
                EXPECT_NE(client.opponent, client.team) << label;
            }
        }
    }
}

// Random damage to real datagrams: whatever arrives, parsing neither crashes, hangs nor
// reads out of bounds (the sanitizers watch).
TEST(Parse_Server_Message, SurvivesMutatedDatagrams) {
    std::vector<std::string> corpus;
    for (const std::string& file : recorded_file_names()) {
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            // Every server datagram is kept until there are 4000 of them; after that only those
            // shorter than 400 bytes are added.
            if (d.from_server && (corpus.size() < 4000 || d.bytes.size() < 400)) {
                corpus.push_back(d.bytes);
            }
        }
    }
    ASSERT_FALSE(corpus.empty());
    const char* const replacements[] = {"nan",
                                        "-nan",
                                        "inf",
                                        "1e999",
                                        "-1e999",
                                        "99999999999999999999",
                                        "-9223372036854775808",
                                        "",
                                        "t",
                                        "((",
                                        "))",
                                        "\"",
                                        "0x1p3",
                                        "1e-400",
                                        "1e20",
                                        "-1e155",
                                        "1e308"};
    // A fixed seed makes the sequence of mutations repeatable, while the time limit decides how
    // far into that sequence a run gets.
    std::mt19937 random(20261213);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long tried = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = corpus[random() % corpus.size()];
        // Applies one to four mutations, stopping early once the text is empty.
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            const std::size_t at = random() % text.size();
            switch (random() % 6) {
                case 0:  // cut
                    text.resize(at);
                    break;
                case 1:  // flip a byte
                    text[at] = static_cast<char>(random());
                    break;
                case 2: {  // replace a number or word by something hostile
                    // The replaced span runs from at to the next blank or parenthesis, or to the
                    // end of the text.
                    const std::size_t end = text.find_first_of(" ()", at);
                    text.replace(at, (end == std::string::npos ? text.size() : end) - at,
                                 replacements[random() % std::size(replacements)]);
                    break;
                }
                case 3: {  // remove a parenthesis
                    const std::size_t paren = text.find_first_of("()", at);
                    if (paren != std::string::npos) {
                        text.erase(paren, 1);
                    }
                    break;
                }
                case 4:  // nest deeply or repeat
                    // Inserts up to 3000 '(' characters or blanks at one place.
                    text.insert(at, std::string(1 + random() % 3000, random() % 2 ? '(' : ' '));
                    break;
                default:  // drop the NUL or double the text
                    // When the text has no NUL, find returns npos and substr keeps the whole text.
                    text = random() % 2 ? text.substr(0, text.find('\0')) : text + text;
                    break;
            }
        }
        // Sides 0, 1 and 2 are each tried, and side 2 also switches to the format-driven see
        // reader.
        for (const int side : {0, 1, 2}) {
            std::string opponent;
            SServer_Message out;
            parse_server_message(out, &opponent, held(text), &side, "CapA", 3, side != 2);
            ASSERT_FALSE(out.raw_message().is_null());
        }
        ++tried;
    }
    // Records how many texts were tried in the test's property output; the run must manage more
    // than 100 within the time limit.
    RecordProperty("mutated_datagrams", static_cast<int>(tried));
    EXPECT_GT(tried, 100);
}
