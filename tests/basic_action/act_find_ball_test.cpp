/*
 * Tests Act_Find_Ball and Act_Face_To_Ball. carry_out plays the server: it applies the body turn,
 * sets the neck back to 30 and advances a cycle, so a test can run an action for many cycles.
 * Act_Find_Ball finishes once the ball is known well enough. Until then it faces where the ball
 * was, sweeps both sides of that, faces (0, 0), then keeps turning; each command also carries a
 * neck turn straightening the face. Act_Face_To_Ball turns so the predicted ball lies at a given
 * offset from the body, and searches for the agent itself or for the ball first when either is too
 * uncertain.
 */
#include "basic_action/act_find_ball.h"

#include "basic_action/act_face_to_ball.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Our body turns by what the command's moment gives (standing still: the moment itself); the
// rest of the world stays.
void carry_out(Test_World& world, const Soccer_Composite_Command& command, double& body) {
    // Only turn commands move the body. The sum is wrapped with normalize_angle, as in the other
    // tests.
    if (command.command_type() == Turn_Command) {
        body = normalize_angle(body + command.base_command().turn_moment().degree(), false);
    }
    // Resetting the neck to 30 each cycle is why every command's neck turn is expected to be -30.
    world.self(3, xy(-10, 0), Degree(body)).self_neck(Degree(30)).next_cycle();
}

}  // namespace

TEST(Act_Find_Ball, FinishedOnceTheBallIsSeenWellEnough) {
    struct Case {
        int required;
        int level;
        bool finished;
    };
    // The action is finished when the ball's level is not below the required level: 0 meets 0, and
    // -2 meets -2, but -1 or -3 falls short.
    const Case cases[] = {{0, 0, true}, {0, -1, false}, {-2, -2, true}, {-2, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " " << c.level);
        Test_World world;
        world.self(3, xy(0, 0)).ball(xy(5, 5), D2_Vector(), c.level);
        EXPECT_EQ(Act_Find_Ball(world.interface(), c.required).finished(), c.finished);
    }
}

TEST(Act_Find_Ball, FacesTheLastBallSweepsBothSidesFacesTheCentreThenKeepsTurning) {
    Test_World world;
    double body = 0;
    // The ball was last seen at 45 degrees from us, a cycle ago.
    world.ball(xy(0, 10), D2_Vector(), -1);
    // An empty command only places the agent and advances the world before the action is built.
    carry_out(world, Soccer_Composite_Command(), body);
    Act_Find_Ball find(world.interface(), 0);
    std::vector<double> moments;
    std::string first_trace;
    for (int cycle = 0; cycle < 22; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_FALSE(find.finished());
        Trace_Capture trace;
        const Soccer_Composite_Command command = find.command();
        if (cycle == 0) {
            first_trace = trace.text();
        } else if (cycle == 1) {
            EXPECT_EQ(trace.text(),
                      "Act_Find_Ball::action()\nAct_Turn_Actual::action()\nturn_actual(-40) => "
                      "-40\n");
        }
        // The face is brought back along the body with every command.
        ASSERT_EQ(command.command_type(), Turn_Command);
        ASSERT_TRUE(command.turn_neck_command());
        EXPECT_DOUBLE_EQ(command.turn_neck_command()->turn_neck_direction().degree(), -30);
        // Rounding to 1e-9 lets floating-point noise still compare equal when whole vectors are
        // checked.
        moments.push_back(std::round(command.base_command().turn_moment().degree() * 1e9) / 1e9);
        carry_out(world, command, body);
    }
    EXPECT_EQ(first_trace,
              "Act_Find_Ball::action()\nball = [0,10]?\nAct_Face_To::action()\nturn_actual(45) "
              "=> 45\n");
    // The body points in turn at 45, 5, 85, -35, 125 (45 plus or minus 40, then plus or minus 80)
    // and 0. After that it moves in steps of 35, then 15 and 16.
    std::vector<double> expected = {45, -40, 80, -120, 160, -125};
    expected.insert(expected.end(), 14, 35);
    expected.insert(expected.end(), {15, 16});
    EXPECT_EQ(moments, expected);

    // A ball seen this cycle satisfies the required level 0.
    world.ball(xy(0, 10)).next_cycle();
    EXPECT_TRUE(find.finished());
}

