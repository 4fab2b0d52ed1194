#include "field_recog/field_recog.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/server_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The body command or neck turn of a recorded client datagram; No_Command for anything else.
Soccer_Command recorded_command(const std::string& text) {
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
    Replay(const std::string& file, const std::string& client, bool true_view)
        : datagrams(load_recorded_traffic(file)), client(client), true_view(true_view) {}

    // Calls check(world, interface) after every update.
    template <typename Check>
    void run(Check check) {
        int side = 0, number = -1, mode = 0;
        std::string team;
        bool pending = false;
        std::vector<Soccer_Command> sent;
        const auto end_cycle = [&] {
            if (pending) {
                world->update();
                interface->step();
                check(*world, *interface);
                pending = false;
            }
            for (const Soccer_Command& command : sent) {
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
            const std::string text = d.text();
            if (!d.from_server) {
                if (text.compare(0, 6, "(init ") == 0) {
                    team = text.substr(6, text.find(' ', 6) - 6);
                } else if (recorded_command(text).command != No_Command) {
                    sent.push_back(recorded_command(text));
                }
                continue;
            }
            if (text.compare(0, 6, "(init ") == 0) {
                parse_init_reply(side, number, mode,
                                 ref_count_ptr<std::string>(new std::string(text)), false);
                world.reset(new Field_Recog(param, side, number, team, static_cast<Play_Mode>(mode),
                                            false, true_view));
                interface.reset(new Field_Recog_Interface(*world));
                continue;
            }
            if (world == nullptr) {
                continue;
            }
            if (text.compare(0, 12, "(sense_body ") == 0) {
                end_cycle();
            }
            SServer_Message message;
            std::string* store = opponent.empty() ? &opponent : nullptr;
            parse_server_message(message, store,
                                 ref_count_ptr<std::string>(new std::string(d.bytes)), &side, team,
                                 number, true);
            world->receive_message(message, Time_Stamp());
            // Only sensor messages make a cycle; parameters and replies arrive in between.
            const SServer_Message_Type type = message.type();
            pending = pending || type == See_Message || type == Sense_Body_Message ||
                      type == Hear_Message || type == Referee_Message || type == Fullstate_Message;
        }
        end_cycle();
    }

private:
    std::vector<Recorded_Datagram> datagrams;
    std::string client;
    bool true_view;
    SServer_Param param;
    std::unique_ptr<Field_Recog> world;
    std::unique_ptr<Field_Recog_Interface> interface;
    std::string opponent;
};

}  // namespace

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
        testing::internal::CaptureStderr();
        replay.run([&](const Field_Recog& world, const Field_Recog_Interface& interface) {
            const Field_Recog::Field_Recog_State& state =
                static_cast<const Field_Recog::Field_Recog_State&>(interface.snapshot());
            EXPECT_EQ(&interface.snapshot(), world.snapshot().get());
            const Game_Time time = interface.time();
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
        ASSERT_GT(position_errors.size(), 300u);
        std::sort(position_errors.begin(), position_errors.end());
        std::sort(ball_errors.begin(), ball_errors.end());
        const double median = position_errors[position_errors.size() / 2];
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

TEST(Field_Recog_Replay, TrueViewTakesTheFullStateAsTheTruth) {
    Replay replay("fullstate_and_game_end.txt", "B1", true);
    int checked = 0;
    replay.run([&](const Field_Recog& world, const Field_Recog_Interface& interface) {
        const auto& state =
            static_cast<const Field_Recog::Field_Recog_State&>(interface.snapshot());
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
    EXPECT_GT(checked, 300);
}
