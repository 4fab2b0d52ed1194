/*
 * Checks Act_Test_Dribble_To_Fragment, which dribbles toward a point, or 10 m along a direction,
 * deciding on its first command and then only running that choice until it ends. Expected commands
 * are built from the basic actions the fragment uses and compared as command text. The choices
 * are: keep the ball from a near opponent, stop a moving ball, dash when facing the target, turn
 * to it, bring a side ball in front, kick as hard as still keeps the ball near, or put it 9 m
 * ahead. Several tests also check the branch's trace line through has_line.
 */
#include "skills/act_test_dribble_to_fragment.h"

#include "basic_action/act_face_to.h"
#include "basic_action/act_handle_ball_relative.h"
#include "basic_action/act_keep_ball.h"
#include "basic_action/act_single_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "basic_action/act_stop_ball.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// self_at and target lie 20 m apart along +x, so a body at 0 degrees faces the target.
const D2_Vector self_at = xy(10, 5);
const D2_Vector target = xy(30, 5);
// Below 30% of the largest stamina no dash power is left.
const double tired = 1000;

// Us at self_at with the body direction, the ball at the offset from us.
void dribbler_world(Test_World& world, const Angle& body, const D2_Vector& ball_offset,
                    const D2_Vector& ball_velocity = D2_Vector(),
                    double stamina = default_server_param().stamina_max()) {
    // Stamina defaults to the server's largest value, so a dash is not limited unless a test
    // lowers it.
    world.play_mode(Play_Mode::Play_On)
        .self(7, self_at, body, stamina)
        .ball(self_at + ball_offset, ball_velocity);
}

std::string text_of(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

// Takes a temporary action so an expected command fits in one expression.
std::string text_of(Soccer_Action&& action) { return text_of(action.command()); }

// The first command of a fresh fragment toward target, with its trace.
std::string first_command(const Field_Recog_Interface& interface, std::string* trace_text) {
    // Built before the capture, so the constructor's "to =" line stays out of the returned trace.
    Act_Test_Dribble_To_Fragment dribble(interface, target, 1.0);
    Trace_Capture trace;
    const std::string text = text_of(dribble.command());
    *trace_text = trace.text();
    return text;
}

// Whether the trace holds the whole line.
bool has_line(const std::string& trace_text, const std::string& line) {
    // The leading newline lets the first line match. The newlines on both sides make only a whole
    // line count, so "Kick( 5 )" does not match "Kick( 50 )".
    return ("\n" + trace_text).find("\n" + line + "\n") != std::string::npos;
}

// Whether a soft kick of the power keeps the ball within reach without running into us.
bool soft_kick_fits(const Field_Recog_Interface& interface, int power) {
    // The three conditions a soft kick must meet. Its speed is at most 40% of max_power times
    // kick_power_rate. The ball's next place lies inside the kickable distance less 0.3. That
    // place is also farther from us than the collision distance plus 0.1.
    const SServer_Param& param = interface.sserver_param();
    const D2_Vector velocity = single_kick_velocity(interface, target, power);
    const double distance =
        (interface.ball().coordinate().vector + velocity - interface.self().coordinate().vector)
            .r();
    return velocity.r() <= param.max_power() * param.kick_power_rate() * 0.4 &&
           interface.self().kickable_distance() - 0.3 > distance &&
           distance > param.collision_distance() + 0.1;
}

}  // namespace

TEST(Act_Test_Dribble_To_Fragment, ConstructorsTraceTheirTarget) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(0.5, 0));
    Trace_Capture trace;
    // The point form traces "to =" with the point, and the direction form traces "dir =" with the
    // degrees.
    Act_Test_Dribble_To_Fragment to_point(world.interface(), xy(30, -5.5), 2.0);
    Act_Test_Dribble_To_Fragment along(world.interface(), Degree(90));
    EXPECT_EQ(trace.text(),
              "Test_Dribble_To_Fragment: to = [30,-5.5]\n"
              "Test_Dribble_To_Fragment: dir = [90]\n");
}

