/*
 * Tests Act_Defensive_Kick by placing us beside the ball in a Test_World and comparing its
 * commands with those of the sub-action each case should choose. It clears when an opponent or a
 * player of unknown side is close to the ball, or when the body already faces the clear. Otherwise
 * it stops a moving ball, or turns to face the clear when the ball is still. Every body angle is
 * measured from a clearing direction computed in a separate world holding only us and the ball, so
 * players added to a case never shift the reference. Further tests cover the neck turn sent with
 * the face, finishing after one sub-action, cloning and the reach check.
 */
#include "skills/act_defensive_kick.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_stop_ball.h"
#include "field_recog/field_recog_interface.h"
#include "skills/act_clear_ball.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Reach distance the cases are built around: the ball at control + 0.01 counts as out of our kick
// and at control - 0.001 as within it, and the danger radius around the ball is this plus 2.
const double control = 1.085 - 0.05;
// Away from the centre, where the players never seen are placed.
const D2_Vector ball_at = xy(-20, 5);
// Half a metre behind the ball along x, well inside control, so every case that uses
// world_off_clear starts with the ball within our kick.
const D2_Vector self_at = xy(-20.5, 5);

bool starts_with(const std::string& text, const std::string& start) {
    // compare returns 0 only when the first start.size() characters of text equal start; a shorter
    // text compares unequal, so the result is false.
    return text.compare(0, start.size(), start) == 0;
}

std::string message_of(const Soccer_Composite_Command& command) {
    // Only the base command is rendered, so two separately built commands compare by their text
    // while any neck turn has to be checked on its own.
    return make_command_message(command.base_command());
}

// The clearing direction from our place by the ball, with nobody near.
Angle free_clear_direction() {
    // Built apart from the world under test, so opponents or teammates placed there do not change
    // the direction the cases are measured from.
    Test_World probe;
    probe.play_mode(Play_Mode::Play_On).self(7, self_at).ball(ball_at);
    return clear_direction(probe.interface(), Degree(15), 3);
}

// Us by the ball in play with the body the given degrees off the free clearing direction.
void world_off_clear(Test_World& world, double degrees_off,
                     const D2_Vector& ball_velocity = D2_Vector()) {
    // The sum can pass 180 degrees, for example 200 off; normalizing sets the same body as -160
    // off.
    const Angle body = free_clear_direction() + Degree(degrees_off);
    world.play_mode(Play_Mode::Play_On)
        .self(7, self_at, Radian(normalize_angle(body.radian(), true)))
        .ball(ball_at, ball_velocity);
}

}  // namespace

