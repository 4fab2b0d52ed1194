/*
 * Replays recorded server traffic of one client through the message parser, Field_Recog and
 * Field_Recog_Interface, and checks the world model against the recording's full state messages,
 * the referee's game state, true view mode and, with damaged datagrams, the finiteness of every
 * answer a skill can ask for. Replay::run fixes the order: the client's datagrams are read in
 * turn, the init reply creates world and interface, each server message is parsed and received,
 * and a sense_body closes the previous cycle by updating the world, stepping the interface and
 * running the check. Commands the client sent are handed to the world after that update.
 * Datagram_Damage and first_unfinished_answer serve the damage test.
 */
#include "field_recog/field_recog.h"
#include "field_recog/ball_access_step.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "soccer_basic_lib/server_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The body command or neck turn of a recorded client datagram; No_Command for anything else.
Soccer_Command recorded_command(const std::string& text) {
    // A command word whose numbers cannot be read falls through to No_Command; "(kick 100)" fails
    // on the second number, while "(dash 50)" gives a dash of 50.
    std::istringstream in(text);
    std::string word;
    in >> word;
    double a = 0, b = 0;
    if (word == "(dash" && in >> a) {
        return Soccer_Command::dash(a);
    }
    if (word == "(turn" && in >> a) {
        return Soccer_Command::turn(Degree(a));
    }
    if (word == "(kick" && in >> a >> b) {
        return Soccer_Command::kick(a, Degree(b));
    }
    if (word == "(move" && in >> a >> b) {
        return Soccer_Command::move(a, b);
    }
    if (word == "(turn_neck" && in >> a) {
        return Soccer_Command::turn_neck(Degree(a));
    }
    return Soccer_Command();
}

// One recorded client's life fed through parser, world model and interface as the runtime
// feeds them: a cycle ends when the next sense_body comes, and what the client sent during a
// cycle reaches the world model after that cycle's update, as the runtime's sending does.
class Replay {
public:
    // The whole recording is loaded; run skips the datagrams of other clients.
    Replay(const std::string& file, const std::string& client, bool true_view)
        : Replay(load_recorded_traffic(file), client, true_view) {}
    Replay(std::vector<Recorded_Datagram> datagrams, const std::string& client, bool true_view)
        : datagrams(std::move(datagrams)), client(client), true_view(true_view) {}

    // Changes every datagram from the server after the handshake before it is parsed.
    void damage_with(std::function<void(std::string&)> change) { damage = std::move(change); }
    // Ends the replay after this many updates.
    void stop_after(long updates) { update_limit = updates; }

