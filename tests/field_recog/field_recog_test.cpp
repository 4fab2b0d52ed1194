#include "field_recog/field_recog.h"

#include "field_recog/ball_report.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/server_message_parser.h"

#include "see_generator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int left = 1;

// A world model of player 7 of "Tolvane" on the left, and the messages of a scripted game.
class Scripted_Game : public testing::Test {
protected:
    Scripted_Game() : world(param, left, 7, "Tolvane", Play_Mode::Before_Kick_Off, false, false) {}

    void receive(const std::string& text) {
        SServer_Message message;
        int side = left;
        parse_server_message(message, nullptr, ref_count_ptr<std::string>(new std::string(text)),
                             &side, "Tolvane", 7, true);
        ASSERT_FALSE(message.unknown()) << text;
        world.receive_message(message, Time_Stamp());
    }

    static std::string sense_body(long time, int turn_neck_count = 0, int head_angle = 0) {
        return "(sense_body " + std::to_string(time) +
               " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle " +
               std::to_string(head_angle) + ") (kick 0) (dash 0) (turn 0) (say 0) (turn_neck " +
               std::to_string(turn_neck_count) + ") (catch 0) (move 0) (change_view 0))";
    }

    std::string see(long time) const {
        See_World seen;
        seen.time = time;
        seen.team = "Tolvane";
        seen.position = D2_Vector(D2_Vector::XY, -20, 5);
        seen.ball_position = D2_Vector(D2_Vector::XY, -10, 5);
        return generate_see_message(seen);
    }

    SServer_Param param;
    Field_Recog world;
};

}  // namespace

TEST_F(Scripted_Game, ConstructionStartsFromTheHandshake) {
    const Game_State& game = world.game_state();
    EXPECT_EQ(game.side, left);
    EXPECT_EQ(game.self_player_number, 7);
    EXPECT_EQ(game.team_name, "Tolvane");
    EXPECT_EQ(game.play_mode, Play_Mode::Before_Kick_Off);
    EXPECT_EQ(game.play_mode_time, 0);
    EXPECT_EQ(world.snapshot()->our_goalie_number, -1);
    EXPECT_TRUE(world.self().coordinate.region.contains(param.initial_position(left, 7)));
    EXPECT_EQ(world.self().stamina.value, param.stamina_max());
    EXPECT_TRUE(world.ball().coordinate.valid);
    EXPECT_EQ(world.ball().coordinate_accuracy_level, NEVER_ESTIMATED);

    const Field_Recog goalie(param, 2, 1, "Tolvane", Play_Mode::Before_Kick_Off, true, false);
    EXPECT_EQ(goalie.snapshot()->our_goalie_number, 1);
}

TEST_F(Scripted_Game, ACycleOfRealTextsGivesTimePositionBallAndVersion) {
    receive(
        "(server_param (tackle_dist 2.5)(stamina_max 8000)(stamina_inc_max 45)"
        "(kick_power_rate 0.027))");
    receive(sense_body(0));
    receive(see(0));
    world.update();
    const auto first = world.snapshot();
    EXPECT_EQ(first->game_state.version, 8);
    EXPECT_EQ(first->game_state.time, Game_Time(0, 1));  // the clock stood at 0 already
    // Before kick-off the agent stays where it was placed, and the ball rests on the centre.
    EXPECT_EQ(first->self.coordinate.vector.x(), param.initial_position(left, 7).x());
    EXPECT_EQ(first->ball.coordinate_accuracy_level, 0);
    EXPECT_EQ(first->ball.coordinate.vector.x(), 0);

    receive("(hear 0 referee kick_off_l)");
    receive(sense_body(0));
    world.update();
    EXPECT_EQ(world.game_state().time, Game_Time(0, 2));
    EXPECT_EQ(world.game_state().play_mode, Play_Mode::Our_Kick_Off);

    receive("(hear 1 referee play_on)");
    receive(sense_body(1));
    receive(see(1));
    world.update();
    EXPECT_EQ(world.game_state().time, Game_Time(1, 0));
    EXPECT_EQ(world.game_state().play_mode, Play_Mode::Play_On);
    EXPECT_LT(world.self().coordinate.vector.distance(D2_Vector(D2_Vector::XY, -20, 5)), 0.5);
    EXPECT_EQ(world.ball().coordinate_accuracy_level, 0);
    EXPECT_LT(world.ball().coordinate.vector.distance(D2_Vector(D2_Vector::XY, -10, 5)), 1.0);

    // Unseen, it ages: by 1, and by 100 more when it lay where it should have been seen.
    receive(sense_body(2));
    world.update();
    EXPECT_EQ(world.ball().coordinate_accuracy_level, -101);

    receive("(hear 5 referee goal_l_1)");
    world.update();
    EXPECT_EQ(world.game_state().our_score, 1);
    EXPECT_EQ(world.game_state().time, Game_Time(5, 0));
    // The first snapshot is kept by whoever holds it.
    EXPECT_EQ(first->game_state.our_score, 0);
}

