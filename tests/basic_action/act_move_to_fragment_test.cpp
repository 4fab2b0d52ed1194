/*
 * Tests the move-to-fragment action in point mode and direction mode. Each case builds a fresh
 * Test_World, places self with position, body angle, stamina, velocity or certainty, builds the
 * action on world.interface(), then reads command() and finished(). The action keeps state between
 * calls, such as the turns made and whether its dash is spent. Tests change the world between
 * calls with self(...) plus next_cycle() or step(), or use clone() to try several worlds from one
 * shared state. Two tests compare the exact debug trace through full_trace.
 */
#include "basic_action/act_move_to_fragment.h"

#include "debug_stream/debug_stream.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double PI = Math_Extention::PI;

// The least stamina at which a back dash is allowed: max(0.5 * 3500, 0.3 * 3500 + 200) + 1.
constexpr double BACK_DASH_STAMINA = 1751.0;

// Only meaningful for a Turn_Command, so callers assert the command type before reading the
// moment.
double moment_of(const Soccer_Composite_Command& command) {
    return command.base_command().turn_moment().degree();
}

// The point at distance from the origin in the direction of degrees.
D2_Vector polar(double distance, double degrees) {
    // With the body at 0 degrees and self at the origin, a target made this way has a heading
    // error equal to degrees. The table tests rely on this.
    return D2_Vector(D2_Vector::Pole, distance, Degree(degrees));
}

// Everything the debug stream writes, its printf lines included, while fn runs.
template <typename Function>
std::string full_trace(Function fn) {
    // debug_stream is unmuted only for the capture and muted again afterwards, so other tests
    // print nothing. An ASSERT failing inside fn returns from the lambda only, so the capture is
    // still closed.
    debug_stream.set_quiet(false);
    testing::internal::CaptureStdout();
    fn();
    const std::string text = testing::internal::GetCapturedStdout();
    debug_stream.set_quiet(true);
    return text;
}

}  // namespace

// Shows that finished() can be asked before any command(). A target exactly 1 away counts as
// reached with tolerance 1.0, and it still does with tolerance -1.0. Being 0.001 further does not,
// and zero distance with zero tolerance does.
TEST(Act_Move_To_Fragment, FinishedWithinTheToleranceOfAPointTarget) {
    struct Case {
        D2_Vector target;
        double tolerance;
        bool finished;
    };
    const Case cases[] = {{xy(1, 0), 1.0, true},
                          {xy(1, 0), -1.0, true},
                          {xy(1.001, 0), 1.0, false},
                          {xy(0, 0), 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.tolerance);
        Test_World world;
        world.self(4, xy(0, 0));
        // Arguments after the target: tolerance, back dash when near, max power (-1 leaves the
        // power unlimited, per the power test), back dash.
        Act_Move_To_Fragment move(world.interface(), c.target, c.tolerance, false, -1, false);
        EXPECT_EQ(move.finished(), c.finished);
    }
}

// A turn leaves the move unfinished. The dash that follows finishes it, whatever the distance
// left.
TEST(Act_Move_To_Fragment, APointMoveFarFromItsTargetIsDoneAfterItsDash) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(90));
    Act_Move_To_Fragment move(world.interface(), xy(20, 0), 1.0, false, -1, false);
    EXPECT_FALSE(move.finished());
    ASSERT_EQ(move.command().command_type(), Turn_Command);
    EXPECT_FALSE(move.finished());

    // next_cycle() shows the action a new cycle in which the body faces the target, so it dashes.
    world.self(4, xy(0, 0), Degree(0)).next_cycle();
    ASSERT_EQ(move.command().command_type(), Dash_Command);
    // Still 19 away: the caller decides afresh whether to run on.
    world.self(4, xy(1, 0), Degree(0)).next_cycle();
    EXPECT_TRUE(move.finished());
}

// With self certainty cleared, the only command is a full 180 degree turn, and finished() stays
// false even 0.3 from the target.
TEST(Act_Move_To_Fragment, ALostAgentFindsItselfFirstAndIsNeverFinished) {
    Test_World world;
    world.self(4, xy(0, 0)).self_certainty(-1, false);
    // Within its tolerance, but we do not know it.
    Act_Move_To_Fragment move(world.interface(), xy(0.3, 0), 1.0, false, -1, false);
    EXPECT_FALSE(move.finished());
    const Soccer_Composite_Command command = move.command();
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(moment_of(command), 180);
    EXPECT_FALSE(move.finished());

    // Found again, it goes on in the same decision.
    world.self(4, xy(0, 0)).step();
    EXPECT_TRUE(move.finished());
    const Soccer_Composite_Command dash = move.command();
    ASSERT_EQ(dash.command_type(), Dash_Command);
    EXPECT_NEAR(dash.base_command().dash_power(), 50, 1e-9);
}

