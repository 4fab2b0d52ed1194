/*
 * Checks the clearing helpers and the action built on them. clear_cone scores one kick direction
 * by the free angle around it. It returns zero when the direction is ruled out in front of our
 * goal or toward a near touch line, and otherwise narrows the score by the nearest opponent or
 * unknown player. clear_direction searches fixed targets and then two angle sweeps, and relaxes
 * its demand on the cone level by level, with each step shown in the trace. Act_Clear_Ball either
 * puts the ball short of the goal line or kicks hard along that direction. Expected commands come
 * from the underlying actions built on the same interface.
 */
#include "skills/act_clear_ball.h"

#include "basic_action/act_hard_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The control distance these tests assume; it is used both as the reach that lets an opponent
// control the ball and as the reach an opponent covers in the cone, as asin(kickable / distance).
const double kickable = 1.085 - 0.05;
// The trace writes numbers with six significant digits.
const double trace_tolerance = 1e-3;

// A vector of the given length at the given angle from the x axis, so ball + polar(10, 30) lies 10
// away at 30 degrees.
D2_Vector polar(double length, double degrees) {
    return D2_Vector(D2_Vector::Pole, length, Degree(degrees));
}

double degrees_of(double radians) { return radians * 180.0 / Math_Extention::PI; }

// Us as number 7 at the place, in play.
void plain_world(Test_World& world, const D2_Vector& self_at) {
    // Number 7 with its body at 0 degrees, toward the opponents' goal.
    world.play_mode(Play_Mode::Play_On).self(7, self_at, Degree(0));
}

// Us half a metre behind the ball, both at rest, in play.
Test_World& behind_ball(Test_World& world, const D2_Vector& ball) {
    // Returns the world so that a caller can chain more settings, as the goalkeeper cases do with
    // goalies().
    plain_world(world, ball + xy(-0.5, 0));
    return world.ball(ball);
}

// The same with an opponent holding the ball 0.8 beyond it when he controls it.
void behind_ball(Test_World& world, const D2_Vector& ball, bool opponent_controls) {
    behind_ball(world, ball);
    if (opponent_controls) {
        // 0.8 is within the control distance of 1.035, so ball_controlled_by_opponent holds for
        // these worlds.
        world.opponent(3, ball + xy(0.8, 0));
    }
}

struct Clear_Case {
    const char* name;
    D2_Vector ball;
    bool opponent_controls;
};

// Splits the trace at newlines and drops them, so index 1 is the second traced line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// compare() gives 0 only when the text begins with the whole prefix; a shorter text never matches.
bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

std::string message_of(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

}  // namespace

