/*
 * Tests the get-ball search and its caches. get_ball_fragment_devel_search answers, for one cycle,
 * the cycles needed to reach the ball and the first command to send. The cache_update functions
 * keep the first reachable cycle with its point and command, reused until the key or the game time
 * changes. The forward cache keeps a later reachable cycle and falls back to the standard one when
 * opponents leave no look. reset_get_ball_caches runs with each world so stored results from an
 * earlier case are not reused. The two actions send the cached command once.
 */
#include "skills/get_ball_fragment.h"

#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The distance a negative reach stands for, 1.035.
const double kickable = 1.085 - 0.05;

// Us at the origin facing +x in play, at full stamina, the caches forgotten.
void plain_world(Test_World& world, const D2_Vector& self_at = xy(0, 0),
                 double stamina = default_server_param().stamina_max()) {
    world.play_mode(Play_Mode::Play_On).self(7, self_at, Degree(0), stamina);
    // The caches outlive each Test_World, so they are cleared whenever a world is set up.
    reset_get_ball_caches();
}

// A ball rolling at 2.0 along +x from 10 behind us: we can have it first at cycle 4, and it
// stays reachable from then on; its speed along x is above 0.5 up to cycle 22.
void passing_ball_world(Test_World& world, const D2_Vector& self_at) {
    plain_world(world, self_at);
    // The ball starts 10 behind self and rolls at 2.0 along +x.
    world.ball(self_at + xy(-10, 0), xy(2.0, 0));
}

