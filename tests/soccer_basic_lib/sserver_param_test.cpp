/*
 * Checks the SServer_Param formulas for dashing, stamina, turning, kicking, ball and player
 * motion, observation ranges and start positions against numbers worked out from the default
 * server values. It also checks that kick_power_rate, stamina_max and stamina_inc_max, set through
 * set_server_param or set_dynamic_values, reach every instance at once. Because those three values
 * are static and shared by all tests in the process, the fixture saves them before each test and
 * writes them back after it. A test that changes them therefore cannot shift another test's
 * expected numbers.
 */
#include "soccer_basic_lib/sserver_param.h"

#include "soccer_basic_lib/player_param_info.h"
#include "soccer_basic_lib/server_param_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double pi = Math_Extention::PI;

// The process-wide values are shared by every test: each test restores what it found.
class SServer_Param_Test : public testing::Test {
protected:
    // Reads the static values before the test body can change them.
    void SetUp() override {
        saved_kick_power_rate = SServer_Param::kick_power_rate();
        saved_stamina_max = SServer_Param::stamina_max();
        saved_stamina_inc_max = SServer_Param::stamina_inc_max();
    }
    void TearDown() override {
        SServer_Param::set_dynamic_values(saved_kick_power_rate, saved_stamina_max,
                                          saved_stamina_inc_max);
    }

    // One const instance is enough, since the values it reports are the shared static ones.
    const SServer_Param param;

private:
    double saved_kick_power_rate = 0;
    double saved_stamina_max = 0;
    double saved_stamina_inc_max = 0;
};

}  // namespace

