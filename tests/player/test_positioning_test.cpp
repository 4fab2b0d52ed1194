#include "player/test.h"

#include "field_recog/field_recog_interface.h"
#include "skills/get_ball_fragment.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A player of the test strategy that is only asked where to stand.
class Formation_Player : public Act_Test {
public:
    using Act_Test::Act_Test;
    Soccer_Composite_Command action() override { return Soccer_Composite_Command(); }
    ref_count_ptr<Soccer_Action> clone() const override {
        return ref_count_ptr<Soccer_Action>(new Formation_Player(*this));
    }
};

// We (the number given) at self_at, the ball resting at ball_at, the lines well apart.
void formation_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& self_at,
                     const D2_Vector& ball_at, double their_line = 45.0) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(-45.0, their_line);
    reset_get_ball_caches();
}

D2_Vector target_of(Test_World& world, const std::string& role = "") {
    return Formation_Player(world.interface(), role).positioning_target();
}

std::vector<std::string> lines_starting(const std::string& trace, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

TEST(Act_Test_Base_Position_Rate, RoleOrOurUniformNumber) {
    struct Case {
        int number;
        std::string role;
        double x_rate;
        double y_rate;
    };
    const Case cases[] = {
        {1, "", 0, 0},          {2, "", 0, -0.45},
        {4, "", 0, 0.45},       {5, "", 0.5, 0},
        {7, "", 0.5, 0.55},     {8, "", 0.95, -0.325},
        {10, "", 0.95, -0.75},  {11, "", 0.95, 0.75},
        {9, "+FW", 0.95, 0.75}, {9, "+SFW", 0.95, 0.325},
        {9, "-SB", 0.1, -0.45}, {9, "+SB-Sweeper", 0.1, 0.45},
        {9, "-CB", 0, -0.15},   {9, "Sweeper", 0, 0},
        {9, "fw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.role);
        Test_World world(100);
        world.self(c.number, xy(-20, 0));
        double x_rate = -1;
        double y_rate = -1;
        Formation_Player(world.interface(), c.role).base_position_rate(&x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}

TEST(Act_Test_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    Test_World world(100);
    world.ball(xy(0, 0));
    Formation_Player player(world.interface(), "FW");
    double x_rate = 0;
    double y_rate = 0;
    EXPECT_DEATH(player.base_position_rate(&x_rate, &y_rate),
                 "/test\\.cpp:[0-9]+: void Act_Test::base_position_rate\\(double\\*, "
                 "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
                 "failed");
}

TEST(Act_Test_Positioning_Target, KickOffPoints) {
    struct Case {
        int number;
        double ball_y;
        double x;
        double y;
    };
    const Case cases[] = {
        {1, 0, -34, 0},       {2, 0, -34, -15.3},  {7, 0, -17.5, 18.7},   {8, 0, -2.65, -11.05},
        {11, 0, -2.65, 25.5}, {11, 30, -2.65, 32}, {10, -30, -2.65, -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.ball_y);
        Test_World world(0);
        formation_world(world, Play_Mode::Before_Kick_Off, c.number, xy(-20, -5), xy(0, c.ball_y));
        const D2_Vector target = target_of(world);
        EXPECT_NEAR(target.x(), c.x, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
    }
}

TEST(Act_Test_Positioning_Target, StaysFiveBehindTheOffsideLine) {
    Test_World world(0);
    formation_world(world, Play_Mode::Before_Kick_Off, 11, xy(-20, -5), xy(0, 0), -10.0);
    EXPECT_NEAR(target_of(world).x(), -15, 1e-9);
}

TEST(Act_Test_Positioning_Target, TheBackLineFollowsTheBallAndTheRaceForIt) {
    struct Case {
        const char* name;
        D2_Vector ball;
        bool ours_first;
        double back_line;
    };
    const Case cases[] = {
        {"deep", xy(-42.5, 0), true, -42.5},
        {"in our third, ours", xy(-30, 0), true, -35},
        {"in our third, theirs", xy(-30, 0), false, -35},
        {"midfield, ours", xy(-10, 0), true, -15},
        {"midfield, theirs", xy(-10, 0), false, -25},
        {"their half, theirs", xy(20, 0), false, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        // Number 1 stands on the back line.
        formation_world(world, Play_Mode::Play_On, 1, c.ball + xy(0, c.ours_first ? -0.8 : -20),
                        c.ball);
        if (!c.ours_first) {
            world.opponent(9, c.ball + xy(0.5, 0.5));
        }
        EXPECT_NEAR(target_of(world).x(), c.back_line, 1e-9);
    }
}

TEST(Act_Test_Positioning_Target, OurGoalKickHoldsTheBackLineAt30) {
    for (const Play_Mode mode : {Play_Mode::Play_On, Play_Mode::Our_Goal_Kick}) {
        SCOPED_TRACE(play_mode_name(mode));
        Test_World world(100);
        formation_world(world, mode, 1, xy(-20, 0), xy(-47, 9));
        world.opponent(9, xy(-46.5, 9.5));
        EXPECT_NEAR(target_of(world).x(), mode == Play_Mode::Play_On ? -42.5 : -30, 1e-9);
    }
}

TEST(Act_Test_Positioning_Target, WithTimeInTheirHalfTheFormationMovesUp) {
    struct Case {
        double ball_x;
        double x;
    };
    // The back line stops at the halfway line; front line their line at 45; "MF" rate 0.5,
    // raised past 20.
    const Case cases[] = {{20, 45 * 0.5}, {20.1, 45 * 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(100);
        formation_world(world, Play_Mode::Play_On, 5, xy(c.ball_x, -0.8), xy(c.ball_x, 0));
        EXPECT_NEAR(target_of(world, "MF").x(), c.x, 1e-9);
    }
}

TEST(Act_Test_Positioning_Target, SideBacksFollowTheBallAcrossMore) {
    Test_World world(100);
    formation_world(world, Play_Mode::Play_On, 3, xy(-20, 0), xy(-10, 10));
    world.opponent(9, xy(-9.5, 10.5));
    EXPECT_NEAR(target_of(world, "+SB").y(), 34 * 0.45 + 0.55 * 10, 1e-9);
    EXPECT_NEAR(target_of(world, "+DF").y(), 34 * 0.45 + 0.25 * 10, 1e-9);
}

TEST(Act_Test_Positioning_Target, KeepsAwayFromAKickInOrCornerKickNearHim) {
    struct Case {
        Play_Mode mode;
        double y;
    };
    const Case cases[] = {{Play_Mode::Play_On, 32},
                          {Play_Mode::Opponent_Corner_Kick, 24},
                          {Play_Mode::Opponent_Kick_In, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        Test_World world(100);
        formation_world(world, c.mode, 11, xy(30, 20), xy(50, 34), 52.5);
        world.opponent(9, xy(50.5, 33.5));
        const D2_Vector target = target_of(world, "+FW");
        EXPECT_NEAR(target.x(), 47.5, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
    }
}

TEST(Act_Test_Positioning_Target, ScoresTheNeighboursOnlyForTheTrace) {
    Test_World world(0);
    formation_world(world, Play_Mode::Before_Kick_Off, 1, xy(-20, -5), xy(0, 0));
    world.defense_lines(-36, 45);
    Trace_Capture trace;
    const D2_Vector target = target_of(world);
    EXPECT_EQ(target.x(), -34);
    EXPECT_EQ(target.y(), 0);
    // The six neighbours behind our defense line score 0 unseen; the base point comes last.
    const std::vector<std::string> evals = lines_starting(trace.text(), "positioning eval[");
    ASSERT_EQ(evals.size(), 11u);
    EXPECT_EQ(evals.front().substr(0, 22), "positioning eval[-29,0");
    EXPECT_EQ(evals.back().substr(0, 24), "positioning eval[-34,0] ");
    EXPECT_EQ(lines_starting(trace.text(), "position = ["),
              std::vector<std::string>{"position = [-34,0]"});
}

TEST(Act_Test_Positioning_Eval, RejectsPointsOutsideTheLinesWithoutATrace) {
    Test_World world(100);
    formation_world(world, Play_Mode::Play_On, 5, xy(0, 0), xy(0, 0), 30.0);
    const D2_Vector points[] = {xy(-45.1, 0), xy(25, 0), xy(0, 32), xy(0, -32)};
    for (const D2_Vector& point : points) {
        SCOPED_TRACE(testing::Message() << point);
        Trace_Capture trace;
        EXPECT_EQ(Act_Test::positioning_eval(world.interface(), point, true, xy(0, 0)), 0);
        EXPECT_EQ(trace.text(), "");
    }
    Trace_Capture trace;
    const double inside =
        Act_Test::positioning_eval(world.interface(), xy(24.9, 0), false, xy(0, 0));
    EXPECT_GT(inside, 0);
    std::ostringstream expected;
    expected << "positioning eval[24.9,0] = " << inside << "\n";
    EXPECT_EQ(trace.text(), expected.str());
}
