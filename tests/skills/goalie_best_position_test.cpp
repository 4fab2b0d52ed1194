/*
 * Checks goalie_best_position, which takes the world, a ball position and our keeper's position
 * and returns a spot to stand, optionally writing three flags: fallback_used, off_bisector and
 * advanced. keeper_world puts us in play as number 1 at (-50, 0) with a chosen defence line and
 * stamina. The first test is table-driven: each case compares the point to within 1e-9, compares
 * each flag exactly, and requires nothing on std::cerr. The later tests cover a ball on the goal
 * line beyond a post, which takes the fallback and prints a message, null flag pointers, and a
 * sweep over the field that only requires a finite result never below x = -50.7.
 */
#include "skills/goalie_best_position.h"

#include "field_recog/field_recog_interface.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

// Read once from the default server parameters so that cases can set stamina relative to it, such
// as 0.85 * full_stamina.
const double full_stamina = default_server_param().stamina_max();

// Our goalkeeper in play with our defence held at defense_line.
void keeper_world(Test_World& world, double defense_line = -30.0,
                  double stamina = default_server_param().stamina_max()) {
    // The setters chain on the same world; the second defence line is fixed at 30 and only our own
    // line varies between cases.
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(1, xy(-50, 0), Degree(0), stamina)
        .goalies(1, -1)
        .defense_lines(defense_line, 30.0);
}

// All three flags default to false, so a case that gives {} expects the call to set none of them.
struct Flags {
    bool fallback_used = false;
    bool off_bisector = false;
    bool advanced = false;
};

// Builds a vector from a length and an angle in degrees; polar(5, 30) points 5 along 30 degrees,
// which is how a keeper is set off to one side of a point.
D2_Vector polar(double length, double degrees) {
    return D2_Vector(D2_Vector::Pole, length, Degree(degrees));
}

}  // namespace

TEST(Goalie_Best_Position, StandsOnTheBisectorAtTheDepthTheMouthAndTheDefenceGive) {
    struct Case {
        const char* name;
        D2_Vector ball;
        D2_Vector keeper;
        double defense_line;
        double stamina;
        D2_Vector expected;
        Flags flags;
    };
    const D2_Vector mouth_centre = xy(-52.5, 0);
    // -52.5 + centre_reach is -35.185405880322, the depth the centre-spot case expects; the
    // 30-degree case expects half of that reach scaled by (1 - 9/159).
    const double centre_reach = 17.314594119677942;
    // Paired cases mark the boundaries. Stamina of 0.85 * full_stamina advances the keeper to
    // -25.808459828373, while 0.001 less keeps him at -35.185405880322. A defence at exactly -20
    // sets the advanced flag without moving him, and -20.01 sets neither. A ball at -45 puts him
    // at -43, 2 beyond the ball.
    const Case cases[] = {
        {"ball at the centre spot",
         xy(0, 0),
         xy(-50, 0),
         -30,
         full_stamina,
         xy(-35.185405880322, 0),
         {}},
        {"no further than 2 beyond a near ball",
         xy(-45, 0),
         xy(-50, 0),
         -30,
         full_stamina,
         xy(-43, 0),
         {}},
        {"ball on the goal line in the mouth",
         xy(-52.5, 3),
         xy(-50, 3),
         -30,
         full_stamina,
         xy(-50.5, 3),
         {}},
        {"ball in the goal",
         xy(-53, 3),
         xy(-50, 0),
         -30,
         full_stamina,
         xy(-50.7, 3),
         {true, false, false}},
        {"ball behind the line beside a post",
         xy(-53, 7.5),
         xy(-50, 0),
         -30,
         full_stamina,
         xy(-50.7, 9.330255140547),
         {}},
        {"ball to one side",
         xy(-20, 15),
         xy(-45, 3),
         -30,
         full_stamina,
         xy(-38.231463547066, 6.898248450801),
         {}},
        {"keeper 30 degrees off the bisector",
         xy(0, 0),
         mouth_centre + polar(5, 30),
         -30,
         full_stamina,
         xy(-52.5 + centre_reach * 0.5 * (1 - 9.0 / 159), 0),
         {false, true, false}},
        {"keeper off the bisector of a side ball",
         xy(-30, -25),
         xy(-45, -3),
         -30,
         full_stamina,
         xy(-48.819025428393, -4.980547996412),
         {false, true, false}},
        {"defence at -10 with full stamina",
         xy(0, 0),
         xy(-50, 0),
         -10,
         full_stamina,
         xy(-25.808459828373, 0),
         {false, false, true}},
        {"defence at -10 with stamina just under 0.85",
         xy(0, 0),
         xy(-50, 0),
         -10,
         0.85 * full_stamina - 0.001,
         xy(-35.185405880322, 0),
         {}},
        {"defence at -10 with stamina of 0.85",
         xy(0, 0),
         xy(-50, 0),
         -10,
         0.85 * full_stamina,
         xy(-25.808459828373, 0),
         {false, false, true}},
        {"defence at -20",
         xy(0, 0),
         xy(-50, 0),
         -20,
         full_stamina,
         xy(-35.185405880322, 0),
         {false, false, true}},
        {"defence just below -20",
         xy(0, 0),
         xy(-50, 0),
         -20.01,
         full_stamina,
         xy(-35.185405880322, 0),
         {}},
        {"defence beyond the halfway line",
         xy(0, 0),
         xy(-50, 0),
         5,
         full_stamina,
         xy(-16.146482966542, 0),
         {false, false, true}},
    };
    // Each case builds a fresh world at time 100, so no state from one case reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        keeper_world(world, c.defense_line, c.stamina);
        // Flags start false on every pass, so a flag the call never writes reads as false here.
        Flags flags;
        // Collects whatever the call writes to std::cerr; the last check requires that text to be
        // empty for every case in this table.
        Stream_Capture errors(std::cerr);
        const D2_Vector best =
            goalie_best_position(world.interface(), c.ball, c.keeper, &flags.fallback_used,
                                 &flags.off_bisector, &flags.advanced);
        // Expected values are given to twelve decimals, so 1e-9 allows only rounding differences.
        EXPECT_NEAR(best.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(best.y(), c.expected.y(), 1e-9);
        EXPECT_EQ(flags.fallback_used, c.flags.fallback_used);
        EXPECT_EQ(flags.off_bisector, c.flags.off_bisector);
        EXPECT_EQ(flags.advanced, c.flags.advanced);
        EXPECT_EQ(errors.text(), "");
    }
}

