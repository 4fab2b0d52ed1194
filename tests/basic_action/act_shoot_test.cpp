#include "basic_action/act_shoot.h"

#include "kick_expectations.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double PI = Math_Extention::PI;

double degrees(const Angle& angle) { return angle.degree(); }

// The clearance of one obstacle at rel from the start, with its reach, off a course along
// course_degrees.
double clearance(const D2_Vector& rel, double reach, double course_degrees) {
    const double half = std::asin(std::min(1.0, reach / rel.r())) * 180 / PI;
    const double off = std::fabs(normalize_angle(rel.theta().degree() - course_degrees, false));
    return std::max(0.0, off - half);
}

// The direction from the start toward the aim point at (52.5, y).
double toward(const D2_Vector& from, double y) { return (xy(52.5, y) - from).theta().degree(); }

// A world with us at (30, -20) and the ball at our feet, in play.
void set_up(Test_World& world) {
    world.play_mode(Play_Mode::Play_On).self(9, xy(30, -20)).ball(xy(30.5, -20));
}

}  // namespace

TEST(Free_Course_Width, IsTheLeastClearanceOfOpponentsAndPlayersOfUnknownSide) {
    const D2_Vector from = xy(40, 0);
    Test_World world;
    set_up(world);
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), xy(52.5, 0), -20, from).radian(), 2 * PI);

    // Beside the line, on it far beyond the target, behind the start, inside his reach.
    struct Case {
        D2_Vector at;
        double width;
    };
    const Case cases[] = {
        {xy(45, 2), clearance(xy(5, 2), 1.085, 0)},
        {xy(45, -2), clearance(xy(5, -2), 1.085, 0)},
        {xy(90, 0), 0},
        {xy(30, 0), 180 - std::asin(1.085 / 10) * 180 / PI},
        {xy(40.5, 0.5), 0},
        {xy(39.5, 0.01), std::fabs(normalize_angle(xy(-0.5, 0.01).theta().degree(), false)) - 90},
        {xy(40, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Test_World probe;
        set_up(probe);
        probe.opponent(7, c.at, -20);
        EXPECT_NEAR(degrees(free_course_width(probe.interface(), xy(52.5, 0), -20, from)), c.width,
                    1e-9);
    }
}

TEST(Free_Course_Width, CountsOnlyOpponentsAndUnknownPlayersPlacedWellEnough) {
    const D2_Vector from = xy(40, 0);
    const double blocked = clearance(xy(5, 2), 1.085, 0);
    Test_World world;
    set_up(world);
    world.teammate(2, xy(45, 0.1)).opponent(3, xy(45, 0.1), -21).opponent(4, xy(45, 2), -20);
    EXPECT_NEAR(degrees(free_course_width(world.interface(), xy(52.5, 0), -20, from)), blocked,
                1e-9);
    world.unknown_player(xy(45, -0.1), -30).step();
    EXPECT_NEAR(degrees(free_course_width(world.interface(), xy(52.5, 0), -20, from)), blocked,
                1e-9);
    world.unknown_opponent(xy(45, -0.2), -20).step();
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), xy(52.5, 0), -20, from).radian(), 0);
    world.snapshot().unknown_opponent.clear();
    world.unknown_player(xy(45, -0.1), -19).step();
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), xy(52.5, 0), -20, from).radian(), 0);
}

TEST(Free_Course_Width, TheGoalieInHisAreaReachesTwo) {
    struct Case {
        D2_Vector from;
        D2_Vector at;
        int goalie_number;
        double reach;
    };
    const Case cases[] = {
        {xy(40, 0), xy(45, 3), 1, 2.0},
        {xy(40, 0), xy(45, 3), 2, 1.085},
        {xy(20, 0), xy(25, 3), 1, 1.085},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.goalie_number);
        Test_World world;
        set_up(world);
        world.opponent(1, c.at, -3);
        world.snapshot().opponent_goalie_number = c.goalie_number;
        const double course = (xy(52.5, 0) - c.from).theta().degree();
        EXPECT_NEAR(degrees(free_course_width(world.interface(), xy(52.5, 0), -20, c.from)),
                    clearance(c.at - c.from, c.reach, course), 1e-9);
    }
}

