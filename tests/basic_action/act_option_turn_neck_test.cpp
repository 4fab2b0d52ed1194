/*
 * Tests the three option-turn-neck actions, which yield only a neck turn, and for two of them add
 * it to a given body command. Each must give its neck part on the first command() call, trace its
 * name, then report finished. A clone taken beforehand must give the same neck angle. Face_To is
 * built from either a point or a direction, and the constructor overload decides which one is
 * aimed at.
 */
#include "basic_action/act_option_turn_neck.h"

#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

// Expects a part with no base command but a neck turn. When the neck part is missing it returns
// 1e9, so the NEAR check fails instead of dereferencing null.
double neck_degrees(const Soccer_Composite_Command& part) {
    EXPECT_EQ(part.command_type(), No_Command);
    const ref_count_ptr<Soccer_Command> neck = part.turn_neck_command();
    EXPECT_TRUE(neck);
    return neck ? neck->turn_neck_direction().degree() : 1e9;
}

}  // namespace

TEST(Act_Option_Turn_Neck, EachGivesItsNeckPartOnceAndTracesItsName) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(0)).self_neck(Degree(10)).ball(xy(0, -5));
    const Field_Recog_Interface& interface = world.interface();
    const Soccer_Composite_Command turn = Soccer_Command::turn(Degree(20));
    struct Case {
        ref_count_ptr<Soccer_Action> action;
        double neck;
        const char* trace;
    };
    // Body 0, neck 10, body turn 20: the point (0, 5) at 90 is 70 off the turned body, less the
    // neck's 10, giving 60. The -100 cases equal a relative -90 less the neck's 10. The relative
    // -45 case ignores the body turn: -45 - 10 = -55.
    const Case cases[] = {
        {ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Face_To(interface, turn, xy(0, 5))),
         60, "Act_Option_Turn_Neck_Face_To::action()\n"},
        {ref_count_ptr<Soccer_Action>(
             new Act_Option_Turn_Neck_Face_To(interface, turn, Degree(-90))),
         -100, "Act_Option_Turn_Neck_Face_To::action()\n"},
        {ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Face_To_Ball(interface, turn)), -100,
         "Act_Option_Turn_Neck_Face_To_Ball::action()\n"},
        {ref_count_ptr<Soccer_Action>(
             new Act_Option_Turn_Neck_To_Relative_Angle(interface, Degree(-45))),
         -55, "Act_Option_Turn_Neck_To_Relative_Angle::action()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        EXPECT_FALSE(c.action->finished());
        const ref_count_ptr<Soccer_Action> fresh = c.action->clone();
        Trace_Capture trace;
        EXPECT_NEAR(neck_degrees(c.action->command()), c.neck, 1e-9);
        EXPECT_EQ(trace.text(), c.trace);
        EXPECT_TRUE(c.action->finished());
        // The clone keeps the target and the body command.
        EXPECT_NEAR(neck_degrees(fresh->command()), c.neck, 1e-9);
    }
}

TEST(Act_Option_Turn_Neck_Face_To, TheFormOfTheTargetDecidesWhichMemberCounts) {
    Test_World world;
    world.self(2, xy(0, 0), Degree(0));
    const Field_Recog_Interface& interface = world.interface();
    // The member left at its default would aim along direction 0, or at our own position.
    const Soccer_Composite_Command turn = Soccer_Command::turn(Degree(90));
    // With body 0 and a turn of 90: the point (-5, 5) at 135 gives 135 - 90 = 45, and the
    // direction 45 gives 45 - 90 = -45.
    Act_Option_Turn_Neck_Face_To by_point(interface, turn, xy(-5, 5));
    Act_Option_Turn_Neck_Face_To by_direction(interface, turn, Degree(45));
    EXPECT_NEAR(neck_degrees(by_point.command()), 45, 1e-9);
    EXPECT_NEAR(neck_degrees(by_direction.command()), -45, 1e-9);
}