TEST(Goalie_Best_Position, BallOnTheGoalLineBeyondAPostGivesThatPostWithAMessage) {
    struct Case {
        D2_Vector ball;
        double expected_y;
    };
    // Balls 20 either side of the centre on the goal line; the expected y is the same distance,
    // 7.01, on the ball's side.
    const Case cases[] = {{xy(-52.5, 20), 7.01}, {xy(-52.5, -20), -7.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball.y());
        Test_World world(100);
        keeper_world(world);
        // The off_bisector and advanced flags start true, so the false checks below show that the
        // call clears them rather than leaving them as they were.
        Flags flags{false, true, true};
        Stream_Capture errors(std::cerr);
        const D2_Vector best =
            goalie_best_position(world.interface(), c.ball, xy(-50, 0), &flags.fallback_used,
                                 &flags.off_bisector, &flags.advanced);
        // The whole captured text must match exactly, trailing newline included.
        EXPECT_EQ(errors.text(), "!!! exception cought!!\n");
        // Exact comparison is used because the fallback spot has the fixed depth -50.7.
        EXPECT_EQ(best.x(), -50.7);
        EXPECT_EQ(best.y(), c.expected_y);
        EXPECT_TRUE(flags.fallback_used);
        EXPECT_FALSE(flags.off_bisector);
        EXPECT_FALSE(flags.advanced);
    }
}

// With all three flag pointers null, the call still returns the same points as the ball-in-goal
// and ball-to-one-side cases above.
TEST(Goalie_Best_Position, FlagsMayBeLeftOut) {
    Test_World world(100);
    keeper_world(world);
    const D2_Vector with_flags =
        goalie_best_position(world.interface(), xy(-53, 3), xy(-50, 0), nullptr, nullptr, nullptr);
    EXPECT_EQ(with_flags.x(), -50.7);
    EXPECT_EQ(with_flags.y(), 3);
    const D2_Vector general =
        goalie_best_position(world.interface(), xy(-20, 15), xy(-45, 3), nullptr, nullptr, nullptr);
    EXPECT_NEAR(general.x(), -38.231463547066, 1e-9);
}

TEST(Goalie_Best_Position, NeverStandsBehindTheLineInFrontOfTheGoal) {
    Test_World world(100);
    // A defence at -10 with full stamina is a setting in which the table cases above advance the
    // keeper.
    keeper_world(world, -10.0);
    const Field_Recog_Interface& interface = world.interface();
    Stream_Capture errors(std::cerr);
    // The ball runs from x = -60, behind our goal line, up to 52.5 in steps of 2.5; for each ball
    // position the keeper is tried at eight angles, 3 from (-50, 0).
    for (double x = -60; x <= 52.5; x += 2.5) {
        for (double y = -40; y <= 40; y += 2.5) {
            for (double keeper_angle = -180; keeper_angle < 180; keeper_angle += 45) {
                const D2_Vector ball = xy(x, y);
                const D2_Vector keeper = xy(-50, 0) + polar(3, keeper_angle);
                const D2_Vector best =
                    goalie_best_position(interface, ball, keeper, nullptr, nullptr, nullptr);
                // ASSERT stops at the first failing input, and the streamed coordinates name it.
                ASSERT_TRUE(std::isfinite(best.x()) && std::isfinite(best.y()))
                    << x << "," << y << " keeper " << keeper_angle;
                // -50.7 is the lowest x any case above produces, including the fallback cases.
                ASSERT_GE(best.x(), -50.7) << x << "," << y << " keeper " << keeper_angle;
            }
        }
    }
}
