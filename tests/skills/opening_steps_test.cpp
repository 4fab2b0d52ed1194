/*
 * Tests two helpers from opening_steps. stoppage_stance takes the world, a home position and a
 * predicate saying which play modes we take part in, and returns an optional command. Before
 * kick-off it returns a move to the home position or a turn, in a mode the predicate rejects it
 * returns a turn, and in a mode it accepts it returns nothing. search_stale_ball starts a ball
 * search in the given Command_Queue once the ball's accuracy level falls below a threshold. It
 * keeps returning commands while that queue still holds steps.
 */
#include "skills/opening_steps.h"

#include "basic_action/command_queue.h"
#include "soccer_basic_lib/command_message.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The predicate given to stoppage_stance: play on is the only mode counted as one we take part in.
bool plays_on_only(Play_Mode mode) { return mode == Play_Mode::Play_On; }

// Renders the command's base part as server text so that cases can compare strings; an empty
// optional reads "nothing".
std::string text_of(const std::optional<Soccer_Composite_Command>& command) {
    return command ? make_command_message(command->base_command()) : "nothing";
}

}  // namespace

TEST(Stoppage_Stance, BeforeKickOffTakesThePlaceElsewhereOnlyLooksAroundWhereItTakesNoPart) {
    struct Case {
        const char* name;
        Play_Mode mode;
        D2_Vector self_at;
        const char* expected;
    };
    // (-51.5, 4) is exactly 1.0 from the home (-50.5, 4) and gets a move, while (-51.49, 4) is
    // 0.99 away and gets a turn, so a move needs a gap of at least 1.
    const Case cases[] = {
        {"before kick-off, 1 m away", Play_Mode::Before_Kick_Off, xy(-51.5, 4), "(move -50.5 4)\n"},
        {"before kick-off, 0.99 m away", Play_Mode::Before_Kick_Off, xy(-51.49, 4), "(turn 30)\n"},
        {"a mode it takes no part in", Play_Mode::Opponent_Free_Kick, xy(-30, 0), "(turn 30)\n"},
        {"a mode it plays in", Play_Mode::Play_On, xy(-30, 0), "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        world.side(1).play_mode(c.mode).self(2, c.self_at).ball(xy(0, 0));
        EXPECT_EQ(
            text_of(opening_steps::stoppage_stance(world.interface(), xy(-50.5, 4), plays_on_only)),
            c.expected);
    }
}

TEST(Search_Stale_Ball, StartsBelowTheLevelAndGoesOnWithASearchUnderWay) {
    struct Case {
        int ball_level;
        bool searches;
    };
    // The threshold passed is -4: a level equal to it starts nothing, and -5, one below, starts a
    // search.
    const Case cases[] = {{-4, false}, {-5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_level);
        Test_World world(100);
        world.side(1).play_mode(Play_Mode::Play_On).self(2, xy(-30, 0), Degree(90));
        world.ball(xy(0, 0), D2_Vector(), c.ball_level);
        // A fresh queue per case; has_next shows whether a search left steps queued.
        Command_Queue find_ball_queue;
        const std::optional<Soccer_Composite_Command> command =
            opening_steps::search_stale_ball(world.interface(), find_ball_queue, -4);
        EXPECT_EQ(command.has_value(), c.searches);
        EXPECT_EQ(find_ball_queue.has_next(), c.searches);
    }

    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(2, xy(-30, 0), Degree(90));
    world.ball(xy(0, 0), D2_Vector(), -5);
    Command_Queue find_ball_queue;
    ASSERT_TRUE(opening_steps::search_stale_ball(world.interface(), find_ball_queue, -4));
    // A ball not stale enough to start a search still lets the one under way go on.
    world.ball(xy(0, 0), D2_Vector(), -3).next_cycle();
    EXPECT_TRUE(opening_steps::search_stale_ball(world.interface(), find_ball_queue, -4));
}
