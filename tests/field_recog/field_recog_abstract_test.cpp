/*
 * Tests the defaults of a Field_Recog_Abstract snapshot and of Game_State, what copies of a
 * snapshot share, which referee message Game_State treats as current, and what the base world
 * model hands out. The defaults describe a model that has seen nothing: eleven players per team
 * never estimated, no self number or goalies, version 7, no full state and a player type table of
 * one entry.
 */
#include "field_recog/field_recog_abstract.h"

#include <gtest/gtest.h>

TEST(Field_Recog_Snapshot, DefaultKnowsNothing) {
    const Field_Recog_Abstract::Field_Recog_Snapshot snapshot(default_server_param());
    ASSERT_EQ(snapshot.teammate.size(), 11u);
    ASSERT_EQ(snapshot.opponent.size(), 11u);
    for (const auto* team : {&snapshot.teammate, &snapshot.opponent}) {
        for (const Field_Recog_Abstract::Player_Info& player : *team) {
            EXPECT_FALSE(player.coordinate.valid);
            EXPECT_EQ(player.coordinate_accuracy_level, NEVER_ESTIMATED);
            EXPECT_EQ(player.velocity_accuracy_level, NEVER_ESTIMATED);
            // Game_Time(-1, 0) marks a player never seen.
            EXPECT_EQ(player.time, Game_Time(-1, 0));
        }
    }
    EXPECT_TRUE(snapshot.unknown_teammate.empty());
    EXPECT_TRUE(snapshot.unknown_opponent.empty());
    EXPECT_TRUE(snapshot.unknown_player.empty());
    EXPECT_EQ(snapshot.game_state.self_player_number, -1);
    EXPECT_EQ(snapshot.game_state.version, 7);
    EXPECT_EQ(snapshot.our_goalie_number, -1);
    EXPECT_EQ(snapshot.opponent_goalie_number, -1);
    EXPECT_EQ(snapshot.fullstate.time, -1);
    EXPECT_TRUE(snapshot.fullstate.info.is_null());
    EXPECT_EQ(snapshot.ball.coordinate_accuracy_level, NEVER_ESTIMATED);
    EXPECT_FALSE(snapshot.ball.coordinate.region.contains(0, 0));  // empty, not universal
    EXPECT_EQ(snapshot.game_state.player_type_table->size(), 1);
}

TEST(Field_Recog_Snapshot, CopiesShareThePlayerTypeTable) {
    const Field_Recog_Abstract::Field_Recog_Snapshot first(default_server_param());
    const Field_Recog_Abstract::Field_Recog_Snapshot copy = first;
    // A copy's player type table and params compare equal to the original's.
    EXPECT_EQ(copy.game_state.player_type_table, first.game_state.player_type_table);
    EXPECT_EQ(copy.params, first.params);
}

TEST(Game_State, CurrentRefereeMessageIsTheOneBehindThePlayMode) {
    struct Case {
        Play_Mode_Reason reason;
        long referee_time;
        long play_mode_time;
        bool current;
    };
    // A message is current if the play mode changed in its own cycle or, for an offside, one cycle
    // later; Goal at 100/101 and Offside at 100/102 come back as Unknown reason, number 0 and
    // Unknown side.
    const Case cases[] = {
        {Play_Mode_Reason::Offside, 100, 101, true},
        {Play_Mode_Reason::Goal, 100, 101, false},
        {Play_Mode_Reason::Goal, 100, 100, true},
        {Play_Mode_Reason::Offside, 100, 102, false},
    };
    for (const Case& c : cases) {
        Game_State state(default_server_param());
        state.referee_message.reason = c.reason;
        state.referee_message.side = S_Side::Opponent_Team;
        state.referee_message.player_number = 4;
        state.referee_time = c.referee_time;
        state.play_mode_time = c.play_mode_time;
        const Referee_Info message = state.current_referee_message();
        EXPECT_EQ(message.reason, c.current ? c.reason : Play_Mode_Reason::Unknown);
        EXPECT_EQ(message.player_number, c.current ? 4 : 0);
        EXPECT_EQ(message.side, c.current ? S_Side::Opponent_Team : S_Side::Unknown);
    }
}

TEST(Field_Recog_Abstract, BaseModelGivesFreshDefaultPictures) {
    Field_Recog_Abstract model;
    const auto first = model.snapshot();
    const auto second = model.snapshot();
    // snapshot builds a new object per call, so the two pointers differ while their contents
    // agree.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->game_state.version, second->game_state.version);
    EXPECT_EQ(model.last_command().command_type(), No_Command);
    std::string say = "old";
    // The base model writes no say message: it clears the text and returns false; a null output
    // also gives false.
    EXPECT_FALSE(model.make_say_message(&say, Soccer_Composite_Command()));
    EXPECT_EQ(say, "");
    EXPECT_FALSE(model.make_say_message(nullptr, Soccer_Composite_Command()));
}
