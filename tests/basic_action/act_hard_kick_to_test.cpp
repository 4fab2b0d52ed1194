/*
 * Checks Act_Hard_Kick_To and hard_kick_plan, which kick the ball at full power toward a direction
 * or a point. The ball is first placed 0.9 ahead, or stopped first when its motion would bend the
 * kick, unless one hard kick from where it lies is faster already. Each test puts the agent at the
 * origin facing +x with the ball on the x-axis, calls command() cycle by cycle while moving the
 * world by hand, and reads power and direction through kick_of. hard_kick_plan predicts the ball
 * velocity that results and counts the cycles of kicking it takes.
 */
#include "basic_action/act_hard_kick_to.h"

#include "basic_action/act_single_hard_kick_to.h"
#include "kick_expectations.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The kick model's share of the power that reaches a ball at that distance straight ahead.
double effectiveness_ahead(double distance) { return 1 - 0.25 * (distance - 0.385) / 0.7; }

// The ball's speed from a full-power kick at that distance straight ahead.
double hard_accel(double distance) { return 1.6 * effectiveness_ahead(distance); }

// We stand at the origin facing +x; the ball lies at (ball_x, 0) with its velocity.
void set_up(Test_World& world, double ball_x, const D2_Vector& ball_velocity = D2_Vector(),
            const D2_Vector& self_velocity = D2_Vector()) {
    world.play_mode(Play_Mode::Play_On);
    world.self(8, xy(0, 0)).self_velocity(self_velocity).ball(xy(ball_x, 0), ball_velocity);
}

struct Kick {
    double power;
    double direction;
};

// -1000 is no power or direction that a kick here can have, so a wrong command type also fails the
// checks that follow.
Kick kick_of(const Soccer_Composite_Command& command) {
    EXPECT_EQ(command.command_type(), Kick_Command);
    if (command.command_type() != Kick_Command) {
        return Kick{-1000, -1000};
    }
    return Kick{command.base_command().kick_power(),
                command.base_command().kick_direction().degree()};
}

}  // namespace

TEST(Act_Hard_Kick_To, PlacesTheBallAheadOfUsThenKicksItHard) {
    Test_World world;
    set_up(world, 0.5);
    Act_Hard_Kick_To kick(world.interface(), Degree(0));
    // To (0.9, 0): a speed of 0.4 from the ball at 0.5.
    const Kick placing = kick_of(kick.command());
    // 0.4 / 0.016 is 25, and divided by effectiveness_ahead(0.5) it gives about 26.07.
    EXPECT_NEAR(placing.power, 0.4 / 0.016 / effectiveness_ahead(0.5), 1e-9);
    EXPECT_NEAR(placing.direction, 0, 1e-9);
    EXPECT_FALSE(kick.finished());

    // Whatever the ball does then, the hard kick follows.
    world.ball(xy(0.9, 0), xy(0, 0.3)).next_cycle();
    const Kick hard = kick_of(kick.command());
    EXPECT_DOUBLE_EQ(hard.power, 100);
    EXPECT_TRUE(kick.finished());
}

TEST(Act_Hard_Kick_To, KicksHardAtOnceWhenOneKickIsFaster) {
    // The ball already rolls along the course: one hard kick gives 0.5 + 1.534, two give about
    // 0.4 + 1.306.
    Test_World world;
    set_up(world, 0.5, xy(0.5, 0));
    Act_Hard_Kick_To kick(world.interface(), xy(30, 0));
    const Kick hard = kick_of(kick.command());
    EXPECT_DOUBLE_EQ(hard.power, 100);
    EXPECT_NEAR(hard.direction, 0, 1e-9);
    EXPECT_TRUE(kick.finished());
}

