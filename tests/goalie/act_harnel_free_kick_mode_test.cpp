#include "goalie/act_harnel_free_kick_mode.h"

#include "action_cycle.h"
#include "basic_action/turn_neck_face_to.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "skills/act_clear_ball.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const char* const free_kick_trace = "Act_Harnel_Free_Kick_Mode::action()\n";
const char* const goal_kick_trace = "Act_Harnel_Goal_Kick_Mode::action()\nGoal_Kick_Mode\n";
const char* const feed_kick_trace = "Act_Harnel_Feed_Kick_Mode::action()\n";

// Us as the known goalkeeper, number 1, in a play mode that began in cycle since.
void keeper_in(Test_World& world, Play_Mode mode, long since) {
    world.play_mode(mode).side(1).goalies(1, -1);
    world.snapshot().game_state.play_mode_time = since;
}

// The referee's announcement of the given cycle.
void announce(Test_World& world, Play_Mode_Reason reason, S_Side side, long cycle) {
    Game_State& state = world.snapshot().game_state;
    state.referee_message.reason = reason;
    state.referee_message.side = side;
    state.referee_time = cycle;
}

// Our free kick for the catch that our keeper has just made at the place: he holds the ball,
// half a metre ahead of him. Someone stands unidentified behind him, by our goal line, so
// that each look around turns toward him as long as the turns are not carried out.
void after_our_catch(Test_World& world, const D2_Vector& at, double defense_line = -20) {
    const long now = world.snapshot().game_state.time.time;
    keeper_in(world, Play_Mode::Our_Free_Kick, now);
    announce(world, Play_Mode_Reason::Goalie_Catch_Ball, S_Side::Our_Team, now);
    world.self(1, at, Degree(0))
        .ball(at + xy(0.5, 0))
        .defense_lines(defense_line, 10)
        .unknown_player(xy(-52, -12))
        .step();
}

// What the server makes of the keeper's command while he stands still: a move places him
// (with the ball in his hands when he holds it), a turn turns his body by its moment.
void carry_out(Test_World& world, const Soccer_Composite_Command& command, bool holding) {
    const Field_Recog_Interface& interface = world.interface();
    const D2_Vector at = interface.self().coordinate().vector;
    const D2_Vector ball = interface.ball().coordinate().vector;
    const Angle body = interface.self().body_angle();
    if (command.command_type() == Move_Command) {
        const Soccer_Command& move = command.base_command();
        const D2_Vector to = xy(move.move_x(), move.move_y());
        world.self(1, to, body);
        if (holding) {
            world.ball(to + (ball - at));
        }
    } else if (command.command_type() == Turn_Command) {
        const Angle turned = body + command.base_command().turn_moment();
        world.self(1, at, Radian(normalize_angle(turned.radian(), true)));
    }
}

using action_cycle::Cycle;

// One decision in the current cycle; the world then steps to the next.
Cycle decide(Soccer_Action& action, Test_World& world) {
    const Cycle cycle = action_cycle::run(action);
    world.next_cycle();
    return cycle;
}

// The same after the server has carried the command out.
Cycle decide_and_carry_out(Soccer_Action& action, Test_World& world, bool holding) {
    const Cycle cycle = action_cycle::run(action);
    carry_out(world, cycle.command, holding);
    world.next_cycle();
    return cycle;
}

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

double neck_degrees(const Soccer_Composite_Command& command) {
    const ref_count_ptr<Soccer_Command> neck = command.turn_neck_command();
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

// The turns of a scan that starts from a standstill: one more than it is asked for.
std::vector<std::string> scan_turns(double degrees) {
    return std::vector<std::string>(9,
                                    std::string("(turn ") + (degrees < 0 ? "-40" : "40") + ")\n");
}

// The feed kick's opening with the defence line high and the catch at y 4: the move across the
// goal and the scan back, ten commands after which the keeper faces the opponents' goal at
// (-40, -5) with the ball.
void run_feed_opening(Soccer_Action& action, Test_World& world) {
    for (int n = 0; n < 10; ++n) {
        decide_and_carry_out(action, world, true);
    }
}

// After the opening, the look-around and twenty cycles without a pass.
void wait_out_the_pass(Soccer_Action& action, Test_World& world) {
    for (int n = 0; n < 22; ++n) {
        decide(action, world);
    }
}

// Where the keeper clears to from where he stands.
Angle clear_heading(Test_World& world) {
    return clear_direction(world.interface(), Act_Clear_Ball::DEFAULT_STEP,
                           Act_Clear_Ball::DEFAULT_DEPTH);
}

}  // namespace

