/*
 * Checks the neck-turn helpers against a fresh Test_World in which we are number 2 at a known
 * posture. predict_self_after_command forecasts our position and body direction after a body
 * command. turn_neck_face_to builds a part holding only a neck turn: it takes that forecast
 * posture and aims the face at a point, an absolute angle or, through turn_neck_face_to_ball, the
 * ball's look point. The aim is held to the neck limits. turn_neck_to_relative_angle and
 * straightening_neck_turn use the current neck angle alone, and the two helpers below read a
 * part's neck moment only after confirming that it carries nothing else.
 */
#include "basic_action/turn_neck_face_to.h"

#include "field_recog/field_recog_interface.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A neck part holds a No_Command body and nothing but its neck turn.
void expect_neck_part_only(const Soccer_Composite_Command& part) {
    EXPECT_EQ(part.command_type(), No_Command);
    EXPECT_FALSE(part.change_view_command());
    EXPECT_FALSE(part.say_command());
    EXPECT_FALSE(part.sense_body_command());
    EXPECT_FALSE(part.point_to_command());
    EXPECT_FALSE(part.attention_to_command());
}

// The neck moment of a part in degrees; the part must hold a neck turn.
double neck_degrees(const Soccer_Composite_Command& part) {
    // Checking the rest of the part first means a stray body or view command fails the test even
    // when the neck angle matches.
    expect_neck_part_only(part);
    const ref_count_ptr<Soccer_Command> neck = part.turn_neck_command();
    EXPECT_TRUE(neck);
    // NaN makes any EXPECT_NEAR against the result fail, so a missing neck turn cannot pass as a
    // zero moment.
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

}  // namespace

TEST(Predict_Self_After_Command, TurnsAndDashesMoveThePosture) {
    struct Case {
        const char* name;
        Soccer_Composite_Command body;
        D2_Vector position;
        double body_direction;
    };
    // At (1, 2) facing 90 degrees, moving (0.2, 0): speed 0.2 divides a moment by 2.
    const Case cases[] = {
        {"turn", Soccer_Command::turn(Degree(60)), xy(1.2, 2), 120},
        {"clipped turn", Soccer_Command::turn(Degree(200)), xy(1.2, 2), 180},
        {"backward turn", Soccer_Command::turn(Degree(-200)), xy(1.2, 2), 0},
        {"dash", Soccer_Command::dash(100), xy(1.2, 2.6), 90},
        {"backward dash", Soccer_Command::dash(-100), xy(1.2, 1.4), 90},
        {"kick", Soccer_Command::kick(100, Degree(30)), xy(1.2, 2), 90},
        {"nothing", Soccer_Composite_Command(), xy(1.2, 2), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        // The velocity (0.2, 0) moves every case to x 1.2. A dash of 100 adds 0.6 along the body
        // at 90, so y goes to 2.6, and a dash of -100 gives 1.4. A turn of 60 turns the body by
        // 30, to 120. Both 200 and -200 turn it by only 90, to 180 and 0. Kick and no command
        // leave the body at 90.
        world.self(2, xy(1, 2), Degree(90)).self_velocity(xy(0.2, 0));
        D2_Vector position;
        Angle body_direction;
        predict_self_after_command(world.interface(), c.body, position, body_direction);
        EXPECT_NEAR(position.x(), c.position.x(), 1e-9);
        EXPECT_NEAR(position.y(), c.position.y(), 1e-9);
        EXPECT_NEAR(body_direction.degree(), c.body_direction, 1e-9);
    }
}

TEST(Predict_Self_After_Command, LeavesTheBodyDirectionUnnormalised) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(170));
    D2_Vector position;
    Angle body_direction;
    predict_self_after_command(world.interface(), Soccer_Command::turn(Degree(40)), position,
                               body_direction);
    // With no velocity the full 40 is added and 170 + 40 stays 210 instead of wrapping to -150.
    EXPECT_NEAR(body_direction.degree(), 210, 1e-9);
}

