#include "player/player_strategy.h"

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

TEST(Make_Player_Action, OnlyTheCoachAndTheDefaultStrategyArePartOfTheProgramYet) {
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Coach, "").is_null());
    EXPECT_FALSE(make_player_action(interface, Player_Strategy::Tolvane, "FW").is_null());
    EXPECT_TRUE(make_player_action(interface, Player_Strategy::Sweeper, "").is_null());
}
