#include "basic_action/act_keep_ball.h"

#include "basic_action/act_get_info.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// An agent at the origin facing +x and still, with the ball still at its feet at (ball_x, 0)
// and nobody near, that has kept the ball for a cycle already: its first stops are over, and
// the tour's next look is straight ahead, where it looks already.
std::unique_ptr<Act_Keep_Ball> keeping(Test_World& world, double ball_x) {
    reset_default_look_index();
    world.play_mode(Play_Mode::Play_On).self(6, xy(0, 0)).ball(xy(ball_x, 0));
    auto keep = std::make_unique<Act_Keep_Ball>(world.interface());
    keep->command();
    reset_default_look_index();
    return keep;
}

class Keeping : public testing::Test {
protected:
    void SetUp() override { keep = keeping(world, 0.5); }
    void TearDown() override { reset_default_look_index(); }

    Test_World world;
    std::unique_ptr<Act_Keep_Ball> keep;
};

}  // namespace

TEST_F(Keeping, ShieldsTheBallFromAnOpponentWithinFiveMoreLooselyWithinThree) {
    // Two probes with the opponent straight ahead, so that the ball's place is 0.9 behind us:
    // the ball 0.6 from it, and 1.2 from it. A handling within 0.3 kicks at both; one within
    // 1.0 only at the second; no handling sends nothing (the tour looks ahead already).
    struct Case {
        double distance;
        Play_Mode mode;
        bool kicks_near;
        bool kicks_far;
    };
    const Case cases[] = {
        {5.01, Play_Mode::Play_On, false, false},
        {5.0, Play_Mode::Play_On, true, true},
        {3.01, Play_Mode::Play_On, true, true},
        {3.0, Play_Mode::Play_On, false, true},
        {1.0, Play_Mode::Our_Free_Kick, false, true},
        {1.0, Play_Mode::Our_Kick_In, false, false},
        {4.0, Play_Mode::Our_Corner_Kick, false, false},
    };
    for (const Case& c : cases) {
        for (const double ball_x : {-0.3, 0.3}) {
            SCOPED_TRACE(testing::Message()
                         << c.distance << " " << static_cast<int>(c.mode) << " " << ball_x);
            Test_World probe;
            const std::unique_ptr<Act_Keep_Ball> kept = keeping(probe, ball_x);
            probe.play_mode(c.mode).opponent(4, xy(c.distance, 0)).next_cycle();
            const Soccer_Composite_Command command = kept->command();
            const bool kicks = ball_x < 0 ? c.kicks_near : c.kicks_far;
            ASSERT_EQ(command.command_type(), kicks ? Kick_Command : No_Command);
            if (kicks) {
                // Toward (-0.9, 0), straight back.
                EXPECT_NEAR(std::fabs(command.base_command().kick_direction().degree()), 180, 1e-6);
            }
        }
    }
}

TEST_F(Keeping, PlacesTheBallAwayFromWhereTheNearestWillBe) {
    // The nearest at (0, 4) comes to (0, 3): the ball's place is (0, -0.9); a nearer one is
    // not placed well enough to count.
    world.opponent(4, xy(0, 4), -5, Degree(0), xy(0, -1)).opponent(5, xy(1, 1), -6);
    world.ball(xy(0.3, 0)).next_cycle();
    const Soccer_Composite_Command command = keep->command();
    ASSERT_EQ(command.command_type(), Kick_Command);
    EXPECT_NEAR(command.base_command().kick_direction().degree(), xy(-0.3, -0.9).theta().degree(),
                1e-6);
}