TEST(Turn_Neck_Face_To, TurnsBelowATenthOfADegreeAreLeftOut) {
    // A tenth of a degree in radians, so the smallest kept turn is exactly at the cutoff.
    const double tenth = 0.0017453292519943296;
    struct Case {
        Angle needed;
        bool turns;
    };
    // 0.09 degrees is dropped while exactly a tenth is kept, so only turns strictly below a tenth
    // are left out; a zero angle gives no neck command.
    const Case cases[] = {{Degree(0.09), false}, {Degree(-0.09), false}, {Angle(), false},
                          {Radian(tenth), true}, {Radian(-tenth), true}, {Degree(0.5), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needed.radian());
        Test_World world;
        world.self(2, xy(0, 0), Degree(0));
        const Soccer_Composite_Command part =
            turn_neck_face_to(world.interface(), Soccer_Composite_Command(), c.needed);
        expect_neck_part_only(part);
        ASSERT_EQ(static_cast<bool>(part.turn_neck_command()), c.turns);
        if (c.turns) {
            // With no body command and the neck at 0, the needed angle passes through as the
            // moment bit for bit.
            EXPECT_EQ(part.turn_neck_command()->turn_neck_direction().radian(), c.needed.radian());
        }
    }
}

TEST(Turn_Neck_Face_To, CompensatesTheBodyTurnPredictedFirst) {
    struct Case {
        double moment;
        double neck;
        double expected;
    };
    // Moving at 0.2 toward the point straight ahead, a moment turns the body by half of it.
    const Case cases[] = {{60, 0, -30}, {-60, 0, 30}, {60, 10, -40}, {200, 0, -90}, {0, -20, 20}};
    // Worked: a moment of 60 at speed 0.2 turns the body to 30, so the neck must go -30 to keep
    // the face on 0. With the neck already at 10 it goes -40. A moment of 200 turns the body only
    // by 90, giving -90. The point (10, 0) and the absolute angle 0 must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moment << " " << c.neck);
        Test_World world;
        world.self(2, xy(0, 0), Degree(0)).self_velocity(xy(0.2, 0)).self_neck(Degree(c.neck));
        const Soccer_Composite_Command body = Soccer_Command::turn(Degree(c.moment));
        EXPECT_NEAR(neck_degrees(turn_neck_face_to(world.interface(), body, xy(10, 0))), c.expected,
                    1e-9);
        EXPECT_NEAR(neck_degrees(turn_neck_face_to(world.interface(), body, Degree(0))), c.expected,
                    1e-9);
    }
}

TEST(Turn_Neck_Face_To, AimsFromThePositionAfterADash) {
    Test_World world;
    // The dash takes us from (0, 0) to (0.6, 0), right below the point.
    world.self(2, xy(0, 0), Degree(0));
    const Soccer_Composite_Command part =
        turn_neck_face_to(world.interface(), Soccer_Command::dash(100), xy(0.6, 5));
    // From (0.6, 0) the point (0.6, 5) lies straight along 90 while the body still points along 0,
    // so the whole turn falls to the neck.
    EXPECT_NEAR(neck_degrees(part), 90, 1e-9);
}

TEST(Turn_Neck_Face_To, AFaceAlreadyOnTargetAddsNothingToTheBodyCommand) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(0)).self_neck(Degree(30));
    const Soccer_Composite_Command body = Soccer_Command::turn(Degree(60));
    // The body turns to 60 and the neck at 30 puts the face at 90.
    const Soccer_Composite_Command merged =
        body.merged(turn_neck_face_to(world.interface(), body, xy(0, 7)));
    EXPECT_EQ(merged.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(merged.base_command().turn_moment().degree(), 60);
    // No velocity, so the body turns the full 60. The face already on 90 needs no neck turn, and
    // the merge keeps the turn untouched.
    EXPECT_FALSE(merged.turn_neck_command());
}

TEST(Turn_Neck_Face_To, ATargetStraightBehindTurnsTheNeckToItsRightLimit) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(0));
    const Field_Recog_Interface& interface = world.interface();
    // Behind is normalised to -180, nearer to the right limit.
    EXPECT_DOUBLE_EQ(
        neck_degrees(turn_neck_face_to(interface, Soccer_Composite_Command(), xy(-10, 0))), -90);
    // The absolute angle 180 takes the same path as the point behind and ends at the same -90.
    EXPECT_DOUBLE_EQ(
        neck_degrees(turn_neck_face_to(interface, Soccer_Composite_Command(), Degree(180))), -90);
}

