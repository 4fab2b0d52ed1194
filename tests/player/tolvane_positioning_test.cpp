#include "player/tolvane.h"

#include "field_recog/field_recog_interface.h"
#include "formation_world.h"
#include "skills/get_ball_fragment.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A player of the default strategy that is only asked where to stand.
class Formation_Player : public Act_Tolvane {
public:
    using Act_Tolvane::Act_Tolvane;
    Soccer_Composite_Command action() override { return Soccer_Composite_Command(); }
    ref_count_ptr<Soccer_Action> clone() const override {
        return ref_count_ptr<Soccer_Action>(new Formation_Player(*this));
    }
};

// Before kick-off with the ball on the centre spot, we (the number given) in our half.
void kick_off_world(Test_World& world, int number) {
    world.side(1).play_mode(Play_Mode::Before_Kick_Off).self(number, xy(-20, -5)).ball(xy(0, 0));
    reset_get_ball_caches();
}

// In play with the ball resting at ball_at and we right behind it, so that our side gets it
// first.
void ours_world(Test_World& world, int number, const D2_Vector& ball_at, double their_line) {
    world.side(1).play_mode(Play_Mode::Play_On).self(number, ball_at + xy(-0.5, 0));
    world.ball(ball_at).defense_lines(0, their_line);
    reset_get_ball_caches();
}

D2_Vector target_of(Test_World& world, const std::string& role = "") {
    return formation_world::target_of<Formation_Player>(world, role);
}

// Number 8 at (-20, self_y), the ball at (-5, 0) with an opponent at it, the defense lines at
// our_line and 30.
void neighbours_world(Test_World& world, double self_y, double our_line) {
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-20, self_y)).ball(xy(-5, 0));
    world.defense_lines(our_line, 30).opponent(4, xy(-4.5, 0));
    reset_get_ball_caches();
}

// The target, and the trace written while it was found.
struct Traced_Target {
    D2_Vector target;
    std::string trace;
};

Traced_Target traced_target_of(Test_World& world) {
    Trace_Capture capture;
    const D2_Vector target = target_of(world);
    return Traced_Target{target, capture.text()};
}

using formation_world::eval_lines;

// The score of the point, with the trace written while it was scored.
struct Traced_Eval {
    double value;
    std::string trace;
};

Traced_Eval traced_eval(Test_World& world, const D2_Vector& point, bool attacking,
                        const D2_Vector& ball_point) {
    Trace_Capture capture;
    const double value =
        Act_Tolvane::positioning_eval(world.interface(), point, attacking, ball_point, 2.0);
    return Traced_Eval{value, capture.text()};
}

}  // namespace

TEST(Act_Tolvane_Base_Position_Rate, RoleOrOurUniformNumber) {
    formation_world::expect_base_position_rates<Formation_Player>({
        {1, "", 0, 0},
        {2, "", 0, -0.4},
        {3, "", 0, 0},
        {4, "", 0, 0.4},
        {5, "", 0.35, 0.25},
        {6, "", 0.35, -0.25},
        {7, "", 0.65, 0.65},
        {8, "", 0.7, 0},
        {9, "", 0.65, -0.65},
        {10, "", 0.95, -0.25},
        {11, "", 0.95, 0.25},
        {9, "+FW", 0.95, 0.75},
        {9, "+SFW", 0.95, 0.325},
        {2, "MF", 0.5, 0},
        {9, "Sweeper", 0, 0},
        {9, "-SB", 0, -0.45},
    });
}

TEST(Act_Tolvane_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    formation_world::expect_base_position_rate_stops_without_number<Formation_Player>(
        "FW",
        "tolvane\\.cpp:[0-9]+: void Act_Tolvane::base_position_rate\\(double\\*, "
        "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
        "failed");
}