TEST(Act_Test_Dribble_To_Fragment, FinishedWithoutTheBallOrAtThePointWithTheBallAtRest) {
    struct Case {
        D2_Vector ball_offset;
        D2_Vector ball_velocity;
        D2_Vector to;
        bool finished;
    };
    // A ball 3 m away ends the fragment at once. A ball resting 0.5 m from the point ends it too,
    // while a speed of 0.01 keeps it going.
    const Case cases[] = {
        {xy(3, 0), D2_Vector(), target, true},
        {xy(0.5, 0), D2_Vector(), target, false},
        {xy(0.5, 0), D2_Vector(), self_at + xy(0.5, 0.5), true},
        {xy(0.5, 0), xy(0.01, 0), self_at + xy(0.5, 0.5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball_offset.x()) + " " + std::to_string(c.to.x()));
        Test_World world(10);
        dribbler_world(world, Degree(0), c.ball_offset, c.ball_velocity);
        Act_Test_Dribble_To_Fragment dribble(world.interface(), c.to, 1.0);
        EXPECT_EQ(dribble.finished(), c.finished);
    }
}

TEST(Act_Test_Dribble_To_Fragment, StopsAMovingBallAtThePoint) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(0.5, 0), xy(0.3, 0));
    const Field_Recog_Interface& interface = world.interface();
    const std::string stop = text_of(Act_Stop_Ball(interface, 0.01));
    // With the point only 0.3 beyond a ball moving 0.3 per cycle, the expected command is the
    // stop.
    Act_Test_Dribble_To_Fragment dribble(interface, self_at + xy(0.8, 0), 1.0);
    Trace_Capture trace;
    EXPECT_EQ(text_of(dribble.command()), stop);
    EXPECT_TRUE(has_line(trace.text(), "Stop Ball")) << trace.text();
}

TEST(Act_Test_Dribble_To_Fragment, KeepsTheBallFromAnOpponentNearItAndTheTarget) {
    struct Case {
        D2_Vector opponent_at;
        int level;
        bool keeps;
    };
    // Control distance 1.085 + 2 from the ball; the target is 20 m away.
    const Case cases[] = {
        {self_at + xy(2.5, 1), 0, true},    {self_at + xy(2.5, 1), -10, true},
        {self_at + xy(2.5, 1), -11, false}, {self_at + xy(0.5, 3.2), 0, false},
        {self_at + xy(-2, 0), 0, false},
    };
    // At offset (2.5, 1) the opponent is about 2.24 from the ball, inside 3.085, so he draws a
    // keep at levels 0 and -10 but not at -11. At (0.5, 3.2) he is 3.2 away and outside. At (-2,
    // 0) he is 2.5 away but behind us, and draws no keep.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opponent_at.x()) + " " + std::to_string(c.level));
        Test_World world(10);
        dribbler_world(world, Degree(0), xy(0.5, 0));
        world.opponent(4, c.opponent_at, c.level);
        const Field_Recog_Interface& interface = world.interface();
        const std::string keep = text_of(Act_Keep_Ball(interface));
        Act_Test_Dribble_To_Fragment dribble(interface, target, 1.0);
        const std::string text = text_of(dribble.command());
        EXPECT_EQ(text == keep, c.keeps) << text;
    }
}

TEST(Act_Test_Dribble_To_Fragment, KeepsTheBallForTwoCyclesOnly) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(0.5, 0));
    // An unidentified player about 2.24 from the ball draws the keep. After two commands the
    // fragment is finished and gives no command.
    world.unknown_player(self_at + xy(2, -1));
    Act_Test_Dribble_To_Fragment dribble(world.interface(), target, 1.0);
    dribble.command();
    world.next_cycle();
    EXPECT_FALSE(dribble.finished());
    dribble.command();
    world.next_cycle();
    EXPECT_TRUE(dribble.finished());
    EXPECT_EQ(dribble.command().command_type(), No_Command);
}