    // Calls check(world, interface) after every update.
    template <typename Check>
    void run(Check check) {
        // side, number and mode come from the init reply, team from the client's own init.
        int side = 0, number = -1, mode = 0;
        std::string team;
        // Set once a sensor message arrives, so a cycle without one causes no update.
        bool pending = false;
        long updates = 0;
        std::vector<Soccer_Command> sent;
        // Updating and checking come before the sent commands are passed on, so the world sees
        // them as sent after its update.
        const auto end_cycle = [&] {
            if (pending) {
                ++updates;
                world->update();
                interface->step();
                check(*world, *interface);
                pending = false;
            }
            for (const Soccer_Command& command : sent) {
                // Neck turns have their own entry with a default time stamp; every other recorded
                // command goes to sent_command.
                if (command.command == Turn_Neck_Command) {
                    world->sent_turn_neck(command.turn_neck_direction(), Time_Stamp());
                } else {
                    world->sent_command(command);
                }
            }
            sent.clear();
        };
        for (const Recorded_Datagram& d : datagrams) {
            if (d.client != client) {
                continue;
            }
            // Checked before each datagram; returning here skips the final end_cycle, so no update
            // beyond the limit happens.
            if (update_limit >= 0 && updates >= update_limit) {
                return;
            }
            const std::string text = d.text();
            if (!d.from_server) {
                if (text.compare(0, 6, "(init ") == 0) {
                    // The team is the text between "(init " and the next space.
                    team = text.substr(6, text.find(' ', 6) - 6);
                } else if (recorded_command(text).command != No_Command) {
                    sent.push_back(recorded_command(text));
                }
                continue;
            }
            if (text.compare(0, 6, "(init ") == 0) {
                // Each init reply makes a new world model and an interface over it, replacing any
                // earlier pair.
                parse_init_reply(side, number, mode,
                                 ref_count_ptr<std::string>(new std::string(text)), false);
                world.reset(new Field_Recog(param, side, number, team, static_cast<Play_Mode>(mode),
                                            false, true_view));
                interface.reset(new Field_Recog_Interface(*world));
                continue;
            }
            // Server messages before the first init reply have no world to go to.
            if (world == nullptr) {
                continue;
            }
            // The cycle before this sense_body is closed before the message is parsed, so it goes
            // into the new cycle.
            if (text.compare(0, 12, "(sense_body ") == 0) {
                end_cycle();
            }
            std::string bytes = d.bytes;
            // Init replies returned above, so only later server datagrams are damaged.
            if (damage) {
                damage(bytes);
            }
            SServer_Message message;
            // The parser gets a place for the opponent's name only while it is still empty.
            std::string* store = opponent.empty() ? &opponent : nullptr;
            parse_server_message(message, store, ref_count_ptr<std::string>(new std::string(bytes)),
                                 &side, team, number, true);
            world->receive_message(message, Time_Stamp());
            // Only sensor messages make a cycle; parameters and replies arrive in between.
            const SServer_Message_Type type = message.type();
            pending = pending || type == See_Message || type == Sense_Body_Message ||
                      type == Hear_Message || type == Referee_Message || type == Fullstate_Message;
        }
        // The last cycle has no following sense_body, so it is closed here.
        end_cycle();
    }

private:
    std::vector<Recorded_Datagram> datagrams;
    std::string client;
    bool true_view;
    // Passed to each Field_Recog created.
    SServer_Param param;
    // Created on an init reply; interface refers to it.
    std::unique_ptr<Field_Recog> world;
    std::unique_ptr<Field_Recog_Interface> interface;
    // Filled by the parser with the opponent's name once.
    std::string opponent;
    std::function<void(std::string&)> damage;
    // -1 means no limit.
    long update_limit = -1;
};

bool finite(const D2_Vector& v) { return std::isfinite(v.x()) && std::isfinite(v.y()); }

// What a skill asks of the world in a cycle; the first answer that is not a finite number, or
// not a step, is described in the result.
std::string first_unfinished_answer(const Field_Recog_Interface& interface) {
    // Each check writes only while out is still empty, so only the first problem is described.
    std::ostringstream out;
    const auto vector = [&](const D2_Vector& v, const std::string& what) {
        if (out.tellp() == 0 && !finite(v)) {
            out << what << " = (" << v.x() << ", " << v.y() << ")";
        }
    };
    const auto step = [&](long s, const std::string& what) {
        if (out.tellp() == 0 && s < 0) {
            out << what << " = " << s;
        }
    };
    vector(interface.ball().coordinate().vector, "ball coordinate");
    vector(interface.ball().velocity().vector, "ball velocity");
    // Predictions are asked from zero up to 1000 steps and for SMALLEST_LONG as well.
    for (const long t : {0L, 1L, 10L, 199L, 200L, 1000L, SMALLEST_LONG}) {
        vector(interface.ball_predict_point(t), "ball after " + std::to_string(t));
    }
    // Any negative step is reported.
    step(interface.strict_ball_loose_step(50), "loose step");
    // Starting at -1 means an output the query leaves unset is reported too.
    long self = -1, teammate = -1, opponent = -1, unknown = -1;
    std::vector<Player_Reference> teammates, opponents, unknowns;
    interface.ball_access_step_with_players(&self, &teammate, &teammates, &opponent, &opponents,
                                            &unknown, &unknowns, -1, -50);
    step(self, "self access step");
    step(teammate, "teammate access step");
    step(opponent, "opponent access step");
    step(unknown, "unknown access step");
    const std::vector<Player_Reference> everybody =
        interface.players(ref_count_ptr<const Player_Predicate_Entity>(new All_Player_Predicate()));
    interface.player_set_ball_access_step(everybody, &self, &teammate, &opponent, &unknown, -1,
                                          -50);
    step(self, "self access step in the set");
    step(teammate, "teammate access step in the set");
    step(opponent, "opponent access step in the set");
    step(unknown, "unknown access step in the set");
    for (const Player_Reference& player : everybody) {
        const std::string name = "player " + std::to_string(static_cast<int>(player.side())) + "/" +
                                 std::to_string(player.player_number());
        vector(player.coordinate().vector, name + " coordinate");
        vector(player.velocity().vector, name + " velocity");
        step(player_ball_access_step(interface, player, -1), name + " access step");
        step(player_ball_access_step(interface, player, 10), name + " access step within 10");
        if (out.tellp() == 0 && !std::isfinite(player.tackle_probability())) {
            out << name << " tackle probability";
        }
        if (out.tellp() == 0 && (!std::isfinite(player.body_angle().radian()) ||
                                 !std::isfinite(player.face_angle().radian()))) {
            out << name << " body or face direction";
        }
        // The results are not used; these calls only have to return.
        player.in_offside_position();
        player.ball_kickable();
    }
    for (const Team_Reference& team : {interface.our_team(), interface.opponent_team()}) {
        if (out.tellp() == 0 && !std::isfinite(team.defense_line())) {
            out << "defense line " << static_cast<int>(team.side());
        }
    }
    return out.str();
}