TEST_F(SServer_Param_Test, NStepToReachCountsFullPowerDashesFromRest) {
    struct Case {
        double dist;
        long expected;
    };
    // With the speed rule of the next test, speed = speed * 0.4 + 0.6 from rest, the first dash
    // covers 0.6, so 0.6 needs one dash and 0.61 needs two (0.6 + 0.84 = 1.44). Speed tends to 1,
    // so n dashes cover about n - 2/3: ten give 9.33, hence 11 for 10 m, and 1000 m needs 1001.
    const Case cases[] = {
        {1e-9, 1},
        {0.6, 1},
        {0.61, 2},
        {10, 11},
        {297, 298},
        // Around entry 298 of the cache, where stepping takes over, both rules agree.
        {297.33333, 298},
        {297.333334, 298},
        {297.3334, 299},
        {297.5, 299},
        // Stepping: from the 13th dash on each dash covers a whole metre.
        {300, 301},
        {1000, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_EQ(param.n_step_to_reach(c.dist), c.expected);
    }
}

TEST_F(SServer_Param_Test, NStepToReachIsTheFirstCountThatCoversTheDistance) {
    // Distance after n dashes, simulated independently; just beyond it needs one dash more.
    double speed = 0;
    double covered = 0;
    // Each simulated total is exactly a boundary: reaching it takes n dashes and 1e-9 beyond it
    // takes n + 1, so an off-by-one in either direction fails.
    for (long n = 1; n <= 297; ++n) {
        speed = speed * 0.4 + 0.6;
        covered += speed;
        SCOPED_TRACE(n);
        EXPECT_EQ(param.n_step_to_reach(covered), n);
        EXPECT_EQ(param.n_step_to_reach(covered + 1e-9), n + 1);
    }
}

TEST_F(SServer_Param_Test, NStepToReachSaturatesWhereTheCountNoLongerFits) {
    const long most = std::numeric_limits<long>::max();
    // 1e19 is above LONG_MAX (about 9.2e18 with a 64-bit long), so the count is clamped; 1e15
    // still fits and, by the n - 2/3 rule, needs one dash more than its metres.
    EXPECT_EQ(param.n_step_to_reach(1e19), most);
    EXPECT_EQ(param.n_step_to_reach(std::numeric_limits<double>::infinity()), most);
    EXPECT_EQ(param.n_step_to_reach(1e15), 1000000000000001L);
}

TEST_F(SServer_Param_Test, NStepToReachStopsOnADistanceNotAboveZero) {
    // NaN is stopped too, because every comparison with NaN is false and so dist > 0.0 fails;
    // EXPECT_DEATH matches that assertion text.
    for (const double dist : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(dist);
        EXPECT_DEATH(param.n_step_to_reach(dist), "dist > 0.0");
    }
}

TEST_F(SServer_Param_Test, DashStaminaCost) {
    struct Case {
        double power;
        double expected;
    };
    // Forward power costs its own size up to 100, backward power twice its size up to 200: -50
    // costs 100 and -150 is capped at 200.
    const Case cases[] = {{0, 0}, {100, 100}, {150, 100}, {-50, 100}, {-100, 200}, {-150, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        EXPECT_DOUBLE_EQ(param.dash_stamina_cost(c.power), c.expected);
    }
}

TEST_F(SServer_Param_Test, DashPowerWithoutTirednessAtDefaultStaminaMax) {
    EXPECT_DOUBLE_EQ(param.stamina_needed_for_full_dash(false), 1150);
    EXPECT_DOUBLE_EQ(param.stamina_needed_for_full_dash(true), 1250);
    struct Case {
        double stamina;
        bool backward;
        double expected;
    };
    // The cases show no tiredness-free power at 1050 stamina or below. Above it forward power is
    // stamina - 1050 up to 100 (1100 gives 50), and backward power is half that (1100 gives 25,
    // 1249 gives 99.5), hence 1150 and 1250 for a full dash.
    const Case cases[] = {{1100, false, 50}, {1100, true, 25},   {1000, false, 0},
                          {1050, false, 0},  {1150, false, 100}, {1249, true, 99.5},
                          {1250, true, 100}, {3500, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << (c.backward ? " backward" : ""));
        EXPECT_DOUBLE_EQ(param.dash_power_without_tiredness(c.stamina, c.backward), c.expected);
    }
}

TEST_F(SServer_Param_Test, LimitDashPowerKeepsTheDashAboveTiredness) {
    struct Case {
        double stamina;
        double power;
        double expected;
    };
    // The asked power is cut to the tiredness-free limit on its own side and to 100 overall: 80 at
    // 1100 becomes 50, -80 becomes -25, -150 at 3500 becomes -100, and powers already inside pass
    // unchanged.
    const Case cases[] = {{1100, 80, 50},   {1100, -80, -25},   {1100, 30, 30},
                          {1100, -20, -20}, {3500, 80, 80},     {1000, 80, 0},
                          {1000, -80, 0},   {3500, -150, -100}, {1100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << " " << c.power);
        EXPECT_DOUBLE_EQ(param.limit_dash_power(c.stamina, c.power), c.expected);
    }
}

TEST_F(SServer_Param_Test, ObservedStaminaRangeStaysWithinZeroAndStaminaMax) {
    // The reported value is taken as plus or minus 0.005, then clamped to [0, stamina_max]: 3500
    // gives 3499.995 to 3500, and 0.001 gives 0 to 0.006.
    const Double_Range top = param.observed_stamina_range(3500);
    EXPECT_DOUBLE_EQ(top.min, 3499.995);
    EXPECT_DOUBLE_EQ(top.max, 3500);
    const Double_Range bottom = param.observed_stamina_range(0.001);
    EXPECT_DOUBLE_EQ(bottom.min, 0);
    EXPECT_DOUBLE_EQ(bottom.max, 0.006);
}

TEST_F(SServer_Param_Test, ServerValuesReachEveryInstanceAndFormula) {
    // Built before the new values are set, yet it must report them, so the values cannot be copied
    // into each instance.
    const SServer_Param made_later;
    Server_Param_Info info;
    info.kick_power_rate = 0.027;
    info.stamina_max = 8000;
    info.stamina_inc_max = 45;
    SServer_Param::set_server_param(info);
    SServer_Param::set_player_param(Player_Param_Info());
    EXPECT_EQ(param.kick_power_rate(), 0.027);
    EXPECT_EQ(made_later.kick_power_rate(), 0.027);
    EXPECT_EQ(SServer_Param().kick_power_rate(), 0.027);
    EXPECT_EQ(param.stamina_inc_max(), 45);
    // With stamina_max 8000 the no-tiredness threshold becomes 2400 and a full forward dash needs
    // 2500, where 3500 gave 1050, 0.3 of each. Straight ahead at 0.385 the kick accel is power
    // times rate, 100 * 0.027 = 2.7.
    EXPECT_DOUBLE_EQ(param.stamina_needed_for_full_dash(false), 2500);
    EXPECT_DOUBLE_EQ(param.observed_stamina_range(8000).max, 8000);
    EXPECT_DOUBLE_EQ(param.kick_accel(100, 0.385, Angle()), 2.7);
}

TEST_F(SServer_Param_Test, ServerValuesThatAreNotFinitePositiveKeepThePreviousOnes) {
    // Known values first, so a refused update is told apart from the fixture's saved ones.
    SServer_Param::set_dynamic_values(0.027, 8000, 45);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double kick_power_rate;
        double stamina_max;
        double stamina_inc_max;
    };
    const Case cases[] = {{std::nan(""), inf, -inf}, {0, -1, std::nan("")}, {-0.01, 0, inf}};
    for (const Case& c : cases) {
        SServer_Param::set_dynamic_values(c.kick_power_rate, c.stamina_max, c.stamina_inc_max);
        EXPECT_EQ(SServer_Param::kick_power_rate(), 0.027);
        EXPECT_EQ(SServer_Param::stamina_max(), 8000);
        EXPECT_EQ(SServer_Param::stamina_inc_max(), 45);
    }
    // Each value stands on its own.
    SServer_Param::set_dynamic_values(0.03, std::nan(""), 50);
    EXPECT_EQ(SServer_Param::kick_power_rate(), 0.03);
    EXPECT_EQ(SServer_Param::stamina_max(), 8000);
    EXPECT_EQ(SServer_Param::stamina_inc_max(), 50);
}

TEST_F(SServer_Param_Test, TurnMomentIsLimitedToHalfATurn) {
    struct Case {
        double degree;
        double speed;
        double expected_radian;
        bool within;
    };
    // Speed 1 multiplies the needed moment by 6, so 30 degrees needs exactly 180 and 30.001 is
    // over; speed 0.5 multiplies by 3.5, so 90 degrees would need 315 and is capped at plus or
    // minus pi with within false.
    const Case cases[] = {
        {90, 0.5, pi, false}, {-90, 0.5, -pi, false}, {90, 0, pi / 2, true},  {180, 0, pi, true},
        {-180, 0, -pi, true}, {30, 1, pi, true},      {30.001, 1, pi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degree << " at " << c.speed);
        // within starts at the opposite of the expected value, so the check shows the call writes
        // it; the second call shows a null pointer is accepted.
        bool within = !c.within;
        EXPECT_NEAR(param.turn_moment_for_angle(Degree(c.degree), c.speed, &within).radian(),
                    c.expected_radian, 1e-12);
        EXPECT_EQ(within, c.within);
        EXPECT_NEAR(param.turn_moment_for_angle(Degree(c.degree), c.speed, nullptr).radian(),
                    c.expected_radian, 1e-12);
    }
}

TEST_F(SServer_Param_Test, TurnAngleOfMomentLimitsTheMomentFirst) {
    struct Case {
        double moment;
        double speed;
        double expected;
    };
    // The moment is clamped to plus or minus pi, then divided by the same speed factor: -4 at
    // speed 1 becomes -pi / 6, and pi / 2 at speed 1 becomes pi / 12.
    const Case cases[] = {{2 * pi, 0, pi}, {-4, 1, -pi / 6}, {pi / 2, 1, pi / 12}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moment << " at " << c.speed);
        EXPECT_NEAR(param.turn_angle_of_moment(Radian(c.moment), c.speed).radian(), c.expected,
                    1e-12);
    }
    // Within the limit the two formulas undo each other.
    for (const double speed : {0.0, 0.2, 0.5}) {
        const Angle angle = Degree(25);
        bool within = false;
        const Angle moment = param.turn_moment_for_angle(angle, speed, &within);
        ASSERT_TRUE(within);
        EXPECT_NEAR(param.turn_angle_of_moment(moment, speed).radian(), angle.radian(), 1e-12);
    }
}

