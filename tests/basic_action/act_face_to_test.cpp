/*
 * Tests Act_Face_To and the free function face_to_command. Both turn the body toward a direction,
 * or toward a point seen from the agent's next position (position plus velocity). The moment they
 * request grows with speed: twice the wanted turn at speed 0.2, and 3.5 times at speed 0.5.
 * Act_Face_To judges finished() from the present position within a tolerance, and runs a position
 * search first when the agent is lost. face_to_command does no such search.
 */
#include "basic_action/act_face_to.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records a failure and returns NaN when the command is not a turn, so the caller's comparison
// fails too.
double turn_degrees(const Soccer_Composite_Command& command) {
    EXPECT_EQ(command.command_type(), Turn_Command);
    return command.command_type() == Turn_Command ? command.base_command().turn_moment().degree()
                                                  : std::nan("");
}

}  // namespace

// Compared exactly: 1.5 * pi / 180 as a double.
TEST(Act_Face_To, DefaultToleranceIsOneAndAHalfDegrees) {
    EXPECT_EQ(Act_Face_To::DEFAULT_TOLERANCE.radian(), 0.02617993877991494);
}

// Body 10 to target 40 is a 30 degree turn; at speed 0.2 the moment is twice that, 60.
TEST(Act_Face_To, AFoundAgentTurnsAtOnce) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(10)).self_velocity(xy(0, 0.2));
    Act_Face_To face(world.interface(), Degree(40), Act_Face_To::DEFAULT_TOLERANCE);
    EXPECT_FALSE(face.finished());
    EXPECT_NEAR(turn_degrees(face.command()), 60, 1e-9);
    // The same action object is asked again, so finished() must read the current world on each
    // call.
    world.self(4, xy(0, 0), Degree(40)).next_cycle();
    EXPECT_TRUE(face.finished());
}

// The body is never updated here, so the search moments do not depend on an actual turn having
// happened. Once the certainty is 0, the turn from body 0 to (0, 10) is 90.
TEST(Act_Face_To, ALostAgentSearchesBeforeItFacesTheTarget) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(0)).self_certainty(-1, false);
    Act_Face_To face(world.interface(), xy(0, 10), Act_Face_To::DEFAULT_TOLERANCE);
    std::vector<double> moments;
    for (int cycle = 0; cycle < 6; ++cycle) {
        ASSERT_FALSE(face.finished());
        moments.push_back(turn_degrees(face.command()));
        world.next_cycle();
    }
    world.self_certainty(0, true).next_cycle();
    ASSERT_FALSE(face.finished());
    moments.push_back(turn_degrees(face.command()));
    EXPECT_EQ(moments, (std::vector<double>{180, 90, -180, -90, 45, 45, 90}));
}

// A target exactly behind normalises to -180 rather than +180. At rest the moment equals the turn.
TEST(Act_Face_To, ATargetStraightBehindGivesMinus180) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(0));
    Act_Face_To face(world.interface(), xy(-10, 0), Act_Face_To::DEFAULT_TOLERANCE);
    Trace_Capture trace;
    EXPECT_DOUBLE_EQ(turn_degrees(face.command()), -180);
    EXPECT_EQ(trace.text(), "Act_Face_To::action()\nturn_actual(-180) => -180\n");
}

// From the next position (0, 0.5), the target (10, 0) lies at about -2.86 degrees, giving a moment
// of 3.5 times that. From (0, 0) it is dead ahead, so the action is already finished.
TEST(Act_Face_To, AimsFromTheNextPositionButJudgesFromThePresentOne) {
    Test_World world;
    // Straight ahead now; a little to the right from where the velocity takes us.
    world.self(4, xy(0, 0), Degree(0)).self_velocity(xy(0, 0.5));
    const Field_Recog_Interface& interface = world.interface();
    Act_Face_To face(interface, xy(10, 0), Act_Face_To::DEFAULT_TOLERANCE);
    EXPECT_TRUE(face.finished());
    const double wanted = std::atan2(-0.5, 10) * 180 / Math_Extention::PI;
    EXPECT_NEAR(turn_degrees(face.command()), wanted * 3.5, 1e-9);
}

TEST(Act_Face_To, DirectionsAndDifferencesAreNormalised) {
    struct Case {
        double body;
        double direction;
        double turn;
    };
    // Normalisation makes 350 become -10, carries 170 to -170 across the wrap as +20, and makes
    // 540 become -180.
    const Case cases[] = {{0, 350, -10}, {170, -170, 20}, {-170, 170, -20}, {0, 540, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.direction);
        Test_World world;
        world.self(4, xy(0, 0), Degree(c.body));
        Act_Face_To face(world.interface(), Degree(c.direction), Degree(1));
        EXPECT_FALSE(face.finished());
        EXPECT_NEAR(turn_degrees(face.command()), c.turn, 1e-9);
    }
}

TEST(Act_Face_To, FinishedWithinTheTolerance) {
    struct Case {
        double off_by;
        bool finished;
    };
    // With the 1.5 degree tolerance, 1.4 degrees off either way finishes and 1.6 does not.
    const Case cases[] = {{1.4, true}, {-1.4, true}, {1.6, false}, {-1.6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off_by);
        Test_World world;
        world.self(4, xy(0, 0), Degree(30 + c.off_by));
        Act_Face_To by_direction(world.interface(), Degree(30), Act_Face_To::DEFAULT_TOLERANCE);
        Act_Face_To by_point(world.interface(), D2_Vector(D2_Vector::Pole, 20.0, Degree(30)),
                             Act_Face_To::DEFAULT_TOLERANCE);
        EXPECT_EQ(by_direction.finished(), c.finished);
        EXPECT_EQ(by_point.finished(), c.finished);
    }
}

// A certainty of -3 triggers no search here. A 1 degree difference within 1.5 gives No_Command,
// and -30 or 330 both give -60 at speed 0.2.
TEST(Face_To_Command, TurnsOnlyBeyondTheToleranceAndChecksNoPosition) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(0)).self_velocity(xy(0.2, 0)).self_certainty(-3, false);
    const Field_Recog_Interface& interface = world.interface();
    EXPECT_EQ(face_to_command(interface, Degree(1), Degree(1.5)).command_type(), No_Command);
    EXPECT_NEAR(turn_degrees(face_to_command(interface, Degree(-30), Degree(1.5))), -60, 1e-9);
    EXPECT_NEAR(turn_degrees(face_to_command(interface, Degree(330), Degree(1.5))), -60, 1e-9);
    // From the next position (0.2, 0), the point is straight up.
    EXPECT_NEAR(turn_degrees(face_to_command(interface, xy(0.2, 5), Degree(1.5))), 180, 1e-9);
    // From the next position (0.2, 0), the point (10.2, 0) is dead ahead, so no turn is needed.
    EXPECT_EQ(face_to_command(interface, xy(10.2, 0), Degree(1.5)).command_type(), No_Command);
}
