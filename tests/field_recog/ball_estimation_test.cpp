/*
 * Tests Field_Recog_State::estimate_ball, the step that carries the ball estimate from cycle 9 to
 * cycle 10. Each test builds a previous snapshot holding a ball estimate and the agent's pose,
 * then copies it into a working state with the new time and play mode. It may also build a
 * Sight_Analyzer from a generated see message. It then runs the step and checks the coordinate,
 * velocity, their regions, the sight fields, the times and the accuracy levels. The debug stream
 * is turned on around the step and its output compared exactly, so the trace lines are part of
 * what is tested.
 */
#include "field_recog/field_recog_state.h"
#include "field_recog/sight_analyzer.h"
#include "soccer_basic_lib/see_message_parser.h"

#include "debug_stream/debug_stream.h"

#include "see_generator.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

const SServer_Param& param() { return default_server_param(); }

// A valid estimate with the universal region, so any narrower region found after the step was set
// by estimate_ball.
D2_Vector_with_Region estimate(const D2_Vector& vector) {
    D2_Vector_with_Region result;
    result.valid = true;
    result.region = D2_Region::universal_region();
    result.vector = vector;
    return result;
}

// A ball estimate whose sight levels equal its levels, last seen at seen_time.
Ball_Info ball_estimate(const D2_Vector& coordinate, const D2_Vector& velocity,
                        int coordinate_level, int velocity_level, long seen_time = 9) {
    // Copying the estimate into the sight fields and both times makes the previous cycle look like
    // a sighting at seen_time, which the velocity-from-coordinates test varies.
    Ball_Info ball;
    ball.coordinate = estimate(coordinate);
    ball.velocity = estimate(velocity);
    ball.coordinate_time = Game_Time(seen_time, 0);
    ball.velocity_time = Game_Time(seen_time, 0);
    ball.sight_coordinate = ball.coordinate;
    ball.sight_velocity = ball.velocity;
    ball.coordinate_accuracy_level = coordinate_level;
    ball.coordinate_sight_accuracy_level = coordinate_level;
    ball.velocity_accuracy_level = velocity_level;
    ball.velocity_sight_accuracy_level = velocity_level;
    return ball;
}

// Where the agent stands and looks, the same in the previous and in this cycle.
struct Pose {
    D2_Vector position;
    double body_degrees = 0;
    double neck_degrees = 0;
};

// Both angles are marked valid so that view-cone checks can be made from the pose.
void place_self(Snapshot& state, const Pose& pose) {
    state.self.coordinate = estimate(pose.position);
    state.self.body_angle.valid = true;
    state.self.body_angle.value = Degree(pose.body_degrees);
    state.self.neck_angle.valid = true;
    state.self.neck_angle.value = Degree(pose.neck_degrees);
}

ref_count_ptr<const Snapshot> previous_state(const Ball_Info& ball, const Pose& pose) {
    // Time 9 and Play_On, one cycle before the working state.
    ref_count_ptr<Snapshot> previous(new Snapshot(param()));
    previous->ball = ball;
    previous->game_state.time = Game_Time(9, 0);
    previous->game_state.play_mode = Play_Mode::Play_On;
    place_self(*previous, pose);
    return previous;
}

// The working state as the update pass hands it to the ball step: a copy of the previous
// snapshot with this cycle's time, play mode and pose.
Field_Recog_State working_state(const ref_count_ptr<const Snapshot>& previous, const Pose& pose,
                                Play_Mode mode = Play_Mode::Play_On, long time = 10) {
    // Copying the previous snapshot carries the old ball over, and the step is expected to
    // overwrite it.
    Field_Recog_State state(*previous);
    state.game_state.time = Game_Time(time, 0);
    state.game_state.play_mode = mode;
    place_self(state, pose);
    return state;
}

// The see message of an agent at (-10, 5) facing the opponents' goal, with the ball at
// ball_position moving by ball_velocity; without motion the ball's changes are taken out.
struct Seen {
    ref_count_ptr<Sight_Analyzer> sight;
    // Where the analysis places the ball, and the velocity it gives it.
    D2_Vector coordinate;
    D2_Vector velocity;
};