TEST(Clear_Cone, InFrontOfOurGoalLeansAtMostTwentyTowardTheCentreAndFiftyTowardTheSide) {
    const char* const centre = "restriction from center";
    const char* const side = "restriction at side";
    struct Case {
        const char* name;
        D2_Vector ball;
        bool goalie;
        double degrees;
        // Null when the direction is open.
        const char* ruled_out;
    };
    // Leaning more than about 30 degrees toward the near touch line already leaves it within
    // 50, so the window's far edge shows only in which test rules the direction out.
    const Case cases[] = {
        {"plus side, 60", xy(-40, 5), false, 60, centre},
        {"plus side, 50", xy(-40, 5), false, 50, side},
        {"plus side, 45", xy(-40, 5), false, 45, side},
        {"plus side, 30", xy(-40, 5), false, 30, nullptr},
        {"plus side, -20", xy(-40, 5), false, -20, nullptr},
        {"plus side, -21", xy(-40, 5), false, -21, centre},
        {"minus side, -60", xy(-40, -5), false, -60, centre},
        {"minus side, -45", xy(-40, -5), false, -45, side},
        {"minus side, 20", xy(-40, -5), false, 20, nullptr},
        {"minus side, 21", xy(-40, -5), false, 21, centre},
        {"x -30 is inside", xy(-30, 5), false, -30, centre},
        {"x -29 is outside", xy(-29, 5), false, -30, nullptr},
        {"beside the penalty area", xy(-40, 20.2), false, -30, nullptr},
        {"a field player at x -20", xy(-20, 5), false, -30, nullptr},
        {"a goalkeeper at x -20", xy(-20, 5), true, -30, centre},
        {"a goalkeeper at x -14", xy(-14, 5), true, -30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        // Makes us (number 7) the goalkeeper only in the goalkeeper cases; otherwise number 1 is.
        behind_ball(world, c.ball).goalies(c.goalie ? 7 : 1, -1);
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        const double cone = clear_cone(interface, Degree(c.degrees)).degree();
        if (c.ruled_out != nullptr) {
            EXPECT_EQ(cone, 0.0);
            EXPECT_EQ(lines_of(trace.text()).at(1), c.ruled_out);
        } else {
            // With nobody near, the score is 360 less the size of the direction, e.g. 30 degrees
            // gives 330.
            EXPECT_NEAR(cone, 360.0 - std::fabs(c.degrees), 1e-9);
        }
    }
}

TEST(Clear_Cone, TracesTheDirectionAndWhyItIsRuledOut) {
    struct Case {
        D2_Vector ball;
        double degrees;
        const char* trace;
    };
    // At (0, 30) the touch line rules out 5 degrees but leaves 4 open, and -90 points back into
    // the field with a cone of 270.
    const Case cases[] = {
        {xy(-40, 5), 60, "check dir = 60\nrestriction from center\n"},
        {xy(0, 30), 5, "check dir = 5\nrestriction at side\n"},
        {xy(0, 30), 4, "check dir = 4\nclear cone = 356\n"},
        {xy(0, -30), -5, "check dir = -5\nrestriction at side\n"},
        {xy(0, 30), -90, "check dir = -90\nclear cone = 270\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        Test_World world;
        behind_ball(world, c.ball);
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        clear_cone(interface, Degree(c.degrees));
        EXPECT_EQ(trace.text(), c.trace);
    }
}

TEST(Clear_Cone, NarrowedByTheNearestOpponentOrUnknownPlayerWithinFortyOfTheBall) {
    // The half-angle an opponent 10 away covers, about 5.9 degrees, taken off the angle between
    // him and the direction.
    const double covered_at_10 = degrees_of(std::asin(kickable / 10));
    struct Case {
        const char* name;
        void (*place)(Test_World&);
        double degrees;
        double cone;
    };
    // An opponent seen 40 cycles ago still narrows the cone while one seen 41 ago is ignored, one
    // 39.9 away counts and one 40.1 away does not, and a teammate never counts. Across the back,
    // 170 and -170 lie 20 apart, and an opponent on the ball closes every direction.
    const Case cases[] = {
        {"an opponent on the line 5 away", [](Test_World& w) { w.opponent(3, polar(5, 0)); }, 0, 0},
        {"an opponent 30 degrees off", [](Test_World& w) { w.opponent(3, polar(10, 30)); }, 0,
         30 - covered_at_10},
        {"the nearer of two",
         [](Test_World& w) { w.opponent(3, polar(10, 30)).opponent(4, polar(10, -50)); }, 0,
         30 - covered_at_10},
        {"across the back", [](Test_World& w) { w.opponent(3, polar(10, 170)); }, -170,
         20 - covered_at_10},
        {"accuracy -40", [](Test_World& w) { w.opponent(3, polar(10, 30), -40); }, 0,
         30 - covered_at_10},
        {"accuracy -41", [](Test_World& w) { w.opponent(3, polar(10, 30), -41); }, 0, 360},
        {"39.9 away", [](Test_World& w) { w.opponent(3, polar(39.9, 0)); }, 0, 0},
        {"40.1 away", [](Test_World& w) { w.opponent(3, polar(40.1, 0)); }, 0, 360},
        {"a player of unknown side", [](Test_World& w) { w.unknown_player(polar(10, 30)); }, 0,
         30 - covered_at_10},
        {"a teammate", [](Test_World& w) { w.teammate(3, polar(10, 30)); }, 0, 360},
        {"an opponent at the ball", [](Test_World& w) { w.opponent(3, xy(0, 0)); }, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        behind_ball(world, xy(0, 0));
        c.place(world);
        EXPECT_NEAR(clear_cone(world.interface(), Degree(c.degrees)).degree(), c.cone, 1e-9);
    }
}

TEST(Clear_Direction, WithNothingInTheWayAimsFiftyAheadByTheTouchLineOnTheBallsSide) {
    struct Case {
        const char* name;
        D2_Vector ball;
        double target_y;
    };
    const Case cases[] = {
        {"plus side", xy(-10, 5), 32},
        {"minus side", xy(-10, -5), -32},
        {"on the x axis counts as minus", xy(-10, 0), -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        behind_ball(world, c.ball);
        const Angle direction = clear_direction(world.interface(), Degree(15), 3);
        // For the ball at (-10, 5) we stand at x -10.5, so the target is (39.5, 32) and the
        // direction is atan2(27, 49.5); a ball on y 0 takes the minus touch line.
        const D2_Vector target = xy(c.ball.x() - 0.5 + 50, c.target_y);
        EXPECT_NEAR(direction.radian(), (target - c.ball).theta().radian(), 1e-12);
    }
}

TEST(Clear_Direction, TriesTargetsThenTwoSweepsAtEachOfFourDemandsThenGoesAwayFromOurGoal) {
    Test_World world;
    const D2_Vector ball = xy(-10, 5);
    plain_world(world, xy(-10.5, 5));
    // A player at the ball closes every direction within 90 degrees.
    world.ball(ball).opponent(3, ball);
    const Field_Recog_Interface& interface = world.interface();

    std::vector<double> one_level;
    // One level tries the targets 50, 40, 30 and 20 ahead at y 32, then the first sweep from 30 up
    // to 75 degrees, then the second sweep from 30 down to -30.
    for (const double ahead : {50.0, 40.0, 30.0, 20.0}) {
        one_level.push_back((xy(-10.5 + ahead, 32) - ball).theta().degree());
    }
    for (int degrees = 30; degrees <= 75; ++degrees) {
        one_level.push_back(degrees);
    }
    for (int degrees = 30; degrees >= -30; --degrees) {
        one_level.push_back(degrees);
    }
    // 4 targets plus 46 and 61 sweep angles make 111 tries per level.
    ASSERT_EQ(one_level.size(), 111u);

    Trace_Capture trace;
    const Angle direction = clear_direction(interface, Degree(15), 3);
    // Once every level fails, the kick goes away from our goal: from (-52.5, 0) to the ball at
    // (-10, 5) is atan2(5, 42.5).
    EXPECT_NEAR(direction.radian(), std::atan2(5, 42.5), 1e-12);

    // Each decision line closes one level and opens the next, so four decisions give five lists.
    // The last list stays empty because goal_away tries no direction.
    std::vector<std::vector<double>> levels(1);
    std::vector<std::string> decisions;
    for (const std::string& line : lines_of(trace.text())) {
        if (starts_with(line, "check dir = ")) {
            // 12 is the length of "check dir = ", so the rest of the line is the direction.
            levels.back().push_back(std::stod(line.substr(12)));
        } else if (starts_with(line, "Act_Clear_Ball: ")) {
            decisions.push_back(line);
            levels.emplace_back();
        }
    }
    EXPECT_EQ(decisions,
              (std::vector<std::string>{"Act_Clear_Ball: recursive", "Act_Clear_Ball: recursive",
                                        "Act_Clear_Ball: recursive", "Act_Clear_Ball: goal_away"}));
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_TRUE(levels.back().empty());
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(levels[level].size(), one_level.size());
        for (size_t i = 0; i < one_level.size(); ++i) {
            // The trace keeps six significant digits, so the exact angles are compared only to
            // within 1e-3.
            EXPECT_NEAR(levels[level][i], one_level[i], trace_tolerance) << i;
        }
    }
}

TEST(Clear_Direction, SweepsWhenTheTargetsAreClosed) {
    struct Case {
        const char* name;
        D2_Vector self;
        D2_Vector ball;
        D2_Vector opponent;
        double degrees;
    };
    // First: the targets 50 and 40 ahead lie within 15 of a far opponent at 22 degrees, those
    // 30 and 20 ahead and the sweep beyond 42 degrees leave over the touch line, and 39 is
    // the first sweep's first angle 15 clear of him. Second: a near opponent at 31 degrees
    // covers 12 either side, and the first sweep is out over the touch line from 36 on.
    const Case cases[] = {
        {"first sweep", xy(-7, 0.1), xy(0, 0.1), xy(0, 0.1) + polar(39, 22), 39},
        {"second sweep", xy(0, 5), xy(0, 5), xy(0, 5) + polar(5, 31), 4},
        {"second sweep, minus side", xy(0, -5), xy(0, -5), xy(0, -5) + polar(5, -31), -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, c.self);
        world.ball(c.ball).opponent(3, c.opponent);
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        EXPECT_NEAR(clear_direction(interface, Degree(15), 3).degree(), c.degrees, 1e-9);
        // No decision line in the trace means the first level found a direction without relaxing
        // its demand.
        EXPECT_EQ(trace.text().find("Act_Clear_Ball: "), std::string::npos);
    }
}

TEST(Clear_Direction, AsksForSevenTenthsOfTheConeWhenNothingIsFreeEnough) {
    Test_World world;
    const D2_Vector ball = xy(0, 5);
    plain_world(world, ball);
    // Opponents 27 degrees apart leave at most 13 degrees less their reach to either side:
    // under 15, but 10.5 or more first at 19 degrees on the way down the second sweep.
    world.ball(ball)
        .opponent(3, ball + polar(30, -22))
        .opponent(4, ball + polar(30, 5))
        .opponent(5, ball + polar(30, 32));
    const Field_Recog_Interface& interface = world.interface();
    Trace_Capture trace;
    // The first level needs 15; the second needs 0.7 x 15 = 10.5, which 19 is the first angle to
    // reach on the second sweep.
    EXPECT_NEAR(clear_direction(interface, Degree(15), 3).degree(), 19, 1e-9);
    std::vector<std::string> decisions;
    for (const std::string& line : lines_of(trace.text())) {
        if (starts_with(line, "Act_Clear_Ball: ")) {
            decisions.push_back(line);
        }
    }
    EXPECT_EQ(decisions, std::vector<std::string>{"Act_Clear_Ball: recursive"});
    // Both sides of the demand are checked, so 19 passes only the relaxed level.
    EXPECT_GE(clear_cone(interface, Degree(19)).degree(), 10.5);
    EXPECT_LT(clear_cone(interface, Degree(19)).degree(), 15);
}

TEST(Clear_Direction, WithoutAnyFreeDirectionNearATouchLineTurnsThreeDegreesOffTheAxis) {
    struct Case {
        const char* name;
        D2_Vector self;
        D2_Vector ball;
        double degrees;
    };
    // Away from our goal would leave over the touch line within 30.
    const Case cases[] = {
        {"self by the plus line", xy(-40, 30), xy(-40, 30), -3},
        {"self by the minus line", xy(-40, -30), xy(-40, -30), 3},
        {"self inside, ball plus", xy(-40, 20), xy(-40, 30), 3},
        {"self inside, ball minus", xy(-40, -20), xy(-40, -30), -3},
        {"self at 25", xy(-40, 25), xy(-40, 30), 3},
    };
    // The sign of the result depends on where we stand relative to the ball, as the cases list;
    // none of these worlds reaches goal_away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, c.self);
        world.ball(c.ball).opponent(3, c.ball);
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        EXPECT_NEAR(clear_direction(interface, Degree(15), 3).degree(), c.degrees, 1e-9);
        const std::string text = trace.text();
        // 28 is the length of "Act_Clear_Ball: beside line\n", which must be the last traced line.
        EXPECT_EQ(text.substr(text.size() - 28), "Act_Clear_Ball: beside line\n");
        EXPECT_EQ(text.find("goal_away"), std::string::npos);
    }
}

TEST(Ball_Controlled_By_Opponent, AnOpponentOrUnknownPlayerWithinControlDistance) {
    // Away from the centre, where the players never seen are placed.
    const D2_Vector ball = xy(10, 5);
    struct Case {
        const char* name;
        void (*place)(Test_World&, const D2_Vector&);
        bool controlled;
    };
    // Unlike the cone, control ignores how long ago an opponent was seen: one seen 100 cycles ago
    // still counts. A player of unknown side counts too, a teammate does not, and the edge lies
    // between kickable - 0.001 and kickable + 0.01.
    const Case cases[] = {
        {"nobody", [](Test_World&, const D2_Vector&) {}, false},
        {"an opponent just within the control distance",
         [](Test_World& w, const D2_Vector& b) { w.opponent(3, b + xy(kickable - 0.001, 0)); },
         true},
        {"an opponent just beyond",
         [](Test_World& w, const D2_Vector& b) { w.opponent(3, b + xy(kickable + 0.01, 0)); },
         false},
        {"an opponent seen long ago",
         [](Test_World& w, const D2_Vector& b) { w.opponent(3, b + xy(0.5, 0), -100); }, true},
        {"a player of unknown side",
         [](Test_World& w, const D2_Vector& b) { w.unknown_player(b + xy(0.5, 0)); }, true},
        {"a teammate", [](Test_World& w, const D2_Vector& b) { w.teammate(3, b + xy(0.5, 0)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        behind_ball(world, ball);
        c.place(world, ball);
        EXPECT_EQ(ball_controlled_by_opponent(world.interface()), c.controlled);
    }
}

TEST(Act_Clear_Ball, PutsTheBallThreeShortOfTheGoalLineWhenAFortyClearWouldPassIt) {
    const Clear_Case cases[] = {
        {"x 20, controlled: straight ahead", xy(20, 3), true},
        {"x 15, controlled: straight ahead", xy(15, 3), true},
        {"x 30, free: along the clear direction", xy(30, 3), false},
    };
    for (const Clear_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        behind_ball(world, c.ball, c.opponent_controls);
        const Field_Recog_Interface& interface = world.interface();
        // Under an opponent's control the put goes straight ahead; otherwise it follows the clear
        // direction.
        const Angle direction =
            c.opponent_controls ? Degree(0) : clear_direction(interface, Degree(15), 3);
        // The length 49.5 - x stops the ball three short of the goal line at 52.5; from x 20 that
        // is 29.5, ending at (49.5, 3).
        const D2_Vector point = c.ball + D2_Vector(D2_Vector::Pole, 49.5 - c.ball.x(), direction);
        Act_Clear_Ball clear(interface);
        EXPECT_EQ(message_of(clear.command()), message_of(single_put_command(interface, point)));
    }
}

TEST(Act_Clear_Ball, OtherwiseKicksHardAlongTheClearDirection) {
    // Under control the forward check passes (10 + 40 < 52.5), and the kick still goes along
    // the clear direction rather than straight ahead.
    const Clear_Case cases[] = {
        {"free", xy(-10, 3), false},
        {"controlled by an opponent", xy(10, 3), true},
    };
    for (const Clear_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        behind_ball(world, c.ball, c.opponent_controls);
        const Field_Recog_Interface& interface = world.interface();
        const Angle direction = clear_direction(interface, Degree(15), 3);
        // Keeps the clear direction more than a degree off straight ahead, so a kick along 0
        // degrees would fail the test.
        EXPECT_GT(direction.abs().degree(), 1);
        Act_Hard_Kick_To kick(interface, direction);
        Act_Clear_Ball clear(interface);
        EXPECT_EQ(message_of(clear.command()), message_of(kick.command()));
    }
}

TEST(Act_Clear_Ball, DecidesOnceAndFinishesWhenItsKickIsDone) {
    Test_World world;
    plain_world(world, xy(19.5, 3));
    // The opponent 0.8 beyond the ball controls it, and 20 + 40 passes 52.5, so the action chooses
    // the single put.
    world.ball(xy(20, 3)).opponent(3, xy(20.8, 3));
    const Field_Recog_Interface& interface = world.interface();
    Act_Clear_Ball clear(interface);
    EXPECT_FALSE(clear.finished());
    {
        Trace_Capture trace;
        ASSERT_EQ(clear.command().command_type(), Kick_Command);
        EXPECT_TRUE(starts_with(trace.text(), "Act_Clear_Ball::action()\n"));
    }
    // A clone made after the kick keeps the finished state.
    EXPECT_TRUE(clear.finished());
    EXPECT_TRUE(clear.clone()->finished());
    // A changed world asks for nothing new.
    world.ball(xy(-10, 3)).next_cycle();
    // The choice is made once; a later world with the ball back at -10 gets no new command.
    EXPECT_EQ(clear.command().command_type(), No_Command);
    EXPECT_TRUE(clear.finished());
}

TEST(Act_Clear_Ball, AKickThatEndsAtOnceLeavesNoCommandAndAFinishedAction) {
    Test_World world;
    plain_world(world, xy(-20, 0));
    // The ball is about 10.4 from us, and the chosen kick ends on its first call with nothing to
    // send.
    world.ball(xy(-10, 3));
    Act_Clear_Ball clear(world.interface());
    EXPECT_EQ(clear.command().command_type(), No_Command);
    EXPECT_TRUE(clear.finished());
}

TEST(Act_Clear_Ball, ACloneCarriesTheQueuedKickOn) {
    Test_World world;
    plain_world(world, xy(-10.5, 3));
    // The ball is moving with velocity (0.3, 0.5) here.
    world.ball(xy(-10, 3), xy(0.3, 0.5));
    const Field_Recog_Interface& interface = world.interface();
    Act_Clear_Ball clear(interface);
    // The first call makes the decision and queues the kick before the clone is taken.
    clear.command();
    const ref_count_ptr<Soccer_Action> copy = clear.clone();
    EXPECT_EQ(copy->finished(), clear.finished());
    // Commands are compared only while the queued kick is still running.
    if (!clear.finished()) {
        EXPECT_EQ(message_of(copy->command()), message_of(clear.command()));
    }
}
