/*
 * Tests the motion model's per-cycle estimators one at a time: neck angle, stamina and effort,
 * speed and self velocity, the body direction after a turn, the body direction itself, and the
 * self coordinate. Each test builds a previous snapshot and a fresh Field_Recog_State. It fills
 * only what the estimator reads, such as the last body command, the latest sensed body record or a
 * sight analyser parsed from a generated see message. It then checks the ranged record the
 * estimator writes, against numbers worked from the default server parameters.
 */
#include "field_recog/motion_model.h"
#include "soccer_basic_lib/see_message_parser.h"

#include "see_generator.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

constexpr double PI = Math_Extention::PI;
// Slack in direction_in for the rounding of fmod and of the conversions between degrees and
// radians.
constexpr double angle_tolerance = 1e-9;

const SServer_Param& param() { return default_server_param(); }

// The value need not be the middle of the range. Passing valid as false marks an unknown
// direction.
Ranged_Angle degrees_record(double min, double max, double value, bool valid = true) {
    Ranged_Angle record;
    record.valid = valid;
    record.range = Angle_Range(Degree(min), Degree(max));
    record.value = Degree(value);
    return record;
}

// A ranged value with no spread. The stamina and effort tests use it as well as the speed tests.
Ranged_Double exact_speed(double speed) {
    Ranged_Double record;
    record.valid = true;
    record.min = record.max = record.value = speed;
    return record;
}

D2_Vector_with_Region point_record(double x, double y) {
    D2_Vector_with_Region record;
    record.valid = true;
    record.vector = xy(x, y);
    record.region = D2_Region(record.vector);
    return record;
}

// Heap-allocates a sensed body record with a known head angle and an effort fixed at 0.8; the
// returned reference-counted pointer owns it.
ref_count_ptr<const Body_Info> sensed_body(double head_degrees, double stamina = 3500.0,
                                           double speed = 0.0, double speed_direction = 0.0) {
    Body_Info* body = new Body_Info();
    body->head_angle_known = true;
    body->head_angle = Degree(head_degrees);
    body->stamina = stamina;
    body->effort = 0.8;
    body->speed = speed;
    body->speed_direction = Degree(speed_direction);
    return ref_count_ptr<const Body_Info>(body);
}

// True when direction, taken modulo a full turn, lies in range (whose bounds may lie outside
// [-pi, pi)).
bool direction_in(const Angle_Range& range, double direction) {
    // A range a full turn wide or wider holds every direction, so the modulo test is skipped.
    const double width = (range.max - range.min).radian();
    if (width >= 2.0 * PI) {
        return true;
    }
    // Distance of the direction past range.min, folded into [0, 2pi). fmod keeps the sign of its
    // first argument, hence the correction below. Example: for range -198..-162 and direction 180,
    // the offset is 378 mod 360 = 18 degrees, which is within the width of 36.
    double offset = std::fmod(direction - range.min.radian(), 2.0 * PI);
    if (offset < 0.0) {
        offset += 2.0 * PI;
    }
    return offset <= width + angle_tolerance;
}

void expect_range_degrees(const Ranged_Angle& record, double min, double max, double value) {
    EXPECT_TRUE(record.valid);
    EXPECT_NEAR(record.range.min.degree(), min, 1e-9);
    EXPECT_NEAR(record.range.max.degree(), max, 1e-9);
    EXPECT_NEAR(record.value.degree(), value, 1e-9);
}

// The analyser of the see message that the observer of world receives.
ref_count_ptr<Sight_Analyzer> analyser_of(const See_World& world) {
    // Parses the generated text from the observer's own side and team. A failed parse is reported,
    // but the analyser is still built.
    SServer_Message message;
    const int side = world.side;
    EXPECT_TRUE(parse_see_message(
        message, nullptr, ref_count_ptr<std::string>(new std::string(generate_see_message(world))),
        &side, world.team));
    return ref_count_ptr<Sight_Analyzer>(new Sight_Analyzer(
        message.see(), param(), param().observed_neck_angle_range(world.neck_angle)));
}

// A see message that shows no field line and no landmark: it places nothing.
ref_count_ptr<Sight_Analyzer> blank_analyser() {
    // An empty Sight_Info and a default neck range, so the analyser has nothing to locate the
    // agent or its body from.
    return ref_count_ptr<Sight_Analyzer>(new Sight_Analyzer(
        ref_count_ptr<const Sight_Info>(new Sight_Info()), param(), Angle_Range()));
}

