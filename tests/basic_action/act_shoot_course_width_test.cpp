#include "basic_action/act_shoot.h"

#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double tolerance = 1e-9;
const double pi = Math_Extention::PI;
const D2_Vector goal_centre = xy(52.5, 0);

double degrees_of(const D2_Vector& v) { return std::atan2(v.y(), v.x()) * 180.0 / pi; }

}  // namespace

TEST(Shoot_Course_Width, NoObstacleLeavesEveryCourseOpen) {
    Test_World world;
    world.self(9, xy(40, 0)).ball(xy(40.5, 0));
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), goal_centre, -20, xy(40, 0)).radian(),
                     2 * pi);
    EXPECT_DOUBLE_EQ(shoot_course_width(world.interface(), -20).radian(), 2 * pi);
    EXPECT_TRUE(can_shoot(world.interface(), -20));
}

TEST(Shoot_Course_Width, ObstacleReachNarrowsTheCourseByItsAngularRadius) {
    // Seen from (40, 0) an obstacle at (46, 3) lies 26.57 degrees off the course to the goal
    // centre; its reach is 1.085, or 2.0 for a goalkeeper inside his penalty area.
    const D2_Vector from = xy(40, 0);
    const D2_Vector relative = xy(6, 3);
    struct Case {
        int opponent_goalie;
        double reach;
    };
    const Case cases[] = {{-1, 1.085}, {4, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponent_goalie);
        Test_World world;
        world.self(9, from).goalies(-1, c.opponent_goalie).opponent(4, from + relative);
        const double expected =
            degrees_of(relative) - std::asin(c.reach / relative.r()) * 180.0 / pi;
        EXPECT_NEAR(free_course_width(world.interface(), goal_centre, -20, from).degree(), expected,
                    tolerance);
    }
}

TEST(Shoot_Course_Width, ObstacleOnTheLineOrOnThePointClosesTheCourse) {
    // On the line however far; on the point itself half a turn is covered, without a division
    // by its zero distance.
    const D2_Vector on_line = xy(52, 0);
    const D2_Vector on_point = xy(40, 0);
    for (const D2_Vector& at : {on_line, on_point}) {
        Test_World world;
        world.self(9, xy(30, 10)).opponent(2, at);
        EXPECT_EQ(free_course_width(world.interface(), goal_centre, -20, xy(40, 0)).radian(), 0.0);
    }
}

TEST(Shoot_Course_Width, ObstaclesOlderThanTheAccuracyAndTeammatesDoNotCount) {
    Test_World world;
    world.self(9, xy(40, 0)).opponent(2, xy(46, 0), -21).teammate(7, xy(46, 0));
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), goal_centre, -20, xy(40, 0)).radian(),
                     2 * pi);
    EXPECT_DOUBLE_EQ(free_course_width(world.interface(), goal_centre, -21, xy(40, 0)).radian(),
                     0.0);
}

TEST(Shoot_Course_Width, WidestOfTheCentreAndTheTwoInnerPostPoints) {
    // Blocking the centre and one inner post point leaves the other: shooting is still open.
    Test_World world;
    world.self(9, xy(40, 0)).ball(xy(40, 0)).opponent(1, xy(50, 0)).opponent(2, xy(50, 4.408));
    const D2_Vector other_post = xy(52.5, -5.51);
    const double expected =
        free_course_width(world.interface(), other_post, -20, xy(40, 0)).radian();
    EXPECT_GT(expected, 12.5 * pi / 180);
    EXPECT_DOUBLE_EQ(shoot_course_width_from(world.interface(), -20, xy(40, 0)).radian(), expected);
    EXPECT_TRUE(can_shoot_from(world.interface(), -20, xy(40, 0)));
    world.opponent(3, xy(50, -4.408)).step();
    EXPECT_FALSE(can_shoot_from(world.interface(), -20, xy(40, 0)));
}