TEST_F(Scripted_Game, LatestRecordsAndTheBallReportsCount) {
    receive(see(3));
    receive(see(4));
    EXPECT_EQ(world.working_state().latest_message_time, 4);
    EXPECT_EQ(world.working_state().sight_time, 4);

    // A teammate's ball report is kept but does not make the cycle newer.
    Field_Recog_Abstract::Field_Recog_Snapshot reporter(param);
    reporter.game_state.version = 8;
    reporter.ball.coordinate_accuracy_level = 0;
    reporter.ball.velocity_accuracy_level = 0;
    reporter.ball.coordinate.vector = D2_Vector(D2_Vector::XY, 3, -4);
    std::string report;
    ASSERT_TRUE(write_ball_report(&report, reporter, param, Soccer_Composite_Command()));
    receive("(server_param (tackle_dist 2.5))");
    receive("(hear 9 -30 our 4 \"" + report + "\")");
    EXPECT_EQ(world.working_state().latest_message_time, 4);
    EXPECT_TRUE(world.working_state().heard_ball.valid);
    EXPECT_EQ(world.working_state().heard_ball.coordinate.y(), -4);

    // One that does not decode counts like any other heard text.
    receive("(hear 9 -30 our 4 \"_x\")");
    EXPECT_EQ(world.working_state().latest_message_time, 9);
}

TEST_F(Scripted_Game, UnconfirmedNeckTurnLeavesTheNeckWhereItWas) {
    receive(sense_body(1, 0, 0));
    world.update();
    world.sent_turn_neck(Degree(40), Time_Stamp());
    receive(sense_body(2, 0, 0));  // the counter did not move: the turn was not done
    world.update();
    EXPECT_NEAR(world.self().neck_angle.value.degree(), 0, 0.5);
    world.sent_turn_neck(Degree(500), Time_Stamp());  // clamped to half a turn
    EXPECT_DOUBLE_EQ(world.working_state().turn_neck_angle.degree(), 180);
    receive(sense_body(3, 1, 90));
    world.update();
    EXPECT_NEAR(world.self().neck_angle.value.degree(), 90, 0.5);
    EXPECT_TRUE(world.last_command().turn_neck_command().is_null() == false);
}

TEST_F(Scripted_Game, LastCommandIsTheOneSentBeforeTheLatestUpdate) {
    world.sent_command(Soccer_Command::dash(80));
    EXPECT_EQ(world.last_command().command_type(), No_Command);
    receive(sense_body(1));
    world.update();
    EXPECT_EQ(world.last_command().base_command().dash_power(), 80);
    EXPECT_TRUE(world.last_command().turn_neck_command().is_null());
}

TEST_F(Scripted_Game, InterfaceServesTheSnapshotAndItsDebugItems) {
    Field_Recog_Interface interface(world);
    receive(sense_body(1));
    world.update();
    interface.step();
    EXPECT_EQ(interface.time(), Game_Time(1, 0));
    interface.set_target_point(D2_Vector(D2_Vector::XY, 1, 1));
    interface.set_message("go");
    // The runtime reads the items before the next step, which clears them.
    EXPECT_TRUE(interface.has_target_point());
    EXPECT_TRUE(interface.has_message());
    receive(sense_body(1));
    world.update();
    interface.step();
    EXPECT_FALSE(interface.has_message());
    EXPECT_EQ(interface.time(), Game_Time(1, 1));
    // The ball rests on the centre before kick-off: known well enough to be reported.
    std::string say;
    EXPECT_TRUE(interface.make_say_message(&say, Soccer_Composite_Command()));
    EXPECT_EQ(say.substr(0, 11), "_Tolvane 7 ");  // the plain form before server_param

    // A cycle in which nothing counted has no time.
    world.update();
    interface.step();
    EXPECT_EQ(interface.time(), Game_Time(-1, 0));
}

// Server times 10, 11, 10: the clock set back brings a new snapshot of an earlier time, and a
// reference made in the first reads that new one, not the freed first.
TEST_F(Scripted_Game, AClockSetBackIsReadFromTheNewSnapshot) {
    Field_Recog_Interface interface(world);
    std::vector<Player_Reference> kept;
    for (const long time : {10L, 11L, 10L}) {
        receive(sense_body(time));
        world.update();
        interface.step();
        ASSERT_EQ(interface.time(), Game_Time(time, 0));
        if (kept.empty()) {
            kept.push_back(interface.player(S_Side::Our_Team, 7));
        }
    }
    EXPECT_EQ(&kept[0].player_info(), &interface.snapshot().teammate[6]);
}