TEST_F(SServer_Param_Test, NStepToTurn) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double radian;
        double speed;
        int expected;
    };
    // At rest one turn covers at most pi, so pi + 1e-9 needs two; a NaN or infinite angle or speed
    // gives -1 instead of a count.
    const Case cases[] = {
        {0, 0, 0},
        {pi, 0, 1},
        {pi + 1e-9, 0, 2},
        {pi / 2, 0.5, 2},  // pi/3.5 at 0.5, then pi/2 at 0.2
        {-pi / 2, 0.5, 2},
        {3 * pi, 0, 3},  // the raw size counts, not the normalised direction
        {std::nan(""), 0, -1},
        {inf, 0, -1},
        {1, std::nan(""), -1},
        {1, inf, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radian << " at " << c.speed);
        EXPECT_EQ(param.n_step_to_turn(Radian(c.radian), c.speed), c.expected);
    }
}

TEST_F(SServer_Param_Test, KickPowerForAccel) {
    struct Case {
        double accel;
        double distance;
        double direction_degree;
        double expected;
        bool within;
    };
    // The cases fit a default rate of 0.016 per unit of power: 50 * 0.016 = 0.8 straight ahead at
    // 0.385. At 1.085 m the rate falls to three quarters, so 0.5 needs 41.67. An accel beyond what
    // 100 power gives returns plus or minus 100 with within false.
    const Case cases[] = {
        {0.8, 0.385, 0, 50, true},
        {0.8, 0.1, 0, 50, true},      // a ball nearer than 0.385 counts as at 0.385
        {0.6, 0.385, 180, 50, true},  // behind the body the kick loses a quarter
        {0.6, 0.385, -180, 50, true},
        {0.8, 0.385, 360, 50, true},  // the direction is normalised first
        {0.5, 1.085, 0, 41.6666666667, true},
        {2.0, 0.385, 0, 100, false},
        {-2.0, 0.385, 0, -100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.accel << " " << c.distance << " " << c.direction_degree);
        bool within = !c.within;
        EXPECT_NEAR(
            param.kick_power_for_accel(c.accel, c.distance, Degree(c.direction_degree), &within),
            c.expected, 1e-9);
        EXPECT_EQ(within, c.within);
        EXPECT_NEAR(
            param.kick_power_for_accel(c.accel, c.distance, Degree(c.direction_degree), nullptr),
            c.expected, 1e-9);
        // Only a reachable accel must come back through kick_accel; a capped power gives less than
        // was asked.
        if (c.within) {
            EXPECT_NEAR(param.kick_accel(c.expected, c.distance, Degree(c.direction_degree)),
                        c.accel, 1e-12);
        }
    }
}

