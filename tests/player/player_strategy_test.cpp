#include "player/player_strategy.h"

#include "player/act_eleven_goalies.h"

#include "test_world.h"

#include <gtest/gtest.h>

TEST(Choose_Player_Strategy, CoachFirstThenWholeRoles) {
    struct Case {
        bool coach;
        std::string role;
        Player_Strategy strategy;
    };
    const Case cases[] = {
        {true, "Sweeper", Player_Strategy::Coach},
        {true, "", Player_Strategy::Coach},
        {false, "Sweeper", Player_Strategy::Sweeper},
        {false, "sweeper", Player_Strategy::Tolvane},
        {false, "Sweeper ", Player_Strategy::Tolvane},
        {false, "-Sweeper", Player_Strategy::Tolvane},
        {false, "test", Player_Strategy::Test},
        {false, "Test", Player_Strategy::Tolvane},
        {false, "flat-10", Player_Strategy::Flat_10},
        {false, "flat-1", Player_Strategy::Tolvane},
        {false, "11-goalies", Player_Strategy::Eleven_Goalies},
        {false, "", Player_Strategy::Tolvane},
        {false, "+FW", Player_Strategy::Tolvane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(choose_player_strategy(c.coach, c.role), c.strategy);
    }
}

TEST(Make_Player_Action, BuildsTheStrategiesThatArePartOfTheProgram) {
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Coach, "").is_null());
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Tolvane, "FW").is_null());
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Sweeper, "").is_null());
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Test, "test").is_null());
    // The flat line comes later.
    EXPECT_TRUE(make_player_action(interface, Player_Strategy::Flat_10, "flat-10").is_null());
}

TEST(Make_Player_Action, ElevenGoaliesIsAGoalkeeperTeam) {
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    const ref_count_ptr<Soccer_Action> action =
        make_player_action(interface, Player_Strategy::Eleven_Goalies, "11-goalies");
    ASSERT_FALSE(action.is_null());
    EXPECT_NE(dynamic_cast<Act_Eleven_Goalies*>(action.get()), nullptr);
}
