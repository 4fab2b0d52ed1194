#include "df_player/vosk_df.h"

#include "field_recog/field_recog_interface.h"
#include "player/tolvane.h"
#include "skills/get_ball_fragment.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// We (the number given) at self_at, the ball resting at ball_at, the lines well apart.
void formation_world(Test_World& world, Play_Mode mode, int number, const D2_Vector& self_at,
                     const D2_Vector& ball_at, double our_line = -45.0, double their_line = 45.0) {
    world.side(1).play_mode(mode).self(number, self_at).ball(ball_at);
    world.defense_lines(our_line, their_line);
    reset_get_ball_caches();
}

// The ball resting at ball_at and we (number 1 unless said) right behind it, so that our side
// gets it first; or far off with an opponent beside it, so that theirs does.
void race_world(Test_World& world, Play_Mode mode, const D2_Vector& ball_at, bool ours_first,
                int number = 1, double our_line = -45.0, double their_line = 45.0) {
    formation_world(world, mode, number, ball_at + xy(0, ours_first ? -0.8 : -20), ball_at,
                    our_line, their_line);
    if (!ours_first) {
        world.opponent(9, ball_at + xy(0.5, 0.5));
    }
}

D2_Vector target_of(Test_World& world, const std::string& role = "") {
    return Act_Vosk_Df(world.interface(), role).positioning_target();
}

std::vector<std::string> eval_lines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("positioning eval[", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

void set_referee(Test_World& world, Play_Mode_Reason reason, S_Side side) {
    world.snapshot().game_state.referee_message.reason = reason;
    world.snapshot().game_state.referee_message.side = side;
}

}  // namespace