TEST(Act_Move_To_Fragment, TurnsUnlessTheHeadingIsWithinTheToleranceOfItsDistance) {
    // The tolerance is the larger of the heading error that still passes within the distance
    // tolerance and 0 up to 10, a quarter degree per unit from 10 to 30, and 5 from 30 on.
    struct Case {
        double distance;
        double tolerance;
        double heading;
        bool turns;
    };
    // Worked pair: at distance 2 with tolerance 1, asin(1/2) = 30 degrees, so a 29.9 degree error
    // dashes and 30.1 turns.
    const Case cases[] = {
        {2, 1.0, 29.9, false},  {2, 1.0, 30.1, true},   // asin(1 / 2) = 30 degrees
        {10, 0.1, 0.5, false},  {10, 0.1, 0.6, true},   // asin(0.01) = 0.573 degrees
        {20, 0.1, 2.49, false}, {20, 0.1, 2.51, true},  // (20 - 10) * 0.25
        {40, 0.1, 4.99, false}, {40, 0.1, 5.01, true},  // 5 from 30 on
        {20, 1.0, 2.8, false},  {20, 1.0, 2.9, true},   // asin(1 / 20) = 2.866 beats 2.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.tolerance << " " << c.heading);
        Test_World world;
        world.self(4, xy(0, 0));
        Act_Move_To_Fragment move(world.interface(), polar(c.distance, c.heading), c.tolerance,
                                  false, -1, false);
        const Soccer_Composite_Command command = move.command();
        EXPECT_EQ(command.command_type(), c.turns ? Turn_Command : Dash_Command);
        if (c.turns) {
            // Standing still, the moment is the heading error itself.
            EXPECT_NEAR(moment_of(command), c.heading, 1e-9);
            EXPECT_FALSE(move.finished());
        }
    }
}

TEST(Act_Move_To_Fragment, AimsFromWhereOurVelocityTakesUs) {
    // Next cycle we stand 0.005 short of the target at 90 degrees: any heading within 90
    // degrees passes within the tolerance.
    struct Case {
        double body;
        Command_Type kind;
    };
    // The next position is (0.5, 0), 0.005 from the target, which is within the 0.1 tolerance.
    // With body 0 the error is 90, so it dashes. With body 179 the error is -89, so it dashes.
    // With body -0.1 the error is 90.1, so it turns.
    const Case cases[] = {{0, Dash_Command}, {-0.1, Turn_Command}, {179, Dash_Command}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Test_World world;
        world.self(4, xy(0, 0), Degree(c.body)).self_velocity(xy(0.5, 0));
        Act_Move_To_Fragment move(world.interface(), xy(0.5, 0.005), 0.1, false, -1, false);
        EXPECT_EQ(move.command().command_type(), c.kind);
    }
}

TEST(Act_Move_To_Fragment, BacksOffWhenTheTargetIsBehindAndTheStaminaAllows) {
    struct Case {
        double distance;
        bool back_dash_when_near;
        bool back_dash;
        double stamina;
        bool backs_off;
    };
    // The near flag allows a back dash up to a distance of 10 but not 10.5. The back-dash flag
    // allows one at any distance, here 40. One unit of stamina below BACK_DASH_STAMINA forbids it.
    // With neither flag it turns about.
    const Case cases[] = {
        {5, true, false, 3500, true},
        {5, true, false, BACK_DASH_STAMINA, true},
        {5, true, false, BACK_DASH_STAMINA - 0.001, false},
        {10, true, false, 3500, true},
        {10.5, true, false, 3500, false},
        {10.5, false, true, 3500, true},
        {40, false, true, 3500, true},
        {5, false, false, 3500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.back_dash_when_near << " "
                                        << c.back_dash << " " << c.stamina);
        Test_World world;
        world.self(4, xy(0, 0), Degree(0), c.stamina);
        Act_Move_To_Fragment move(world.interface(), xy(-c.distance, 0), 0.1, c.back_dash_when_near,
                                  -1, c.back_dash);
        const Soccer_Composite_Command command = move.command();
        if (c.backs_off) {
            ASSERT_EQ(command.command_type(), Dash_Command);
            EXPECT_DOUBLE_EQ(command.base_command().dash_power(), -100);
            // Its one dash is done, still far from the target: the caller asks again.
            EXPECT_TRUE(move.finished());
        } else {
            // Straight behind is -180 degrees, turned about at once.
            ASSERT_EQ(command.command_type(), Turn_Command);
            EXPECT_DOUBLE_EQ(moment_of(command), -180);
        }
    }
}