TEST_F(SServer_Param_Test, BallStepToTravel) {
    struct Case {
        double distance;
        double speed;
        double expected;
    };
    // With ball decay 0.94, a ball at 0.5 travels at most 0.5 / 0.06, about 8.3 m, so 10 m gives
    // -1, as do a negative distance and a near-zero speed.
    const Case cases[] = {
        {10, 0.5, -1},  // the ball stops after about 8.3 m
        {-1, 2, -1},
        {5, 1e-11, -1},  // a resting ball goes nowhere
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " at " << c.speed);
        EXPECT_DOUBLE_EQ(param.ball_step_to_travel(c.distance, c.speed), c.expected);
    }
    // The inverse of the ball's motion.
    const D2_Vector start(D2_Vector::XY, 1, 2);
    // Velocity (1.2, -1.6) has length 2.0, the speed handed to ball_step_to_travel below.
    const D2_Vector velocity(D2_Vector::XY, 1.2, -1.6);
    for (const long n : {1L, 5L, 20L, 60L}) {
        SCOPED_TRACE(n);
        const double distance = param.ball_future_point(start, velocity, n).distance(start);
        EXPECT_NEAR(param.ball_step_to_travel(distance, 2.0), n, 1e-9);
    }
}

TEST_F(SServer_Param_Test, BallAndPlayerMotion) {
    const D2_Vector point(D2_Vector::XY, 3, -4);
    const D2_Vector velocity(D2_Vector::XY, 1, 2);
    EXPECT_NEAR(param.ball_future_point(point, velocity, 0).distance(point), 0, 1e-12);
    EXPECT_NEAR(param.ball_future_point(point, velocity, 1).distance(point + velocity), 0, 1e-12);
    EXPECT_NEAR(param.ball_future_point(point, velocity, 1000)
                    .distance(param.ball_final_point(point, velocity)),
                0, 1e-9);
    // Ball speed shrinks by 0.94 and player speed by 0.4 each cycle, so a player moves 1 + 0.4 =
    // 1.4 times its velocity in two cycles; ball_first_speed and ball_travel_distance undo each
    // other at 25 m.
    EXPECT_NEAR(param.ball_future_velocity(velocity, 2).distance(velocity * (0.94 * 0.94)), 0,
                1e-12);
    EXPECT_NEAR(param.ball_travel_distance(param.ball_first_speed(25)), 25, 1e-12);
    EXPECT_NEAR(param.player_future_point(point, velocity, 2).distance(point + velocity * 1.4), 0,
                1e-12);
    EXPECT_NEAR(param.player_future_velocity(velocity, 1).distance(velocity * 0.4), 0, 1e-12);
}

