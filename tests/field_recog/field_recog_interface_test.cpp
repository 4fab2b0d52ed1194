/*
 * Tests Field_Recog_Interface built either over a fixed snapshot or over a world model. Debug
 * items (target point, message, target teammate, lines) are reported until the next step,
 * registered actions are evaluated on each step and dropped once evaluate returns true, and step
 * writes a trace line with the game time. Built over a world model, the interface keeps the same
 * snapshot between steps even though the model makes a new one per request.
 */
#include "field_recog/field_recog_interface.h"

#include "debug_stream/debug_stream.h"
#include "stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

// The reference-counted pointer takes ownership of the new snapshot.
ref_count_ptr<const Snapshot> snapshot_at(long time, long stopped) {
    Snapshot* snapshot = new Snapshot(default_server_param());
    snapshot->game_state.time = Game_Time(time, stopped);
    return ref_count_ptr<const Snapshot>(snapshot);
}

// Answers evaluate as told and counts how often it was asked.
class Probe_Action : public Registered_Action {
public:
    // asked must outlive the action, since evaluate writes through it.
    Probe_Action(bool droppable, int* asked) : droppable(droppable), asked(asked) {}
    // Returning true makes the interface drop the action after this evaluation.
    bool evaluate() override {
        ++*asked;
        return droppable;
    }

private:
    bool droppable;
    int* asked;
};

}  // namespace

TEST(Field_Recog_Interface, DebugItemsLiveUntilTheNextStep) {
    Field_Recog_Interface interface(snapshot_at(10, 0));
    interface.set_target_point(D2_Vector(D2_Vector::XY, 1, 2));
    interface.set_message("first");
    // A second message replaces the first.
    interface.set_message("second");
    interface.set_target_teammate(9);
    interface.add_line(D2_Vector(D2_Vector::XY, 0, 0), D2_Vector(D2_Vector::XY, 3, 4));
    EXPECT_TRUE(interface.has_target_point());
    EXPECT_TRUE(interface.has_message());
    EXPECT_EQ(interface.message(), "second");
    ASSERT_EQ(interface.lines().size(), 1u);
    EXPECT_EQ(interface.lines()[0].to.y(), 4);

    // step clears the has_ flags and the lines, but not the stored values.
    interface.step();
    EXPECT_FALSE(interface.has_target_point());
    EXPECT_FALSE(interface.has_message());
    EXPECT_FALSE(interface.has_target_teammate());
    EXPECT_TRUE(interface.lines().empty());
    // The values stay stored, unreported.
    EXPECT_EQ(interface.message(), "second");
    EXPECT_EQ(interface.target_point().x(), 1);
    EXPECT_EQ(interface.target_teammate(), 9);
}

TEST(Field_Recog_Interface, StepTraceAndRegisteredActions) {
    struct Case {
        long time, stopped;
        std::string trace;
    };
    // The time prints as 100 while the clock runs and as 100-2 when two stopped cycles have
    // passed, followed by the evaluation line.
    const Case cases[] = {{100, 0, "%% step 100\nevaluating actions: 0\n"},
                          {100, 2, "%% step 100-2\nevaluating actions: 0\n"}};
    for (const Case& c : cases) {
        Field_Recog_Interface interface(snapshot_at(c.time, c.stopped));
        Trace_Capture trace;
        interface.step();
        EXPECT_EQ(trace.text(), c.trace);
    }

    Field_Recog_Interface interface(snapshot_at(1, 0));
    int kept_asked = 0, dropped_asked = 0;
    interface.register_action(ref_count_ptr<Probe_Action>(new Probe_Action(false, &kept_asked)));
    const ref_count_ptr<Probe_Action> dropped = interface.register_action(
        ref_count_ptr<Probe_Action>(new Probe_Action(true, &dropped_asked)));
    // register_action returns the action it was given, so the caller's pointer and the interface's
    // make a count of 2.
    EXPECT_EQ(dropped.use_count(), 2);  // ours and the interface's
    interface.step();
    interface.step();
    // The kept action is asked on both steps; the dropped one only on the first, after which the
    // interface releases it and the count falls to 1.
    EXPECT_EQ(kept_asked, 2);
    EXPECT_EQ(dropped_asked, 1);
    EXPECT_EQ(dropped.use_count(), 1);
}

TEST(Field_Recog_Interface, QueriesOfAFixedSnapshot) {
    const ref_count_ptr<const Snapshot> fixed = snapshot_at(42, 3);
    Field_Recog_Interface interface(fixed);
    EXPECT_EQ(interface.time(), Game_Time(42, 3));
    EXPECT_FALSE(interface.game_over());
    // The very object passed in is served, not a copy.
    EXPECT_EQ(&interface.snapshot(), fixed.get());
    EXPECT_EQ(interface.last_command().command_type(), No_Command);
    EXPECT_EQ(interface.player_type_table().size(), 1);
    EXPECT_EQ(interface.fullstate_info().time, -1);
    EXPECT_EQ(&interface.sserver_param(), &default_server_param());
}

TEST(Field_Recog_Interface, ServesTheWorldModelsSnapshotUntilItsNextStep) {
    // The base world model hands out a new picture on every request.
    Field_Recog_Abstract world;
    Field_Recog_Interface interface(world);
    const Snapshot* first = &interface.snapshot();
    // Repeated requests before a step give the same object.
    EXPECT_EQ(&interface.snapshot(), first);
    interface.step();
    EXPECT_NE(&interface.snapshot(), nullptr);
    std::string say = "x";
    // The answer is the base world model's: cleared text and false.
    EXPECT_FALSE(interface.make_say_message(&say, Soccer_Composite_Command()));
    EXPECT_EQ(say, "");
}