TEST(Act_Hard_Kick_To, KicksHardAtOnceWithOneTouchOrAnOpponentNearTheBall) {
    struct Case {
        Play_Mode mode;
        // Of an opponent (number 1 to 11), a player of unknown side (0) or a teammate (-1).
        int who;
        double distance;
        bool at_once;
    };
    // Kick-ins and corner kicks kick hard at once and free kicks do not; in play, an opponent or
    // unknown player up to 3.0 from the ball forces it (3.01 does not), and a teammate at 1.0 does
    // not.
    const Case cases[] = {
        {Play_Mode::Our_Kick_In, 1, 100, true},    {Play_Mode::Our_Corner_Kick, 1, 100, true},
        {Play_Mode::Our_Free_Kick, 1, 100, false}, {Play_Mode::Play_On, 5, 3.0, true},
        {Play_Mode::Play_On, 5, 3.01, false},      {Play_Mode::Play_On, 0, 3.0, true},
        {Play_Mode::Play_On, -1, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.mode) << " " << c.who << " " << c.distance);
        Test_World world;
        set_up(world, 0.5);
        world.play_mode(c.mode);
        // (0.5, -distance) lies exactly distance from the ball at (0.5, 0).
        const D2_Vector at = xy(0.5, -c.distance);
        if (c.who > 0) {
            world.opponent(c.who, at, -10);
        } else if (c.who == 0) {
            world.unknown_player(at, -10);
        } else {
            world.teammate(2, at);
        }
        Act_Hard_Kick_To kick(world.interface(), Degree(0));
        const Kick first = kick_of(kick.command());
        EXPECT_EQ(first.power == 100, c.at_once);
        EXPECT_EQ(kick.finished(), c.at_once);
    }
}

TEST(Act_Hard_Kick_To, OpponentsNeverSeenAreNotNearTheBall) {
    // Never seen, they stand nowhere, not at the origin of their empty estimates.
    Test_World world;
    set_up(world, 0.5);
    // Opponent 1's entry is replaced by a default Player_Info, and the first kick still only
    // places the ball (power below 100).
    world.snapshot().opponent[0] = test_world::Player_Info();
    Act_Hard_Kick_To kick(world.interface(), Degree(0));
    EXPECT_LT(kick_of(kick.command()).power, 100);
}

TEST(Act_Hard_Kick_To, StopsABallWhoseMotionBendsTheHardKickByFiveDegrees) {
    // For a ball at (0.5, 0): the first speed across that bends the hard kick by 5 degrees.
    for (const kick_expectations::Bending_Case& c : kick_expectations::bending_cases(
             default_server_param().kick_accel(100, 0.5, Angle()), Degree(5))) {
        SCOPED_TRACE(c.speed);
        Test_World world;
        set_up(world, 0.5, xy(0, c.speed));
        Act_Hard_Kick_To kick(world.interface(), Degree(0));
        Trace_Capture trace;
        const Kick first = kick_of(kick.command());
        // The stop is recognized from its trace line and, below, from a kick straight at -90.
        const bool traced = trace.text().find("\ncan't kick by single\n") != std::string::npos;
        EXPECT_EQ(traced, c.stops);
        // The stop kicks straight against the motion.
        EXPECT_EQ(std::fabs(first.direction + 90) < 1e-9, c.stops);
        EXPECT_FALSE(kick.finished());
    }
}

TEST(Act_Hard_Kick_To, StopsThenPlacesThenKicksHard) {
    Test_World world;
    set_up(world, 0.5, xy(0, 0.2));
    Act_Hard_Kick_To kick(world.interface(), Degree(0));
    EXPECT_NEAR(kick_of(kick.command()).direction, -90, 1e-9);
    // Slowed, not stopped: the stop goes on.
    world.ball(xy(0.5, 0.02), xy(0, 0.1)).next_cycle();
    EXPECT_NEAR(kick_of(kick.command()).direction, -90, 1e-9);
    world.ball(xy(0.5, 0), xy(0, 0)).next_cycle();
    EXPECT_LT(kick_of(kick.command()).power, 100);
    world.ball(xy(0.9, 0), xy(0, 0)).next_cycle();
    EXPECT_DOUBLE_EQ(kick_of(kick.command()).power, 100);
    EXPECT_TRUE(kick.finished());
}