TEST_F(Keeping, CountsEveryPlayerSeenWithoutNumberOrSide) {
    const std::function<void(Test_World&)> nearest[] = {
        [](Test_World& w) { w.unknown_player(xy(0, 4), -30); },
        [](Test_World& w) { w.unknown_opponent(xy(0, 4), -30); },
        // The first of equally near ones: numbered opponents before the lists.
        [](Test_World& w) { w.opponent(11, xy(0, 4)).unknown_player(xy(0, -4)); },
        [](Test_World& w) { w.unknown_player(xy(0, 4)).unknown_opponent(xy(0, -4)); },
    };
    for (const auto& place : nearest) {
        Test_World probe;
        const std::unique_ptr<Act_Keep_Ball> kept = keeping(probe, 0.3);
        place(probe);
        probe.next_cycle();
        const Soccer_Composite_Command command = kept->command();
        ASSERT_EQ(command.command_type(), Kick_Command);
        EXPECT_NEAR(command.base_command().kick_direction().degree(),
                    xy(-0.3, -0.9).theta().degree(), 1e-6);
    }
}

TEST_F(Keeping, AHandlingLastsTwoCyclesAtMost) {
    world.opponent(4, xy(4, 0)).ball(xy(0.3, 0)).next_cycle();
    ASSERT_EQ(keep->command().command_type(), Kick_Command);
    // The ball has not moved: still handled in the next cycle, not in the one after.
    world.next_cycle();
    EXPECT_EQ(keep->command().command_type(), Kick_Command);
    world.opponent(4, xy(10, 0)).next_cycle();
    EXPECT_EQ(keep->command().command_type(), No_Command);
}

TEST(Act_Keep_Ball, StopsTheBallThenItselfThenLooksAround) {
    reset_default_look_index();
    Test_World world;
    world.play_mode(Play_Mode::Play_On);
    world.self(6, xy(0, 0), Degree(30), 3500).self_velocity(xy(0.3, 0));
    world.ball(xy(0.5, 0), xy(-0.4, 0));
    Act_Keep_Ball keep(world.interface());
    EXPECT_FALSE(keep.finished());
    const Soccer_Composite_Command stop_ball = keep.command();
    ASSERT_EQ(stop_ball.command_type(), Kick_Command);

    world.ball(xy(0.5, 0)).next_cycle();
    const Soccer_Composite_Command stop_self = keep.command();
    ASSERT_EQ(stop_self.command_type(), Dash_Command);

    world.self(6, xy(0, 0), Degree(30)).ball(xy(0.5, 0)).next_cycle();
    Trace_Capture trace;
    const Soccer_Composite_Command look = keep.command();
    ASSERT_EQ(look.command_type(), Turn_Command);
    EXPECT_NEAR(look.base_command().turn_moment().degree(), -30, 1e-9);
    EXPECT_NE(trace.text().find("Act_Get_Info::action()\n"), std::string::npos);

    // And so again in every cycle without a near opponent.
    world.ball(xy(0.5, 0), xy(0.2, 0)).next_cycle();
    EXPECT_EQ(keep.command().command_type(), Kick_Command);
    world.self(6, xy(0, 0), Degree(30)).self_velocity(xy(0.3, 0)).ball(xy(0.5, 0)).next_cycle();
    EXPECT_EQ(keep.command().command_type(), Dash_Command);
    reset_default_look_index();
}

TEST(Act_Keep_Ball, FinishedOnceTheBallIsOutOfReach) {
    Test_World world;
    world.self(6, xy(0, 0)).ball(xy(1.1, 0));
    Act_Keep_Ball keep(world.interface());
    EXPECT_FALSE(keep.finished());
    world.ball(xy(1.11, 0)).step();
    EXPECT_TRUE(keep.finished());
    const ref_count_ptr<Soccer_Action> copy = keep.clone();
    EXPECT_TRUE(copy->finished());
}

TEST(Act_Keep_Ball, TracesItsName) {
    Test_World world;
    world.self(6, xy(0, 0)).ball(xy(0.5, 0), xy(0.2, 0));
    Act_Keep_Ball keep(world.interface());
    Trace_Capture trace;
    keep.command();
    const std::string traced = "Act_Keep_Ball::action()\n";
    EXPECT_EQ(trace.text().substr(0, traced.size()), traced);
}