TEST(Can_Shoot, NeedsTwelveAndAHalfDegreesOfTheWidestCourse) {
    // An opponent within his reach of the start leaves the course toward (52.5, -5.51) open by
    // its angle from him less 90 degrees, and the two others shut.
    const D2_Vector from = xy(40, 0);
    const double course = toward(from, -5.51) * PI / 180;
    struct Case {
        double beyond;
        bool can;
    };
    const Case cases[] = {{1e-9, true}, {-1e-9, false}, {5 * PI / 180, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        Test_World world;
        set_up(world);
        const double at = course + (90 + 12.5) * PI / 180 + c.beyond;
        world.opponent(2, from + D2_Vector(D2_Vector::Pole, 0.5, Radian(at)), -20);
        EXPECT_NEAR(degrees(shoot_course_width_from(world.interface(), -20, from)),
                    12.5 + c.beyond * 180 / PI, 1e-9);
        EXPECT_EQ(can_shoot_from(world.interface(), -20, from), c.can);
    }
    // From the ball, with nobody about.
    Test_World world;
    set_up(world);
    EXPECT_TRUE(can_shoot(world.interface(), -20));
    EXPECT_DOUBLE_EQ(shoot_course_width(world.interface(), -20).radian(), 2 * PI);
}

TEST(Shoot_Course, ChoosesTheCentreThenAHalfWayPointThenTheWidest) {
    struct Case {
        const char* name;
        D2_Vector from;
        std::vector<D2_Vector> opponents;
        double aim_y;
    };
    const D2_Vector from = xy(40, 0);
    // One opponent within his reach at 60 degrees and a hair beyond the centre's course,
    // below it: the centre, or the half-way point above it (72.4 degrees open).
    const auto below = [&from](double beyond) {
        return from + D2_Vector(D2_Vector::Pole, 0.5, Radian(-(150 * PI / 180 + beyond)));
    };
    const Case cases[] = {
        {"nobody", from, {}, 0},
        {"centre at 60", from, {below(1e-9)}, 0},
        {"centre under 60", from, {below(-1e-9)}, 2.755},
        {"on the centre line", from, {xy(50, 0)}, -5.51},
        {"half-way points tie", from, {xy(48, 0), xy(48, 3.5), xy(48, -3.5)}, -2.755},
        {"half-way points open, tied", xy(52.5, 0), {xy(60, 0)}, -2.755},
        {"half-way points open", xy(52.5, 0), {xy(60, -0.5)}, 2.755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        set_up(world);
        int number = 2;
        for (const D2_Vector& at : c.opponents) {
            world.opponent(number++, at, -20);
        }
        const double course = shoot_course_from(world.interface(), -20, c.from).degree();
        EXPECT_NEAR(course, toward(c.from, c.aim_y), 1e-9);
    }
}

TEST(Shoot_Course, FromTheBall) {
    Test_World world;
    set_up(world);
    EXPECT_NEAR(shoot_course(world.interface(), -20).degree(), toward(xy(30.5, -20), 0), 1e-9);
}

namespace {

// We stand at the origin facing the opponent goal with the ball at (0.5, 0) and its velocity:
// the shot goes along +x, to the goal centre.
void shooting(Test_World& world, const D2_Vector& ball_velocity) {
    world.play_mode(Play_Mode::Play_On).self(9, xy(0, 0)).ball(xy(0.5, 0), ball_velocity);
}

// The full-power kick's speed for a ball at rest at (0.5, 0).
double hard_speed() { return default_server_param().kick_accel(100, 0.5, Angle()); }

}  // namespace

TEST(Act_Shoot, StopsABallWhoseMotionBendsTheShotByTwoDegrees) {
    for (const kick_expectations::Bending_Case& c :
         kick_expectations::bending_cases(hard_speed(), Degree(2))) {
        SCOPED_TRACE(c.speed);
        Test_World world;
        shooting(world, xy(0, c.speed));
        Act_Shoot shoot(world.interface());
        const Soccer_Composite_Command first = shoot.command();
        ASSERT_EQ(first.command_type(), Kick_Command);
        // A stop kicks straight against the motion; the multi-kick places the ball ahead.
        EXPECT_EQ(std::fabs(first.base_command().kick_direction().degree() + 90) < 1e-9, c.stops);
        EXPECT_FALSE(shoot.finished());
    }
}

TEST(Act_Shoot, KicksOnceWhenOneKickIsFasterThanTwoElseWithTheMultiKick) {
    // Rolling along the course, the full-power kick adds its speed to the ball's.
    const double exactly_two = 2.0 - hard_speed();
    ASSERT_EQ(exactly_two + hard_speed(), 2.0);
    double just_over = exactly_two;
    while (just_over + hard_speed() <= 2.0) {
        just_over = std::nextafter(just_over, 1.0);
    }
    struct Case {
        double speed;
        bool multi_kick;
    };
    const Case cases[] = {{exactly_two, true}, {just_over, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Test_World world;
        shooting(world, xy(c.speed, 0));
        Act_Shoot shoot(world.interface());
        Trace_Capture trace;
        EXPECT_EQ(shoot.command().command_type(), Kick_Command);
        const std::string text = trace.text();
        EXPECT_EQ(text.find("\nAct_Hard_Kick_To::action()\n") != std::string::npos, c.multi_kick);
        EXPECT_EQ(text.find("\nAct_Single_Hard_Kick_To::action()\n") != std::string::npos,
                  !c.multi_kick);
    }
}

TEST(Act_Shoot, StopsPlacesAndKicksHardThenHasNothingLeft) {
    Test_World world;
    shooting(world, xy(0, 0.2));
    Act_Shoot shoot(world.interface());
    EXPECT_FALSE(shoot.finished());
    EXPECT_NEAR(shoot.command().base_command().kick_direction().degree(), -90, 1e-9);
    // The course stays the one chosen first, whoever comes.
    world.ball(xy(0.5, 0)).opponent(5, xy(30, 0)).next_cycle();
    const Soccer_Composite_Command placing = shoot.command();
    ASSERT_EQ(placing.command_type(), Kick_Command);
    EXPECT_LT(placing.base_command().kick_power(), 100);
    EXPECT_NEAR(placing.base_command().kick_direction().degree(), 0, 1e-9);
    world.ball(xy(0.9, 0), xy(0.376, 0)).next_cycle();
    const Soccer_Composite_Command hard = shoot.command();
    ASSERT_EQ(hard.command_type(), Kick_Command);
    EXPECT_DOUBLE_EQ(hard.base_command().kick_power(), 100);
    EXPECT_NEAR(hard.base_command().kick_direction().degree(), 0, 1e-9);

    EXPECT_TRUE(shoot.finished());
    EXPECT_EQ(shoot.command().command_type(), No_Command);
    EXPECT_EQ(shoot.clone()->command().command_type(), No_Command);
}

TEST(Act_Shoot, FinishedOnceTheBallIsOutOfReach) {
    Test_World world;
    shooting(world, D2_Vector());
    Act_Shoot shoot(world.interface());
    EXPECT_FALSE(shoot.finished());
    world.ball(xy(1.11, 0)).step();
    EXPECT_TRUE(shoot.finished());
}