TEST(Act_Test_Dribble_To_Fragment, DashesTurnsOrStopsByTheBodyDirection) {
    struct Case {
        double body_degrees;
        D2_Vector ball_velocity;
        const char* line;
    };
    // Within 4 degrees of the target the fragment dashes. At 6 it turns with Act_Face_To to a
    // 1.5-degree tolerance, and a ball moving 0.5 is stopped instead.
    const Case cases[] = {
        {4, D2_Vector(), "Dash( 100 )"}, {-4, D2_Vector(), "Dash( 100 )"},
        {6, D2_Vector(), "Face_To"},     {-6, D2_Vector(), "Face_To"},
        {6, xy(0.5, 0), "Stop Ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body_degrees);
        Test_World world(10);
        // The ball lies 0.7 straight in front of the body, where a dash keeps it near.
        const Angle body = Degree(c.body_degrees);
        dribbler_world(world, body, D2_Vector(D2_Vector::Pole, 0.7, body), c.ball_velocity);
        const Field_Recog_Interface& interface = world.interface();
        std::string expected = "(dash 100)\n";
        // The expected text follows the case's trace line; a dash at full stamina is "(dash 100)".
        if (std::string(c.line) == "Face_To") {
            expected = text_of(Act_Face_To(interface, target, Degree(1.5)));
        } else if (std::string(c.line) == "Stop Ball") {
            expected = text_of(Act_Stop_Ball(interface, 0.01));
        }
        std::string trace_text;
        EXPECT_EQ(first_command(interface, &trace_text), expected);
        EXPECT_TRUE(has_line(trace_text, c.line)) << trace_text;
    }
}

TEST(Act_Test_Dribble_To_Fragment, DashesWithThePowerThatDoesNotTire) {
    Test_World world(10);
    // Stamina 55 above the 30% mark makes limit_dash_power return less than 100, and the dash must
    // use that power.
    const double stamina = default_server_param().stamina_max() * 0.3 + 55;
    dribbler_world(world, Degree(0), xy(0.7, 0), D2_Vector(), stamina);
    const Field_Recog_Interface& interface = world.interface();
    const double power = interface.sserver_param().limit_dash_power(stamina, 100);
    ASSERT_LT(power, 100);
    std::string trace_text;
    EXPECT_EQ(first_command(interface, &trace_text),
              make_command_message(Soccer_Command::dash(power)));
}

TEST(Act_Test_Dribble_To_Fragment, BringsABallBesideUsInFrontOfTheBody) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(-0.3, 0.65));
    const Field_Recog_Interface& interface = world.interface();
    // The ball at (-0.3, 0.65) is beside us and a little behind, and is to be brought to 0.7
    // straight ahead.
    const std::string handle = text_of(Act_Handle_Ball_Relative(interface, xy(0.7, 0), 1.0, false));
    std::string trace_text;
    EXPECT_EQ(first_command(interface, &trace_text), handle);
    EXPECT_TRUE(has_line(trace_text, "Handle_Ball")) << trace_text;
}

TEST(Act_Test_Dribble_To_Fragment, KicksWithTheStrongestPowerThatKeepsTheBallNear) {
    // Ahead the reach bounds the power, behind the collision distance does.
    for (const D2_Vector& offset : {xy(0.5, 0), xy(-0.6, 0)}) {
        SCOPED_TRACE(offset.x());
        Test_World world(10);
        dribbler_world(world, Degree(0), offset);
        const Field_Recog_Interface& interface = world.interface();
        // Searches down from 100 for the strongest fitting power, stopping at 5. The asserts keep
        // the fit between 5 and 99, so the kick branch, not the put, is exercised.
        int power = 100;
        while (power >= 5 && !soft_kick_fits(interface, power)) {
            --power;
        }
        ASSERT_GE(power, 5);
        ASSERT_LT(power, 100);
        std::string trace_text;
        EXPECT_EQ(first_command(interface, &trace_text),
                  text_of(single_kick_command(interface, target, power)));
        EXPECT_TRUE(has_line(trace_text, "Kick( " + std::to_string(power) + " )")) << trace_text;
    }
}

