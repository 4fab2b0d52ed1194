/*
 * Checks how the player program picks its strategy from the coach flag and the role string, and
 * that make_player_action builds an action for each strategy. The coach flag is tested before the
 * role, a role matches only as a whole, case-sensitive string, and any other role falls to
 * Tolvane. The action tests build on a blank shared test world, or on a Test_World placed before
 * kick-off when the built action is inspected.
 */
#include "player/player_strategy.h"

#include "player/act_eleven_goalies.h"
#include "player/flat_10.h"

#include "test_world.h"

#include <gtest/gtest.h>

TEST(Choose_Player_Strategy, CoachFirstThenWholeRoles) {
    struct Case {
        bool coach;
        std::string role;
        Player_Strategy strategy;
    };
    // Near misses all land on Tolvane, as does the empty role: lower case, a trailing space, a
    // leading sign or a prefix of a known role. With coach set, the role has no effect.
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

TEST(Make_Player_Action, BuildsEveryListedStrategy) {
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    const Player_Strategy listed[] = {
        Player_Strategy::Coach,   Player_Strategy::Sweeper,        Player_Strategy::Test,
        Player_Strategy::Flat_10, Player_Strategy::Eleven_Goalies, Player_Strategy::Tolvane,
    };
    for (const Player_Strategy strategy : listed) {
        SCOPED_TRACE(static_cast<int>(strategy));
        // Only non-null is checked here; the class built is checked for Flat_10 and Eleven_Goalies
        // further down.
        EXPECT_FALSE(make_player_action(interface, strategy, "FW").is_null());
    }
}

TEST(Make_Player_Action, NoActionForAValueOutsideTheList) {
    // What the program answers with "Can't allocate action!!".
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    // A value cast outside the enumerators must give a null pointer, not a fallback strategy.
    EXPECT_TRUE(make_player_action(interface, static_cast<Player_Strategy>(99), "").is_null());
}

TEST(Make_Player_Action, FlatTenIsTheLineWithoutTheRoleGiven) {
    Test_World world(0);
    // We are number 11 before kick-off, so the line slot comes from that number.
    world.side(1).play_mode(Play_Mode::Before_Kick_Off).self(11, xy(-20, 0)).ball(xy(0, 0));
    world.defense_lines(-40, 10);
    const ref_count_ptr<Soccer_Action> action =
        make_player_action(world.interface(), Player_Strategy::Flat_10, "flat-10");
    // The dynamic_cast proves Flat_10 built an Act_Flat_10, and the assertion stops the test
    // before a null pointer is used.
    const Act_Flat_10* line = dynamic_cast<const Act_Flat_10*>(action.get());
    ASSERT_NE(line, nullptr);
    // The role "flat-10" would have the rates (0, 0); our number's slot is 0.45 across.
    double x_rate = -1;
    double y_rate = -1;
    line->base_position_rate(&x_rate, &y_rate);
    // Only y_rate is checked: 0.45 is the slot of our uniform number, where a lookup by the role
    // string would have given 0.
    EXPECT_EQ(y_rate, 0.45);
}

TEST(Make_Player_Action, ElevenGoaliesIsAGoalkeeperTeam) {
    const Field_Recog_Interface interface(test_world::share(test_world::blank()));
    const ref_count_ptr<Soccer_Action> action =
        make_player_action(interface, Player_Strategy::Eleven_Goalies, "11-goalies");
    ASSERT_FALSE(action.is_null());
    // The Eleven_Goalies strategy must build an Act_Eleven_Goalies and not some other action.
    EXPECT_NE(dynamic_cast<Act_Eleven_Goalies*>(action.get()), nullptr);
}
