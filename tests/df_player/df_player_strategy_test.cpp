/*
 * Checks that choose_df_player_strategy turns the coach flag and role word into a strategy. It
 * also checks that make_df_player_action builds the matching action class, passing the role to the
 * defender, which sets its base position rates from it.
 */
#include "df_player/df_player_strategy.h"

#include "df_player/vosk_df.h"
#include "player/act_harnel_sweeper.h"
#include "player/act_tolvane_coach.h"

#include "test_world.h"

#include <gtest/gtest.h>

TEST(Choose_Df_Player_Strategy, CoachFirstThenTheWholeSweeperWord) {
    struct Case {
        bool coach;
        std::string role;
        Df_Player_Strategy strategy;
    };
    // The coach flag wins over any role. Only the exact, case-sensitive word "Sweeper" selects the
    // sweeper, and lower case, suffixes, prefixes and the empty word all fall to Vosk_Df.
    const Case cases[] = {
        {true, "Sweeper", Df_Player_Strategy::Coach},
        {true, "", Df_Player_Strategy::Coach},
        {false, "Sweeper", Df_Player_Strategy::Sweeper},
        {false, "sweeper", Df_Player_Strategy::Vosk_Df},
        {false, "Sweeper2", Df_Player_Strategy::Vosk_Df},
        {false, "test", Df_Player_Strategy::Vosk_Df},
        {false, "flat-10", Df_Player_Strategy::Vosk_Df},
        {false, "11-goalies", Df_Player_Strategy::Vosk_Df},
        {false, "", Df_Player_Strategy::Vosk_Df},
        {false, "-SB-Sweeper", Df_Player_Strategy::Vosk_Df},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(choose_df_player_strategy(c.coach, c.role), c.strategy);
    }
}

TEST(Make_Df_Player_Action, BuildsEachStrategyTheDefenderGettingTheRole) {
    Test_World world(100);
    world.self(7, xy(-20, 0));
    const Field_Recog_Interface& interface = world.interface();
    const ref_count_ptr<Soccer_Action> coach =
        make_df_player_action(interface, Df_Player_Strategy::Coach, "Sweeper");
    EXPECT_NE(dynamic_cast<Act_Tolvane_Coach*>(coach.get()), nullptr);
    const ref_count_ptr<Soccer_Action> sweeper =
        make_df_player_action(interface, Df_Player_Strategy::Sweeper, "Sweeper");
    EXPECT_NE(dynamic_cast<Act_Harnel_Sweeper*>(sweeper.get()), nullptr);

    struct Case {
        std::string role;
        double x_rate;
        double y_rate;
    };
    // The empty role takes number 7's rates; "test" is no formation role.
    const Case cases[] = {{"+SFW", 0.95, 0.325}, {"", 0.5, 0.55}, {"test", 0, 0}};
    // "+SFW" has its own rates, the empty role falls back to number 7's, and "test" leaves both at
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        const ref_count_ptr<Soccer_Action> action =
            make_df_player_action(interface, Df_Player_Strategy::Vosk_Df, c.role);
        const Act_Vosk_Df* defender = dynamic_cast<Act_Vosk_Df*>(action.get());
        ASSERT_NE(defender, nullptr);
        // Starting at -1, an output the call never writes shows up as a mismatch.
        double x_rate = -1;
        double y_rate = -1;
        defender->base_position_rate(&x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}