// Certainty -1 puts the position search ahead of the ball search. The neck turn of 10 undoes the
// neck's -10.
TEST(Act_Find_Ball, ALostAgentFindsItselfFirst) {
    Test_World world;
    world.self(3, xy(0, 0), Degree(0)).self_neck(Degree(-10)).self_certainty(-1, false);
    world.ball(xy(0, 10), D2_Vector(), -4);
    Act_Find_Ball find(world.interface(), 0);
    const Soccer_Composite_Command command = find.command();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(command.base_command().turn_moment().degree(), 180);
    EXPECT_DOUBLE_EQ(command.turn_neck_command()->turn_neck_direction().degree(), 10);
}

TEST(Act_Face_To_Ball, TurnsSoThatThePredictedBallLiesAtTheOffset) {
    struct Case {
        double body;
        double offset;
        D2_Vector ball_velocity;
        double turn;
    };
    // We move (0, 1) to (0, 1); the ball at (-10, 1) plus its velocity.
    const Case cases[] = {{170, 0, xy(0, 10 * std::tan(-10 * Math_Extention::PI / 180)), 20},
                          {0, 0, xy(20, 0), 0},
                          {0, 30, xy(20, 0), -30},
                          {-90, 0, xy(20, 0), 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.offset);
        Test_World world;
        world.self(3, xy(0, 0), Degree(c.body)).self_velocity(xy(0, 1));
        world.ball(xy(-10, 1), c.ball_velocity);
        Act_Face_To_Ball face(world.interface(), Act_Face_To_Ball::DEFAULT_TOLERANCE,
                              Degree(c.offset));
        const Soccer_Composite_Command command = face.command();
        ASSERT_EQ(command.command_type(), Turn_Command);
        // At speed 1 a turn needs six times its moment, up to the largest.
        const double moment = std::clamp(c.turn * 6, -180.0, 180.0);
        EXPECT_NEAR(command.base_command().turn_moment().degree(), moment, 1e-9);
    }
}

TEST(Act_Face_To_Ball, FinishedWithTheBallAtTheOffsetFromThePresentPositions) {
    struct Case {
        double body;
        double offset;
        bool finished;
    };
    // The ball lies at 30 degrees from us.
    const Case cases[] = {
        {0, 30, true}, {1, 30, true}, {30, 30, false}, {30, 0, true}, {28, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.offset);
        Test_World world;
        // Velocities would move both off the line; they are left out of the test.
        world.self(3, xy(0, 0), Degree(c.body)).self_velocity(xy(5, 0));
        // This ball is two cycles old (level -2), and the test still expects these results.
        world.ball(D2_Vector(D2_Vector::Pole, 10.0, Degree(30)), xy(0, -3), -2);
        Act_Face_To_Ball face(world.interface(), Act_Face_To_Ball::DEFAULT_TOLERANCE,
                              Degree(c.offset));
        EXPECT_EQ(face.finished(), c.finished);
    }
}

TEST(Act_Face_To_Ball, LooksForItselfAndForTheBallFirst) {
    Test_World world;
    world.self(3, xy(0, 0), Degree(0)).self_certainty(-1, true);
    world.ball(xy(0, 10), D2_Vector(), -1);
    Act_Face_To_Ball face(world.interface(), Act_Face_To_Ball::DEFAULT_TOLERANCE, Degree(0));
    // Lost: the position search, without a neck turn of its own.
    Soccer_Composite_Command command = face.command();
    EXPECT_DOUBLE_EQ(command.base_command().turn_moment().degree(), 180);
    EXPECT_FALSE(command.turn_neck_command());
    world.self(3, xy(0, 0), Degree(180)).self_certainty(-1, true).next_cycle();
    EXPECT_DOUBLE_EQ(face.command().base_command().turn_moment().degree(), 90);

    // Found, but the ball is a cycle old: the ball search, with its neck turn.
    world.self(3, xy(0, 0), Degree(0)).self_neck(Degree(20)).next_cycle();
    Trace_Capture trace;
    command = face.command();
    EXPECT_EQ(trace.text(),
              "Act_Face_To_Ball::action()\nAct_Find_Ball::action()\nball = "
              "[0,10]?\nAct_Face_To::action()\nturn_actual(90) => 90\n");
    EXPECT_DOUBLE_EQ(command.base_command().turn_moment().degree(), 90);
    EXPECT_DOUBLE_EQ(command.turn_neck_command()->turn_neck_direction().degree(), -20);
}
