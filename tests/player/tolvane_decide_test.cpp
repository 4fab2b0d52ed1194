/*
 * Checks Act_Tolvane's per-cycle decision on small Test_World scenes. Most checks compare the body
 * command of decide with the command a sub-action builds on its own, or read the message the
 * decision leaves on the interface. play_on_world sets the common in-play scene, resets the skill
 * caches and steps the world. Tests that change the world afterwards step it and reset the caches
 * again before the next decision, so cached results from an earlier scene do not feed it. The
 * cases cover before kick-off, dead balls, ball search, forced and emergency kicks, going for the
 * ball, recovery, dash power, cloning, neck commands and the pass chain.
 */
#include "basic_action/act_find_ball.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_single_hard_kick_to.h"
#include "field_recog/field_recog_interface.h"
#include "player/tolvane.h"
#include "skill_caches.h"
#include "skills/act_clear_ball.h"
#include "skills/act_defensive_kick.h"
#include "skills/act_put_to_corner.h"
#include "skills/act_tolvane_break_line_devel.h"
#include "skills/pass_cource_table.h"
#include "skills/simulator.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In play, we (#7) at self_at facing +x with the stamina given, the ball resting at ball_at,
// the opponents' line far up.
void play_on_world(Test_World& world, const D2_Vector& self_at, const D2_Vector& ball_at,
                   double stamina = 8000.0, int ball_level = 0) {
    world.side(1).play_mode(Play_Mode::Play_On).self(7, self_at, Degree(0), stamina);
    // A negative ball_level is the number of cycles the ball has gone unseen, as the search test
    // uses -9 against -8.
    world.ball(ball_at, D2_Vector(), ball_level).defense_lines(-40, 40).goalies(1, 1);
    // The caches are reset before the step, so the first decision in each scene is not fed by an
    // earlier one.
    reset_skill_caches();
    world.step();
}

// Only the base body command is compared, and any neck command is ignored. The type is asserted
// first because the values mean different things for other types.
void expect_same_body(const Soccer_Composite_Command& actual,
                      const Soccer_Composite_Command& expected) {
    const Soccer_Command& a = actual.base_command();
    const Soccer_Command& e = expected.base_command();
    ASSERT_EQ(a.command, e.command);
    EXPECT_DOUBLE_EQ(a.first_value, e.first_value);
    EXPECT_DOUBLE_EQ(a.second_value, e.second_value);
    EXPECT_DOUBLE_EQ(a.direction.radian(), e.direction.radian());
}

// A 30-degree turn is the body command expected whenever the decision has nothing else to do.
void expect_turn_30(const Soccer_Composite_Command& command) {
    ASSERT_EQ(command.command_type(), Turn_Command);
    EXPECT_NEAR(command.base_command().turn_moment().degree(), 30.0, 1e-9);
}

std::string message_of(const Field_Recog_Interface& interface) {
    // Gives an empty string when no message is set, so tests can compare with "" without calling
    // has_message.
    return interface.has_message() ? interface.message() : "";
}

}  // namespace

