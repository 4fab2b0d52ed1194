/*
 * Checks the coach action. Before kick-off it writes each player type and its maximum speed to the
 * trace, but only once as many types have arrived as the player parameters announce; in play it
 * writes only its action line. announcing and type build the table entries. coach_trace makes a
 * fresh coach over the snapshot on each call and returns what that one decision traced.
 */
#include "player/act_tolvane_coach.h"

#include "test_world.h"
#include "stream_capture.h"

#include <gtest/gtest.h>

namespace {

using test_world::Snapshot;

ref_count_ptr<const Player_Param_Info> announcing(int count) {
    Player_Param_Info* info = new Player_Param_Info();
    info->player_types = count;
    return ref_count_ptr<const Player_Param_Info>(info);
}

ref_count_ptr<const Player_Type_Info> type(int id, double speed) {
    Player_Type_Info* info = new Player_Type_Info();
    info->id = id;
    info->player_speed_max = speed;
    return ref_count_ptr<const Player_Type_Info>(info);
}

// What one decision of the coach writes on the debug stream, and its body command.
std::string coach_trace(const Snapshot& snapshot, Command_Type* body = nullptr) {
    const Field_Recog_Interface interface(test_world::share(snapshot));
    Act_Tolvane_Coach coach(interface);
    Trace_Capture trace;
    EXPECT_FALSE(coach.finished());
    const Soccer_Composite_Command command = coach.command();
    if (body != nullptr) {
        *body = command.command_type();
    }
    return trace.text();
}

}  // namespace

TEST(Act_Tolvane_Coach, ListsThePlayerTypesBeforeKickOffOnceAllArrived) {
    Snapshot snapshot = test_world::blank();
    snapshot.game_state.play_mode = Play_Mode::Before_Kick_Off;
    // The table's one default type counts as known.
    EXPECT_EQ(coach_trace(snapshot), "Act_Tolvane_Coach::action()\nType 0\n speed max = 0\n\n");

    snapshot.game_state.player_type_table->set_player_param(announcing(2));
    snapshot.game_state.player_type_table->set_player_type(type(0, 1.05));
    // With two types announced but only type 0 set, nothing is listed until type 1 arrives.
    EXPECT_EQ(coach_trace(snapshot), "Act_Tolvane_Coach::action()\n");
    snapshot.game_state.player_type_table->set_player_type(type(1, 1.2));
    Command_Type body = Illegal_Command;
    EXPECT_EQ(coach_trace(snapshot, &body),
              "Act_Tolvane_Coach::action()\nType 0\n speed max = 1.05\n\n"
              "Type 1\n speed max = 1.2\n\n");
    // Listing the types is all the coach does: the body command stays No_Command.
    EXPECT_EQ(body, No_Command);
}

TEST(Act_Tolvane_Coach, SaysNothingInPlayAndNothingWhileTheStreamIsQuiet) {
    Snapshot snapshot = test_world::blank();
    snapshot.game_state.play_mode = Play_Mode::Play_On;
    Command_Type body = Illegal_Command;
    EXPECT_EQ(coach_trace(snapshot, &body), "Act_Tolvane_Coach::action()\n");
    EXPECT_EQ(body, No_Command);

    snapshot.game_state.play_mode = Play_Mode::Before_Kick_Off;
    const Field_Recog_Interface interface(test_world::share(snapshot));
    Act_Tolvane_Coach coach(interface);
    // Stream_Capture on std::cout shows the coach prints nothing to standard output.
    Stream_Capture output(std::cout);
    coach.command();
    EXPECT_EQ(output.text(), "");
    // A clone carries on as the original.
    EXPECT_FALSE(coach.clone()->finished());
}