TEST(Act_Harnel_Free_Kick_Mode, FeedsOnlyAfterOurOwnCatchThatStartedThePlayMode) {
    struct Case {
        const char* name;
        Play_Mode mode;
        Play_Mode_Reason reason;
        S_Side side;
        // Of the announcement; the play mode began in cycle 100.
        long cycle;
        bool feed;
    };
    const Case cases[] = {
        {"our catch", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
         S_Side::Our_Team, 100, true},
        {"their keeper's catch", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Goalie_Catch_Ball,
         S_Side::Opponent_Team, 100, false},
        {"our catch of an earlier cycle", Play_Mode::Our_Free_Kick,
         Play_Mode_Reason::Goalie_Catch_Ball, S_Side::Our_Team, 98, false},
        {"their foul", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Foul, S_Side::Opponent_Team, 100,
         false},
        {"their back pass", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Back_Pass,
         S_Side::Opponent_Team, 100, false},
        {"no announcement", Play_Mode::Our_Free_Kick, Play_Mode_Reason::Unknown, S_Side::Unknown,
         -1, false},
        {"goal kick", Play_Mode::Our_Goal_Kick, Play_Mode_Reason::One_of_Play_Modes,
         S_Side::Unknown, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_skill_caches();
        Test_World world(100);
        keeper_in(world, c.mode, 100);
        announce(world, c.reason, c.side, c.cycle);
        world.self(1, xy(-45, 5), Degree(0)).ball(xy(-44.5, 5));
        Act_Harnel_Free_Kick_Mode mode(world.interface());
        const Cycle first = decide(mode, world);
        EXPECT_TRUE(starts_with(first.trace, std::string(free_kick_trace) +
                                                 (c.feed ? feed_kick_trace : goal_kick_trace)))
            << first.trace;
    }
}

TEST(Act_Harnel_Free_Kick_Mode, ChoosesOnceAndEndsWithItsChoice) {
    reset_skill_caches();
    Test_World world(100);
    // After their foul far up the field, the ball not seen yet.
    keeper_in(world, Play_Mode::Our_Free_Kick, 100);
    announce(world, Play_Mode_Reason::Foul, S_Side::Opponent_Team, 100);
    world.self(1, xy(-45, 0), Degree(0)).ball(xy(20, 0), D2_Vector(), -1);
    Act_Harnel_Free_Kick_Mode mode(world.interface());
    EXPECT_FALSE(mode.finished());
    EXPECT_EQ(decide(mode, world).body(), "(turn 40)\n");
    EXPECT_FALSE(mode.finished());

    // A later announcement of our catch changes nothing: the goal kick goes on.
    announce(world, Play_Mode_Reason::Goalie_Catch_Ball, S_Side::Our_Team, 101);
    world.snapshot().game_state.play_mode_time = 101;
    world.step();
    const Cycle second = decide(mode, world);
    EXPECT_TRUE(starts_with(second.trace, std::string(free_kick_trace) + goal_kick_trace));
    EXPECT_EQ(second.body(), "(turn 40)\n");

    // Seen out of our penalty area, the ball ends the goal kick and with it the free kick.
    world.ball(xy(20, 0)).step();
    EXPECT_TRUE(mode.finished());
    EXPECT_EQ(decide(mode, world).command.command_type(), No_Command);
}

TEST(Act_Harnel_Free_Kick_Mode, ACloneGoesOnWithTheSameChoiceAtTheSameStep) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    Act_Harnel_Free_Kick_Mode mode(world.interface());
    run_feed_opening(mode, world);
    wait_out_the_pass(mode, world);
    const ref_count_ptr<Soccer_Action> copy = mode.clone();
    // No announcement any more: a fresh choice would be the goal kick.
    announce(world, Play_Mode_Reason::Unknown, S_Side::Unknown, -1);
    world.step();
    const Angle clear = clear_heading(world);
    for (Soccer_Action* action : {copy.get(), static_cast<Soccer_Action*>(&mode)}) {
        Trace_Capture trace;
        const Soccer_Composite_Command command = action->command();
        EXPECT_TRUE(starts_with(trace.text(), std::string(free_kick_trace) + feed_kick_trace));
        ASSERT_EQ(command.command_type(), Turn_Command);
        EXPECT_NEAR(command.base_command().turn_moment().degree(), clear.degree(), 1e-9);
    }
}