// Damage done to a datagram: mostly numbers made absurd but still numbers, sometimes broken
// text; the NUL at the end stays.
class Datagram_Damage {
public:
    // The same seed gives the same damage on every run.
    explicit Datagram_Damage(unsigned seed) : random(seed) {}

    void operator()(std::string& bytes) {
        // Three datagrams in four pass unchanged.
        if (random() % 4 != 0) {
            return;
        }
        // Only the text before the first NUL is changed; the NUL and what follows it are put back
        // unchanged at the end.
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        std::string text = bytes.substr(0, end);
        // One to three changes, stopping early if the text has become empty.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes && !text.empty(); ++c) {
            const std::size_t at = random() % text.size();
            // Of eight outcomes one cuts the text at a random point, one overwrites a character
            // with a random byte, and six replace a word.
            switch (random() % 8) {
                case 0:
                    text.resize(at);
                    break;
                case 1:
                    text[at] = static_cast<char>(random());
                    break;
                default: {
                    // A number (or word) from its first character on.
                    std::size_t from = text.find_last_of(" (", at);
                    // The word begins after the last space or parenthesis at or before at; in
                    // "(see 12 (b) 3.5)" with at on the 5 it spans 3.5, ending before the closing
                    // parenthesis. If at sits on a space followed by a parenthesis the span is
                    // empty and the value is inserted.
                    from = from == std::string::npos ? 0 : from + 1;
                    const std::size_t to = text.find_first_of(" ()", from);
                    text.replace(from, (to == std::string::npos ? text.size() : to) - from,
                                 hostile[random() % std::size(hostile)]);
                    break;
                }
            }
        }
        bytes = text + bytes.substr(end);
    }

private:
    // Numbers far out of range, at the limits of double, zero, small values and the words nan and
    // inf.
    static constexpr const char* hostile[] = {
        "1e20", "-1e20", "1e155", "-1e155", "1e308", "-1e308", "1e-308",  "0",
        "-0",   "-1",    "1000",  "-1000",  "99999", "360",    "-360",    "180",
        "1e10", "3001",  "12",    "0.001",  "nan",   "inf",    "4.9e-324"};
    std::mt19937 random;
};

}  // namespace