TEST(Act_Hard_Kick_To, AnOpponentComingNearCutsAStopShort) {
    Test_World world;
    set_up(world, 0.5, xy(0, 0.2));
    Act_Hard_Kick_To kick(world.interface(), Degree(0));
    EXPECT_NEAR(kick_of(kick.command()).direction, -90, 1e-9);
    // The clone keeps the stop under way; an opponent at (2, 2), 2.5 from the ball, then cuts it
    // short with a hard kick.
    const ref_count_ptr<Soccer_Action> copy = kick.clone();
    world.opponent(3, xy(2, 2)).next_cycle();
    EXPECT_DOUBLE_EQ(kick_of(copy->command()).power, 100);
    EXPECT_TRUE(copy->finished());
}

TEST(Act_Hard_Kick_To, FinishedOnceTheBallIsOutOfReach) {
    Test_World world;
    // At 1.11 the ball is out of reach, so finished() is true before any command.
    set_up(world, 1.11);
    Act_Hard_Kick_To kick(world.interface(), Degree(0));
    EXPECT_TRUE(kick.finished());
}

TEST(Act_Hard_Kick_To, TracesItsTarget) {
    Test_World world;
    set_up(world, 0.5, xy(0.5, 0));
    Act_Hard_Kick_To kick(world.interface(), xy(30, 0));
    Trace_Capture trace;
    kick.command();
    const std::string start = "Act_Hard_Kick_To::action()\nHard_Kick_To: kick to [30,0]\n";
    EXPECT_EQ(trace.text().substr(0, start.size()), start);
}

TEST(Hard_Kick_Plan, CountsTheCyclesOfKicking) {
    struct Case {
        D2_Vector ball_velocity;
        Play_Mode mode;
        int count;
    };
    // One cycle for a rolling ball or a corner kick, three for stop, place and kick, and two for
    // place and kick; except at two, the plan equals single_hard_kick_velocity.
    const Case cases[] = {
        {xy(0.5, 0), Play_Mode::Play_On, 1},
        {xy(0, 0), Play_Mode::Our_Corner_Kick, 1},
        {xy(0, 0.2), Play_Mode::Play_On, 3},
        {xy(0, 0), Play_Mode::Play_On, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Test_World world;
        set_up(world, 0.5, c.ball_velocity);
        world.play_mode(c.mode);
        int count = 0;
        const D2_Vector planned = hard_kick_plan(world.interface(), Degree(0), &count);
        EXPECT_EQ(count, c.count);
        if (c.count != 2) {
            const D2_Vector single = single_hard_kick_velocity(world.interface(), Degree(0));
            EXPECT_DOUBLE_EQ(planned.x(), single.x());
            EXPECT_DOUBLE_EQ(planned.y(), single.y());
        }
    }
}

TEST(Hard_Kick_Plan, PredictsTheHardKickFromWhereThePlacingLeavesBallAndSelf) {
    Test_World world;
    set_up(world, 0.5);
    int count = 0;
    const D2_Vector planned = hard_kick_plan(world.interface(), xy(30, 0), &count);
    EXPECT_EQ(count, 2);
    // Placed at (0.9, 0) with 0.4, kept at 0.376, then a hard kick 0.9 ahead.
    EXPECT_NEAR(planned.x(), 0.4 * 0.94 + hard_accel(0.9), 1e-9);
    EXPECT_NEAR(planned.y(), 0, 1e-9);
    // A null count pointer is accepted and gives the same plan.
    EXPECT_EQ(hard_kick_plan(world.interface(), xy(30, 0), nullptr).x(), planned.x());
}

TEST(Hard_Kick_Plan, TheTwoKickPredictionIsCappedAtTheLargestBallSpeed) {
    // Running at 1.0, we place the ball 1.5 ahead: 1.5 * 0.94 + 1.306 would be 2.716.
    Test_World world;
    set_up(world, 0.4, D2_Vector(), xy(1, 0));
    int count = 0;
    const D2_Vector planned = hard_kick_plan(world.interface(), Degree(0), &count);
    EXPECT_EQ(count, 2);
    // The sum of 2.716 is cut down to 2.7 while the direction stays 0.
    EXPECT_NEAR(planned.r(), 2.7, 1e-12);
    EXPECT_NEAR(planned.theta().degree(), 0, 1e-9);
}