TEST(Act_Move_To_Fragment, ABackDashWithinTheAngularToleranceOnly) {
    // At 20 behind, the tolerance is 2.5 degrees off straight back.
    struct Case {
        double heading;
        bool backs_off;
    };
    const Case cases[] = {{177.6, true}, {-177.6, true}, {177.4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Test_World world;
        world.self(4, xy(0, 0));
        Act_Move_To_Fragment move(world.interface(), polar(20, c.heading), 0.1, false, -1, true);
        EXPECT_EQ(move.command().command_type(), c.backs_off ? Dash_Command : Turn_Command);
    }
}

TEST(Act_Move_To_Fragment, TheDashPowerComesFromTheDistanceAlongTheBodyTheStaminaAndTheLimit) {
    struct Case {
        D2_Vector target;
        double max_power;
        double stamina;
        double power;
    };
    // Stamina 0.3 * 3500 + 1 + 40 yields power 40: only the stamina above that level is spent. At
    // 0.3 * 3500 the dash is 0. Backward dashes stay at -100 whatever the limit or stamina.
    const Case cases[] = {
        {xy(0.3, 0), -1, 3500, 50},               // 0.3 / 0.006
        {xy(5, 0), -1, 3500, 100},                // clipped
        {xy(5, 0), 30, 3500, 30},                 // the limit holds forward
        {xy(5, 0), -1, 0.3 * 3500 + 1 + 40, 40},  // spend only what does not tire
        {xy(5, 0), -1, 0.3 * 3500, 0},            // exhausted: a dash of 0
        {xy(-5, 0), 30, 3500, -100},              // backward: no limit holds it back
        {xy(-5, 0), -1, 0.3 * 3500 + 1 + 40, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.max_power << " " << c.stamina);
        Test_World world;
        world.self(4, xy(0, 0), Degree(0), c.stamina);
        // The near flag is set, so targets 5 behind qualify for a back dash when stamina allows.
        Act_Move_To_Fragment move(world.interface(), c.target, 0.1, true, c.max_power, false);
        if (c.power < 0) {
            // Straight back and near: a back dash needs the stamina, so turn four times first.
            for (int turn = 0; turn < 4 && c.stamina < BACK_DASH_STAMINA; ++turn) {
                ASSERT_EQ(move.command().command_type(), Turn_Command);
            }
        }
        const Soccer_Composite_Command command = move.command();
        ASSERT_EQ(command.command_type(), Dash_Command);
        EXPECT_NEAR(command.base_command().dash_power(), c.power, 1e-9);
    }
}

// The first turn of 60 is followed by clones, so each case starts from the same state with one
// turn already made. With body 35 the error is 25, so it dashes. With 30.01 the error is 29.99, so
// it dashes. With 29.99 the error is 30.01, so it turns.
TEST(Act_Move_To_Fragment, OnceTurnedARemainingErrorOfThirtyDegreesIsAccepted) {
    Test_World world;
    world.self(4, xy(0, 0));
    Act_Move_To_Fragment move(world.interface(), polar(20, 60), 0.1, false, -1, false);
    const Soccer_Composite_Command turn = move.command();
    ASSERT_EQ(turn.command_type(), Turn_Command);
    EXPECT_NEAR(moment_of(turn), 60, 1e-9);

    // The turn fell 25 degrees short.
    struct Case {
        double body;
        Command_Type kind;
    };
    const Case cases[] = {{35, Dash_Command}, {30.01, Dash_Command}, {29.99, Turn_Command}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        world.self(4, xy(0, 0), Degree(c.body)).next_cycle();
        ref_count_ptr<Soccer_Action> again = move.clone();
        EXPECT_EQ(again->command().command_type(), c.kind);
    }
}

TEST(Act_Move_To_Fragment, AfterFourTurnsItDashesWhateverTheError) {
    Test_World world;
    // Far behind, with no back dash allowed; the world never follows the turns.
    world.self(4, xy(0, 0), Degree(0), 3500);
    // At 50 behind the near flag does not reach, and the back-dash flag is off. Only the four-turn
    // limit brings the dash.
    Act_Move_To_Fragment move(world.interface(), xy(-50, 0), 1.0, true, -1, false);
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        const Soccer_Composite_Command command = move.command();
        ASSERT_EQ(command.command_type(), Turn_Command);
        EXPECT_DOUBLE_EQ(moment_of(command), -180);
        EXPECT_FALSE(move.finished());
        world.next_cycle();
    }
    // A copy carries the turns made so far.
    ref_count_ptr<Soccer_Action> copy = move.clone();
    // The static_cast gives the braced list one element type, Soccer_Action*, for both the action
    // and its clone.
    for (Soccer_Action* fragment : {static_cast<Soccer_Action*>(&move), copy.get()}) {
        const Soccer_Composite_Command command = fragment->command();
        ASSERT_EQ(command.command_type(), Dash_Command);
        EXPECT_DOUBLE_EQ(command.base_command().dash_power(), -100);
    }
}