TEST(Act_Tolvane_Positioning_Target, KickOffPointsByUniformNumber) {
    const struct {
        int number;
        double x;
        double y;
    } cases[] = {
        {1, -34, 0},        {2, -34, -13.6},   {3, -34, 0},       {4, -34, 13.6},
        {5, -22.45, 8.5},   {6, -22.45, -8.5}, {7, -12.55, 22.1}, {8, -10.9, 0},
        {9, -12.55, -22.1}, {10, -2.65, -8.5}, {11, -2.65, 8.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Test_World world(0);
        kick_off_world(world, c.number);
        formation_world::expect_target<Formation_Player>(world, "", c.x, c.y);
    }
}

TEST(Act_Tolvane_Positioning_Target, KickOffPointsByRole) {
    const struct {
        const char* role;
        double x;
        double y;
    } cases[] = {
        {"+FW", -2.65, 25.5}, {"-SFW", -2.65, -25.5}, {"MF", -17.5, 0},
        {"-CB", -34, -5.1},   {"Sweeper", -34, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(0);
        kick_off_world(world, 9);
        formation_world::expect_target<Formation_Player>(world, c.role, c.x, c.y);
    }
}

TEST(Act_Tolvane_Positioning_Target, KeepsTheDepthMarginBehindTheOffsideLine) {
    const struct {
        const char* name;
        double ball_x;
        double their_line;
        double x;
    } cases[] = {
        // -25 + 35 x 0.95 = 8.25, more than 2 ahead of the line at 10.
        {"near ball", 0, 10, 8},
        // 0 + 40 x 0.95 = 38: the ball beyond 30 keeps us 5 behind the line.
        {"far ball", 31, 40, 35},
        {"behind the line", 0, 30, -25 + 55 * 0.95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        ours_world(world, 10, xy(c.ball_x, 0), c.their_line);
        EXPECT_NEAR(target_of(world).x(), c.x, 1e-9);
    }
}

TEST(Act_Tolvane_Positioning_Target, DefendingNearOurGoalDropsTheXRate) {
    // Number 5 (x rate 0.35) between the back line at -25 and the front line at 0.
    const struct {
        const char* name;
        double ball_x;
        bool ours_first;
        double x;
    } cases[] = {
        {"defending at -20", -20, false, -25 + 25 * 0.05},
        {"defending at -10", -10, false, -25 + 25 * 0.35},
        {"attacking at -20", -20, true, -25 + 25 * 0.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        world.side(1).play_mode(Play_Mode::Play_On).ball(xy(c.ball_x, 0)).defense_lines(0, 0);
        if (c.ours_first) {
            world.self(5, xy(c.ball_x - 0.5, 0));
        } else {
            world.self(5, xy(-30, 0)).opponent(9, xy(c.ball_x + 0.5, 0));
        }
        reset_get_ball_caches();
        EXPECT_NEAR(target_of(world).x(), c.x, 1e-9);
    }
}

TEST(Act_Tolvane_Positioning_Target, FollowsHalfTheBallSidewaysInsideTheTouchLines) {
    const struct {
        int number;
        double ball_y;
        double y;
    } cases[] = {
        {11, 0, 8.5}, {2, -10, -18.6}, {7, 20, 32}, {9, -20, -32}, {4, 30, 28.6}, {8, 30, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Test_World world(100);
        ours_world(world, c.number, xy(-5, c.ball_y), 10);
        EXPECT_NEAR(target_of(world).y(), c.y, 1e-9);
    }
}

TEST(Act_Tolvane_Positioning_Target, ScoresTheNeighboursForTheTraceAndKeepsTheBasePoint) {
    // Nothing rejects a point here: the 32 neighbours and the base point are all traced.
    Test_World world(100);
    neighbours_world(world, 5, -45);
    Traced_Target traced = traced_target_of(world);
    // Defending with the ball at -5: the x rate 0.7 between -25 and 30.
    EXPECT_NEAR(traced.target.x(), 13.5, 1e-9);
    EXPECT_NEAR(traced.target.y(), 0.0, 1e-9);
    const std::vector<std::string> lines = eval_lines(traced.trace);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(']') + 1), "positioning eval[-19,5]");
    EXPECT_EQ(lines[1].substr(0, lines[1].find(']') + 1), "positioning eval[-19.2929,5.70711]");
    EXPECT_EQ(lines[8].substr(0, lines[8].find(']') + 1), "positioning eval[-18.1522,5.76537]");
    EXPECT_EQ(lines[31].substr(0, lines[31].find(']') + 1), "positioning eval[-15.3806,3.08658]");
    EXPECT_EQ(lines[32].substr(0, lines[32].find(']') + 1), "positioning eval[13.5,0]");

    // Below the half-way line of the width the neighbours turn the other way.
    world.self(8, xy(-20, -5)).next_cycle();
    reset_get_ball_caches();
    traced = traced_target_of(world);
    const std::vector<std::string> mirrored = eval_lines(traced.trace);
    ASSERT_EQ(mirrored.size(), 33u);
    EXPECT_EQ(mirrored[1].substr(0, mirrored[1].find(']') + 1),
              "positioning eval[-19.2929,-5.70711]");
    EXPECT_EQ(mirrored[8].substr(0, mirrored[8].find(']') + 1),
              "positioning eval[-18.1522,-4.23463]");
    EXPECT_NEAR(traced.target.x(), 13.5, 1e-9);
    EXPECT_NEAR(traced.target.y(), 0.0, 1e-9);
}

TEST(Act_Tolvane_Positioning_Target, RejectedNeighboursLeaveNoTraceAndChangeNothing) {
    // Our defense line at -19.5 rejects every neighbour with x below it.
    Test_World world(100);
    neighbours_world(world, 5, -19.5);
    const Traced_Target traced = traced_target_of(world);
    EXPECT_NEAR(traced.target.x(), 13.5, 1e-9);
    EXPECT_NEAR(traced.target.y(), 0.0, 1e-9);
    const std::vector<std::string> lines = eval_lines(traced.trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 33u);
    for (const std::string& line : lines) {
        std::istringstream in(line.substr(std::string("positioning eval[").size()));
        double x = 0;
        in >> x;
        EXPECT_GE(x, -19.5) << line;
    }
}

TEST(Act_Tolvane_Positioning_Eval, RejectsPointsOutsideTheLinesAndTheTouchMarginsSilently) {
    const struct {
        double x;
        double y;
        bool rejected;
    } cases[] = {
        {-20.01, 0, true}, {-20, 0, false}, {8, 0, true},      {7.99, 0, false},
        {0, 32, true},     {0, -32, true},  {0, 31.99, false}, {0, -31.99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        Test_World world(100);
        world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-30, 0)).ball(xy(-30, 0));
        world.defense_lines(-20, 10);
        const Traced_Eval eval = traced_eval(world, xy(c.x, c.y), false, xy(-30, 0));
        if (c.rejected) {
            EXPECT_EQ(eval.value, 0.0);
            EXPECT_EQ(eval.trace, "");
        } else {
            EXPECT_GT(eval.value, 0.0);
            EXPECT_EQ(eval_lines(eval.trace).size(), 1u);
        }
    }
}

TEST(Act_Tolvane_Positioning_Eval, DefendingCountsOpponentsOnTheCourseByThousands) {
    // B (-20, 0) through Z (-10, 0): numbers 3 and 4 stand beyond Z on the course, number 5
    // off it; the teammate last seen 41 cycles ago is 3 from Z.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-30, 10)).ball(xy(-20, 0));
    world.defense_lines(-40, 10).teammate(2, xy(-10, 3), -41);
    world.opponent(3, xy(0, 1)).opponent(4, xy(5, -2)).opponent(5, xy(0, 10));
    const Traced_Eval eval = traced_eval(world, xy(-10, 0), false, xy(-20, 0));
    EXPECT_DOUBLE_EQ(eval.value, 2003.0);
    EXPECT_EQ(eval.trace, "positioning eval[-10,0] = 2003\n");
}

TEST(Act_Tolvane_Positioning_Eval, AttackingAddsTheSpaceTheAngleAndTheLateralTerms) {
    // Z (-10, 0), B (-20, 0): the teammate 3 away, a player of no side 4 away and level with
    // Z, nobody else. 20 x 3 + 30 x 4, then the open angle (500 + 100 x 5 + 500 + 10 x 45);
    // the lateral distance 4 is below 5 and Z is 20 behind the opponents' line.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-30, 10)).ball(xy(-20, 0));
    world.defense_lines(-40, 10).teammate(2, xy(-10, 3), -41).unknown_player(xy(-10, -4));
    const Traced_Eval eval = traced_eval(world, xy(-10, 0), true, xy(-20, 0));
    EXPECT_DOUBLE_EQ(eval.value, 2130.0);
    EXPECT_EQ(eval.trace, "positioning eval[-10,0] = 2130\n");
}

TEST(Act_Tolvane_Positioning_Eval, AttackingNearTheirGoalAddsTheShotAndTheLineTerms) {
    // Z (25, 5), 27.95 from their goal, 5 behind their line at 30; the ball at (15, 5) with
    // nobody placed well enough to block a shot: 20 x 3 + 30 x 20, the open shot
    // (10 x 360 + 3000), the open angle 1950, the lateral 20 (500, and 5 x 20 x 100).
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(10, 10)).ball(xy(15, 5));
    world.defense_lines(-40, 30).teammate(2, xy(25, 8), -41).unknown_player(xy(25, -15), -30);
    const Traced_Eval eval = traced_eval(world, xy(25, 5), true, xy(15, 5));
    EXPECT_DOUBLE_EQ(eval.value, 19710.0);
    EXPECT_EQ(eval.trace, "positioning eval[25,5] = 19710\n");
}

TEST(Act_Tolvane_Positioning_Eval, OpponentAngleBonusesStepAt10And15Degrees) {
    // An opponent beside the way from Z (-10, 0) back to B (-20, 0), 10 from Z.
    const struct {
        double degrees;
        double bonus;
    } cases[] = {
        {5, 10 * 5.0},
        {12, 500 + 100 * 5 + 10 * 12.0},
        {20, 500 + 100 * 5 + 500 + 10 * 20.0},
        {60, 500 + 100 * 5 + 500 + 10 * 45.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Test_World world(100);
        world.side(1).play_mode(Play_Mode::Play_On).self(8, xy(-30, 10)).ball(xy(-20, 0));
        world.defense_lines(-40, 10).teammate(2, xy(-10, 3), -41).unknown_player(xy(-10, -4));
        world.opponent(6, xy(-10, 0) + D2_Vector(D2_Vector::Pole, 10, Degree(180 - c.degrees)));
        EXPECT_NEAR(
            Act_Tolvane::positioning_eval(world.interface(), xy(-10, 0), true, xy(-20, 0), 2.0),
            180 + c.bonus, 1e-9);
    }
}