// Danger is checked before the body: with the body 90 degrees off, only a threatening player makes
// the action kick at once instead of turning.
TEST(Act_Defensive_Kick, ClearsAtOnceWhenAnAccurateOpponentCanTakeTheBall) {
    struct Case {
        const char* name;
        void (*place)(Test_World&);
        bool clears;
    };
    // The rows bracket each limit: level -10 counts and -11 does not, control + 1.9 lies inside
    // the danger radius and control + 2.01 outside, a player of unknown side counts like an
    // opponent, and a teammate is ignored.
    const Case cases[] = {
        {"an opponent within control + 2 at level -10",
         [](Test_World& w) { w.opponent(3, ball_at + xy(control + 1.9, 0), -10); }, true},
        {"the same at level -11",
         [](Test_World& w) { w.opponent(3, ball_at + xy(control + 1.9, 0), -11); }, false},
        {"an opponent beyond control + 2",
         [](Test_World& w) { w.opponent(3, ball_at + xy(control + 2.01, 0)); }, false},
        {"a player of unknown side",
         [](Test_World& w) { w.unknown_player(ball_at + xy(control + 1.9, 0)); }, true},
        {"a teammate", [](Test_World& w) { w.teammate(3, ball_at + xy(control + 1.9, 0)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        // Facing far off the clear: without danger the first answer would be a turn.
        world_off_clear(world, 90);
        c.place(world);
        const Field_Recog_Interface& interface = world.interface();
        Act_Clear_Ball clear(interface);
        // Built on the same interface before the kick, so equal messages show the kick sent is
        // exactly the one the clear would send.
        const std::string clear_message = message_of(clear.command());
        Act_Defensive_Kick kick(interface);
        const Soccer_Composite_Command command = kick.command();
        if (c.clears) {
            EXPECT_EQ(command.command_type(), Kick_Command);
            EXPECT_EQ(message_of(command), clear_message);
        } else {
            // Without danger, a body 90 degrees off with the ball still leads to a turn rather
            // than a stop.
            EXPECT_EQ(command.command_type(), Turn_Command);
        }
    }
}

TEST(Act_Defensive_Kick, WithoutDangerClearsStopsOrTurnsByTheBodyAndTheBallsSpeed) {
    enum class Branch { Clear, Stop, Face };
    struct Case {
        const char* name;
        double degrees_off;
        D2_Vector ball_velocity;
        Branch branch;
    };
    // The clear tolerance lies between 2.4 and 2.5 degrees on both sides. A ball at 0.01 still
    // counts as still, while 0.02 makes it stop the ball first, unless the body already faces the
    // clear, where even a rolling ball is cleared.
    const Case cases[] = {
        {"facing the clear", 0, D2_Vector(), Branch::Clear},
        {"2.4 off", 2.4, D2_Vector(), Branch::Clear},
        {"-2.4 off", -2.4, D2_Vector(), Branch::Clear},
        {"facing, the ball rolling", 0, xy(0.5, 0), Branch::Clear},
        {"2.5 off, the ball still", 2.5, D2_Vector(), Branch::Face},
        {"-30 off, the ball at 0.01", -30, xy(0.01, 0), Branch::Face},
        {"2.5 off, the ball at 0.02", 2.5, xy(0.02, 0), Branch::Stop},
        {"120 off, the ball rolling", 120, xy(0.3, -0.4), Branch::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        world_off_clear(world, c.degrees_off, c.ball_velocity);
        const Field_Recog_Interface& interface = world.interface();
        const Angle direction = free_clear_direction();
        Soccer_Composite_Command expected;
        switch (c.branch) {
            case Branch::Clear:
                expected = Act_Clear_Ball(interface).command();
                break;
            case Branch::Stop:
                expected = Act_Stop_Ball(interface, 0.01).command();
                break;
            case Branch::Face:
                // The message comparison below holds only if the action faces the same free clear
                // direction with the same 1.5 degree tolerance.
                expected = Act_Face_To(interface, direction, Degree(1.5)).command();
                break;
        }
        Act_Defensive_Kick kick(interface);
        const Soccer_Composite_Command command = kick.command();
        // Without this, two empty commands would render the same message and the case would pass
        // without testing anything.
        ASSERT_NE(expected.command_type(), No_Command);
        EXPECT_EQ(message_of(command), message_of(expected));
        // Only the face branch attaches a neck turn; the clear and the stop leave it null.
        EXPECT_EQ(command.turn_neck_command().is_null(), c.branch != Branch::Face);
    }
}

TEST(Act_Defensive_Kick, AfterTheTurnTheFaceLooksAlongTheClearAsFarAsTheNeckReaches) {
    struct Case {
        double degrees_off;
        double speed;
        double neck;
        // Where the face ends, from the clear direction.
        double face_off;
    };
    // At speed 0.6 a turn gives at most 45 degrees: from 150 off the body stops 105 off.
    const Case cases[] = {{30, 0, 0, 0},  {30, 0, 20, 0},     {-45, 0.2, -10, 0},
                          {200, 0, 0, 0}, {150, 0.6, 30, 15}, {-170, 0.6, -90, -35}};
    // Worked case {150, 0.6, 30, 15}: the body reaches 105 off, so looking along the clear would
    // need the neck at -105 from the body. It stops at -90, leaving the face 15 off. Likewise -170
    // turns to -125 and the neck stops at +90, leaving -35. At speed 0 the full turn lands and the
    // face ends on the clear.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees_off << " " << c.speed << " " << c.neck);
        Test_World world;
        world_off_clear(world, c.degrees_off);
        world.self_velocity(xy(0, c.speed)).self_neck(Degree(c.neck));
        const Field_Recog_Interface& interface = world.interface();
        Act_Defensive_Kick kick(interface);
        const Soccer_Composite_Command command = kick.command();
        ASSERT_EQ(command.command_type(), Turn_Command);
        ASSERT_FALSE(command.turn_neck_command().is_null());
        // The server turns the body first, then the neck relative to that body.
        const double body_after = interface.self().body_angle().degree() +
                                  command.base_command().turn_moment().degree() /
                                      (1 + interface.sserver_param().inertia_moment() * c.speed);
        const double neck_after =
            c.neck + command.turn_neck_command()->turn_neck_direction().degree();
        // The turn sent keeps the neck within its limits, where the server would stop it.
        EXPECT_GE(neck_after, -90 - 1e-9);
        EXPECT_LE(neck_after, 90 + 1e-9);
        // Normalized before comparing, so a wrap past 180 degrees, as in the 200 off row, is not
        // counted as error.
        const Angle face_off = Degree(body_after + neck_after) - free_clear_direction();
        EXPECT_NEAR(Radian(normalize_angle(face_off.radian(), true)).degree(), c.face_off, 1e-9);
    }
}

TEST(Act_Defensive_Kick, EndsAfterItsOneSubActionWithoutGoingOnToTheClear) {
    struct Case {
        const char* name;
        double degrees_off;
        D2_Vector ball_velocity;
        Command_Type first;
    };
    const Case cases[] = {
        {"the turn", 40, D2_Vector(), Turn_Command},
        {"the stop", 40, xy(0.5, 0), Kick_Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        world_off_clear(world, c.degrees_off, c.ball_velocity);
        Act_Defensive_Kick kick(world.interface());
        // Not finished at construction, since the ball starts within reach.
        EXPECT_FALSE(kick.finished());
        {
            Trace_Capture trace;
            EXPECT_EQ(kick.command().command_type(), c.first);
            // The captured trace must open with the action's own entry line before any sub-action
            // line.
            EXPECT_TRUE(starts_with(trace.text(), "Act_Defensive_Kick::action()\n"));
        }
        EXPECT_FALSE(kick.finished());
        // Done: facing the clear with the ball still.
        world_off_clear(world, 0);
        world.next_cycle();
        EXPECT_TRUE(kick.finished());
        // A finished action returns No_Command and stays finished, so a further call does not
        // restart it.
        EXPECT_EQ(kick.command().command_type(), No_Command);
        EXPECT_TRUE(kick.finished());
    }
}

TEST(Act_Defensive_Kick, ACloneCarriesOnTheChosenSubAction) {
    Test_World world(10);
    world_off_clear(world, 40);
    Act_Defensive_Kick kick(world.interface());
    ASSERT_EQ(kick.command().command_type(), Turn_Command);
    // Cloned after the first command, so the copy holds the turn chosen then.
    const ref_count_ptr<Soccer_Action> copy = kick.clone();
    // A fresh decision would stop the rolling ball; the copy goes on turning.
    world_off_clear(world, 20, xy(0.5, 0));
    world.next_cycle();
    EXPECT_FALSE(copy->finished());
    EXPECT_EQ(copy->command().command_type(), Turn_Command);
    // A new action in the same changed world picks the stop, sent as a kick, so the copy's turn
    // comes from the carried choice and not from a new decision.
    EXPECT_EQ(Act_Defensive_Kick(world.interface()).command().command_type(), Kick_Command);
}

TEST(Act_Defensive_Kick, FinishedWheneverTheBallIsOutOfReachBeforeItHasRunEmpty) {
    Test_World world;
    // The ball starts just beyond control, so the action reports finished before any command is
    // asked for.
    world.play_mode(Play_Mode::Play_On).self(7, self_at).ball(self_at + xy(control + 0.01, 0));
    Act_Defensive_Kick kick(world.interface());
    EXPECT_TRUE(kick.finished());
    // After moving the ball just inside control and stepping, the same object reports not
    // finished, so reach is checked on each call rather than once at construction.
    world.ball(self_at + xy(control - 0.001, 0)).step();
    EXPECT_FALSE(kick.finished());
}

TEST(Act_Defensive_Kick, AClearWithNothingToKickEndsTheDecision) {
    // Within control + 2 of an opponent but beyond our kick: the clear decides, has no kick
    // to send, and nothing else is tried.
    Test_World world;
    world_off_clear(world, 90);
    // The opponent is control + 1.5 from us and 1.3 from the ball, inside the danger radius of
    // control + 2, while the ball at control + 0.2 is out of our kick.
    world.ball(self_at + xy(control + 0.2, 0)).opponent(3, self_at + xy(control + 1.5, 0));
    Act_Defensive_Kick kick(world.interface());
    {
        Trace_Capture trace;
        EXPECT_EQ(kick.command().command_type(), No_Command);
        EXPECT_TRUE(
            starts_with(trace.text(), "Act_Defensive_Kick::action()\nAct_Clear_Ball::action()\n"));
    }
    // The empty clear still counts as the decision: the action stays finished and does not fall
    // back to a turn or a stop on a later call.
    EXPECT_TRUE(kick.finished());
    EXPECT_EQ(kick.command().command_type(), No_Command);
}