// For both clients, compares each cycle that has a see and a full state of the same time with the
// truth, and checks that the clock stands still in some cycles and otherwise runs with stopped 0.
TEST(Field_Recog_Replay, RecordedGameGivesTimeStatePositionAndBall) {
    struct Case {
        std::string client;
        int our_score, opponent_score;
    };
    for (const Case& c : {Case{"A1", 1, 0}, Case{"B1", 0, 1}}) {
        SCOPED_TRACE(c.client);
        Replay replay("fullstate_and_game_end.txt", c.client, false);
        std::vector<double> position_errors, ball_errors;
        long last_time = 0;
        long stopped_seen = 0;
        // stderr is captured so the world model's diagnostics can be searched after the run.
        testing::internal::CaptureStderr();
        replay.run([&](const Field_Recog& world, const Field_Recog_Interface& interface) {
            const Field_Recog::Field_Recog_State& state =
                static_cast<const Field_Recog::Field_Recog_State&>(interface.snapshot());
            // After each step the interface serves the world's current snapshot itself.
            EXPECT_EQ(&interface.snapshot(), world.snapshot().get());
            const Game_Time time = interface.time();
            // stopped may grow only while the time stands; once time moves it must be back at 0.
            if (time.time == last_time) {
                stopped_seen = std::max(stopped_seen, time.stopped);
            } else {
                EXPECT_EQ(time.stopped, 0);
            }
            last_time = time.time;
            // A see of this cycle and its full state: compare with the truth.
            if (!state.latest_sight.is_null() && state.sight_time == time.time &&
                !state.latest_fullstate.is_null() && state.fullstate_time == time.time) {
                const Fullstate_Info& truth = *state.fullstate.info;
                position_errors.push_back(
                    world.self().coordinate.vector.distance(truth.self.coordinate));
                // Without a see the position is only carried over; with one the region holds.
                EXPECT_TRUE(world.self().coordinate.region.contains(truth.self.coordinate))
                    << "at " << time.time;
                // Ball error counts only for cycles whose ball level is 0.
                if (world.ball().coordinate_accuracy_level == 0) {
                    ball_errors.push_back(
                        world.ball().coordinate.vector.distance(truth.ball_coordinate));
                }
            }
        });
        // Cycles without a see keep a position the player has left: the comparison with the
        // full state reports them, and only them.
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("body angle error!!"), std::string::npos);
        // More than 300 compared cycles are required before the median and maximum are judged.
        ASSERT_GT(position_errors.size(), 300u);
        std::sort(position_errors.begin(), position_errors.end());
        std::sort(ball_errors.begin(), ball_errors.end());
        const double median = position_errors[position_errors.size() / 2];
        // Errors are recorded in whole centimetres as test properties.
        RecordProperty(c.client + "_median_position_error_cm", static_cast<int>(median * 100));
        RecordProperty(c.client + "_max_position_error_cm",
                       static_cast<int>(position_errors.back() * 100));
        EXPECT_LT(median, 0.5);
        EXPECT_LT(position_errors.back(), 3.0);
        ASSERT_FALSE(ball_errors.empty());
        EXPECT_LT(ball_errors[ball_errors.size() / 2], 1.0);
        EXPECT_GT(stopped_seen, 0);  // the clock stood still before kick-off and after the goal
    }
}

TEST(Field_Recog_Replay, GameStateFollowsTheReferee) {
    for (const auto& [client, ours, theirs] :
         {std::tuple<std::string, int, int>{"A1", 1, 0}, {"B1", 0, 1}}) {
        SCOPED_TRACE(client);
        Replay replay("fullstate_and_game_end.txt", client, false);
        Game_State last(default_server_param());
        int version = 0;
        // last is overwritten each cycle, so after run it holds the state after the final update.
        replay.run([&](const Field_Recog& world, const Field_Recog_Interface&) {
            last = world.game_state();
            version = world.game_state().version;
        });
        EXPECT_EQ(version, 8);
        EXPECT_EQ(last.our_score, ours);
        EXPECT_EQ(last.opponent_score, theirs);
        EXPECT_TRUE(last.game_over);
        EXPECT_EQ(last.play_mode, Play_Mode::Time_Over);
        EXPECT_EQ(last.time.time, 400);
        EXPECT_EQ(last.player_type_table->size(), 18);
        EXPECT_TRUE(last.player_type_table->all_known());
    }
}