TEST(Turn_Neck_Face_To, AimsAtTheNearestAngleTheNeckCanReach) {
    struct Case {
        const char* name;
        double neck;
        // The target's direction from the body, which points along 0.
        double target;
        // 0: no neck turn at all.
        double turn;
    };
    const Case cases[] = {
        {"reachable", -20, 50, 70},
        {"to the left limit from the right one", -90, 90, 180},
        {"beyond the left limit from the right one", -90, 120, 180},
        {"behind to the right", 60, -150, -150},
        {"beyond the limit the neck is at", -90, -120, 0},
    };
    // Worked: neck -20 to target 50 turns 70. Targets at 90 or 120 both stop at the left limit 90,
    // a turn of 180 from -90. A target at -150 is held to -90, so from 60 the turn is -150. A
    // target at -120 from a neck already at -90 needs no turn at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        const D2_Vector target = D2_Vector(D2_Vector::Pole, 10.0, Degree(c.target));
        // The ball sits on the target so the ball variant aims at the same point as the other two.
        world.self(2, xy(0, 0), Degree(0)).self_neck(Degree(c.neck)).ball(target);
        const Field_Recog_Interface& interface = world.interface();
        const Soccer_Composite_Command body;
        const Soccer_Composite_Command parts[] = {
            turn_neck_face_to(interface, body, target),
            turn_neck_face_to(interface, body, Degree(c.target)),
            turn_neck_face_to_ball(interface, body)};
        for (const Soccer_Composite_Command& part : parts) {
            // A zero turn yields a part with no neck command, not a neck turn of 0.
            if (c.turn == 0) {
                expect_neck_part_only(part);
                EXPECT_FALSE(part.turn_neck_command());
            } else {
                EXPECT_NEAR(neck_degrees(part), c.turn, 1e-9);
            }
        }
    }
}

TEST(Turn_Neck_Face_To, APointOnThePredictedPositionLooksAlongDirectionZero) {
    Test_World world;
    world.self(2, xy(3, 4), Degree(45)).self_velocity(xy(0.5, 0));
    // Our predicted position is (3.5, 4), so the point lies on it and its direction counts as 0;
    // with the body at 45 the neck turns -45.
    EXPECT_NEAR(
        neck_degrees(turn_neck_face_to(world.interface(), Soccer_Composite_Command(), xy(3.5, 4))),
        -45, 1e-9);
}

TEST(Turn_Neck_Face_To_Ball, AimsAtTheBallsLookPoint) {
    Test_World world;
    // Held in polar form: half the length along the same direction.
    world.self(2, xy(0, 0), Degree(0)).ball(xy(5, 0), D2_Vector(D2_Vector::Pole, 10.0, Degree(90)));
    const Field_Recog_Interface& interface = world.interface();
    const D2_Vector look = look_point(interface.ball());
    EXPECT_NEAR(look.x(), 5, 1e-9);
    EXPECT_NEAR(look.y(), 5, 1e-9);
    // The look point here is the ball at (5, 0) plus 5 along 90, which lies along 45 from us while
    // the body points along 0.
    EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball(interface, Soccer_Composite_Command())), 45,
                1e-9);
}

TEST(Turn_Neck_To_Relative_Angle, AlwaysTurnsByTheDifferenceFromTheNeckWithinItsLimits) {
    struct Case {
        double relative;
        double neck;
        double turn;
    };
    // The wanted angle is normalised and held to [-90, 90]; the neck stops there.
    const Case cases[] = {{30, 30, 0},     {30, -20, 50}, {90, -90, 180},
                          {120, -90, 180}, {200, 0, -90}, {-100, 30, -120}};
    // Worked: 200 normalises to -160 and is held to -90, so it is -90 from a neck at 0. -100 is
    // held to -90, which is -120 from 30. The body direction of 10 plays no part. Unlike
    // turn_neck_face_to, a zero difference still yields a neck command, as neck_degrees requires.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relative << " " << c.neck);
        Test_World world;
        world.self(2, xy(0, 0), Degree(10)).self_neck(Degree(c.neck));
        EXPECT_NEAR(
            neck_degrees(turn_neck_to_relative_angle(world.interface(), Degree(c.relative))),
            c.turn, 1e-9);
    }
}

TEST(Straightening_Neck_Turn, TurnsTheNeckBackAlongTheBody) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(10)).self_neck(Degree(30));
    const Soccer_Command turn = straightening_neck_turn(world.interface());
    ASSERT_EQ(turn.command, Turn_Neck_Command);
    // The turn undoes the neck angle of 30 whatever the body direction is.
    EXPECT_DOUBLE_EQ(turn.turn_neck_direction().degree(), -30);
}
