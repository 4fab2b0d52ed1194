/*
 * Checks where the test strategy Act_Test chooses to stand. Formation_Player overrides action and
 * clone so that only the positioning code it inherits runs. It serves as the player for target_of
 * and for the assertion helper, and Act_Test serves as the type for the shared
 * Formation_Play_Position suite. The tests cover the assertion on a missing uniform number, the
 * target when the two lines are close, the trace of the neighbour scoring, and positioning_eval's
 * rejection of points outside the lines.
 */
#include "player/test.h"

#include "field_recog/field_recog_interface.h"
#include "formation_play_position_cases.h"
#include "formation_world.h"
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
    // An empty command keeps decision code out of these tests; clone copies this subclass so that
    // copies stay Formation_Players.
    Soccer_Composite_Command action() override { return Soccer_Composite_Command(); }
    ref_count_ptr<Soccer_Action> clone() const override {
        return ref_count_ptr<Soccer_Action>(new Formation_Player(*this));
    }
};

}  // namespace

// Runs the shared Formation_Play_Position cases with Act_Test as the type parameter.
INSTANTIATE_TYPED_TEST_SUITE_P(Act_Test, Formation_Play_Position, Act_Test);

TEST(Act_Test_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    // The expected text is a regular expression for the assert message, so the dots, brackets,
    // parentheses and asterisks are escaped.
    formation_world::expect_base_position_rate_stops_without_number<Formation_Player>(
        "FW",
        "/test\\.cpp:[0-9]+: void Act_Test::base_position_rate\\(double\\*, "
        "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
        "failed");
}

TEST(Act_Test_Positioning_Target, TheBackLineStepsUpBehindOurBallHoweverCloseTheLines) {
    // Number 1 stands on the back line; the teams' lines 39.9 apart.
    Test_World world(100);
    formation_world::race_world(world, Play_Mode::Play_On, 1, xy(-10, 0),
                                formation_world::Race::Ours, -45, -5.1);
    // Only x is checked, within 1e-9.
    EXPECT_NEAR(target_of<Formation_Player>(world).x(), -15, 1e-9);
}

TEST(Act_Test_Positioning_Target, ScoresTheNeighboursOnlyForTheTrace) {
    Test_World world(0);
    formation_world::place(world, Play_Mode::Before_Kick_Off, 1, xy(-20, -5), xy(0, 0));
    world.defense_lines(-36, 45);
    Trace_Capture trace;
    const D2_Vector target = target_of<Formation_Player>(world);
    // Before kick-off the target is the base point (-34, 0) itself, although the neighbours are
    // scored.
    EXPECT_EQ(target.x(), -34);
    EXPECT_EQ(target.y(), 0);
    // The six neighbours behind our defense line score 0 unseen; the base point comes last.
    const std::vector<std::string> evals = formation_world::eval_lines(trace.text());
    // Eleven eval lines: ten neighbours starting at (-29, 0), then the base point.
    ASSERT_EQ(evals.size(), 11u);
    EXPECT_EQ(evals.front().substr(0, 22), "positioning eval[-29,0");
    EXPECT_EQ(evals.back().substr(0, 24), "positioning eval[-34,0] ");
    // Exactly one position line, so the scoring does not change the chosen point.
    EXPECT_EQ(formation_world::lines_starting(trace.text(), "position = ["),
              std::vector<std::string>{"position = [-34,0]"});
}

TEST(Act_Test_Positioning_Eval, RejectsPointsOutsideTheLinesWithoutATrace) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 5, xy(0, 0), xy(0, 0), -45, 30);
    // Points just behind our line at -45, at y ±32, and at x 25 with their line at 30 all score 0
    // and print nothing; 24.9 is accepted below, so the forward limit lies between 24.9 and 25.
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
    // The trace prints the point and the very value returned, formatted by an ostream, so building
    // the expected text with << matches it exactly.
    expected << "positioning eval[24.9,0] = " << inside << "\n";
    EXPECT_EQ(trace.text(), expected.str());
}
