/*
 * Checks Act_Avoid_Offside in a world where the opponents hold their line at x 20. The action
 * reports finished whenever our x is not beyond that line. Otherwise its command matches what a
 * fresh Act_Move_To_Fragment toward -180 degrees would send, its trace starts with its own line,
 * and it adds no neck turn. The tests rebuild the world each cycle to walk us back onside.
 */
#include "skills/act_avoid_offside.h"

#include "basic_action/act_move_to_fragment.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The opponents hold their line at x 20.
const double their_line = 20.0;

// Rebuilds the whole scene on each call, so a loop can move us by calling it again with a new x;
// number 9 stands at y 5 and the ball stays at (-10, 0).
void world_at(Test_World& world, double x, const Angle& body = Degree(180)) {
    world.play_mode(Play_Mode::Play_On)
        .defense_lines(-30, their_line)
        .self(9, xy(x, 5), body)
        .ball(xy(-10, 0));
}

std::string message_of(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

// The expected command comes from a move built on the same interface, so the tests compare against
// the move's own output rather than a fixed string.
std::string fresh_move_message(const Field_Recog_Interface& interface) {
    Act_Move_To_Fragment move(interface, Degree(-180), true, -1.0, false);
    return message_of(move.command());
}

}  // namespace

TEST(Act_Avoid_Offside, FinishedExactlyWhenNotBeyondTheirDefenceLine) {
    struct Case {
        double x;
        bool finished;
    };
    // At exactly x 20 the action is already finished; 0.01 beyond the line it is not.
    const Case cases[] = {{10, true}, {their_line, true}, {their_line + 0.01, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Test_World world;
        world_at(world, c.x);
        Act_Avoid_Offside avoid(world.interface());
        EXPECT_EQ(avoid.finished(), c.finished);
    }
}

TEST(Act_Avoid_Offside, RunsBackTowardOurGoalLineAtFullPower) {
    struct Case {
        const char* name;
        double body_degrees;
    };
    const Case cases[] = {{"facing our goal", 180}, {"facing theirs", 0}, {"sideways", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        world_at(world, 25, Degree(c.body_degrees));
        const Field_Recog_Interface& interface = world.interface();
        const std::string expected = fresh_move_message(interface);
        Act_Avoid_Offside avoid(interface);
        Trace_Capture trace;
        const Soccer_Composite_Command command = avoid.command();
        EXPECT_EQ(message_of(command), expected);
        // 28 is the length of the action's trace line, newline included.
        EXPECT_EQ(trace.text().compare(0, 28, "Act_Avoid_Offside::action()\n"), 0);
        EXPECT_TRUE(command.turn_neck_command().is_null());
    }
    // Facing our goal no turn is needed, so the move is a plain full-power dash.
    Test_World world;
    world_at(world, 25, Degree(180));
    Act_Avoid_Offside avoid(world.interface());
    EXPECT_EQ(message_of(avoid.command()), "(dash 100)\n");
}

TEST(Act_Avoid_Offside, KeepsRunningUntilOnsideAndEndsThere) {
    Test_World world(30);
    world_at(world, 21.5);
    Act_Avoid_Offside avoid(world.interface());
    int cycles = 0;
    double x = 21.5;
    while (!avoid.finished()) {
        // Stops the loop if the action never finishes.
        ASSERT_LT(cycles, 5);
        // A finished dash leaves the queue empty; the next cycle runs a fresh move.
        EXPECT_EQ(message_of(avoid.command()), "(dash 100)\n");
        ++cycles;
        x -= 0.6;
        world_at(world, x);
        world.next_cycle();
    }
    // From 21.5 the walk goes 20.9, 20.3, then 19.7, the first x at or behind 20, so three dashes
    // are sent.
    EXPECT_EQ(cycles, 3);
    EXPECT_LE(x, their_line);
}

TEST(Act_Avoid_Offside, ACloneCarriesOnTheSameMove) {
    // Sideways the move turns first and stays queued.
    Test_World world;
    world_at(world, 25, Degree(90));
    Act_Avoid_Offside avoid(world.interface());
    ASSERT_EQ(avoid.command().command_type(), Turn_Command);
    const ref_count_ptr<Soccer_Action> copy = avoid.clone();
    EXPECT_FALSE(copy->finished());
    EXPECT_EQ(message_of(copy->command()), message_of(avoid.command()));
}