TEST(Act_Harnel_Goal_Kick_Mode, ScansThenWalksToTheGoalAreaCornerOnTheBallsSide) {
    struct Case {
        double ball_y;
        const char* walk;
    };
    // From (-48, 0) with the body along +x, the corner (-48, +-10.16) is a quarter turn away.
    const Case cases[] = {
        {-3, "(turn -90)\n"}, {-0.01, "(turn -90)\n"}, {0, "(turn 90)\n"}, {3, "(turn 90)\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_y);
        reset_skill_caches();
        Test_World world(100);
        keeper_in(world, Play_Mode::Our_Goal_Kick, 100);
        world.self(1, xy(-48, 0), Degree(0)).ball(xy(-47, c.ball_y));
        Act_Harnel_Goal_Kick_Mode goal_kick(world.interface());
        std::vector<std::string> scan;
        for (int n = 0; n < 9; ++n) {
            scan.push_back(decide(goal_kick, world).body());
        }
        EXPECT_EQ(scan, scan_turns(40));
        const Cycle walk = decide(goal_kick, world);
        EXPECT_EQ(walk.body(), c.walk);
        EXPECT_TRUE(starts_with(walk.trace,
                                std::string(goal_kick_trace) + "Act_Move_To_Fragment::action()\n"));
    }
}

TEST(Act_Harnel_Goal_Kick_Mode, LooksForALostBallBeforeTheWalk) {
    reset_skill_caches();
    Test_World world(100);
    keeper_in(world, Play_Mode::Our_Goal_Kick, 100);
    world.self(1, xy(-48, 0), Degree(0)).ball(xy(-47, -9.16), D2_Vector(), -3);
    Act_Harnel_Goal_Kick_Mode goal_kick(world.interface());
    for (int n = 0; n < 9; ++n) {
        decide(goal_kick, world);
    }
    EXPECT_TRUE(decide(goal_kick, world).traced("Act_Find_Ball::action()"));
    world.ball(xy(-47, -9.16)).step();
    EXPECT_EQ(decide(goal_kick, world).body(), "(turn -90)\n");
}

TEST(Act_Harnel_Goal_Kick_Mode, GoesToTheBallRecoversFacesUpTheFieldAndClears) {
    reset_skill_caches();
    Test_World world(200);
    keeper_in(world, Play_Mode::Our_Goal_Kick, 200);
    // Already at the corner of the walk, the ball 3 ahead.
    world.self(1, xy(-48, -10.16), Degree(0)).ball(xy(-45, -10.16));
    Act_Harnel_Goal_Kick_Mode goal_kick(world.interface());
    for (int n = 0; n < 9; ++n) {
        decide_and_carry_out(goal_kick, world, false);
    }
    const Cycle approach = decide(goal_kick, world);
    EXPECT_EQ(approach.command.command_type(), Dash_Command);
    EXPECT_TRUE(approach.traced("Act_Get_Ball_Fragment_Devel::action()"));

    // At the ball, but tired: he recovers first.
    world.self(1, xy(-48, -10.16), Degree(0), 1000).ball(xy(-47.5, -10.16)).step();
    EXPECT_TRUE(decide(goal_kick, world).traced("Act_Recover_Stamina::action()"));

    // Rested: he faces (-37, 0) and clears.
    world.self(1, xy(-48, -10.16), Degree(0)).step();
    const Cycle face = decide_and_carry_out(goal_kick, world, false);
    ASSERT_EQ(face.command.command_type(), Turn_Command);
    EXPECT_NEAR(face.command.base_command().turn_moment().degree(),
                std::atan2(10.16, 11.0) * 180 / Math_Extention::PI, 1e-9);
    const Cycle clear = decide(goal_kick, world);
    EXPECT_EQ(clear.command.command_type(), Kick_Command);
    EXPECT_TRUE(clear.traced("Act_Clear_Ball::action()"));

    // The ball gone from his feet but still in our penalty area: nothing left to do.
    world.ball(xy(-44, -8), xy(2, 1)).step();
    EXPECT_EQ(decide(goal_kick, world).command.command_type(), No_Command);
    EXPECT_FALSE(goal_kick.finished());
    world.ball(xy(-35, -6), xy(1.8, 0.9)).step();
    EXPECT_TRUE(goal_kick.finished());
}

TEST(Act_Harnel_Goal_Kick_Mode, TheNeckFollowsTheBallUnlessTheBodyCommandTurnsItItself) {
    reset_skill_caches();
    Test_World world(100);
    keeper_in(world, Play_Mode::Our_Goal_Kick, 100);
    world.self(1, xy(-48, 0), Degree(0)).self_neck(Degree(30)).ball(xy(-46, -5)).step();
    Act_Harnel_Goal_Kick_Mode goal_kick(world.interface());
    // The scan straightens the neck.
    EXPECT_NEAR(neck_degrees(decide(goal_kick, world).command), -30, 1e-9);
    for (int n = 0; n < 8; ++n) {
        decide(goal_kick, world);
    }
    const Soccer_Composite_Command walk = goal_kick.command();
    const Soccer_Composite_Command body(walk.base_command());
    EXPECT_NEAR(neck_degrees(walk), neck_degrees(turn_neck_face_to_ball(world.interface(), body)),
                1e-9);
    EXPECT_FALSE(std::isnan(neck_degrees(walk)));
}

TEST(Act_Harnel_Goal_Kick_Mode,
     EndsWhenTheBallIsSeenOutOfOurPenaltyAreaOrTwoCyclesAfterTheSetPlay) {
    struct Case {
        const char* name;
        Play_Mode mode;
        // Cycles since the play mode began.
        long age;
        D2_Vector ball;
        int level;
        bool finished;
    };
    const Case cases[] = {
        {"seen beyond the area line", Play_Mode::Our_Goal_Kick, 0, xy(-35.9, 0), 0, true},
        {"seen on the area line", Play_Mode::Our_Goal_Kick, 0, xy(-36, 0), 0, false},
        {"seen beside the area", Play_Mode::Our_Goal_Kick, 0, xy(-40, 20.2), 0, true},
        {"seen beside the area, minus side", Play_Mode::Our_Goal_Kick, 0, xy(-40, -20.2), 0, true},
        {"seen on the side line of the area", Play_Mode::Our_Goal_Kick, 0, xy(-40, 20.16), 0,
         false},
        {"not seen now, far away", Play_Mode::Our_Goal_Kick, 50, xy(10, 0), -1, false},
        {"a long free kick", Play_Mode::Our_Free_Kick, 50, xy(10, 0), -1, false},
        {"play on since now", Play_Mode::Play_On, 0, xy(10, 0), -1, false},
        {"play on since one cycle", Play_Mode::Play_On, 1, xy(10, 0), -1, false},
        {"play on since two cycles", Play_Mode::Play_On, 2, xy(10, 0), -1, true},
        {"their kick in", Play_Mode::Opponent_Kick_In, 5, xy(-40, 0), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        keeper_in(world, c.mode, 100 - c.age);
        world.self(1, xy(-48, 0), Degree(0)).ball(c.ball, D2_Vector(), c.level);
        Act_Harnel_Goal_Kick_Mode goal_kick(world.interface());
        EXPECT_EQ(goal_kick.finished(), c.finished);
    }
}

TEST(Act_Harnel_Feed_Kick_Mode, MovesToTheOtherSideOfTheGoalWithScansThenLooksAround) {
    struct Case {
        double catch_y;
        double defense_line;
        bool first_scan;
        const char* move;
        double scan;
    };
    const Case cases[] = {
        {4, -30, true, "(move -40 -5)\n", -40}, {4, -20, false, "(move -40 -5)\n", -40},
        {-4, -30, true, "(move -40 5)\n", 40},  {-4, -20, false, "(move -40 5)\n", 40},
        {0, -25, true, "(move -40 -5)\n", -40}, {-0.01, -24.9, false, "(move -40 5)\n", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.catch_y << " " << c.defense_line);
        reset_skill_caches();
        Test_World world(300);
        after_our_catch(world, xy(-50, c.catch_y), c.defense_line);
        Act_Harnel_Feed_Kick_Mode feed(world.interface());
        std::vector<std::string> expected;
        if (c.first_scan) {
            expected = scan_turns(-40);
        }
        expected.push_back(c.move);
        for (const std::string& turn : scan_turns(c.scan)) {
            expected.push_back(turn);
        }
        std::vector<std::string> sent;
        for (std::size_t n = 0; n < expected.size(); ++n) {
            sent.push_back(decide_and_carry_out(feed, world, true).body());
        }
        EXPECT_EQ(sent, expected);
        // Facing the opponents' goal already, he looks around at once.
        const Cycle look = decide(feed, world);
        EXPECT_TRUE(
            starts_with(look.trace, feed_kick_trace + std::string("Act_Get_Info::action()")))
            << look.trace;
    }
}

TEST(Act_Harnel_Feed_Kick_Mode, RecoversStaminaFirst) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    world.self(1, xy(-50, 4), Degree(0), 1000).step();
    Act_Harnel_Feed_Kick_Mode feed(world.interface());
    EXPECT_TRUE(decide(feed, world).traced("Act_Recover_Stamina::action()"));
}

TEST(Act_Harnel_Feed_Kick_Mode, TheNeckLooksAlongTheBody) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    world.self_neck(Degree(30)).step();
    Act_Harnel_Feed_Kick_Mode feed(world.interface());
    const Cycle move = decide(feed, world);
    EXPECT_EQ(move.body(), "(move -40 -5)\n");
    EXPECT_NEAR(neck_degrees(move.command), -30, 1e-9);
}

