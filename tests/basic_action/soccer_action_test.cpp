/*
 * Checks the base Soccer_Action protocol through Scripted_Action, which gives scripted commands
 * and logs "prepares" and "acts". The cases cover preparation, finishing with the last command,
 * clones that carry state, the default answers of the unused hooks, and how long the interface
 * keeps a registered action.
 */
#include "basic_action/soccer_action.h"

#include "basic_action/field_predicate.h"
#include "scripted_action.h"

#include <gtest/gtest.h>

namespace {

Soccer_Composite_Command dash(double power) { return Soccer_Command::dash(power); }

}  // namespace

TEST(Soccer_Action, PreparesOnceWhicheverOfFinishedAndCommandComesFirst) {
    Test_World world;
    for (bool finished_first : {true, false}) {
        SCOPED_TRACE(finished_first);
        std::vector<std::string> log;
        Scripted_Action action(world.interface(), "A", {dash(10), dash(20)}, &log);
        if (finished_first) {
            EXPECT_FALSE(action.finished());
        }
        action.command();
        EXPECT_FALSE(action.finished());
        action.command();
        EXPECT_TRUE(action.finished());
        // A single "prepares" in both orders shows the preparation runs once, shared by finished()
        // and command().
        EXPECT_EQ(log, (std::vector<std::string>{"A prepares", "A acts", "A acts"}));
    }
}

TEST(Soccer_Action, OneStepActionFinishesWithItsCommand) {
    Test_World world;
    Scripted_Action action(world.interface(), "A", {dash(30)});
    // Cloned before any step, so the clone later gives dash 30 itself.
    const ref_count_ptr<Soccer_Action> fresh_clone = action.clone();
    EXPECT_FALSE(action.finished());
    EXPECT_EQ(action.command().base_command().dash_power(), 30);
    EXPECT_TRUE(action.finished());

    // A clone carries on from the state of its original.
    EXPECT_TRUE(action.clone()->finished());
    EXPECT_FALSE(fresh_clone->finished());
    EXPECT_EQ(fresh_clone->command().base_command().dash_power(), 30);
}

TEST(Soccer_Action, BaseAnswersOfTheUnusedHooks) {
    Test_World world;
    Scripted_Action action(world.interface(), "A", {dash(30)});
    EXPECT_TRUE(action.enabled());
    EXPECT_TRUE(action.evaluate());
    // A bare Field_Predicate checks false.
    EXPECT_FALSE(Field_Predicate().check(world.interface()));
}

TEST(Soccer_Action, StaysRegisteredWithTheInterfaceUntilItsNextStep) {
    Field_Recog_Interface interface(ref_count_ptr<const Field_Recog_Abstract::Field_Recog_Snapshot>(
        new Field_Recog_Abstract::Field_Recog_Snapshot(default_server_param())));
    const ref_count_ptr<Soccer_Action> action = interface.register_action(
        ref_count_ptr<Soccer_Action>(new Scripted_Action(interface, "A", {dash(30)})));
    EXPECT_EQ(action.use_count(), 2);  // ours and the interface's
    // The base answers true to evaluate, so the step drops it.
    interface.step();
    EXPECT_EQ(action.use_count(), 1);
}