TEST_F(SServer_Param_Test, DashPowerForAccelIsLimited) {
    struct Case {
        double accel;
        double forward;
        double backward;
    };
    // 0.3 needs 50 power forward, 0.006 accel per unit; beyond 100 power the result is capped at
    // plus or minus 100, and the backward version flips the sign.
    const Case cases[] = {{0.3, 50, -50}, {-0.3, -50, 50}, {1, 100, -100}, {-1, -100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accel);
        EXPECT_NEAR(param.dash_power_for_accel(c.accel), c.forward, 1e-9);
        EXPECT_NEAR(param.dash_power_for_back_accel(c.accel), c.backward, 1e-9);
    }
    EXPECT_NEAR(param.dash_accel(param.dash_power_for_accel(0.3)), 0.3, 1e-12);
}

TEST_F(SServer_Param_Test, ObservedNeckAngleRangeStaysWithinTheNeckLimits) {
    struct Case {
        double degree;
        double expected_min;
        double expected_max;
    };
    // The reported neck angle is taken as plus or minus 0.5 degree and clamped to the neck range:
    // 90 gives 89.5 to 90, and 120, outside it, collapses to 90.
    const Case cases[] = {{0, -0.5, 0.5}, {90, 89.5, 90}, {-90, -90, -89.5}, {120, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        const Angle_Range range = param.observed_neck_angle_range(Degree(c.degree));
        EXPECT_NEAR(range.min.degree(), c.expected_min, 1e-12);
        EXPECT_NEAR(range.max.degree(), c.expected_max, 1e-12);
    }
}

TEST_F(SServer_Param_Test, ObservedSpeedRangeIsTheReportedHundredth) {
    const Double_Range speed = param.observed_speed_range(0.5);
    EXPECT_NEAR(speed.min, 0.495, 1e-12);
    EXPECT_NEAR(speed.max, 0.505, 1e-12);
    // At a reported 0 the lower end is clamped to zero, leaving 0 to 0.005.
    const Double_Range resting = param.observed_speed_range(0);
    EXPECT_EQ(resting.min, 0);
    EXPECT_NEAR(resting.max, 0.005, 1e-12);
}

TEST_F(SServer_Param_Test, InitialPositionLinesUpAlongTheTouchLine) {
    struct Case {
        int side;
        int number;
        double x;
        double y;
    };
    // The cases fit x = -3 times the number, with y at -37 for side 1 and +37 for sides 2 and 0.
    const Case cases[] = {{1, 4, -12, -37}, {2, 4, -12, 37}, {0, 1, -3, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.number);
        const D2_Vector position = param.initial_position(c.side, c.number);
        EXPECT_EQ(position.x(), c.x);
        EXPECT_EQ(position.y(), c.y);
    }
}