// With true view the full state becomes the estimate: ball and self are taken exactly at level 0,
// no player is left without side or number, and each opponent the full state knows has level 0.
TEST(Field_Recog_Replay, TrueViewTakesTheFullStateAsTheTruth) {
    Replay replay("fullstate_and_game_end.txt", "B1", true);
    int checked = 0;
    replay.run([&](const Field_Recog& world, const Field_Recog_Interface& interface) {
        const auto& state =
            static_cast<const Field_Recog::Field_Recog_State&>(interface.snapshot());
        // Only cycles whose full state belongs to this time are checked.
        if (state.fullstate_time != interface.time().time || state.latest_fullstate.is_null()) {
            return;
        }
        const Fullstate_Info& truth = *state.fullstate.info;
        EXPECT_EQ(world.ball().coordinate_accuracy_level, 0);
        EXPECT_EQ(world.ball().coordinate.vector.x(), truth.ball_coordinate.x());
        EXPECT_EQ(world.self().coordinate.vector.y(), truth.self.coordinate.y());
        EXPECT_TRUE(state.unknown_player.empty());
        EXPECT_TRUE(state.unknown_teammate.empty());
        EXPECT_TRUE(state.unknown_opponent.empty());
        for (int i = 0; i < MAX_PLAYER; ++i) {
            if (truth.opponent[i].known) {
                EXPECT_EQ(world.opponent()[i].coordinate_accuracy_level, 0);
            }
        }
        ++checked;
    });
    // More than 300 checked cycles show the comparison ran through the game.
    EXPECT_GT(checked, 300);
}

// Recorded sessions with damaged datagrams through the parsers, the world model's update and
// the interface's queries: whatever the parsers accept, every answer is a finite number and
// every search ends. The sessions and their damage are the same on every run.
TEST(Field_Recog_Replay, DamagedSessionsGiveFiniteAnswers) {
    struct Session {
        const char* file;
        const char* client;
    };
    const Session sessions[] = {{"fullstate_and_game_end.txt", "A1"},
                                {"fullstate_and_game_end.txt", "B1"},
                                {"two_teams.txt", "A2"},
                                {"two_teams.txt", "B2"},
                                {"two_teams.txt", "G"},
                                {"goalie_catch.txt", "A2"},
                                {"goalie_catch.txt", "G"},
                                {"player_commands.txt", "A1"},
                                {"reconnect_and_errors.txt", "A1"},
                                {"reconnect_and_errors.txt", "B1"}};
    // Each session's own datagrams, read once.
    std::vector<std::vector<Recorded_Datagram>> recorded;
    for (const Session& session : sessions) {
        std::vector<Recorded_Datagram> own;
        for (const Recorded_Datagram& d : load_recorded_traffic(session.file)) {
            if (d.client == session.client) {
                own.push_back(d);
            }
        }
        // Each session's filtered datagrams are reused in every round.
        recorded.push_back(own);
    }
    const unsigned rounds = 3;
    long cycles = 0;
    int failures = 0;
    for (unsigned round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < std::size(sessions); ++i) {
            const Session& session = sessions[i];
            // The seed depends on round and session, so each replay gets its own damage that
            // repeats on every run.
            const unsigned seed = 20261213u + round * 100u + static_cast<unsigned>(i);
            Replay replay(recorded[i], session.client, false);
            replay.damage_with(Datagram_Damage(seed));
            // Each replay ends after 100 updates.
            replay.stop_after(100);
            // stderr is captured and dropped so the diagnostics of damaged input stay out of the
            // test output.
            testing::internal::CaptureStderr();
            replay.run([&](const Field_Recog&, const Field_Recog_Interface& interface) {
                ++cycles;
                const std::string wrong = first_unfinished_answer(interface);
                // All failures are counted, but only the first ten are described.
                if (!wrong.empty() && ++failures <= 10) {
                    ADD_FAILURE() << session.file << " " << session.client << " seed " << seed
                                  << " time " << interface.time().time << ": " << wrong;
                }
            });
            testing::internal::GetCapturedStderr();
        }
    }
    RecordProperty("damaged_cycles", static_cast<int>(cycles));
    // Any answer that was not finite or not a step over all rounds fails the test.
    EXPECT_EQ(failures, 0);
}
