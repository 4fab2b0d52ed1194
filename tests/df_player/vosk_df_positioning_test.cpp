/*
 * Checks how Act_Vosk_Df picks its positioning target. It covers the shared typed formation suite,
 * the assertion on a missing uniform number and when the back line steps up. It also checks the
 * order of the neighbour evaluations written to the trace, the depth margin and that its
 * evaluation is the default strategy's. formation_world sets the play mode, ball and defence
 * lines, and Trace_Capture collects the trace text that the eval lines are parsed from.
 */
#include "df_player/vosk_df.h"

#include "field_recog/field_recog_interface.h"
#include "formation_play_position_cases.h"
#include "formation_world.h"
#include "player/tolvane.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs the shared Formation_Play_Position typed cases against this class.
INSTANTIATE_TYPED_TEST_SUITE_P(Act_Vosk_Df, Formation_Play_Position, Act_Vosk_Df);

TEST(Act_Vosk_Df_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    // The pattern escapes dots, parentheses and the asterisks, so it matches the assertion message
    // literally, with any line number.
    formation_world::expect_base_position_rate_stops_without_number<Act_Vosk_Df>(
        "FW",
        "/vosk_df\\.cpp:[0-9]+: void Act_Vosk_Df::base_position_rate\\(double\\*, "
        "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
        "failed");
}

TEST(Act_Vosk_Df_Positioning_Target, TheBackLineStepsUpBehindOurBallOnlyWithTheLines40Apart) {
    struct Case {
        const char* name;
        double their_line;
        double back_line;
    };
    // Number 1 stands on the back line; the ball at midfield, ours.
    const Case cases[] = {{"lines apart", 45, -15}, {"lines 39.9 apart", -5.1, -25}};
    // Our back line is at -45. With the opponents' line at 45 the back line steps up to -15, while
    // at -5.1, 39.9 apart, it stays at -25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        formation_world::race_world(world, Play_Mode::Play_On, 1, xy(-10, 0),
                                    formation_world::Race::Ours, -45, c.their_line);
        EXPECT_NEAR(target_of<Act_Vosk_Df>(world).x(), c.back_line, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, ScoresTheNeighboursAroundUsForTheTraceOnly) {
    struct Case {
        double self_y;
        std::string second;
    };
    // The neighbours of each radius turn toward our side of the field.
    const Case cases[] = {{5, "positioning eval[-19.2929,5.70711] = "},
                          {-5, "positioning eval[-19.2929,-5.70711] = "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.self_y);
        Test_World world(0);
        formation_world::place(world, Play_Mode::Before_Kick_Off, 1, xy(-20, c.self_y), xy(0, 0));
        Trace_Capture trace;
        const D2_Vector target = target_of<Act_Vosk_Df>(world);
        EXPECT_EQ(target.x(), -34);
        EXPECT_EQ(target.y(), 0);
        const std::vector<std::string> evals = formation_world::eval_lines(trace.text());
        // 32 neighbours inside the lines, then the base point.
        ASSERT_EQ(evals.size(), 33u) << trace.text();
        EXPECT_EQ(
            evals[0].rfind("positioning eval[-19," + std::to_string(int(c.self_y)) + "] = ", 0), 0u)
            << evals[0];
        EXPECT_EQ(evals[1].rfind(c.second, 0), 0u) << evals[1];
        EXPECT_EQ(evals.back().rfind("positioning eval[-34,0] = ", 0), 0u) << evals.back();
    }
}

TEST(Act_Vosk_Df_Positioning_Target, TheDepthMarginChangesOnlyTheEvaluation) {
    struct Case {
        double ball_x;
        bool near_the_line_scored;
    };
    // We stand 4 short of the offside line at 40: points up to 2 short of it are scored while
    // the ball is at most at 30, up to 5 short beyond.
    const Case cases[] = {{30, true}, {30.1, false}};
    // The target is 35 in both cases. Only the scored points in [35, 38) differ, and they appear
    // only while the ball is at most at 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(100);
        formation_world::place(world, Play_Mode::Play_On, 9, xy(36, 0), xy(c.ball_x, 0), -45, 40);
        world.opponent(9, xy(c.ball_x + 0.5, 0.5));
        Trace_Capture trace;
        const D2_Vector target = target_of<Act_Vosk_Df>(world, "FW");
        EXPECT_NEAR(target.x(), 35, 1e-9);
        bool near_the_line = false;
        for (const std::string& line : formation_world::eval_lines(trace.text())) {
            // std::stod stops at the comma, so this reads the x of the scored point.
            const double x = std::stod(line.substr(std::string("positioning eval[").size()));
            near_the_line = near_the_line || (x >= 35 && x < 38);
        }
        EXPECT_EQ(near_the_line, c.near_the_line_scored);
    }
}

TEST(Act_Vosk_Df_Positioning_Eval, IsTheDefaultStrategysEvaluation) {
    Test_World world(100);
    formation_world::place(world, Play_Mode::Play_On, 5, xy(0, 0), xy(0, 0), -45, 30);
    world.teammate(3, xy(-5, 3)).opponent(4, xy(8, -2)).opponent(6, xy(20, 1));
    // The points lie just behind our line at -45, around the offside line at 30 less a margin of
    // 2, off the side of the field and in open play.
    const D2_Vector points[] = {xy(-45.1, 0), xy(27.9, 0), xy(28, 0), xy(0, 32), xy(5, 5)};
    for (const D2_Vector& point : points) {
        for (const double margin : {2.0, 5.0}) {
            for (const bool we_have_time : {false, true}) {
                SCOPED_TRACE(testing::Message() << point << " " << margin << " " << we_have_time);
                EXPECT_EQ(Act_Vosk_Df::positioning_eval(world.interface(), point, we_have_time,
                                                        xy(1, 1), margin),
                          Act_Tolvane::positioning_eval(world.interface(), point, we_have_time,
                                                        xy(1, 1), margin));
            }
        }
    }
}