TEST(Act_Harnel_Feed_Kick_Mode, TheLookAroundLastsTenCyclesAtMost) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    Act_Harnel_Feed_Kick_Mode feed(world.interface());
    run_feed_opening(feed, world);
    // The look-around starts in this cycle, facing the opponents' goal.
    EXPECT_TRUE(decide(feed, world).traced("Act_Get_Info::action()"));
    // Then turned away, and the turns never carried out.
    world.self(1, xy(-40, -5), Degree(90)).step();
    // Each cycle by the action that answered for the feed kick.
    std::vector<std::string> answers;
    for (int n = 0; n < 10; ++n) {
        const std::string trace = decide(feed, world).trace;
        const std::size_t second = trace.find('\n') + 1;
        answers.push_back(trace.substr(second, trace.find('\n', second) - second));
    }
    // The second look, eight cycles of turning, and from the tenth cycle on the decisions after
    // the look-around, which ask the pass-course table first.
    const std::string info = "Act_Get_Info::action()";
    const std::string face = "Act_Face_To::action()";
    EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.end() - 1),
              (std::vector<std::string>{info, face, face, face, face, face, face, face, face}));
    EXPECT_NE(answers.back(), info);
    EXPECT_NE(answers.back(), face);
}

TEST(Act_Harnel_Feed_Kick_Mode, PassesAsSoonAsTheTableFindsAReceiver) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    world.teammate(2, xy(-30, -20)).teammate(3, xy(-25, 10));
    Act_Harnel_Feed_Kick_Mode feed(world.interface());
    run_feed_opening(feed, world);
    decide(feed, world);
    decide(feed, world);
    const long now = world.interface().time().time;
    const Cycle pass = decide(feed, world);
    EXPECT_EQ(pass.command.command_type(), Kick_Command);
    EXPECT_TRUE(pass.traced(std::to_string(now) + ": Pass(3)\n")) << pass.trace;
}