// In direction mode the constructor takes a Degree instead of a point, then the back flag, the max
// power and the last flag. Already facing 90, it dashes at the 70 limit.
TEST(Act_Move_To_Fragment, DirectionModeRunsTenAheadAndIsDoneAfterOneDash) {
    Test_World world;
    world.self(4, xy(3, 4), Degree(90));
    Act_Move_To_Fragment move(world.interface(), Degree(90), false, 70, false);
    EXPECT_FALSE(move.finished());
    const Soccer_Composite_Command command = move.command();
    ASSERT_EQ(command.command_type(), Dash_Command);
    EXPECT_DOUBLE_EQ(command.base_command().dash_power(), 70);
    EXPECT_TRUE(move.finished());
}

TEST(Act_Move_To_Fragment, DirectionModeBacksTowardOurGoalInsteadOfTurningAbout) {
    Test_World world;
    world.self(4, xy(0, 0), Degree(0), 3500);
    Act_Move_To_Fragment move(world.interface(), Degree(180), true, -1, false);
    // The 1.22465e-15 in the expected trace is the rounding left by the polar conversion of 10 at
    // 180 degrees.
    const std::string trace = full_trace([&move] {
        const Soccer_Composite_Command command = move.command();
        ASSERT_EQ(command.command_type(), Dash_Command);
        EXPECT_DOUBLE_EQ(command.base_command().dash_power(), -100);
    });
    EXPECT_EQ(trace,
              "Act_Move_To_Fragment::action()\n"
              "self coordinate [ 0.0000  0.0000  0.0000]\n"
              "next self coordinate [ 0.0000  0.0000  0.0000]\n"
              "to = [-10,1.22465e-15]\n"
              "vec = [-10,1.22465e-15], r = 10\n"
              "vec.theta() = 180\n"
              "vec.theta() - self_body_angle = -180\n"
              "##BACK DASH##\n"
              "##DASH##\n");
    EXPECT_TRUE(move.finished());
}

TEST(Act_Move_To_Fragment, TracesATurn) {
    Test_World world;
    // The velocity of 0.5 puts the next position at (-1, 2), from which the target lies straight
    // along 90. Against a body of -90 that is an error of -180, so it turns.
    world.self(4, xy(-1.5, 2), Degree(-90)).self_velocity(xy(0.5, 0));
    Act_Move_To_Fragment move(world.interface(), xy(-1, 12), 1.0, false, -1, false);
    const std::string trace = full_trace([&move] { move.command(); });
    EXPECT_EQ(trace,
              "Act_Move_To_Fragment::action()\n"
              "self coordinate [-1.5000  2.0000 -90.0000]\n"
              "next self coordinate [-1.0000  2.0000 -90.0000]\n"
              "to = [-1,12]\n"
              "vec = [0,10], r = 10\n"
              "vec.theta() = 90\n"
              "vec.theta() - self_body_angle = -180\n"
              "##TURN##\n"
              "turn_actual(-180) => -180\n");
}
