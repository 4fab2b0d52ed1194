/*
 * Tests Act_Scan_Field and Act_Recover_Stamina, which both issue turn commands carrying a neck
 * turn. A scan first stops any motion, then turns in steps of 40 degrees, or -40 in reverse, with
 * one more turn than its count. Only its first turn straightens the neck, using the neck angle
 * read at construction. Recover stamina runs scans one after another until stamina reaches its
 * threshold, and the test traces show it delegating to Act_Scan_Field.
 */
#include "basic_action/act_scan_field.h"

#include "basic_action/act_recover_stamina.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

// Exact == is safe here because turn_of rounds both angles to 1e-9 degrees first.
struct Turn {
    double moment;
    double neck;
    bool operator==(const Turn& other) const {
        return moment == other.moment && neck == other.neck;
    }
};

std::ostream& operator<<(std::ostream& out, const Turn& turn) {
    return out << "(" << turn.moment << ", " << turn.neck << ")";
}

// A turn body with its neck turn, in whole degrees.
Turn turn_of(const Soccer_Composite_Command& command) {
    EXPECT_EQ(command.command_type(), Turn_Command);
    EXPECT_TRUE(command.turn_neck_command());
    if (command.command_type() != Turn_Command || !command.turn_neck_command()) {
        // The 1e9 values make a mismatch show up in the EXPECT_EQ rather than reading a missing
        // neck command.
        return Turn{1e9, 1e9};
    }
    return Turn{
        std::round(command.base_command().turn_moment().degree() * 1e9) / 1e9,
        std::round(command.turn_neck_command()->turn_neck_direction().degree() * 1e9) / 1e9};
}

}  // namespace

TEST(Act_Scan_Field, StopsThenTurnsOnceWithTheNeckStraightened) {
    Test_World world;
    world.self(5, xy(0, 0), Degree(0)).self_velocity(xy(0.3, 0)).self_neck(Degree(30));
    Act_Scan_Field scan(world.interface(), false, 0);
    ASSERT_FALSE(scan.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command stop = scan.command();
    EXPECT_EQ(trace.text(), "Act_Scan_Field::action()\nAct_Stop::action()\n");
    ASSERT_EQ(stop.command_type(), Dash_Command);
    EXPECT_NEAR(stop.base_command().dash_power(), -50, 1e-9);

    // The neck turn was read when the scan was built.
    world.self_velocity(xy(0, 0)).self_neck(Degree(10)).next_cycle();
    ASSERT_FALSE(scan.finished());
    EXPECT_EQ(turn_of(scan.command()), (Turn{40, -30}));
    EXPECT_TRUE(scan.finished());
    // After its last turn the scan gives Illegal_Command, not No_Command.
    EXPECT_EQ(scan.command().command_type(), Illegal_Command);
}

TEST(Act_Scan_Field, ReverseTurnsTheOtherWayAndLaterTurnsKeepTheNeck) {
    Test_World world;
    world.self(5, xy(0, 0), Degree(0)).self_neck(Degree(-20));
    // A count of 2 yields three turns, as a count of 0 yields one.
    Act_Scan_Field scan(world.interface(), true, 2);
    std::vector<Turn> turns;
    while (!scan.finished()) {
        turns.push_back(turn_of(scan.command()));
    }
    // Standing still, the stop has nothing to do.
    EXPECT_EQ(turns, (std::vector<Turn>{{-40, 20}, {-40, 0}, {-40, 0}}));
}

TEST(Act_Recover_Stamina, TheDefaultThresholdIsJustUnderTheLargestStamina) {
    struct Case {
        double stamina;
        bool finished;
    };
    const double full = SServer_Param::stamina_max();
    // The default threshold is 0.001 under the maximum: stamina 0.001 short is finished, 0.002
    // short is not.
    const Case cases[] = {{full - 0.001, true}, {full, true}, {full - 0.002, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        Test_World world;
        world.self(5, xy(0, 0), Degree(0), c.stamina);
        EXPECT_EQ(Act_Recover_Stamina(world.interface(), -1).finished(), c.finished);
    }
    Test_World world;
    world.self(5, xy(0, 0), Degree(0), 2000);
    EXPECT_TRUE(Act_Recover_Stamina(world.interface(), 2000).finished());
    EXPECT_FALSE(Act_Recover_Stamina(world.interface(), 2000.5).finished());
}

TEST(Act_Recover_Stamina, ScansCircleAfterCircleWithoutRunningDry) {
    Test_World world;
    world.self(5, xy(0, 0), Degree(0), 1000).self_neck(Degree(45));
    Act_Recover_Stamina recover(world.interface(), -1);
    std::vector<Turn> turns;
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_FALSE(recover.finished());
        turns.push_back(turn_of(recover.command()));
        world.next_cycle();
    }
    // Nine turns a circle; the first of each straightens the neck.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // The world's neck stays at 45, so each new scan, at i = 0, 9 and 18, straightens it by
        // -45 again.
        EXPECT_EQ(turns[i], (Turn{40, i % 9 == 0 ? -45.0 : 0.0}));
    }
    world.self(5, xy(0, 0), Degree(0), 3500).next_cycle();
    EXPECT_TRUE(recover.finished());
}

TEST(Act_Recover_Stamina, TracesItsNameAndThenTheScans) {
    Test_World world;
    world.self(5, xy(0, 0), Degree(0), 1000);
    Act_Recover_Stamina recover(world.interface(), -1);
    Trace_Capture trace;
    recover.command();
    EXPECT_EQ(trace.text(), "Act_Recover_Stamina::action()\nAct_Scan_Field::action()\n");
}
