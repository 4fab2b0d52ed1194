/*
 * Tests Act_Face_Body_And_Neck_To, which points the face (body plus neck) at a point or a
 * direction, and optionally the body too. Each test builds a Test_World, places the agent with a
 * body angle, neck angle, velocity or certainty, and then builds the action from
 * world.interface(). It then checks either finished() or the command. The command is a body turn
 * from Act_Face_To, with a neck turn added for whatever that body turn leaves short.
 */
#include "basic_action/act_face_body_and_neck_to.h"

#include "basic_action/act_face_to.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reports a failure and returns NaN when the command has no neck turn, so the caller's EXPECT_NEAR
// fails too rather than dereferencing a null pointer.
double neck_degrees(const Soccer_Composite_Command& command) {
    const ref_count_ptr<Soccer_Command> neck = command.turn_neck_command();
    EXPECT_TRUE(neck);
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

}  // namespace

TEST(Act_Face_Body_And_Neck_To, TheFaceAloneFinishesUnlessTheBodyMustFaceToo) {
    struct Case {
        double body;
        double neck;
        bool also_body;
        bool finished;
    };
    // The target lies at 90 degrees.
    const Case cases[] = {{0, 90, false, true},  {0, 90, true, false}, {90, 0, true, true},
                          {90, 0, false, true},  {89, 0, true, true},  {80, 0, false, false},
                          {90, 10, true, false}, {45, 44, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.neck << " " << c.also_body);
        // Each case gets a fresh world, so no state carries over from one case to the next.
        Test_World world;
        world.self(9, xy(1, 1), Degree(c.body)).self_neck(Degree(c.neck));
        const Field_Recog_Interface& interface = world.interface();
        // Seen from (1, 1), the point (1, 11) lies at 90 degrees, so the point form and the
        // direction form must agree.
        Act_Face_Body_And_Neck_To by_point(interface, xy(1, 11), c.also_body,
                                           Act_Face_To::DEFAULT_TOLERANCE);
        Act_Face_Body_And_Neck_To by_direction(interface, Degree(90), c.also_body,
                                               Act_Face_To::DEFAULT_TOLERANCE);
        EXPECT_EQ(by_point.finished(), c.finished);
        EXPECT_EQ(by_direction.finished(), c.finished);
    }
}

// The face is at 1 + 40 = 41 degrees and the target at 0, so a neck turn of -41 alone brings the
// face onto it.
TEST(Act_Face_Body_And_Neck_To, ABodyFacingTheTargetGetsOnlyTheNeckTurn) {
    Test_World world;
    world.self(9, xy(0, 0), Degree(1)).self_neck(Degree(40));
    Act_Face_Body_And_Neck_To face(world.interface(), xy(10, 0), true, Degree(0.5));
    const Soccer_Composite_Command command = face.command();
    EXPECT_EQ(command.command_type(), No_Command);
    EXPECT_NEAR(neck_degrees(command), -41, 1e-9);
}

TEST(Act_Face_Body_And_Neck_To, TheNeckMakesUpWhatTheBodyTurnFallsShortOf) {
    Test_World world;
    // At speed 0.5 the largest moment turns the body by 180 / 3.5 degrees only.
    world.self(9, xy(0, 0), Degree(0)).self_velocity(xy(0.5, 0));
    Act_Face_Body_And_Neck_To face(world.interface(), Degree(90), false,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    // The trace is captured before command(), so it shows the delegation from this action down to
    // Act_Face_To and turn_actual.
    Trace_Capture trace;
    const Soccer_Composite_Command command = face.command();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(command.base_command().turn_moment().degree(), 180);
    // The moment is capped at 180, giving a body turn of 180 / 3.5, about 51.43 degrees. The neck
    // must supply the remaining 90 - 51.43, about 38.57.
    EXPECT_NEAR(neck_degrees(command), 90 - 180 / 3.5, 1e-9);
    EXPECT_EQ(trace.text(),
              "Act_Face_Body_And_Neck_To::action()\nAct_Face_To::action()\n"
              "turn_actual(90) => 180\n");
}

// At rest a moment of 90 turns the body fully onto the target, and the neck is already straight,
// so no neck turn is added.
TEST(Act_Face_Body_And_Neck_To, AFullBodyTurnNeedsNoNeckTurn) {
    Test_World world;
    world.self(9, xy(0, 0), Degree(0));
    Act_Face_Body_And_Neck_To face(world.interface(), xy(0, 10), true,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    const Soccer_Composite_Command command = face.command();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_NEAR(command.base_command().turn_moment().degree(), 90, 1e-9);
    EXPECT_FALSE(command.turn_neck_command());
}

// While lost, the body makes search turns of 180 and then 90. The neck turns come out at -90 and
// +90 even though the target lies further off than that from the body.
TEST(Act_Face_Body_And_Neck_To, ALostAgentsSearchTurnsCarryTheNeckTowardTheTarget) {
    Test_World world;
    world.self(9, xy(0, 0), Degree(0)).self_certainty(-1, true);
    Act_Face_Body_And_Neck_To face(world.interface(), Degree(30), true,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    const Soccer_Composite_Command first = face.command();
    ASSERT_EQ(first.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(first.base_command().turn_moment().degree(), 180);
    EXPECT_NEAR(neck_degrees(first), -90, 1e-9);
    // The world is rebuilt as if the first search turn had been carried out, and then advanced a
    // cycle.
    world.self(9, xy(0, 0), Degree(180)).self_certainty(-1, true).next_cycle();
    const Soccer_Composite_Command second = face.command();
    EXPECT_DOUBLE_EQ(second.base_command().turn_moment().degree(), 90);
    EXPECT_NEAR(neck_degrees(second), 90, 1e-9);
}