// Generates the see message of a fixed agent at time 10, parses it as side 1 and feeds it to a
// Sight_Analyzer. The ball is read back from the analyzer, so tests compare with where the
// analysis put it rather than with ball_position itself.
Seen see(bool ball_on_field, const D2_Vector& ball_position = xy(0, 5),
         const D2_Vector& ball_velocity = xy(1, 0), bool with_motion = true) {
    See_World world;
    world.time = 10;
    world.team = "Tolvane";
    world.position = xy(-10, 5);
    world.ball_on_field = ball_on_field;
    world.ball_position = ball_position;
    world.ball_velocity = ball_velocity;
    const int side = 1;
    SServer_Message message;
    EXPECT_TRUE(parse_see_message(
        message, nullptr, ref_count_ptr<std::string>(new std::string(generate_see_message(world))),
        &side, world.team));
    Sight_Info info = *message.see();
    // Clearing both change flags on the first ball entry leaves the analyzer without a velocity,
    // which the check below confirms.
    if (!with_motion && !info.ball.empty()) {
        info.ball.front().distance_change_known = false;
        info.ball.front().direction_change_known = false;
    }
    Seen seen;
    seen.sight = ref_count_ptr<Sight_Analyzer>(new Sight_Analyzer(
        ref_count_ptr<const Sight_Info>(new Sight_Info(info)), param(), Angle_Range()));
    // The agent is given zero velocity for the analysis.
    D2_Vector_with_Region own_velocity = estimate(xy(0, 0));
    seen.sight->set_self_velocity(own_velocity);
    Ball_Info placed;
    seen.sight->ball(placed);
    // The analyzer must place the ball exactly when it was on the field, and give it a velocity
    // only when motion was kept as well.
    EXPECT_EQ(placed.coordinate.valid, ball_on_field);
    EXPECT_EQ(placed.velocity.valid, ball_on_field && with_motion);
    seen.coordinate = placed.coordinate.vector;
    seen.velocity = placed.velocity.vector;
    return seen;
}

// Runs the ball step and returns what it wrote on the debug stream.
std::string estimate_ball(
    Field_Recog_State& state, const ref_count_ptr<const Snapshot>& previous,
    const ref_count_ptr<Sight_Analyzer>& sight,
    const Soccer_Composite_Command& last_command = Soccer_Composite_Command()) {
    // Debug output reaches stdout only while the stream is not quiet. It is captured here, and the
    // stream is silenced again afterwards.
    debug_stream.set_quiet(false);
    testing::internal::CaptureStdout();
    state.estimate_ball(previous, param(), sight, last_command);
    const std::string trace = testing::internal::GetCapturedStdout();
    debug_stream.set_quiet(true);
    return trace;
}

void expect_vector(const D2_Vector& actual, const D2_Vector& expected) {
    // A tolerance of 1e-9 allows rounding differences between the test's arithmetic and the
    // step's.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

void expect_levels(const Ball_Info& ball, int coordinate_level, int velocity_level) {
    EXPECT_EQ(ball.coordinate_accuracy_level, coordinate_level);
    EXPECT_EQ(ball.coordinate_sight_accuracy_level, coordinate_level);
    EXPECT_EQ(ball.velocity_accuracy_level, velocity_level);
    EXPECT_EQ(ball.velocity_sight_accuracy_level, velocity_level);
}

// Stands where the see message's agent stands, at (-10, 5) facing 0 degrees, so the sight and the
// pose agree.
const Pose agent{xy(-10, 5), 0, 0};
// The trace written when a ball that should have been seen is not.
const std::string canceled = "## ball coordinate canceled!!\n";

}  // namespace

// In all three kick-off modes the ball goes to the centre with zero velocity and levels 0. This
// holds although the previous estimate says (20, 3) and the sight shows a ball near (0, 5). The
// regions hold the origin but not a point 0.01 off, so both are narrowed to the spot.
TEST(Ball_Estimation, KickOffPutsTheBallOnTheCentreSpotWhateverTheSightSays) {
    const Play_Mode modes[] = {Play_Mode::Before_Kick_Off, Play_Mode::Our_Kick_Off,
                               Play_Mode::Opponent_Kick_Off};
    const Seen seen = see(true);
    for (Play_Mode mode : modes) {
        SCOPED_TRACE(play_mode_name(mode));
        const auto previous = previous_state(ball_estimate(xy(20, 3), xy(1, 1), -7, -7), agent);
        Field_Recog_State state = working_state(previous, agent, mode);
        EXPECT_EQ(estimate_ball(state, previous, seen.sight), "");
        for (const D2_Vector_with_Region* value : {&state.ball.coordinate, &state.ball.velocity}) {
            EXPECT_TRUE(value->valid);
            expect_vector(value->vector, xy(0, 0));
            EXPECT_TRUE(value->region.contains(xy(0, 0)));
            EXPECT_FALSE(value->region.contains(xy(0.01, 0)));
        }
        expect_levels(state.ball, 0, 0);
    }
}