See_World observer_at(double x, double y, double body, double neck) {
    See_World world;
    world.time = 12;
    world.team = "Tolvane";
    world.position = xy(x, y);
    world.body_angle = Degree(body);
    world.neck_angle = Degree(neck);
    world.ball_position = xy(0, 0);
    return world;
}

}  // namespace

TEST(Motion_Model, NeckIsClippedThenReplacedByTheObservedAngle) {
    struct Case {
        const char* name;
        double previous_min, previous_max, turn;
        bool executed;
        bool sensed;
        double head;
        bool head_known;
        double min, max;
    };
    // The first row turns 80..90 by 30 to 110..120, which the neck limit clips to 90..90. The
    // lower-limit row mirrors this at -90.
    const Case cases[] = {
        {"turn past the limit is clipped", 80, 90, 30, true, false, 0, true, 90, 90},
        {"observation that disagrees replaces", 80, 90, 30, true, true, 60, true, 59.5, 60.5},
        {"turn not executed stays", 80, 90, 30, false, false, 0, true, 80, 90},
        {"turn not executed, observation agrees", 80, 90, 30, false, true, 85, true, 80, 90},
        {"lower limit", -85, -80, -30, true, false, 0, true, -90, -90},
        {"midpoint at the observed edge stays", 10, 11, 20, true, true, 30, true, 30, 31},
        {"midpoint just beyond the edge is replaced", 10, 11.01, 20, true, true, 30, true, 29.5,
         30.5},
        {"a record without head angle says nothing", 10, 20, 0, true, true, 0, false, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot previous(param());
        previous.self.neck_angle = degrees_record(c.previous_min, c.previous_max, 0);
        Field_Recog_State state(param());
        state.turn_neck_angle = Degree(c.turn);
        if (c.sensed) {
            // Copies the sensed record so that head_angle_known can be switched off; a record
            // without a head angle leaves the prediction as it is.
            Body_Info* body = new Body_Info(*sensed_body(c.head));
            body->head_angle_known = c.head_known;
            state.latest_body = ref_count_ptr<const Body_Info>(body);
        }
        // The last two arguments say whether a body record arrived and whether the turn was
        // executed. The expected value is always the middle of the resulting range.
        estimate_neck_angle(state, previous, param(), c.sensed, c.executed);
        expect_range_degrees(state.self.neck_angle, c.min, c.max, (c.min + c.max) / 2);
    }
}

// The rows imply that a full dash costs 100 and one cycle recovers 35: 3500 - 100 + 35 = 3435,
// which agrees with the sensed 3435. A disagreeing sensed value becomes plus or minus 0.005 around
// itself, clipped to the maximum 3500. So a sensed 3500 gives 3499.995..3500, whose middle is
// 3499.9975.
TEST(Motion_Model, StaminaPredictionStaysWhileTheSensedValueAgrees) {
    struct Case {
        const char* name;
        double previous_min, previous_max;
        Soccer_Command command;
        double sensed;
        double min, max, value;
    };
    // A backward dash of -50 also costs 2 x 50 = 100. 50..80 minus 100 clips to 0 before the
    // recovery, giving 35..35. A turn costs nothing, so 3400..3410 becomes 3435..3445; its middle
    // 3440 matches the sensed value, and the interval is kept.
    const Case cases[] = {
        {"dash 100 and recovery", 3500, 3500, Soccer_Command::dash(100), 3435, 3435, 3435, 3435},
        {"disagreeing value replaces", 3500, 3500, Soccer_Command::dash(100), 3000, 2999.995,
         3000.005, 3000},
        {"interval kept when its middle agrees", 3400, 3410, Soccer_Command::turn(Degree(10)), 3440,
         3435, 3445, 3440},
        {"backward dash costs double", 3500, 3500, Soccer_Command::dash(-50), 3435, 3435, 3435,
         3435},
        {"stamina does not fall below zero", 50, 80, Soccer_Command::dash(100), 35, 35, 35, 35},
        {"recovery stops at the maximum", 3480, 3500, Soccer_Command(), 3500, 3500, 3500, 3500},
        {"observation clipped at the maximum", 3000, 3000, Soccer_Command(), 3500, 3499.995, 3500,
         3499.9975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot previous(param());
        previous.self.stamina.valid = true;
        previous.self.stamina.min = c.previous_min;
        previous.self.stamina.max = c.previous_max;
        Field_Recog_State state(param());
        state.last_body_command = c.command;
        state.latest_body = sensed_body(0, c.sensed);
        estimate_stamina_and_effort(state, previous, param(), true);
        EXPECT_TRUE(state.self.stamina.valid);
        EXPECT_NEAR(state.self.stamina.min, c.min, 1e-9);
        EXPECT_NEAR(state.self.stamina.max, c.max, 1e-9);
        EXPECT_NEAR(state.self.stamina.value, c.value, 1e-9);
        EXPECT_TRUE(state.self.effort.valid);
        EXPECT_EQ(state.self.effort.min, 0.8);
        EXPECT_EQ(state.self.effort.max, 0.8);
        EXPECT_EQ(state.self.effort.value, 0.8);
    }
}

// Without a body record the previous stamina and effort are copied unchanged, even though a dash
// was commanded.
TEST(Motion_Model, StaminaAndEffortKeepThePreviousValuesWithoutABodyRecord) {
    Snapshot previous(param());
    previous.self.stamina = exact_speed(2000);
    previous.self.effort = exact_speed(0.9);
    Field_Recog_State state(param());
    state.last_body_command = Soccer_Command::dash(100);
    estimate_stamina_and_effort(state, previous, param(), false);
    EXPECT_EQ(state.self.stamina.value, 2000);
    EXPECT_EQ(state.self.stamina.min, 2000);
    EXPECT_EQ(state.self.effort.value, 0.9);
}

// The sensed speed 0.5 covers rounding, giving 0.495..0.505. Its direction is taken relative to
// the head, so the velocity points at body 30 + neck 20 + sensed 10 = 60 degrees. The region still
// holds (40, -40), far from the vector.
TEST(Motion_Model, SpeedAndVelocityComeFromTheBodyRecordOrAreUnknown) {
    Field_Recog_State state(param());
    state.self.body_angle = degrees_record(29.5, 30.5, 30);
    state.self.neck_angle = degrees_record(20, 20, 20);
    state.latest_body = sensed_body(20, 3500, 0.5, 10);

    estimate_speed(state, param(), true);
    EXPECT_TRUE(state.self.speed.valid);
    EXPECT_NEAR(state.self.speed.min, 0.495, 1e-9);
    EXPECT_NEAR(state.self.speed.max, 0.505, 1e-9);
    EXPECT_EQ(state.self.speed.value, 0.5);
    estimate_self_velocity(state, true);
    EXPECT_TRUE(state.self.velocity.valid);
    EXPECT_NEAR(state.self.velocity.vector.x(), 0.5 * std::cos(60 * PI / 180), 1e-12);
    EXPECT_NEAR(state.self.velocity.vector.y(), 0.5 * std::sin(60 * PI / 180), 1e-12);
    EXPECT_TRUE(state.self.velocity.region.contains(xy(40, -40)));

    // A velocity whose direction rests on no body direction is not claimed.
    state.self.body_angle = degrees_record(-180, 180, 0, false);
    estimate_self_velocity(state, true);
    EXPECT_FALSE(state.self.velocity.valid);

    // With no body record the speed is unknown, -1..1 with value 0. The velocity is then claimed
    // as the zero vector with a wide region, even though the body direction is invalid at this
    // point.
    estimate_speed(state, param(), false);
    EXPECT_TRUE(state.self.speed.valid);
    EXPECT_EQ(state.self.speed.min, -1.0);
    EXPECT_EQ(state.self.speed.max, 1.0);
    EXPECT_EQ(state.self.speed.value, 0.0);
    estimate_self_velocity(state, false);
    EXPECT_TRUE(state.self.velocity.valid);
    EXPECT_EQ(state.self.velocity.vector.x(), 0.0);
    EXPECT_EQ(state.self.velocity.vector.y(), 0.0);
    EXPECT_TRUE(state.self.velocity.region.contains(xy(40, -40)));
}

// After a turn that nothing observed, the range holds every outcome: speed at the turn between
// 0 and the speed maximum, the server's random factor 0.9 to 1.1, the moment clipped to 180.
TEST(Motion_Model, BodyAfterAnUnseenTurnCoversEveryOutcome) {
    // The rows follow after = before + factor x moment / (1 + 5 x speed). At rest, 10..12 turned
    // by 60 gives 10 + 54 = 64 to 12 + 66 = 78, with value 11 + 60 = 71. An unknown speed makes
    // the divisor run from 1 to 6, so 0 + 54 / 6 = 9 to 0 + 66 = 66.
    struct Case {
        const char* name;
        double previous_min, previous_max, previous_value;
        double moment;
        Ranged_Double speed;
        double min, max, value;
    };
    // An unknown speed in the form estimate_speed writes without a body record. Its value of 60 in
    // the table shows the value is turned as if at rest.
    Ranged_Double unknown_speed;
    unknown_speed.valid = true;
    unknown_speed.min = -1.0;
    unknown_speed.max = 1.0;
    // A moment of 270 clips to 180, giving 162..198, which is shifted by a full turn to -198..-162
    // around -180. The last row would span -143..368, wider than a turn, so it is cut to 360
    // degrees around its middle 112.5, giving -67.5..292.5.
    const Case cases[] = {
        {"at rest", 10, 12, 11, 60, exact_speed(0), 64, 78, 71},
        {"moving slows the turn", 0, 0, 0, 60, exact_speed(0.5), 60 / 3.5 * 0.9, 60 / 3.5 * 1.1,
         60 / 3.5},
        {"negative moment", 0, 2, 1, -90, exact_speed(0), -99, -79, -89},
        {"unknown speed spans rest to full speed", 0, 0, 0, 60, unknown_speed, 9, 66, 60},
        {"moment clipped, range shifted to its middle", 0, 0, 0, 270, exact_speed(0), -198, -162,
         -180},
        {"range capped at one full turn", -170, 170, 0, 180, unknown_speed, -67.5, 292.5, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ranged_Angle turned =
            turned_body_angle(degrees_record(c.previous_min, c.previous_max, c.previous_value),
                              Degree(c.moment), c.speed, param());
        expect_range_degrees(turned, c.min, c.max, c.value);

        // Every true direction before, speed and random factor ends inside.
        for (double before : {c.previous_min, c.previous_max}) {
            for (double speed : {c.speed.min, c.speed.value, c.speed.max}) {
                for (double factor : {0.9, 1.0, 1.1}) {
                    // Negative speeds, which appear only in the unknown range, turn as if at rest.
                    const double speed_amount = std::max(0.0, speed);
                    const double moment = std::max(-180.0, std::min(180.0, c.moment));
                    const double after = before + factor * moment / (1 + 5 * speed_amount);
                    EXPECT_TRUE(direction_in(turned.range, after * PI / 180))
                        << before << " " << speed << " " << factor;
                }
            }
        }
    }
}

// The 't' rows turn -100..-98 by 60 at rest: -100 + 54 = -46 to -98 + 66 = -32, with value -99 +
// 60 = -39. A sight with no line falls back on the prediction like no sight at all. An invalid
// previous record gives an unknown full-circle direction, with or without a turn.
TEST(Motion_Model, BodyComesFromTheSightAndOtherwiseFromThePrediction) {
    const See_World world = observer_at(-20, 10, 30, 0);
    struct Case {
        const char* name;
        ref_count_ptr<Sight_Analyzer> sight;
        Soccer_Command command;
        bool previous_valid;
        // 's' from the sight, 'p' the previous record, 't' the previous record turned, 'u'
        // unknown.
        char expected;
    };
    // The sight row expects the observed 30 degrees even though a turn was commanded.
    const Case cases[] = {
        {"sight", analyser_of(world), Soccer_Command::turn(Degree(60)), true, 's'},
        {"no sight", ref_count_ptr<Sight_Analyzer>(), Soccer_Command::dash(50), true, 'p'},
        {"no sight, turn", ref_count_ptr<Sight_Analyzer>(), Soccer_Command::turn(Degree(60)), true,
         't'},
        {"no line seen", blank_analyser(), Soccer_Command(), true, 'p'},
        {"no line seen, turn", blank_analyser(), Soccer_Command::turn(Degree(60)), true, 't'},
        {"nothing known", blank_analyser(), Soccer_Command(), false, 'u'},
        {"nothing known, turn", ref_count_ptr<Sight_Analyzer>(), Soccer_Command::turn(Degree(60)),
         false, 'u'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot previous(param());
        previous.self.body_angle = degrees_record(-100, -98, -99, c.previous_valid);
        previous.self.speed = exact_speed(0);
        Field_Recog_State state(param());
        state.last_body_command = c.command;
        estimate_body_angle(state, previous, param(), c.sight);
        const Ranged_Angle& body = state.self.body_angle;
        switch (c.expected) {
            case 's':
                EXPECT_TRUE(body.valid);
                EXPECT_TRUE(direction_in(body.range, world.body_angle.radian()));
                EXPECT_NEAR(body.value.degree(), 30, 1.0);
                break;
            case 'p':
                expect_range_degrees(body, -100, -98, -99);
                break;
            case 't':
                expect_range_degrees(body, -46, -32, -39);
                break;
            default:
                EXPECT_FALSE(body.valid);
                EXPECT_NEAR(body.range.min.degree(), -180, 1e-9);
                EXPECT_NEAR(body.range.max.degree(), 180, 1e-9);
                EXPECT_EQ(body.value.radian(), 0.0);
                break;
        }
    }
}

// A move is taken as exact when it lands in the own half or comes before kick-off; a move to the
// other half during play is ignored. In a kick-off wait, which here includes both goal modes, the
// previous place is kept while it lies in the own half. From x = 5, or after a move to x = 10, the
// sight is used instead.
TEST(Motion_Model, PositionFromAMoveTheKickOffWaitOrTheSight) {
    const See_World world = observer_at(-15, -8, 120, -40);
    enum Expected { Moved, Previous, Sighted };
    struct Case {
        const char* name;
        Play_Mode mode;
        Soccer_Command command;
        double previous_x;
        ref_count_ptr<Sight_Analyzer> sight;
        Expected expected;
    };
    const ref_count_ptr<Sight_Analyzer> none;
    const Case cases[] = {
        {"move into the own half", Play_Mode::Play_On, Soccer_Command::move(-10, 5), -20,
         analyser_of(world), Moved},
        {"move before kick-off", Play_Mode::Before_Kick_Off, Soccer_Command::move(-10, 5), 3, none,
         Moved},
        {"move to the other half is not trusted", Play_Mode::Play_On, Soccer_Command::move(10, 5),
         -20, none, Previous},
        {"kick-off wait keeps the place", Play_Mode::Before_Kick_Off, Soccer_Command(), -20,
         analyser_of(world), Previous},
        {"after our goal", Play_Mode::Our_Goal, Soccer_Command::turn(Degree(30)), -20,
         analyser_of(world), Previous},
        {"after their goal", Play_Mode::Opponent_Goal, Soccer_Command(), -20, analyser_of(world),
         Previous},
        {"kick-off wait from the other half looks", Play_Mode::Before_Kick_Off, Soccer_Command(), 5,
         analyser_of(world), Sighted},
        {"kick-off wait after a move to the other half looks", Play_Mode::Before_Kick_Off,
         Soccer_Command::move(10, 5), -20, analyser_of(world), Sighted},
        {"play on looks", Play_Mode::Play_On, Soccer_Command(), -20, analyser_of(world), Sighted},
        {"sight that places nothing", Play_Mode::Play_On, Soccer_Command(), -20, blank_analyser(),
         Previous},
        {"no sight", Play_Mode::Play_On, Soccer_Command(), -20, none, Previous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot previous(param());
        previous.self.coordinate = point_record(c.previous_x, 7);
        Field_Recog_State state(param());
        state.game_state.play_mode = c.mode;
        state.last_body_command = c.command;
        // What the body step left: the previous direction, or the sight's unrefined one.
        state.self.body_angle = degrees_record(0, 0, 0);
        Ranged_Angle unrefined;
        if (c.sight && c.sight->body_angle(unrefined)) {
            state.self.body_angle = unrefined;
        }
        estimate_self_coordinate(state, previous, c.sight);
        const D2_Vector_with_Region& self = state.self.coordinate;
        ASSERT_TRUE(self.valid);
        switch (c.expected) {
            case Moved:
                EXPECT_EQ(self.vector.x(), -10);
                EXPECT_EQ(self.vector.y(), 5);
                EXPECT_TRUE(self.region.contains(xy(-10, 5)));
                // The region of a trusted move is the point itself, so 0.001 away is already
                // outside.
                EXPECT_FALSE(self.region.contains(xy(-10, 5.001)));
                break;
            case Previous:
                EXPECT_EQ(self.vector.x(), c.previous_x);
                EXPECT_EQ(self.vector.y(), 7);
                EXPECT_TRUE(self.region.contains(xy(c.previous_x, 7)));
                break;
            case Sighted: {
                EXPECT_TRUE(self.region.contains(world.position));
                EXPECT_LT(self.vector.distance(world.position), 0.5);
                // The self-localisation narrows the body direction, which still holds the truth.
                const Ranged_Angle& body = state.self.body_angle;
                EXPECT_TRUE(body.valid);
                EXPECT_TRUE(direction_in(body.range, world.body_angle.radian()));
                // Localisation must narrow the body range, not merely keep the true direction
                // inside it.
                EXPECT_LT((body.range.max - body.range.min).radian(),
                          (unrefined.range.max - unrefined.range.min).radian());
                break;
            }
        }
        // When the place does not come from the sight, the body direction is left exactly as it
        // was set before the call.
        if (c.expected != Sighted) {
            const Ranged_Angle expected_body = c.sight ? unrefined : degrees_record(0, 0, 0);
            EXPECT_EQ(state.self.body_angle.range.min, expected_body.range.min);
            EXPECT_EQ(state.self.body_angle.range.max, expected_body.range.max);
        }
    }
}