bool starts_with(const std::string& text, const std::string& start) {
    // compare returns 0 only when text begins with start; a shorter text never matches.
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

TEST(Get_Ball_Fragment_Devel_Cache, RecomputesOnlyForAnotherKeyOrCycle) {
    struct Case {
        const char* name;
        double reach;
        bool dash_to_ball_point;
        bool allow_back_dash;
        Game_Time time;
        bool recomputes;
    };
    // -1 and the kickable distance share one key, and a reach 0.0005 larger still hits while
    // 0.0015 larger misses. Either flag, a new cycle, or only the stopped counter changing each
    // force a recompute.
    const Case cases[] = {
        {"same key", -1.0, false, true, {10, 0}, false},
        {"the kickable distance", kickable, false, true, {10, 0}, false},
        {"reach 0.0005 more", kickable + 0.0005, false, true, {10, 0}, false},
        {"reach 0.0015 more", kickable + 0.0015, false, true, {10, 0}, true},
        {"dash to the ball point", -1.0, true, true, {10, 0}, true},
        {"no back dash", -1.0, false, false, {10, 0}, true},
        {"next cycle", -1.0, false, true, {11, 0}, true},
        {"stopped counter only", -1.0, false, true, {10, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        plain_world(world);
        world.ball(xy(5, 3), xy(0.5, 0));
        const Field_Recog_Interface& interface = world.interface();
        const long first = get_ball_fragment_devel_step(interface, -1.0, false, true);
        world.time(c.time.time, c.time.stopped).step();
        Trace_Capture trace;
        const long second = get_ball_fragment_devel_step(interface, c.reach, c.dash_to_ball_point,
                                                         c.allow_back_dash);
        if (c.recomputes) {
            EXPECT_TRUE(starts_with(trace.text(), "Get_Ball_Fragment_Devel(cache)\n"));
        } else {
            // A hit writes no trace and returns the stored step.
            EXPECT_EQ(trace.text(), "");
            EXPECT_EQ(second, first);
        }
    }
}

TEST(Get_Ball_Fragment_Devel_Cache, AHitGivesTheStoredPointWithItsTraceOnly) {
    Test_World world(10);
    plain_world(world);
    world.ball(xy(2, 0));
    const Field_Recog_Interface& interface = world.interface();
    get_ball_fragment_devel_step(interface, -1.0, false, true);
    Trace_Capture trace;
    const D2_Vector point = get_ball_fragment_devel_point(interface, -1.0, false, true);
    // Even on a hit the point query traces the stored gettable point.
    EXPECT_EQ(trace.text(), "gettable_point = [2,0]\n");
    EXPECT_EQ(point.x(), 2);
}

TEST(Get_Ball_Fragment_Devel_Cache, StoresTheFirstReachableCycleWithItsPointAndCommand) {
    Test_World world(10);
    passing_ball_world(world, xy(10, 0));
    const Field_Recog_Interface& interface = world.interface();
    const Get_Ball_Cache& cache =
        get_ball_fragment_devel_cache_update(interface, -1.0, false, true);
    // The ball first becomes ours at cycle 4, as passing_ball_world states.
    ASSERT_EQ(cache.step, 4);
    for (int t = 0; t < 4; ++t) {
        // A search for any earlier cycle needs more cycles than it has, so it fails.
        EXPECT_GT(get_ball_fragment_devel_search(interface, t, -1.0, false, true, nullptr), t);
    }
    Soccer_Command command;
    EXPECT_LE(get_ball_fragment_devel_search(interface, 4, -1.0, false, true, &command), 4);
    EXPECT_EQ(make_command_message(cache.command), make_command_message(command));
    // The stored point is the ball's predicted position at the stored cycle.
    EXPECT_EQ(cache.gettable_point.x(), interface.ball_predict_point(4).x());
    EXPECT_EQ(cache.gettable_point.y(), interface.ball_predict_point(4).y());
}

TEST(Get_Ball_Fragment_Devel_Search, ClassifiesTheWayToTheBall) {
    struct Case {
        const char* name;
        D2_Vector ball;
        double reach;
        bool allow_back_dash;
        Play_Mode mode;
        double stamina;
        const char* approach;
        Command_Type command;
    };
    const double full = default_server_param().stamina_max();
    const auto at = [](double distance, double degrees) {
        return D2_Vector(D2_Vector::Pole, distance, Degree(degrees));
    };
    // Forward dashes are accepted within 27.5 degrees at 10 m and 30.5 at 28 m, and past 90 at 90
    // m. A backward dash needs play on, allow_back_dash and stamina at least 1751. Reach 6 admits
    // a ball 10 behind, but not 10.5.
    const Case cases[] = {
        {"ahead", xy(5, 0), -1, true, Play_Mode::Play_On, full, "straight forward", Dash_Command},
        {"within 27.5 degrees", at(10, 27), -1, true, Play_Mode::Play_On, full, "straight forward",
         Dash_Command},
        {"beyond 27.5 degrees", at(10, 28), -1, true, Play_Mode::Play_On, full, "turn needed",
         Turn_Command},
        {"within 30.5 degrees at 28 m", at(28, 30), -1, true, Play_Mode::Play_On, full,
         "straight forward", Dash_Command},
        {"beside", xy(0, 5), -1, true, Play_Mode::Play_On, full, "turn needed", Turn_Command},
        {"close behind", xy(-1.5, 0), -1, true, Play_Mode::Play_On, full, "straight backward",
         Dash_Command},
        {"close behind, no back dash", xy(-1.5, 0), -1, false, Play_Mode::Play_On, full,
         "turn needed", Turn_Command},
        {"close behind, not in play", xy(-1.5, 0), -1, true, Play_Mode::Our_Free_Kick, full,
         "turn needed", Turn_Command},
        {"close behind, tired", xy(-1.5, 0), -1, true, Play_Mode::Play_On, 1750.5, "turn needed",
         Turn_Command},
        {"close behind, just fresh enough", xy(-1.5, 0), -1, true, Play_Mode::Play_On, 1751,
         "straight backward", Dash_Command},
        {"behind at 10, reach 6", xy(-10, 0), 6, true, Play_Mode::Play_On, full,
         "straight backward", Dash_Command},
        {"behind at 10.5, reach 6", xy(-10.5, 0), 6, true, Play_Mode::Play_On, full, "turn needed",
         Turn_Command},
        // Past 87.5 m the dash tolerance exceeds 90 degrees.
        {"90 m at 91 degrees", at(90, 91), -1, false, Play_Mode::Play_On, full, "straight forward",
         Dash_Command},
        {"80 m at 91 degrees", at(80, 91), -1, false, Play_Mode::Play_On, full, "turn needed",
         Turn_Command},
        {"90 m at -91 degrees", at(90, -91), -1, false, Play_Mode::Play_On, full,
         "straight forward", Dash_Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        plain_world(world, xy(0, 0), c.stamina);
        world.play_mode(c.mode).ball(c.ball);
        const Field_Recog_Interface& interface = world.interface();
        Soccer_Command command;
        Trace_Capture trace;
        // Cycle 0 with the command requested: the trace opens with the cache marker, the cycle and
        // the approach chosen.
        get_ball_fragment_devel_search(interface, 0, c.reach, false, c.allow_back_dash, &command);
        EXPECT_TRUE(
            starts_with(trace.text(),
                        std::string("Get_Ball_Fragment_Devel(cache)\nt = 0\n") + c.approach + "\n"))
            << trace.text();
        ASSERT_EQ(command.command, c.command);
        if (std::string(c.approach) == "straight backward") {
            // A backward dash is sent as negative power.
            EXPECT_LT(command.dash_power(), 0);
        }
    }
}

TEST(Get_Ball_Fragment_Devel_Search, CountsAtMostTwoTurns) {
    struct Case {
        D2_Vector velocity;
        D2_Vector ball;
        long turns;
        long turn_step;
    };
    const SServer_Param& param = default_server_param();
    // Straight behind at speed 1.0 takes three turns; beside at rest one.
    const Case cases[] = {{xy(1.0, 0), xy(-5, 0), 3, 2}, {xy(0, 0), xy(0, 5), 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn_step);
        Test_World world(10);
        plain_world(world);
        world.self_velocity(c.velocity).ball(c.ball);
        ASSERT_EQ(param.n_step_to_turn(c.ball.theta(), c.velocity.r()), c.turns);
        const Field_Recog_Interface& interface = world.interface();
        Soccer_Command command;
        Trace_Capture trace;
        const int spend = get_ball_fragment_devel_search(interface, 0, -1, false, false, &command);
        EXPECT_NE(trace.text().find("\nturn_step = " + std::to_string(c.turn_step) + "\n"),
                  std::string::npos);
        // Cycles spent are the turns plus the dashes over the distance less the kickable distance
        // plus 0.2.
        EXPECT_EQ(spend, c.turn_step + param.n_step_to_reach(c.ball.r() - kickable + 0.2));
        ASSERT_EQ(command.command, Turn_Command);
        // The turn moment is the ball's angle times (1 + 5 × speed), clamped to ±180. Beside at
        // rest gives 90 × 1 = 90; straight behind at 1.0 gives 180 × 6, clamped to 180 in
        // magnitude.
        const double moment = Radian(normalize_angle(c.ball.theta().radian(), true)).degree() *
                              (1 + 5 * c.velocity.r());
        EXPECT_NEAR(command.turn_moment().degree(), std::max(-180.0, std::min(180.0, moment)),
                    1e-9);
    }
}

TEST(Get_Ball_Fragment_Devel_Search, ABallWithinReachNeedsNoDashCycles) {
    struct Case {
        bool dash_to_ball_point;
        double power;
    };
    // 0.5 ahead: the dash covers 0.5, or stops the collision distance 0.585 short of the ball.
    const Case cases[] = {{true, 0.5 / 0.006}, {false, (0.5 - 0.585) / 0.006}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dash_to_ball_point);
        Test_World world(10);
        plain_world(world);
        world.ball(xy(0.5, 0));
        const Field_Recog_Interface& interface = world.interface();
        Soccer_Command command;
        EXPECT_EQ(
            get_ball_fragment_devel_search(interface, 0, -1, c.dash_to_ball_point, true, &command),
            0);
        ASSERT_EQ(command.command, Dash_Command);
        EXPECT_NEAR(command.dash_power(), c.power, 1e-9);
        EXPECT_EQ(get_ball_fragment_devel_step(interface, -1, c.dash_to_ball_point, true), 0);
    }
}

TEST(Get_Ball_Fragment_Devel_Cache, ABallBeyondNumbersIsNotReachableAndGetsNoNumbersSent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One past the half-time cycles marks a ball never reached.
    const long not_reachable = default_server_param().half_time_cycles() + 1;
    // A ball far out, one with NaN x and one at 1e200 each must give that mark and a command with
    // no nan or inf in its text.
    for (const D2_Vector& ball : {xy(1e12, 0), xy(nan, 0), xy(1e200, 1e200)}) {
        SCOPED_TRACE(ball.x());
        Test_World world(10);
        plain_world(world);
        world.ball(ball);
        const Field_Recog_Interface& interface = world.interface();
        for (const Get_Ball_Cache* cache :
             {&get_ball_fragment_devel_cache_update(interface, -1, false, true),
              &get_ball_forward_cache_update(interface, -1, false, true)}) {
            EXPECT_EQ(cache->step, not_reachable);
            const std::string text = make_command_message(cache->command);
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
    }
}

TEST(Get_Ball_Forward_Cache, KeepsTheLastReachablePointInsideTheFieldAndMovingForward) {
    struct Case {
        const char* name;
        D2_Vector self;
        int step;
    };
    // With self at y ±32 the forward cache gives only the standard cycle 4, while y ±31.9 reaches
    // 22.
    const Case cases[] = {
        // Past cycle 22 the ball is slower than 0.5 along x.
        {"mid-field", xy(10, 0), 22},
        // From cycle 16 on the ball lies beyond x 50.5.
        {"near the goal line", xy(40, 0), 15},
        {"inside the left touch line", xy(10, 31.9), 22},
        {"on the left touch line less 2", xy(10, 32), 4},
        {"on the right touch line less 2", xy(10, -32), 4},
        {"inside the right touch line", xy(10, -31.9), 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        passing_ball_world(world, c.self);
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        const Get_Ball_Cache& cache = get_ball_forward_cache_update(interface, -1, false, true);
        EXPECT_EQ(cache.step, c.step);
        EXPECT_EQ(cache.gettable_point.x(), interface.ball_predict_point(c.step).x());
        Soccer_Command command;
        get_ball_forward_search(interface, c.step, -1, false, true, &command);
        EXPECT_EQ(make_command_message(cache.command), make_command_message(command));
        // Nobody else on the field leaves the longest look.
        const std::string text = trace.text();
        const std::size_t diff = text.find("diff = ");
        ASSERT_NE(diff, std::string::npos);
        // With no other player the look ahead is its maximum, 30.
        EXPECT_EQ(text.substr(diff, text.find('\n', diff) - diff), "diff = 30");
        // The standard unit answered on the way, for the default key.
        EXPECT_EQ(get_ball_fragment_devel_cache_update(interface, -1, false, true).step, 4);
    }
}

TEST(Get_Ball_Forward_Cache, OpponentsShortenTheLook) {
    struct Case {
        const char* name;
        D2_Vector opponent;
        bool leaves_no_look;
    };
    // Our first reachable cycle is 4; the opponent's access step less 7 is the look.
    const Case cases[] = {{"at the ball", xy(0, 0.5), true}, {"on its path", xy(25, 3), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        passing_ball_world(world, xy(10, 0));
        world.opponent(3, c.opponent);
        const Field_Recog_Interface& interface = world.interface();
        long opponent_step = 0;
        // Only the opponent step is wanted, with the same max step -1 and min accuracy -50 as the
        // break-line simulations.
        interface.player_set_ball_access_step({interface.opponent(3)}, nullptr, nullptr,
                                              &opponent_step, nullptr, -1, -50);
        const long diff = std::min(opponent_step - 4 - 3, 30L);
        ASSERT_EQ(diff <= 0, c.leaves_no_look);
        const Get_Ball_Cache& forward = get_ball_forward_cache_update(interface, -1, false, true);
        if (c.leaves_no_look) {
            const Get_Ball_Cache& standard =
                get_ball_fragment_devel_cache_update(interface, -1, false, true);
            EXPECT_EQ(forward.step, standard.step);
            EXPECT_EQ(forward.gettable_point.x(), standard.gettable_point.x());
            EXPECT_EQ(make_command_message(forward.command),
                      make_command_message(standard.command));
        } else {
            EXPECT_LT(diff, 22 - 4);
            // The forward step is the standard 4 plus the look, which stays below the 22 the ball
            // allows alone.
            EXPECT_EQ(forward.step, 4 + diff);
        }
    }
}

TEST(Get_Ball_Forward_Cache, AHitWritesNothing) {
    Test_World world(10);
    passing_ball_world(world, xy(10, 0));
    const Field_Recog_Interface& interface = world.interface();
    get_ball_forward_step(interface, -1, false, true);
    Trace_Capture trace;
    // A reach 0.0005 above kickable is the same key, so the stored 22 comes back without tracing.
    EXPECT_EQ(get_ball_forward_step(interface, kickable + 0.0005, false, true), 22);
    EXPECT_EQ(trace.text(), "");
}

namespace {

// A ball at 1.03, inside 1.035, makes the action finished from construction. At 1.04 it sends one
// dash, the cached command, and is then finished. A clone made before that command stays
// unfinished.
template <typename Action>
void expect_one_step_action_toward_the_ball(
    const char* trace_line,
    const Get_Ball_Cache& (*cache_update)(const Field_Recog_Interface&, double, bool, bool)) {
    Test_World world(10);
    plain_world(world);
    world.ball(xy(1.03, 0));
    const Field_Recog_Interface& interface = world.interface();
    // A negative reach is the kickable distance, 1.035.
    Action within(interface, -1.0, false, true);
    EXPECT_TRUE(within.finished());

    world.ball(xy(1.04, 0)).step();
    reset_get_ball_caches();
    Action action(interface, -1.0, false, true);
    const ref_count_ptr<Soccer_Action> fresh_clone = action.clone();
    EXPECT_FALSE(action.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command command = action.command();
    EXPECT_TRUE(starts_with(trace.text(), trace_line));
    EXPECT_TRUE(action.finished());
    EXPECT_FALSE(fresh_clone->finished());
    EXPECT_EQ(make_command_message(command.base_command()),
              make_command_message(cache_update(interface, -1.0, false, true).command));
    EXPECT_EQ(command.command_type(), Dash_Command);
}

}  // namespace

TEST(Act_Get_Ball_Fragment_Devel, GivesTheStandardCommandOnceUnlessTheBallIsWithinReach) {
    expect_one_step_action_toward_the_ball<Act_Get_Ball_Fragment_Devel>(
        "Act_Get_Ball_Fragment_Devel::action()\n", &get_ball_fragment_devel_cache_update);
}

TEST(Act_Get_Ball_Forward_Fragment, GivesTheForwardCommandOnceUnlessTheBallIsWithinReach) {
    expect_one_step_action_toward_the_ball<Act_Get_Ball_Forward_Fragment>(
        "Act_Get_Ball_Forward_Fragment::action()\n", &get_ball_forward_cache_update);
}