TEST(Act_Vosk_Df_Base_Position_Rate, RoleOrOurUniformNumber) {
    struct Case {
        int number;
        std::string role;
        double x_rate;
        double y_rate;
    };
    const Case cases[] = {
        {7, "", 0.5, 0.55},     {2, "", 0, -0.45},        {11, "", 0.95, 0.75},
        {9, "+FW", 0.95, 0.75}, {9, "+SFW", 0.95, 0.325}, {9, "-SB-Sweeper", 0.1, -0.45},
        {9, "+CB", 0, 0.15},    {9, "Sweeper", 0, 0},     {9, "test", 0, 0},
        {9, "-sfw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.role);
        Test_World world(100);
        world.self(c.number, xy(-20, 0));
        double x_rate = -1;
        double y_rate = -1;
        Act_Vosk_Df(world.interface(), c.role).base_position_rate(&x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}

TEST(Act_Vosk_Df_Base_Position_Rate, StopsWithoutOurUniformNumber) {
    Test_World world(100);
    world.ball(xy(0, 0));
    Act_Vosk_Df player(world.interface(), "FW");
    double x_rate = 0;
    double y_rate = 0;
    EXPECT_DEATH(player.base_position_rate(&x_rate, &y_rate),
                 "/vosk_df\\.cpp:[0-9]+: void Act_Vosk_Df::base_position_rate\\(double\\*, "
                 "double\\*\\) const: Assertion `f\\.self\\(\\)\\.player_number\\(\\) >= 1' "
                 "failed");
}

TEST(Act_Vosk_Df_Positioning_Target, BeforeKickOffBetweenMinus34AndMinus1) {
    struct Case {
        int number;
        std::string role;
        double ball_y;
        double x;
        double y;
    };
    const Case cases[] = {
        {1, "", 0, -34, 0},          {5, "", 0, -17.5, 0},       {8, "", 0, -2.65, -11.05},
        {11, "", 0, -2.65, 25.5},    {11, "", 30, -2.65, 32},    {10, "", -30, -2.65, -32},
        {3, "-CB", 10, -34, 0.4},    {3, "-DF", 10, -34, -12.8}, {3, "+SB", 0, -30.7, 15.3},
        {3, "Sweeper", 4, -34, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.role << " " << c.ball_y);
        Test_World world(0);
        formation_world(world, Play_Mode::Before_Kick_Off, c.number, xy(-20, -5), xy(0, c.ball_y));
        const D2_Vector target = target_of(world, c.role);
        EXPECT_NEAR(target.x(), c.x, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, StaysFiveBehindTheOffsideLineWhateverTheDepthMargin) {
    Test_World world(0);
    formation_world(world, Play_Mode::Before_Kick_Off, 11, xy(-20, -5), xy(0, 0), -45, -10);
    EXPECT_NEAR(target_of(world).x(), -15, 1e-9);
}

TEST(Act_Vosk_Df_Positioning_Target, TheBackLineFollowsTheBallAndTheRaceForIt) {
    struct Case {
        const char* name;
        D2_Vector ball;
        bool ours_first;
        double their_line;
        double back_line;
    };
    // Number 1 (rates 0, 0) stands on the back line. Only with the teams' lines 40 or more
    // apart does the race pull it up to 5 behind the ball.
    const Case cases[] = {
        {"deep", xy(-42.5, 0), true, 45, -42.5},
        {"in our third, ours", xy(-30, 0), true, 45, -35},
        {"in our third, theirs", xy(-30, 0), false, 45, -35},
        {"midfield, ours, lines apart", xy(-10, 0), true, 45, -15},
        {"midfield, ours, lines 39.9 apart", xy(-10, 0), true, -5.1, -25},
        {"midfield, theirs", xy(-10, 0), false, 45, -25},
        {"their half, theirs", xy(20, 0), false, 45, -15},
        {"their half, ours", xy(20, 0), true, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        race_world(world, Play_Mode::Play_On, c.ball, c.ours_first, 1, -45, c.their_line);
        EXPECT_NEAR(target_of(world).x(), c.back_line, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, OurKeepersRestartsHoldTheBackLineAt30) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        S_Side side;
        double x;
    };
    const Case cases[] = {
        {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, S_Side::Unknown, -42.5},
        {"our goal kick", Play_Mode::Our_Goal_Kick, Play_Mode_Reason::Unknown, S_Side::Unknown,
         -30},
        {"our keeper's free kick", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
         S_Side::Our_Team, -30},
        {"our free kick for a foul", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul,
         S_Side::Opponent_Team, -42.5},
        {"our free kick, their keeper's catch", Play_Mode::Our_Free_Kick,
         Play_Mode_Reason::Goalie_Catch_Ball, S_Side::Opponent_Team, -42.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        race_world(world, c.mode, xy(-47, 9), false);
        set_referee(world, c.reason, c.side);
        EXPECT_NEAR(target_of(world).x(), c.x, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, TheFrontLineFollowsTheOffsideLineTheBallAndTheRestarts) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        D2_Vector ball;
        bool ours_first;
        double their_line;
        std::string role;
        double x;
    };
    const Case cases[] = {
        // 35 ahead of the ball: back line -35, rate 0.95 less 0.3 without time.
        {"35 ahead of the ball", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(-30, 0), false,
         45, "FW", -35 + 40 * 0.65},
        // Their goal line at most; with time in their half the rate goes up to 1.
        {"their goal line", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(40, 0), true, 60,
         "FW", 52.5},
        {"play on", Play_Mode::Play_On, Play_Mode_Reason::Unknown, xy(0, 0), true, 45, "FW",
         -5 + 40 * 0.95},
        {"our kick-off", Play_Mode::Our_Kick_Off, Play_Mode_Reason::Unknown, xy(0, 0), true, 45,
         "FW", -5 + 5 * 0.95},
        // Back line at the halfway line, front line 10 short of their penalty area.
        {"their free kick for a foul", Play_Mode::Opponent_Free_Kick, Play_Mode_Reason::Foul,
         xy(40, 0), false, 45, "MF", 45 * 0.5},
        {"their keeper's free kick", Play_Mode::Opponent_Free_Kick,
         Play_Mode_Reason::Goalie_Catch_Ball, xy(40, 0), false, 45, "MF", 26 * 0.5},
        {"their goal kick", Play_Mode::Opponent_Goal_Kick, Play_Mode_Reason::Unknown, xy(40, 0),
         false, 45, "MF", 26 * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        race_world(world, c.mode, c.ball, c.ours_first, 9, -45, c.their_line);
        set_referee(world, c.reason, S_Side::Opponent_Team);
        EXPECT_NEAR(target_of(world, c.role).x(), c.x, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, TheRaceMovesTheFormationUpOrBack) {
    struct Case {
        const char* name;
        double ball_x;
        bool ours_first;
        double x;
    };
    // "MF" (rate 0.5): up by 0.3 with time beyond 20, back by 0.3 without it short of -10;
    // the front line 35 ahead of the ball there.
    const Case cases[] = {
        {"with time at 20", 20, true, 45 * 0.5},
        {"with time at 20.1", 20.1, true, 45 * 0.8},
        {"without time at -10", -10, false, -25 + 50 * 0.5},
        {"without time at -10.1", -10.1, false, -25 + 49.9 * 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        race_world(world, Play_Mode::Play_On, xy(c.ball_x, 0), c.ours_first, 5);
        EXPECT_NEAR(target_of(world, "MF").x(), c.x, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, SideAndCentreBacksFollowTheBallAcrossMore) {
    struct Case {
        std::string role;
        double y;
    };
    const Case cases[] = {
        {"-CB", 0.4},          {"-DF", -12.8},           {"+SB", 34 * 0.45 + 5.5},
        {"+SB-Sweeper", 20.8}, {"+DF", 34 * 0.45 + 2.5}, {"", 34 * 0.55 + 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Test_World world(100);
        race_world(world, Play_Mode::Play_On, xy(-10, 10), false, 7);
        EXPECT_NEAR(target_of(world, c.role).y(), c.y, 1e-9);
    }
}

TEST(Act_Vosk_Df_Positioning_Target, KeepsAwayFromAKickInOrCornerKickNearHim) {
    struct Case {
        Play_Mode mode;
        D2_Vector ball;
        double y;
    };
    const Case cases[] = {{Play_Mode::Play_On, xy(50, 34), 32},
                          {Play_Mode::Opponent_Corner_Kick, xy(50, 34), 24},
                          {Play_Mode::Opponent_Kick_In, xy(50, 34), 24},
                          // More than 10 away along the line: the y stays.
                          {Play_Mode::Opponent_Kick_In, xy(37.4, 34), 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        Test_World world(100);
        formation_world(world, c.mode, 11, xy(30, 20), c.ball, -45, 52.5);
        world.opponent(9, c.ball + xy(0.5, -0.5));
        const D2_Vector target = target_of(world, "+FW");
        EXPECT_NEAR(target.x(), 47.5, 1e-9);
        EXPECT_NEAR(target.y(), c.y, 1e-9);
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
        formation_world(world, Play_Mode::Before_Kick_Off, 1, xy(-20, c.self_y), xy(0, 0));
        Trace_Capture trace;
        const D2_Vector target = target_of(world);
        EXPECT_EQ(target.x(), -34);
        EXPECT_EQ(target.y(), 0);
        const std::vector<std::string> evals = eval_lines(trace.text());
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(100);
        formation_world(world, Play_Mode::Play_On, 9, xy(36, 0), xy(c.ball_x, 0), -45, 40);
        world.opponent(9, xy(c.ball_x + 0.5, 0.5));
        Trace_Capture trace;
        const D2_Vector target = target_of(world, "FW");
        EXPECT_NEAR(target.x(), 35, 1e-9);
        bool near_the_line = false;
        for (const std::string& line : eval_lines(trace.text())) {
            const double x = std::stod(line.substr(std::string("positioning eval[").size()));
            near_the_line = near_the_line || (x >= 35 && x < 38);
        }
        EXPECT_EQ(near_the_line, c.near_the_line_scored);
    }
}

TEST(Act_Vosk_Df_Positioning_Eval, IsTheDefaultStrategysEvaluation) {
    Test_World world(100);
    formation_world(world, Play_Mode::Play_On, 5, xy(0, 0), xy(0, 0), -45, 30);
    world.teammate(3, xy(-5, 3)).opponent(4, xy(8, -2)).opponent(6, xy(20, 1));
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