TEST(Act_Test_Dribble_To_Fragment, PutsTheBallNineMetresAheadWhenNoSoftKickFits) {
    struct Case {
        D2_Vector ball_offset;
        double stamina;
        // A power below 5 would have kept the ball near.
        int weaker_fit;
    };
    // In one case the ball is 0.9 ahead with stamina 1000, below the 30% mark. In the other it is
    // 0.55 behind, where only power 3 would fit. In both, no power from 5 to 100 fits, so the ball
    // is put 9 m along +x.
    const Case cases[] = {{xy(0.9, 0), tired, 0}, {xy(-0.55, 0), 4000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_offset.x());
        Test_World world(10);
        dribbler_world(world, Degree(0), c.ball_offset, D2_Vector(), c.stamina);
        const Field_Recog_Interface& interface = world.interface();
        for (int power = 5; power <= 100; ++power) {
            ASSERT_FALSE(soft_kick_fits(interface, power)) << power;
        }
        if (c.weaker_fit > 0) {
            ASSERT_TRUE(soft_kick_fits(interface, c.weaker_fit));
        }
        const D2_Vector ball = self_at + c.ball_offset;
        std::string trace_text;
        EXPECT_EQ(first_command(interface, &trace_text),
                  text_of(single_put_command(interface, ball + xy(9, 0))));
    }
}

TEST(Act_Test_Dribble_To_Fragment, DecidesOnceAndThenOnlyRunsItsChoice) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(0.7, 0));
    Act_Test_Dribble_To_Fragment dribble(world.interface(), target, 1.0);
    // Facing the target with the ball 0.7 ahead, the fragment sends one full dash and is then
    // finished.
    EXPECT_EQ(text_of(dribble.command()), "(dash 100)\n");
    EXPECT_TRUE(dribble.finished());

    // Pressed and turned away: a fresh fragment would act, this one does not decide again.
    dribbler_world(world, Degree(90), xy(0.5, 0));
    world.opponent(4, self_at + xy(1.5, 0)).next_cycle();
    EXPECT_EQ(dribble.command().command_type(), No_Command);
    EXPECT_TRUE(dribble.finished());
}

TEST(Act_Test_Dribble_To_Fragment, RunsAMultiCycleChoiceToItsEndAndClonesIt) {
    Test_World world(10);
    // The body faces +y, 90 degrees off the target, so the choice is a turn that is not done after
    // one cycle.
    dribbler_world(world, Degree(90), xy(0, 0.5));
    const Field_Recog_Interface& interface = world.interface();
    Act_Test_Dribble_To_Fragment dribble(interface, target, 1.0);
    EXPECT_EQ(text_of(dribble.command()), text_of(Act_Face_To(interface, target, Degree(1.5))));
    EXPECT_FALSE(dribble.finished());
    // Cloned mid-turn, the copy carries on with the same choice.
    const ref_count_ptr<Soccer_Action> copy = dribble.clone();

    // Still turning next cycle: the copy goes on with the same turn, and a facing body ends it.
    world.next_cycle();
    EXPECT_EQ(text_of(copy->command()), text_of(dribble.command()));
    dribbler_world(world, Degree(0), xy(0.5, 0));
    world.next_cycle();
    EXPECT_TRUE(dribble.finished());
}

TEST(Act_Test_Dribble_To_Fragment, DirectionFormAimsTenMetresAheadOfTheFirstDecision) {
    Test_World world(10);
    dribbler_world(world, Degree(0), xy(0, 0.5));
    const Field_Recog_Interface& interface = world.interface();
    // The direction form aims at the point 10 m from self_at along 90 degrees, (10, 15). With the
    // body at 0 that means a turn.
    Act_Test_Dribble_To_Fragment dribble(interface, Degree(90));
    EXPECT_EQ(text_of(dribble.command()),
              text_of(Act_Face_To(interface, self_at + xy(0, 10), Degree(1.5))));

    // Along the body with the ball ahead: a dash, though we stand within 1 m of nothing.
    Test_World facing(10);
    // With body and direction both at 90 and the ball 0.7 ahead, the fragment dashes.
    dribbler_world(facing, Degree(90), xy(0, 0.7));
    Act_Test_Dribble_To_Fragment along(facing.interface(), Degree(90));
    EXPECT_EQ(text_of(along.command()), "(dash 100)\n");
}