TEST(Act_Harnel_Feed_Kick_Mode, WithoutAPassForTwentyCyclesHeAimsAndClears) {
    reset_skill_caches();
    Test_World world(300);
    after_our_catch(world, xy(-50, 4));
    Act_Harnel_Feed_Kick_Mode feed(world.interface());
    run_feed_opening(feed, world);
    decide(feed, world);
    decide(feed, world);
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        const Cycle idle = decide(feed, world);
        EXPECT_TRUE(idle.traced("Act_Get_Info::action()"));
        EXPECT_FALSE(idle.traced("Act_Clear_Ball::action()"));
    }
    const Angle clear = clear_heading(world);
    const Cycle aim = decide_and_carry_out(feed, world, true);
    ASSERT_EQ(aim.command.command_type(), Turn_Command);
    EXPECT_NEAR(aim.command.base_command().turn_moment().degree(), clear.degree(), 1e-9);
    const Cycle kick = decide(feed, world);
    EXPECT_EQ(kick.command.command_type(), Kick_Command);
    EXPECT_TRUE(kick.traced("Act_Clear_Ball::action()"));
}

TEST(Act_Harnel_Feed_Kick_Mode, TurnsToTheClearDirectionOnlyWhenTwoAndAHalfDegreesOff) {
    struct Case {
        double off;
        bool turns;
    };
    const Case cases[] = {{2.0, false}, {-2.4, false}, {2.5, true}, {-2.5, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        reset_skill_caches();
        Test_World world(300);
        after_our_catch(world, xy(-50, 4));
        Act_Harnel_Feed_Kick_Mode feed(world.interface());
        run_feed_opening(feed, world);
        wait_out_the_pass(feed, world);
        const Angle clear = clear_heading(world);
        world.self(1, xy(-40, -5), clear + Degree(c.off)).step();
        const Cycle next = decide(feed, world);
        EXPECT_EQ(next.command.command_type(), c.turns ? Turn_Command : Kick_Command);
        EXPECT_EQ(next.traced("Act_Clear_Ball::action()"), !c.turns);
    }
}

TEST(Act_Harnel_Feed_Kick_Mode, EndsWhenTheBallHasLeftHisHands) {
    struct Case {
        double distance;
        bool finished;
    };
    const Case cases[] = {{0.5, false}, {1.999, false}, {2.0, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Test_World world(300);
        // At the origin, so that the distance is exactly the reach.
        world.self(1, xy(0, 0), Degree(0)).ball(xy(0, c.distance));
        Act_Harnel_Feed_Kick_Mode feed(world.interface());
        EXPECT_EQ(feed.finished(), c.finished);
    }
}
