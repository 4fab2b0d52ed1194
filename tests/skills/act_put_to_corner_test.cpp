/*
 * Checks the corner point, the put velocity toward it, and Act_Put_To_Corner, which kicks once
 * toward the point fixed at its first decision. The action is finished at once when we lack the
 * ball. corner_side chooses the sign of the point's y relative to our own y.
 */
#include "skills/act_put_to_corner.h"

#include "basic_action/act_single_put_to.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Us in play facing +x at the given place, the ball resting just in front of us.
void kicker_world(Test_World& world, const D2_Vector& at) {
    // The ball resting 0.5 ahead counts as ours, unlike the ball 10 m away in
    // FinishedAtOnceWithoutTheBall.
    world.play_mode(Play_Mode::Play_On).self(7, at, Degree(0)).ball(at + xy(0.5, 0));
}

std::string text_of(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

}  // namespace

// The point is (49.5, ±24). Side 0 keeps the sign of our y, with y 0 counted as positive. Side 1
// takes the other sign, and the values 2 and -1 act like 0.
TEST(Corner_Point, TakesTheSignOfOurSideOrTheOther) {
    struct Case {
        double self_y;
        int corner_side;
        double expected_y;
    };
    const Case cases[] = {{-5, 0, -24}, {0, 0, 24},  {5, 0, 24},   {-5, 1, 24},
                          {0, 1, -24},  {5, 1, -24}, {-5, 2, -24}, {5, -1, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.self_y) + " " + std::to_string(c.corner_side));
        Test_World world(10);
        kicker_world(world, xy(10, c.self_y));
        const D2_Vector point = corner_point(world.interface(), c.corner_side);
        EXPECT_DOUBLE_EQ(point.x(), 49.5);
        EXPECT_DOUBLE_EQ(point.y(), c.expected_y);
    }
}

TEST(Corner_Put_Velocity, IsThePutKickVelocityTowardTheCornerPoint) {
    Test_World world(10);
    kicker_world(world, xy(10, -5));
    const Field_Recog_Interface& interface = world.interface();
    const D2_Vector velocity = corner_put_velocity(interface, 1);
    const D2_Vector expected = single_put_velocity(interface, xy(49.5, 24));
    EXPECT_DOUBLE_EQ(velocity.x(), expected.x());
    EXPECT_DOUBLE_EQ(velocity.y(), expected.y());
}

TEST(Act_Put_To_Corner, FinishedAtOnceWithoutTheBall) {
    Test_World world(10);
    world.play_mode(Play_Mode::Play_On).self(7, xy(10, -5)).ball(xy(20, -5));
    Act_Put_To_Corner put(world.interface(), 0);
    EXPECT_TRUE(put.finished());
}

TEST(Act_Put_To_Corner, KicksOnceTowardThePointOfTheFirstDecision) {
    Test_World world(10);
    kicker_world(world, xy(10, -5));
    const Field_Recog_Interface& interface = world.interface();
    const std::string kick = text_of(single_put_command(interface, xy(49.5, -24)));
    // Guards that the expected command is a kick, so a match below means a kick was sent.
    ASSERT_EQ(kick.compare(0, 6, "(kick "), 0);
    Act_Put_To_Corner put(interface, 0);
    ASSERT_FALSE(put.finished());
    std::string trace_text;
    {
        Trace_Capture trace;
        EXPECT_EQ(text_of(put.command()), kick);
        trace_text = trace.text();
    }
    // Only the first trace line is compared; any later lines are not.
    EXPECT_EQ(trace_text.substr(0, trace_text.find('\n') + 1), "Act_Put_To_Corner::action()\n");
    EXPECT_TRUE(put.finished());

    // Over to the other half with the ball still at our feet: no second kick.
    kicker_world(world, xy(10, 5));
    world.next_cycle();
    EXPECT_TRUE(put.finished());
    // Once its single kick is sent the action gives no command, even with the ball still at our
    // feet.
    EXPECT_EQ(put.command().command_type(), No_Command);
}

TEST(Act_Put_To_Corner, CloneCarriesOnFromTheSameState) {
    Test_World world(10);
    kicker_world(world, xy(10, 5));
    const Field_Recog_Interface& interface = world.interface();
    Act_Put_To_Corner put(interface, 1);
    // fresh is cloned before the kick and done after it, so each keeps the state it was cloned in.
    // At y 5, side 1 gives y -24.
    const ref_count_ptr<Soccer_Action> fresh = put.clone();
    put.command();
    const ref_count_ptr<Soccer_Action> done = put.clone();
    EXPECT_TRUE(done->finished());
    EXPECT_FALSE(fresh->finished());
    EXPECT_EQ(text_of(fresh->command()), text_of(single_put_command(interface, xy(49.5, -24))));
}
