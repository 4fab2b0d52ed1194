/*
 * Exercises Test_World, a builder whose chained setters stage a snapshot that its
 * Field_Recog_Interface serves once the world steps. The first test fills self, ball, teammate and
 * opponent in one chain and reads each value back. The second shows the staging order: values
 * written after interface() stay hidden until step() or next_cycle(), and direct edits to
 * snapshot() follow the same rule. The third covers own velocity, neck and certainty.
 */
#include "field_recog/field_recog_interface.h"

#include "test_world.h"

#include <gtest/gtest.h>

TEST(Test_World, AWorldInAFewLines) {
    // Only the time is given, so it starts at cycle 120, sub-cycle 0.
    Test_World world(120);
    world.play_mode(Play_Mode::Play_On)
        .side(2)
        .self(7, xy(-10, 0), Degree(90), 4000)
        .ball(xy(-8, 1), xy(0.5, 0), -1)
        .teammate(9, xy(5, 5))
        .opponent(3, xy(0, 2), -2, Degree(180), xy(0.3, 0));
    const Field_Recog_Interface& interface = world.interface();

    EXPECT_EQ(interface.time(), Game_Time(120, 0));
    EXPECT_TRUE(interface.game_state().is_play_on());
    EXPECT_EQ(interface.our_team().absolute_side(), 2);
    const Player_Reference& self = interface.self();
    // self is the very object served as teammate(7), as the address comparison shows.
    EXPECT_EQ(&self, &interface.teammate(7));
    EXPECT_EQ(self.coordinate().vector.x(), -10.0);
    // When no accuracy is passed the level is 0, while the ball and opponent 3 carry the -1 and -2
    // they were given.
    EXPECT_EQ(self.coordinate().accuracy_level, 0);
    EXPECT_DOUBLE_EQ(self.body_angle().degree(), 90.0);
    EXPECT_EQ(self.stamina(), 4000.0);
    EXPECT_EQ(interface.snapshot().self.coordinate.vector.x(), -10.0);
    EXPECT_EQ(interface.ball().velocity().vector.x(), 0.5);
    EXPECT_EQ(interface.ball().coordinate().accuracy_level, -1);
    EXPECT_EQ(interface.teammate(9).coordinate().vector.y(), 5.0);
    EXPECT_EQ(interface.opponent(3).coordinate().accuracy_level, -2);
    EXPECT_DOUBLE_EQ(interface.opponent(3).body_angle().degree(), 180.0);
    EXPECT_EQ(interface.opponent(3).velocity().vector.x(), 0.3);
    // Opponent 4 was never set, so it reports NEVER_ESTIMATED.
    EXPECT_EQ(interface.opponent(4).coordinate().accuracy_level, NEVER_ESTIMATED);
}

TEST(Test_World, WhatIsWrittenIsServedFromTheNextStep) {
    Test_World world(30, 2);
    // Written before the first interface() call, so it is served right away; the later (2, 2)
    // stays staged.
    world.ball(xy(1, 1));
    Field_Recog_Interface& interface = world.interface();
    world.ball(xy(2, 2));
    EXPECT_EQ(interface.ball().coordinate().vector.x(), 1.0);
    // step() keeps the time at (30, 2) and serves the staged ball.
    world.step();
    EXPECT_EQ(interface.time(), Game_Time(30, 2));
    EXPECT_EQ(interface.ball().coordinate().vector.x(), 2.0);
    // next_cycle() serves the staged ball and moves to the next cycle at sub-cycle 0.
    world.ball(xy(3, 3)).next_cycle();
    EXPECT_EQ(interface.time(), Game_Time(31, 0));
    EXPECT_EQ(interface.ball().coordinate().vector.x(), 3.0);
    // A direct edit of the staged snapshot is also served only after the step that follows.
    world.snapshot().our_defense_line = -20;
    world.time(31, 1).step();
    EXPECT_EQ(interface.our_team().defense_line(), -20.0);
}

TEST(Test_World, OurMotionNeckAndCertainty) {
    Test_World world;
    world.self(4, xy(1, 2), Degree(30))
        .self_velocity(xy(0.3, 0.4), -1)
        .self_neck(Degree(-45))
        .self_certainty(-2, false);
    const Player_Reference& self = world.interface().self();
    EXPECT_EQ(self.velocity().vector.y(), 0.4);
    EXPECT_EQ(self.velocity().accuracy_level, -1);
    // The speed is the length of (0.3, 0.4), which is 0.5.
    EXPECT_DOUBLE_EQ(world.interface().snapshot().self.speed.value, 0.5);
    EXPECT_DOUBLE_EQ(self.neck_angle().degree(), -45);
    EXPECT_EQ(self.coordinate().accuracy_level, -2);
    EXPECT_FALSE(self.body_angle().valid());
    EXPECT_FALSE(world.interface().snapshot().self.body_angle.valid);
}
