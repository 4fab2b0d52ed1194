/*
 * Tests how Soccer_Composite_Command gathers one body command and optional sub-command slots, each
 * reached through a handle checked with is_null. merge returns the command so calls can chain; it
 * keeps the first body and the first filled slot of each kind. An illegal command blocks anything
 * merged after it. The add_ builders fill only empty slots, set_ replaces a slot, and copies share
 * slots until one is replaced.
 */
#include "soccer_basic_lib/soccer_composite_command.h"

#include <gtest/gtest.h>

TEST(Soccer_Composite_Command, SingleCommandGoesToBodyOrItsSlot) {
    // Wait becomes the body; say and turn_neck instead go into their slots and leave the body
    // No_Command.
    const Soccer_Composite_Command wait{Soccer_Command::wait()};
    EXPECT_EQ(wait.command_type(), Wait_Command);
    EXPECT_TRUE(wait.say_command().is_null());
    EXPECT_TRUE(wait.turn_neck_command().is_null());

    const Soccer_Composite_Command say{Soccer_Command::say("hi")};
    EXPECT_EQ(say.command_type(), No_Command);
    ASSERT_FALSE(say.say_command().is_null());
    EXPECT_EQ(say.say_command()->say_message(), "hi");

    const Soccer_Composite_Command neck{Soccer_Command::turn_neck(Degree(20))};
    EXPECT_EQ(neck.command_type(), No_Command);
    ASSERT_FALSE(neck.turn_neck_command().is_null());
}

TEST(Soccer_Composite_Command, FirstBodyAndFirstSubCommandWin) {
    Soccer_Composite_Command fast{Soccer_Command::dash(100)};
    // The second dash is dropped because a body is already set.
    fast.merge(Soccer_Composite_Command(Soccer_Command::dash(50)));
    EXPECT_EQ(fast.base_command().dash_power(), 100);

    Soccer_Composite_Command looking{Soccer_Command::turn_neck(Degree(30))};
    Soccer_Composite_Command kick{Soccer_Command::kick(80, Degree(10))};
    kick.add_turn_neck(Degree(-60)).add_say("x");
    // looking has only a turn_neck slot. It takes kick's body and say slot but keeps its own
    // turn_neck of 30 degrees.
    looking.merge(kick);
    EXPECT_EQ(looking.command_type(), Kick_Command);
    EXPECT_DOUBLE_EQ(looking.turn_neck_command()->turn_neck_direction().degree(), 30);
    // Slots taken over are shared, not copied.
    EXPECT_EQ(looking.say_command(), kick.say_command());

    // merge also takes a plain Soccer_Command. The say slot and the body are already filled here,
    // so both "late" and the turn are dropped.
    looking.merge(Soccer_Command::say("late")).merge(Soccer_Command::turn(Degree(5)));
    EXPECT_EQ(looking.say_command()->say_message(), "x");
    EXPECT_EQ(looking.command_type(), Kick_Command);
}

TEST(Soccer_Composite_Command, NoCommandBodyAddsNothing) {
    Soccer_Composite_Command dash{Soccer_Command::dash(60)};
    // A No_Command body, alone or inside an empty composite, leaves the dash in place.
    dash.merge(Soccer_Command());
    dash.merge(Soccer_Composite_Command());
    EXPECT_EQ(dash.command_type(), Dash_Command);
    EXPECT_EQ(dash.base_command().dash_power(), 60);
}

TEST(Soccer_Composite_Command, IllegalCompositePassesOnNoneOfItsParts) {
    Soccer_Composite_Command illegal{Soccer_Command::illegal()};
    illegal.add_say("never").add_sense_body();
    Soccer_Composite_Command empty;
    // Merging an illegal composite sets the kind to Illegal_Command and brings in none of its
    // slots.
    empty.merge(illegal);
    EXPECT_EQ(empty.command_type(), Illegal_Command);
    EXPECT_TRUE(empty.say_command().is_null());
    EXPECT_TRUE(empty.sense_body_command().is_null());

    // A single illegal command changes the kind only; later merges cannot undo it.
    Soccer_Composite_Command dash{Soccer_Command::dash(80)};
    // The dash power stays in base_command; only the kind changes, and the turn merged next cannot
    // replace it.
    dash.merge(Soccer_Command::illegal());
    EXPECT_EQ(dash.command_type(), Illegal_Command);
    EXPECT_EQ(dash.base_command().first_value, 80);
    dash.merge(Soccer_Composite_Command(Soccer_Command::turn(Degree(10))));
    EXPECT_EQ(dash.command_type(), Illegal_Command);
}

TEST(Soccer_Composite_Command, MergedLeavesTheOriginalUnchanged) {
    const Soccer_Composite_Command empty;
    // merged returns a new composite, so empty keeps no body and no sense_body slot.
    const Soccer_Composite_Command result =
        empty.merged(Soccer_Composite_Command(Soccer_Command::tackle(40)).add_sense_body());
    EXPECT_EQ(result.command_type(), Tackle_Command);
    EXPECT_FALSE(result.sense_body_command().is_null());
    EXPECT_EQ(empty.command_type(), No_Command);
    EXPECT_TRUE(empty.sense_body_command().is_null());
}

TEST(Soccer_Composite_Command, AddKeepsSetReplacesAndCopiesKeepTheOld) {
    Soccer_Composite_Command c;
    c.add_turn_neck(Degree(10));
    // add_turn_neck keeps an existing slot, so the second call is ignored.
    c.add_turn_neck(Degree(20));
    EXPECT_DOUBLE_EQ(c.turn_neck_command()->turn_neck_direction().degree(), 10);

    // The copy shares the slot. set_turn_neck puts in a new command rather than altering the
    // shared one, so the copy still reads 10.
    const Soccer_Composite_Command before = c;
    EXPECT_EQ(before.turn_neck_command(), c.turn_neck_command());
    c.set_turn_neck(Degree(-40));
    EXPECT_DOUBLE_EQ(c.turn_neck_command()->turn_neck_direction().degree(), -40);
    EXPECT_DOUBLE_EQ(before.turn_neck_command()->turn_neck_direction().degree(), 10);

    // set_say replaces the slot that add_say filled.
    c.add_say("a").set_say("b");
    EXPECT_EQ(c.say_command()->say_message(), "b");
    EXPECT_TRUE(c.change_view_command().is_null());

    c.add_change_view(View_Width::Wide, View_Quality::Low)
        .add_point_to(true, 5, Degree(90))
        .add_attention_to(true, S_Side::Opponent_Team, 9);
    EXPECT_EQ(c.change_view_command()->change_view_view_width(), View_Width::Wide);
    EXPECT_EQ(c.point_to_command()->point_to_distance(), 5);
    EXPECT_EQ(c.attention_to_command()->attention_to_player_number(), 9);
}