TEST(Act_Tolvane_Decide, BeforeKickOffMovesToTheTargetFromOneAwayElseTurns) {
    Test_World world(0);
    world.side(1).play_mode(Play_Mode::Before_Kick_Off).self(7, xy(-20, -5)).ball(xy(0, 0));
    reset_skill_caches();
    const Field_Recog_Interface& interface = world.interface();
    // The target is taken once from a throwaway player, and each case then places us relative to
    // it.
    const D2_Vector target = Act_Tolvane(interface, "").positioning_target();

    struct Case {
        double offset;
        bool moves;
    };
    // Offsets of 1 and 5 move to the target and 0.99 turns, so a distance of 1 or more is needed
    // to move.
    const Case cases[] = {{1.0, true}, {0.99, false}, {5.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        world.self(7, target + xy(0, c.offset)).step();
        reset_skill_caches();
        Act_Tolvane player(interface, "");
        // The target must not shift as we move, or the offset would be measured from another
        // point.
        ASSERT_NEAR(player.positioning_target().distance(target), 0.0, 1e-9);
        const Soccer_Composite_Command command = player.decide();
        if (c.moves) {
            ASSERT_EQ(command.command_type(), Move_Command);
            EXPECT_DOUBLE_EQ(command.base_command().move_x(), target.x());
            EXPECT_DOUBLE_EQ(command.base_command().move_y(), target.y());
        } else {
            expect_turn_30(command);
        }
    }
}

TEST(Act_Tolvane_Decide, BallOutOfPlayTurnsWithoutLookingAtTheQueues) {
    // Dead-ball modes, the game's end and an unknown mode; in each one decide turns even though
    // the ball is lost.
    const Play_Mode modes[] = {Play_Mode::Unknown,           Play_Mode::Time_Over,
                               Play_Mode::Our_Goal,          Play_Mode::Our_Catch,
                               Play_Mode::Opponent_Kick_Off, Play_Mode::Opponent_Goal,
                               Play_Mode::Opponent_Catch};
    for (const Play_Mode mode : modes) {
        SCOPED_TRACE(play_mode_name(mode));
        Test_World world(100);
        // A lost ball, which in play would start a search.
        play_on_world(world, xy(-10, 0), xy(0, 0), 8000.0, -20);
        // The mode is set after play_on_world, so the ball stays lost at -20 but is out of play.
        world.play_mode(mode).step();
        Act_Tolvane player(world.interface(), "");
        expect_turn_30(player.decide());
        // The neck option still comes with it.
        const Soccer_Composite_Command with_neck = player.action();
        expect_turn_30(with_neck);
    }
}

TEST(Act_Tolvane_Decide, ABallLostForMoreThanEightCyclesIsSearchedEvenWhenKickable) {
    struct Case {
        int level;
        D2_Vector ball_at;
        bool searches;
    };
    // At level -9 the ball 0.5 away is searched; at -8 the ball 5 away is gone for, with the
    // message Get Ball.
    const Case cases[] = {{-9, xy(-9.5, 0), true}, {-8, xy(-5, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Test_World world(100);
        play_on_world(world, xy(-10, 0), c.ball_at, 8000.0, c.level);
        const Field_Recog_Interface& interface = world.interface();
        Act_Tolvane player(interface, "");
        const Soccer_Composite_Command command = player.decide();
        if (c.searches) {
            // The search must give the same body as Act_Find_Ball with 0, and this branch leaves
            // no message.
            expect_same_body(command, Act_Find_Ball(interface, 0).command());
            EXPECT_EQ(message_of(interface), "");
        } else {
            EXPECT_EQ(message_of(interface), "Get Ball");
        }
    }
}

TEST(Act_Tolvane_Decide, ARunningSearchOutranksKickingAContestedBall) {
    Test_World world(100);
    play_on_world(world, xy(-10, 0), xy(-9.5, 0), 8000.0, -9);
    const Field_Recog_Interface& interface = world.interface();
    Act_Tolvane player(interface, "");
    // The first decision starts a search, which the same player object carries into the next
    // cycle.
    player.decide();

    // Seen again, but not well enough to end the search; an opponent has it at his feet.
    world.ball(xy(-9.5, 0), D2_Vector(), -5).opponent(9, xy(-9.0, 0)).next_cycle();
    reset_skill_caches();
    const Soccer_Composite_Command command = player.decide();
    EXPECT_EQ(message_of(interface), "");
    // No message and no kick: the running search is still chosen over a Force Kick.
    EXPECT_NE(command.command_type(), Kick_Command);
}

TEST(Act_Tolvane_Decide, AContestedBallIsClearedKickedAcrossOrPutToTheCorner) {
    enum Choice { Clear, Across_Plus, Across_Minus, Corner, None };
    struct Case {
        D2_Vector self_at;
        D2_Vector ball_at;
        int opponent_level;
        Choice choice;
    };
    // Opponent 9 stands 0.5 beyond the ball, facing us, and where we stand picks the kick. At
    // midfield we clear; at x 40 near either touch line we kick across at +80 or -80 degrees; at
    // (40, -12) and (20, 0) we put the ball to the corner. An opponent at level -10 still counts
    // and one at -11 does not.
    const Case cases[] = {
        {xy(0, 0), xy(0.5, 0), 0, Clear},
        {xy(14.9, 0), xy(15.4, 0), -10, Clear},
        {xy(40, -15), xy(40, -14), 0, Across_Plus},
        {xy(40, 15), xy(40, 14.5), 0, Across_Minus},
        {xy(40, -12), xy(40, -11.5), 0, Corner},
        {xy(20, 0), xy(20.5, 0), 0, Corner},
        // Seen too long ago to count.
        {xy(0, 0), xy(0.5, 0), -11, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.self_at);
        Test_World world(100);
        world.opponent(9, c.ball_at + xy(0.5, 0), c.opponent_level, Degree(180));
        play_on_world(world, c.self_at, c.ball_at);
        const Field_Recog_Interface& interface = world.interface();
        Act_Tolvane player(interface, "");
        const Soccer_Composite_Command command = player.decide();
        switch (c.choice) {
            case Clear:
                expect_same_body(command, Act_Clear_Ball(interface).command());
                break;
            case Across_Plus:
                expect_same_body(command, Act_Single_Hard_Kick_To(interface, Degree(80)).command());
                break;
            case Across_Minus:
                expect_same_body(command,
                                 Act_Single_Hard_Kick_To(interface, Degree(-80)).command());
                break;
            case Corner:
                expect_same_body(command, Act_Put_To_Corner(interface, 0).command());
                break;
            case None:
                EXPECT_NE(message_of(interface), "Force Kick");
                // continue skips the Force Kick check below, which holds for every other choice.
                continue;
        }
        EXPECT_EQ(message_of(interface), "Force Kick");
    }
}

TEST(Act_Tolvane_Decide, TwoOpponentsCloseToTheBallMakeAnEmergencyKick) {
    struct Case {
        int opponents;
        bool emergency;
    };
    const Case cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponents);
        Test_World world(100);
        // Within the control distance plus 0.5 of the ball, not within the plain one.
        world.opponent(9, xy(0.5, 1.3), 0, Degree(-90));
        if (c.opponents == 2) {
            world.opponent(10, xy(0.5, -1.3), 0, Degree(90));
        }
        play_on_world(world, xy(0, 0), xy(0.5, 0));
        const Field_Recog_Interface& interface = world.interface();
        Act_Tolvane player(interface, "");
        const Soccer_Composite_Command command = player.decide();
        if (c.emergency) {
            EXPECT_EQ(message_of(interface), "Emergency Kick");
            expect_same_body(command, Act_Defensive_Kick(interface).command());
        } else {
            EXPECT_NE(message_of(interface), "Emergency Kick");
            EXPECT_NE(message_of(interface), "Force Kick");
        }
    }
}

TEST(Act_Tolvane_Decide, GoesForTheBallOnlyInTheModesAndPlacesThatAllowIt) {
    struct Case {
        Play_Mode mode;
        D2_Vector ball_at;
        bool goes;
    };
    const Case cases[] = {
        {Play_Mode::Play_On, xy(-10, 0), true},
        {Play_Mode::Our_Kick_In, xy(-10, 0), true},
        {Play_Mode::Our_Free_Kick, xy(-40, 5), false},
        {Play_Mode::Our_Free_Kick, xy(-40, 21), true},
        {Play_Mode::Our_Free_Kick, xy(-36, 5), true},
        {Play_Mode::Our_Goal_Kick, xy(-10, 0), false},
        {Play_Mode::Opponent_Free_Kick, xy(-10, 0), false},
        {Play_Mode::Opponent_Goal_Kick, xy(-10, 0), false},
        {Play_Mode::Opponent_Kick_In, xy(-10, 0), false},
        {Play_Mode::Opponent_Corner_Kick, xy(-10, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(play_mode_name(c.mode)) + " " + std::to_string(c.ball_at.x()));
        Test_World world(100);
        // We start 5 behind the ball. In Our_Free_Kick its place alone decides: not at (-40, 5),
        // but at (-40, 21) and (-36, 5).
        play_on_world(world, c.ball_at + xy(-5, 0), c.ball_at);
        world.play_mode(c.mode).step();
        const Field_Recog_Interface& interface = world.interface();
        Act_Tolvane player(interface, "");
        player.decide();
        // Only the Get Ball message is compared, so the cases that do not go leave the actual
        // choice unchecked.
        EXPECT_EQ(message_of(interface) == "Get Ball", c.goes);
    }
}

TEST(Act_Tolvane_Decide, GoesForTheBallWhenNoTeammateIsFaster) {
    struct Case {
        D2_Vector teammate_at;
        Angle teammate_body;
        bool goes;
    };
    // We are at (-5, 0) facing +x, 5 from the ball. A teammate 1 from it is faster; at 5 he is no
    // faster, so the tie goes to us.
    const Case cases[] = {
        // As far from the ball as we are, facing it as we do.
        {xy(5, 0), Degree(-180), true},
        {xy(1, 0), Degree(-180), false},
        {xy(20, 0), Degree(-180), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teammate_at);
        Test_World world(100);
        world.teammate(8, c.teammate_at, 0, c.teammate_body);
        play_on_world(world, xy(-5, 0), xy(0, 0));
        const Field_Recog_Interface& interface = world.interface();
        Act_Tolvane player(interface, "");
        player.decide();
        EXPECT_EQ(message_of(interface) == "Get Ball", c.goes);
    }
}

TEST(Act_Tolvane_Decide, DecidesAfreshInTheCycleAfterAPositioningDash) {
    Test_World world(100);
    // A teammate at the ball goes for it; we run to our place, 10 behind it and facing it.
    world.teammate(8, xy(1, 0), 0, Degree(-180));
    play_on_world(world, xy(0, 0), xy(0, 0));
    const Field_Recog_Interface& interface = world.interface();
    const D2_Vector target = Act_Tolvane(interface, "").positioning_target();
    const D2_Vector start = target - xy(10, 0);
    world.self(7, start).step();
    reset_skill_caches();
    Act_Tolvane player(interface, "");
    bool dashed = false;
    // A look may come first.
    for (int cycle = 0; cycle < 3 && !dashed; ++cycle) {
        const Soccer_Composite_Command command = player.decide();
        dashed = command.command_type() == Dash_Command && message_of(interface) == "Positioning";
        world.next_cycle();
        reset_skill_caches();
    }
    ASSERT_TRUE(dashed);

    // Still far from our place, the ball now rolls free 3 ahead of us.
    world.teammate(8, xy(40, 30)).ball(start + xy(3, 0)).self(7, start + xy(1, 0)).step();
    reset_skill_caches();
    player.decide();
    // Get Ball shows that the earlier positioning run did not carry over into this cycle.
    EXPECT_EQ(message_of(interface), "Get Ball");
}

TEST(Act_Tolvane_Decide, RecoveryWinsOverGoingForTheBallAndKeepsRunning) {
    Test_World world(100);
    // Stamina 1100 starts a recovery, whose body matches Act_Recover_Stamina with -1.
    play_on_world(world, xy(-8, 0), xy(0, 0), 1100.0);
    const Field_Recog_Interface& interface = world.interface();
    Act_Tolvane player(interface, "");
    const Soccer_Composite_Command first = player.decide();
    EXPECT_EQ(message_of(interface), "");
    expect_same_body(first, Act_Recover_Stamina(interface, -1.0).command());

    // Rested enough for no new recovery, the one under way goes on.
    world.self(7, xy(-8, 0), Degree(0), 3000.0).next_cycle();
    reset_skill_caches();
    // The same player is decided again, so the recovery under way goes on and no Get Ball message
    // appears.
    player.decide();
    EXPECT_EQ(message_of(interface), "");
}

TEST(Act_Tolvane_Decide, DashPowerBandsByBallStaminaAndDirection) {
    struct Case {
        D2_Vector ball_at;
        double stamina;
        D2_Vector target_offset;
        double power;
    };
    // Forward-running bands by stamina: 3000 gives 75, 2500 gives 30, 2000 gives 25 and 1500 gives
    // 15.
    const Case cases[] = {
        // The ball deep in our half: three quarters, at most the stamina increment (-1) when
        // tired.
        {xy(-40, 0), 8000, xy(10, 0), 75},
        {xy(-40, 0), 1400, xy(10, 0), -1},
        // The ball on or beyond the opponents' line: full power.
        {xy(39.99, 0), 8000, xy(-10, 0), 100},
        // Running forward with the ball ahead: bands by stamina.
        {xy(0, 0), 3000, xy(10, 5), 75},
        {xy(0, 0), 2500, xy(10, 5), 30},
        {xy(0, 0), 2000, xy(10, 5), 25},
        {xy(0, 0), 1500, xy(10, 5), 15},
        // Sideways, with the ball near: no band.
        {xy(0, 0), 2000, xy(5, 10), 75},
        // Sideways, with the ball more than 20 ahead: the band again.
        {xy(20.5, 0), 2000, xy(5, 10), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball_at.x()) + " " + std::to_string(c.stamina));
        Test_World world(100);
        play_on_world(world, xy(0, 0), c.ball_at, c.stamina);
        Act_Tolvane player(world.interface(), "");
        const double power =
            c.power < 0 ? world.interface().sserver_param().stamina_inc_max() : c.power;
        // positioning_dash_power takes the target as an offset from us at the origin, facing +x.
        EXPECT_NEAR(player.positioning_dash_power(c.target_offset), power, 1e-9);
    }
}

TEST(Act_Tolvane_Decide, CloneCarriesOnTheRunningSubActions) {
    Test_World world(100);
    play_on_world(world, xy(-8, 0), xy(0, 0), 1100.0);
    const Field_Recog_Interface& interface = world.interface();
    Act_Tolvane player(interface, "");
    player.decide();
    world.self(7, xy(-8, 0), Degree(0), 3000.0).next_cycle();
    reset_skill_caches();
    // Cloned after the recovering cycle: the copy must be unfinished, and its command must still
    // recover.
    const ref_count_ptr<Soccer_Action> copy = player.clone();
    EXPECT_FALSE(copy->finished());
    copy->command();
    // The copy still recovers rather than going for the ball.
    EXPECT_EQ(message_of(interface), "");
}

TEST(Act_Tolvane_With_Neck_Command, KeepsTheBodyAndANeckTurnTheDecisionChoseItself) {
    Test_World world(100);
    play_on_world(world, xy(-10, 0), xy(0, 0));
    Act_Tolvane player(world.interface(), "");
    // A body turn with the decision's own neck turn of 10 degrees; with_neck_command must keep
    // both.
    Soccer_Composite_Command own_neck(Soccer_Command::turn(Degree(30)));
    own_neck.add_turn_neck(Degree(10));
    const Soccer_Composite_Command kept = player.with_neck_command(own_neck);
    expect_turn_30(kept);
    ASSERT_FALSE(kept.turn_neck_command().is_null());
    EXPECT_NEAR(kept.turn_neck_command()->turn_neck_direction().degree(), 10.0, 1e-9);

    // A dash with no neck command keeps the dash and its power of 50; any neck command added to it
    // is not checked.
    const Soccer_Composite_Command added =
        player.with_neck_command(Soccer_Composite_Command(Soccer_Command::dash(50)));
    ASSERT_EQ(added.command_type(), Dash_Command);
    EXPECT_DOUBLE_EQ(added.base_command().dash_power(), 50);
}

TEST(Act_Tolvane_Decide, APushOfThePassChainBreaksThrough) {
    Test_World world(100);
    // Alone with the ball, well past our line and far from their goal.
    play_on_world(world, xy(10, 0), xy(10.5, 0));
    const Field_Recog_Interface& interface = world.interface();
    // The scene's next pass must be a Push; decide must then give the same body as
    // Act_Tolvane_Break_Line_Devel.
    ASSERT_EQ(pass_cource_table(interface)->next_pass(interface).first, Pass_Cource_Kind::Push);
    Act_Tolvane player(interface, "");
    const Soccer_Composite_Command command = player.decide();
    expect_same_body(command, Act_Tolvane_Break_Line_Devel(interface).command());
}