// A seen ball with its motion: the sight stands, except that a set play holds the ball still.
TEST(Ball_Estimation, SeenBallStandsAndIsHeldStillInSetPlays) {
    struct Case {
        Play_Mode mode;
        bool at_rest;
    };
    // Goal kicks, Unknown and Time_Over keep the seen velocity, while free kicks, kick-ins,
    // corners, goals and catches zero it. Either way sight_velocity keeps what was seen, and both
    // times become cycle 10.
    const Case cases[] = {
        {Play_Mode::Play_On, false},
        {Play_Mode::Unknown, false},
        {Play_Mode::Time_Over, false},
        {Play_Mode::Our_Goal_Kick, false},
        {Play_Mode::Opponent_Goal_Kick, false},
        {Play_Mode::Our_Free_Kick, true},
        {Play_Mode::Opponent_Kick_In, true},
        {Play_Mode::Our_Corner_Kick, true},
        {Play_Mode::Opponent_Goal, true},
        {Play_Mode::Our_Catch, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(play_mode_name(c.mode));
        const Seen seen = see(true);
        const auto previous = previous_state(ball_estimate(xy(20, 3), xy(1, 1), -7, -7), agent);
        Field_Recog_State state = working_state(previous, agent, c.mode);
        EXPECT_EQ(estimate_ball(state, previous, seen.sight), "");
        const Ball_Info& ball = state.ball;
        expect_vector(ball.coordinate.vector, seen.coordinate);
        expect_vector(ball.sight_coordinate.vector, seen.coordinate);
        EXPECT_EQ(ball.coordinate_time, Game_Time(10, 0));
        expect_vector(ball.velocity.vector, c.at_rest ? xy(0, 0) : seen.velocity);
        // At rest, the velocity region no longer holds (0.5, 0.5); with the seen velocity it does.
        EXPECT_EQ(ball.velocity.region.contains(xy(0.5, 0.5)), !c.at_rest);
        expect_vector(ball.sight_velocity.vector, seen.velocity);
        EXPECT_EQ(ball.velocity_time, Game_Time(10, 0));
        expect_levels(ball, 0, 0);
    }
}

// The ball runs on by its velocity; each cycle unseen costs 1, a ball that should have been
// seen or that left the field 100 more (the coordinate's only outside the kickable area).
TEST(Ball_Estimation, UnseenBallIsPredictedAndAged) {
    constexpr int never = NEVER_ESTIMATED;
    struct Case {
        const char* name;
        Pose self;
        D2_Vector coordinate;
        D2_Vector velocity;
        int coordinate_level;
        int velocity_level;
        bool see_message;
        Play_Mode mode;
        D2_Vector expected;
        int expected_coordinate_level;
        int expected_velocity_level;
        std::string trace;
    };
    const D2_Vector still = xy(0, 0);
    // Traced cases: a ball at (10, 0) moving (1, 0) ends at (11, 0), with levels -2 and 0 going to
    // -3 and -1. Beyond the touch line, at (0, 37), the coordinate level falls to -102, while 2 m
    // beyond the goal line only the usual 1 is lost. Behind an agent at the origin, the ball at
    // 2.5 m is cancelled but at 2.51 m it is not. A view 17 degrees off still covers a ball at 0
    // degrees, but 18 degrees off does not, and 38.9 m is within reach where 39 m is not.
    const Case cases[] = {
        {"runs on, facing away",
         {xy(-10, 0), 180, 0},
         xy(10, 0),
         xy(1, 0),
         -2,
         0,
         false,
         Play_Mode::Play_On,
         xy(11, 0),
         -3,
         -1,
         ""},
        {"a see message without the ball",
         {xy(-10, 0), 180, 0},
         xy(10, 0),
         xy(1, 0),
         -2,
         0,
         true,
         Play_Mode::Play_On,
         xy(11, 0),
         -3,
         -1,
         ""},
        {"3 m beyond the touch line",
         {xy(-10, 0), 180, 0},
         xy(0, 36),
         xy(0, 1),
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(0, 37),
         -102,
         -5,
         ""},
        {"2 m beyond the goal line",
         {xy(-10, 0), 180, 0},
         xy(54.5, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(54.5, 0),
         -3,
         -5,
         ""},
        {"near, outside the kickable area",
         {xy(0, 0), 180, 0},
         xy(2.5, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(2.5, 0),
         -103,
         -105,
         canceled},
        {"just beyond the near sight",
         {xy(0, 0), 180, 0},
         xy(2.51, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(2.51, 0),
         -3,
         -5,
         ""},
        {"within the kickable area",
         {xy(0, 0), 180, 0},
         xy(1.0, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(1.0, 0),
         -3,
         -105,
         canceled},
        {"in the view cone without a see message",
         {xy(0, 0), 10, 7},
         xy(20, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(20, 0),
         -103,
         -105,
         canceled},
        {"in the view cone of a see message",
         {xy(0, 0), 10, 7},
         xy(20, 0),
         still,
         -2,
         -4,
         true,
         Play_Mode::Play_On,
         xy(20, 0),
         -103,
         -105,
         canceled},
        {"just outside the view cone",
         {xy(0, 0), 10, 8},
         xy(20, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(20, 0),
         -3,
         -5,
         ""},
        {"in the cone at 38.9",
         {xy(0, 0), 0, 0},
         xy(38.9, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(38.9, 0),
         -103,
         -105,
         canceled},
        {"beyond the cone's reach",
         {xy(0, 0), 0, 0},
         xy(39, 0),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(39, 0),
         -3,
         -5,
         ""},
        {"in the cone, angle across -pi",
         {xy(0, 0), 170, 15},
         xy(-10, -1),
         still,
         -2,
         -4,
         false,
         Play_Mode::Play_On,
         xy(-10, -1),
         -103,
         -105,
         canceled},
        {"ageing stops at never estimated",
         {xy(0, 0), 0, 0},
         xy(20, 0),
         still,
         never + 1,
         never + 50,
         false,
         Play_Mode::Play_On,
         xy(20, 0),
         never,
         never,
         canceled},
        {"never estimated stays so",
         {xy(-10, 0), 180, 0},
         xy(20, 0),
         still,
         never,
         never,
         false,
         Play_Mode::Play_On,
         xy(20, 0),
         never,
         never,
         ""},
        {"held still in a set play",
         {xy(-10, 0), 180, 0},
         xy(10, 0),
         xy(1, 0),
         -2,
         -4,
         false,
         Play_Mode::Our_Free_Kick,
         xy(11, 0),
         -3,
         0,
         ""},
    };
    // One see message without a ball serves every case that has a see message; the others pass no
    // analyzer.
    const Seen without_ball = see(false);
    // Facing 185 degrees, the ball at (-10, -1) lies near -174.3 degrees. That is under a degree
    // away across the -pi wrap, so it is treated as in the cone. Ageing clamps at NEVER_ESTIMATED
    // from one or fifty above it, and a never-estimated ball stays so.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto previous = previous_state(
            ball_estimate(c.coordinate, c.velocity, c.coordinate_level, c.velocity_level), c.self);
        Field_Recog_State state = working_state(previous, c.self, c.mode);
        const auto sight = c.see_message ? without_ball.sight : ref_count_ptr<Sight_Analyzer>();
        EXPECT_EQ(estimate_ball(state, previous, sight), c.trace);
        const Ball_Info& ball = state.ball;
        EXPECT_TRUE(ball.coordinate.valid);
        expect_vector(ball.coordinate.vector, c.expected);
        EXPECT_TRUE(ball.velocity.valid);
        // Only Play_On lets the ball keep moving. In this table the free kick is the one other
        // mode, and it leaves a zero velocity.
        const bool at_rest = c.mode != Play_Mode::Play_On;
        // The velocity decays by ball_decay once per step.
        expect_vector(ball.velocity.vector, at_rest ? still : c.velocity * param().ball_decay());
        expect_levels(ball, c.expected_coordinate_level, c.expected_velocity_level);
        // The last sight is kept.
        EXPECT_EQ(ball.coordinate_time, Game_Time(9, 0));
        expect_vector(ball.sight_coordinate.vector, c.coordinate);
    }
}

// After a kick the ball is calculated from the kick; the sight only vetoes a calculation that
// misses it by 0.15 or more. The coordinate counts as seen either way.
TEST(Ball_Estimation, KickIsCalculatedAndCheckedAgainstTheSight) {
    struct Case {
        const char* name;
        // The ball relative to the kicker in the previous cycle.
        D2_Vector relative;
        // The calculated ball relative to the seen one.
        D2_Vector miss;
        bool with_motion;
        bool calculation_kept;
    };
    const Case cases[] = {
        {"close to the sight", xy(0.6, 0.3), xy(0.1, -0.05), true, true},
        {"close, seen without motion", xy(0.6, 0.3), xy(0.1, -0.05), false, true},
        {"just under 0.15 away", xy(0.6, 0.3), xy(0, 0.149), true, true},
        {"just over 0.15 away", xy(0.6, 0.3), xy(0, 0.151), true, false},
        {"far from the sight", xy(0.6, 0.3), xy(0.4, -0.3), true, false},
        {"not kickable: no acceleration", xy(1.2, 0.3), xy(0.1, 0), true, true},
    };
    // A kick with power 60 at -20 degrees from a body facing 30 degrees pushes the ball toward 10
    // degrees.
    const double body_degrees = 30;
    const Soccer_Command kick = Soccer_Command::kick(60, Degree(-20));
    const D2_Vector previous_velocity = xy(0.2, -0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = see(true, xy(0, 5), xy(1, 0), c.with_motion);
        D2_Vector acceleration = xy(0, 0);
        // Acceleration applies only within the kickable area. It comes from kick_accel with the
        // ball's distance and its direction relative to the body, and the (1.2, 0.3) case lies
        // outside and gets none.
        if (c.relative.r() <= param().kickable_area()) {
            const Angle direction = c.relative.theta() - Degree(body_degrees);
            acceleration =
                D2_Vector(D2_Vector::Pole, param().kick_accel(60, c.relative.r(), direction),
                          Degree(body_degrees - 20));
        }
        // Working backwards, the previous ball is placed where one step of velocity plus
        // acceleration lands it exactly at calculated. The kicker is placed so that the ball had
        // the chosen offset from him.
        const D2_Vector calculated = seen.coordinate + c.miss;
        const D2_Vector before = calculated - previous_velocity - acceleration;
        const Pose kicker{before - c.relative, body_degrees, 0};
        const auto previous =
            previous_state(ball_estimate(before, previous_velocity, -3, -2), kicker);
        Field_Recog_State state = working_state(previous, kicker);

        const std::string trace = estimate_ball(state, previous, seen.sight, kick);

        // A miss of 0.149 keeps the calculation and 0.151 falls back to the sight, which brackets
        // the 0.15 veto.
        EXPECT_EQ(trace, c.calculation_kept
                             ? "## use_calculated_ball_coordinate!!\n"
                             : "## use_calculated_ball_coordinate!!\n## bad ball update!!\n"
                               "## fail back to sight info\n");
        const Ball_Info& ball = state.ball;
        EXPECT_TRUE(ball.coordinate.valid);
        expect_vector(ball.coordinate.vector, c.calculation_kept ? calculated : seen.coordinate);
        // The velocity always comes from the calculation, even when the sight carried motion or
        // vetoed the coordinate.
        expect_vector(ball.velocity.vector,
                      (previous_velocity + acceleration) * param().ball_decay());
        // The coordinate level is 0 as seen, and the velocity level drops by one, from -2 to -3.
        expect_levels(ball, 0, -3);
    }
}

// A ball seen without its motion corrects the velocity when it is more than 2.0 off the
// prediction and within 30.0, unless the velocity was observed in the previous cycle.
TEST(Ball_Estimation, VelocityIsDerivedFromCoordinatesWhenThePredictionMisses) {
    struct Case {
        const char* name;
        // The predicted coordinate relative to the seen one.
        D2_Vector miss;
        int velocity_level;
        long last_seen;
        D2_Vector self;
        bool derived;
        D2_Vector velocity;
    };
    const D2_Vector previous_velocity = xy(0.8, 0.4);
    // With the last sighting at 8 and the update at 10, a miss of (-1.5, 2), which is 2.5 m,
    // yields (0.75, -1): the miss reversed and halved. A miss of (7, 0) would give (-3.5, 0) the
    // same way and is cut to (-2.7, 0). A last sighting at 10 or 11 yields zero.
    const Case cases[] = {
        {"1 m off", xy(1, 0), -1, 8, xy(-10, 5), false, previous_velocity},
        {"2.5 m off", xy(-1.5, 2), -1, 8, xy(-10, 5), true, xy(0.75, -1)},
        {"2.5 m off, velocity seen last cycle", xy(-1.5, 2), 0, 8, xy(-10, 5), false,
         previous_velocity},
        {"2.5 m off, seen 29.9 away", xy(-1.5, 2), -1, 8, xy(-29.9, 5), true, xy(0.75, -1)},
        {"2.5 m off, seen 30.1 away", xy(-1.5, 2), -1, 8, xy(-30.1, 5), false, previous_velocity},
        {"cut to the speed limit", xy(7, 0), -1, 8, xy(-10, 5), true, xy(-2.7, 0)},
        {"clock stood still", xy(-1.5, 2), -1, 10, xy(-10, 5), true, xy(0, 0)},
        {"clock ran back", xy(-1.5, 2), -1, 11, xy(-10, 5), true, xy(0, 0)},
    };
    const Seen seen = see(true, xy(0, 5), xy(1, 0), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prediction, before plus previous_velocity, lands exactly miss away from the seen
        // ball.
        const D2_Vector before = seen.coordinate + c.miss - previous_velocity;
        // The agent's distance is measured to the seen ball.
        const Pose self{seen.coordinate + (c.self - xy(0, 5)), 0, 0};
        const auto previous = previous_state(
            ball_estimate(before, previous_velocity, -3, c.velocity_level, c.last_seen), self);
        Field_Recog_State state = working_state(previous, self);

        // Nothing may reach stderr, including when the clock stood still or ran back.
        testing::internal::CaptureStderr();
        const std::string trace = estimate_ball(state, previous, seen.sight);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(trace, c.derived ? "#ball velocity update from coordinate\n" : "");
        const Ball_Info& ball = state.ball;
        expect_vector(ball.coordinate.vector, seen.coordinate);
        EXPECT_TRUE(ball.velocity.valid);
        expect_vector(ball.velocity.vector, c.velocity * param().ball_decay());
        // The coordinate is seen again (level 0), and the velocity loses one level whether or not
        // it was derived.
        expect_levels(ball, 0, c.velocity_level - 1);
    }
}

// A ball inside the agent is pushed out along its direction and bounces back at a tenth of
// its speed.
TEST(Ball_Estimation, CollisionPushesTheBallOutAndRebounds) {
    struct Case {
        const char* name;
        // The predicted ball relative to the agent.
        D2_Vector offset;
        bool collided;
        D2_Vector expected_offset;
    };
    // Offset (0.12, -0.16) is 0.2 m away and comes out 0.385 m away along the same direction:
    // 0.385 times (0.6, -0.8) gives (0.231, -0.308). A ball exactly on the agent goes to (0.385,
    // 0), and one 0.39 m away is already outside.
    const Case cases[] = {
        {"0.2 away", xy(0.12, -0.16), true, xy(0.231, -0.308)},
        {"on the agent", xy(0, 0), true, xy(0.385, 0)},
        {"just outside", xy(0, 0.39), false, xy(0, 0.39)},
    };
    const D2_Vector velocity = xy(0.5, 0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose self{xy(20, -10), 180, 0};
        // The ball starts one velocity step before the offset, so plain motion brings it there.
        const auto previous = previous_state(
            ball_estimate(self.position + c.offset - velocity, velocity, -1, -1), self);
        Field_Recog_State state = working_state(previous, self);
        // With no analyzer, a ball this near the agent also counts as unseen, so the cancel trace
        // follows.
        EXPECT_EQ(estimate_ball(state, previous, ref_count_ptr<Sight_Analyzer>()),
                  (c.collided ? "collision detected!!\n" : "") + canceled);
        expect_vector(state.ball.coordinate.vector, self.position + c.expected_offset);
        // A collision reverses the decayed velocity and keeps a tenth of it.
        expect_vector(state.ball.velocity.vector,
                      velocity * param().ball_decay() * (c.collided ? -0.1 : 1.0));
        // Within the kickable area only the velocity takes the penalty.
        expect_levels(state.ball, -2, -102);
    }
}

// A default Ball_Info beside the agent has nothing to predict from. Its coordinate stays invalid
// and both levels stay NEVER_ESTIMATED, whatever the trace says.
TEST(Ball_Estimation, BallNeverEstimatedStaysUnknownBesideTheAgent) {
    const Pose self{xy(0.1, 0), 0, 0};
    const auto previous = previous_state(Ball_Info(), self);
    Field_Recog_State state = working_state(previous, self);
    estimate_ball(state, previous, ref_count_ptr<Sight_Analyzer>());
    EXPECT_FALSE(state.ball.coordinate.valid);
    EXPECT_EQ(state.ball.coordinate_accuracy_level, NEVER_ESTIMATED);
    EXPECT_EQ(state.ball.velocity_accuracy_level, NEVER_ESTIMATED);
}
