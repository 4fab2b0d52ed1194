/*
 * Tests the neck decisions for a given body command. visible_after_command tells whether an
 * object's look point is in reach after the body command, and turn_neck_face_to_object aims the
 * neck at one object. turn_neck_face_to_ball_and_around picks what to watch, and the ball comes
 * first. The other cases cover the opponent goalie near his line, the nearest player of no side,
 * old numbered players and players without number. Otherwise it scans nine directions in turn,
 * using a counter kept between calls that reset_neck_scan_counter sets back.
 */
#include "basic_action/turn_neck_face_to_ball_and_around.h"

#include "field_recog/field_recog_interface.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using test_world::player_at;

void set_view_width(Test_World& world, View_Width width) {
    // The flag is true for every known width, so Unknown leaves the width marked invalid.
    world.snapshot().self.view_width =
        Self_Info::View_Width_Value{width != View_Width::Unknown, width};
}

// Us at the origin (or at) facing +x with the given view, a fresh ball far ahead that needs no
// look, nobody else known, and the scan back at its first direction.
void plain_world(Test_World& world, View_Width width = View_Width::Wide,
                 const D2_Vector& at = xy(0, 0)) {
    world.play_mode(Play_Mode::Play_On).self(7, at, Degree(0));
    set_view_width(world, width);
    world.ball(xy(40, 0));
    // The scan position lasts between calls, so without this a case could start mid-round.
    reset_neck_scan_counter();
}

// The neck moment of a decision in degrees; the decision must hold a neck turn.
double neck_degrees(const Soccer_Composite_Command& command) {
    const ref_count_ptr<Soccer_Command> neck = command.turn_neck_command();
    EXPECT_TRUE(neck);
    // A missing neck turn fails the expectation and gives NaN, which also fails any EXPECT_NEAR.
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

// The moment of the first scan direction (0 degrees) from a body and face along +x.
const double scanned = 0.0;

}  // namespace

TEST(Visible_After_Command, TheLimitIsTheNeckReachPlusHalfTheViewCone) {
    struct Case {
        View_Width width;
        double limit_degrees;
    };
    // Each limit is the 90 degree neck reach plus half the cone: Narrow gives 90 + 22.5 = 112.5,
    // Normal 90 + 45 = 135, Wide 90 + 90 = 180, and Unknown adds nothing.
    const Case cases[] = {{View_Width::Narrow, 112.5},
                          {View_Width::Normal, 135},
                          {View_Width::Wide, 180},
                          {View_Width::Unknown, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit_degrees);
        Test_World world;
        world.self(7, xy(5, 5), Degree(0));
        set_view_width(world, c.width);
        // The ball's look point lies 90 degrees left of (5, 5); the body is turned so that it
        // lies exactly at the limit, or just beyond it.
        world.ball(xy(5, 13), xy(0, 4));
        const Field_Recog_Interface& interface = world.interface();
        const double half_cone = view_width_angle(c.width).radian() / 2.0;
        // Pi/2 radians is the 90 degree reach; adding half the cone must give the row's limit.
        EXPECT_NEAR(Radian(1.5707963267948966 + half_cone).degree(), c.limit_degrees, 1e-9);
        // A body turn of -half_cone puts the look point 90 + half_cone from the body, exactly on
        // the limit, and that still counts as visible.
        EXPECT_TRUE(
            visible_after_command(interface, interface.ball(), xy(5, 5), Radian(-half_cone)));
        // Wide cannot go past 180, so only the other widths check just beyond the limit.
        if (c.width != View_Width::Wide) {
            EXPECT_FALSE(visible_after_command(interface, interface.ball(), xy(5, 5),
                                               Radian(-half_cone - 0.001)));
        }
    }
}

TEST(Turn_Neck_Face_To_Object, AimsAtTheLookPointAfterTheBodyCommand) {
    Test_World world;
    world.self(7, xy(0, 0), Degree(0)).teammate(9, xy(4, 2), 0, Degree(0), xy(0, 4));
    const Field_Recog_Interface& interface = world.interface();
    // The dash takes us to (0.6, 0); the look point is (4, 4).
    const Soccer_Composite_Command body = Soccer_Command::dash(100);
    const Soccer_Composite_Command result =
        turn_neck_face_to_object(interface, body, interface.teammate(9));
    // The body command is kept and only a neck turn is added.
    EXPECT_EQ(result.command_type(), Dash_Command);
    // From (0.6, 0), the point (4, 4) lies 3.4 ahead and 4 to the left, giving atan2(4, 3.4).
    EXPECT_NEAR(neck_degrees(result), std::atan2(4.0, 3.4) * 180 / Math_Extention::PI, 1e-9);
}

TEST(Turn_Neck_Face_To_Ball_And_Around, TheBallIsWatchedWhenUnseenOrItsVelocityIsOld) {
    // Rows mark the bounds: level -1 is unseen, a velocity level of -9 is old but -8 is not, 2.5
    // is near and 3.5 is not, and 20 is within the watch distance while 20.5 is not.
    struct Case {
        const char* name;
        int coordinate_level;
        int velocity_level;
        double distance;
        double speed_away;
        bool watched;
    };
    // The ball lies straight left of us; a look at it is a neck turn of 90, a scan one of 0.
    const Case cases[] = {
        {"unseen, far", -1, -1, 40.0, 0.0, true},
        {"old velocity", 0, -9, 15.0, 0.0, true},
        {"velocity not old enough", 0, -8, 15.0, 0.0, false},
        {"near and moving away", 0, -10, 2.5, 1.0, false},
        {"near and coming", 0, -10, 2.5, -1.0, true},
        {"near and too slow to leave", 0, -10, 2.5, 0.01, true},
        {"moving away, not near", 0, -10, 3.5, 1.0, true},
        {"at the watch distance", 0, -10, 20.0, 0.0, true},
        {"beyond the watch distance", 0, -10, 20.5, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world);
        // The ball sits straight left at (0, distance) with velocity along +y, so a positive
        // speed_away carries it farther off.
        world.ball(xy(0, c.distance), xy(0, c.speed_away), c.coordinate_level);
        world.snapshot().ball.velocity_accuracy_level = c.velocity_level;
        const Soccer_Composite_Command result =
            turn_neck_face_to_ball_and_around(world.interface(), Soccer_Composite_Command());
        EXPECT_EQ(result.command_type(), No_Command);
        EXPECT_NEAR(neck_degrees(result), c.watched ? 90.0 : scanned, 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, TheBallIsJudgedFromThePostureAfterTheBodyCommand) {
    Test_World world;
    plain_world(world, View_Width::Narrow);
    // Straight behind and unseen: out of reach now, in reach once the body has turned by 90.
    world.ball(xy(-10, 0), D2_Vector(), -1);
    const Field_Recog_Interface& interface = world.interface();
    const Soccer_Composite_Command turned =
        turn_neck_face_to_ball_and_around(interface, Soccer_Command::turn(Degree(90)));
    EXPECT_EQ(turned.command_type(), Turn_Command);
    // After a 90 turn the body faces +y and the ball at -x is 90 to its left, inside the narrow
    // limit of 112.5; before the turn it is 180 away.
    EXPECT_NEAR(neck_degrees(turned), 90, 1e-9);
    // Without the turn the ball is passed over and the scan looks along 0.
    EXPECT_NEAR(
        neck_degrees(turn_neck_face_to_ball_and_around(interface, Soccer_Composite_Command())),
        scanned, 1e-9);
}

TEST(Turn_Neck_Face_To_Ball_And_Around, TracesTheOpponentGoalieAndDefenceLineAfterTheBall) {
    struct Case {
        int goalie_number;
        std::string trace;
    };
    // With goalie number -1 an extra line reports the goalie unknown ahead of the defence line
    // trace.
    const Case cases[] = {
        {-1, "opponent goalie unknown\nopponent defence line = 12.5\n"},
        {1, "opponent defence line = 12.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goalie_number);
        Test_World world;
        plain_world(world);
        world.opponent(1, xy(50, 0));
        world.snapshot().opponent_goalie_number = c.goalie_number;
        world.snapshot().opponent_defense_line = 12.5;
        const Field_Recog_Interface& interface = world.interface();
        Trace_Capture trace;
        turn_neck_face_to_ball_and_around(interface, Soccer_Composite_Command());
        EXPECT_EQ(trace.text(), c.trace);
    }
    // A ball that is looked at ends the decision before the traces.
    Test_World world;
    plain_world(world);
    world.ball(xy(0, 10), D2_Vector(), -1);
    const Field_Recog_Interface& interface = world.interface();
    Trace_Capture trace;
    turn_neck_face_to_ball_and_around(interface, Soccer_Composite_Command());
    // The unseen ball at (0, 10) is looked at, and no goalie or defence line trace follows.
    EXPECT_EQ(trace.text(), "");
}

TEST(Turn_Neck_Face_To_Ball_And_Around, TheOpponentGoalieIsWatchedNearHisLineWhenHisPlaceIsOld) {
    // Rows: far at level -4 is fresh and -5 old; with level -1, an offset of 4 is near and 6 is
    // not; and x 20 must lie beyond line - 10, so 30 fails and 29.9 passes.
    struct Case {
        const char* name;
        double defence_line;
        // From us, at x 20 facing +x.
        D2_Vector offset;
        int level;
        View_Width width;
        bool watched;
    };
    const View_Width wide = View_Width::Wide;
    const Case cases[] = {
        {"far, level -4", 25, xy(0, 25), -4, wide, false},
        {"far, level -5", 25, xy(0, 25), -5, wide, true},
        {"near, level -1", 25, xy(0, 4), -1, wide, true},
        {"not near, level -1", 25, xy(0, 6), -1, wide, false},
        {"x at line - 10", 30, xy(0, 4), -1, wide, false},
        {"x past line - 10", 29.9, xy(0, 4), -1, wide, true},
        {"near behind, out of reach", 25, xy(-4, 0), -1, View_Width::Narrow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, c.width, xy(20, 0));
        world.ball(xy(60, 0)).opponent(1, xy(20, 0) + c.offset, c.level);
        world.snapshot().opponent_goalie_number = 1;
        world.snapshot().opponent_defense_line = c.defence_line;
        // With the body along +x the goalie's bearing is offset.theta(); the ball at (60, 0) lies
        // 40 ahead and needs no look.
        EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(world.interface(),
                                                                   Soccer_Composite_Command())),
                    c.watched ? c.offset.theta().degree() : scanned, 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, OnlyTheNearestPlayerOfNoSideIsTried) {
    struct Case {
        const char* name;
        D2_Vector nearest;
        D2_Vector farther;
        double expected;
    };
    // Narrow view, body along +x: straight behind is out of reach.
    const Case cases[] = {
        {"nearest visible", xy(0, 10), xy(0, -15), 90},
        {"nearest out of reach", xy(-10, 0), xy(0, 15), scanned},
        {"nearest at 20", xy(0, 20), xy(0, -25), scanned},
        {"nearest just inside 20", xy(0, 19.9), xy(0, -25), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, View_Width::Narrow);
        // The farther player is listed first, so nearness and not list order picks the one tried.
        // When that player cannot be watched, the farther one is not tried either. "Near" stops
        // short of 20.
        world.snapshot().unknown_player = {player_at(c.farther), player_at(c.nearest)};
        EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(world.interface(),
                                                                   Soccer_Composite_Command())),
                    c.expected, 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, ANearOldPlayerInReachIsWatchedNearestFirst) {
    Test_World world;
    plain_world(world, View_Width::Narrow);
    // Nearest but out of reach; then the nearer of two in reach; an older one farther out
    // waits for the next step.
    world.teammate(2, xy(-8, 0), -10).teammate(3, xy(6, 8), -6).opponent(4, xy(0, -11), -30);
    world.opponent(5, xy(30, 0), -50).opponent(6, xy(0, 5), -4).teammate(8, xy(0, -3), -51);
    // Opponent 6 at distance 5 and teammate 8 at 3 are nearer but passed over at levels -4 and
    // -51, so teammate 3 at 10 wins over opponent 4 at 11.
    EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(world.interface(),
                                                               Soccer_Composite_Command())),
                std::atan2(8.0, 6.0) * 180 / Math_Extention::PI, 1e-9);
}

TEST(Turn_Neck_Face_To_Ball_And_Around, AmongFartherOldPlayersTheOldestInReachIsWatched) {
    struct Case {
        const char* name;
        int first_level;
        int second_level;
        double expected;
    };
    // First at (20, 20), 45 degrees; second at (0, -30), -90 degrees. Two at the oldest level
    // are passed over: one out of reach behind, one beyond 40.
    const Case cases[] = {
        {"second older", -20, -40, -90},           {"first older", -45, -40, 45},
        {"equals: the first stays", -30, -30, 45}, {"first at -50", -50, -40, 45},
        {"first at -51 is lost", -51, -40, -90},   {"both at -5 are not old", -5, -5, scanned},
    };
    // Rows show that a tie keeps the first found, that -50 still counts while -51 does not, and
    // that -5 is not old.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, View_Width::Narrow);
        world.teammate(2, xy(20, 20), c.first_level).opponent(3, xy(0, -30), c.second_level);
        world.opponent(9, xy(-30, 0), -50).teammate(10, xy(0, 41), -50);
        EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(world.interface(),
                                                                   Soccer_Composite_Command())),
                    c.expected, 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, PlayersWithoutNumberInReachAndNearAreWatched) {
    struct Case {
        const char* name;
        std::vector<Field_Recog_Abstract::Player_Info> teammates;
        std::vector<Field_Recog_Abstract::Player_Info> opponents;
        double expected;
    };
    // Narrow view: behind is out of reach and does not hide a visible one farther away.
    const Case cases[] = {
        {"teammate behind hides nothing", {player_at(xy(-5, 0)), player_at(xy(0, 15))}, {}, 90},
        {"teammate at 20, then an opponent", {player_at(xy(0, 20))}, {player_at(xy(0, -15))}, -90},
        {"opponent behind hides nothing", {}, {player_at(xy(-3, 0)), player_at(xy(0, -19))}, -90},
        {"nobody near enough", {player_at(xy(0, 21))}, {player_at(xy(0, -20))}, scanned},
        {"the nearer teammate", {player_at(xy(0, 15)), player_at(xy(0, -10))}, {}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world, View_Width::Narrow);
        // Anyone at 20 or more is not near, and a player out of reach is skipped for the next one
        // in reach.
        world.snapshot().unknown_teammate = c.teammates;
        world.snapshot().unknown_opponent = c.opponents;
        EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(world.interface(),
                                                                   Soccer_Composite_Command())),
                    c.expected, 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, ScansNineDirectionsInTurn) {
    struct Case {
        View_Width width;
        double neck;
        // Neck moments of nine successive calls.
        double moments[9];
    };
    const Case cases[] = {
        // Every direction in reach: the face goes to 0, -180, 45, -135, 90, -90, 135, -45, 180.
        {View_Width::Wide, 0, {0, -180, 45, -135, 90, -90, 135, -45, -180}},
        // Out of reach (beyond 112.5 from the body) the neck goes to half the direction.
        {View_Width::Narrow, 10, {-10, -100, 35, -77.5, 80, -100, 57.5, -55, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.width));
        Test_World world;
        plain_world(world, c.width);
        // Moments are relative to the neck at 10. In the narrow row, -135 is beyond 112.5, so the
        // neck aims at -67.5, a moment of -67.5 - 10 = -77.5. In the wide row the ninth direction
        // 180 comes out as the same angle, -180.
        world.self_neck(Degree(c.neck));
        const Field_Recog_Interface& interface = world.interface();
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(neck_degrees(turn_neck_face_to_ball_and_around(interface,
                                                                       Soccer_Composite_Command())),
                        c.moments[i], 1e-9);
        }
        // The tenth starts the round again.
        EXPECT_NEAR(
            neck_degrees(turn_neck_face_to_ball_and_around(interface, Soccer_Composite_Command())),
            c.moments[0], 1e-9);
    }
}

TEST(Turn_Neck_Face_To_Ball_And_Around, AScanSendsEvenANullTurn) {
    Test_World world;
    plain_world(world);
    const Soccer_Composite_Command result =
        turn_neck_face_to_ball_and_around(world.interface(), Soccer_Composite_Command());
    ASSERT_TRUE(result.turn_neck_command());
    // The first scan direction equals the current face, so the moment is 0, yet a neck turn is
    // still attached.
    EXPECT_EQ(result.turn_neck_command()->turn_neck_direction().radian(), 0.0);
}

TEST(Turn_Neck_Face_To_Ball_And_Around, ANeckTurnAlreadyInTheBodyCommandStays) {
    const Soccer_Composite_Command body =
        Soccer_Composite_Command(Soccer_Command::dash(40)).add_turn_neck(Degree(-20));
    for (const bool ball_unseen : {true, false}) {
        SCOPED_TRACE(ball_unseen);
        Test_World world;
        plain_world(world);
        if (ball_unseen) {
            world.ball(xy(0, 10), D2_Vector(), -1);
        }
        const Soccer_Composite_Command result =
            turn_neck_face_to_ball_and_around(world.interface(), body);
        ASSERT_EQ(result.command_type(), Dash_Command);
        // The dash body and its power of 40 pass through unchanged.
        EXPECT_EQ(result.base_command().dash_power(), 40);
        EXPECT_NEAR(neck_degrees(result), -20, 1e-9);
    }
}

TEST(Act_Option_Turn_Neck_Face_To_Ball_And_Around, GivesTheDecisionOnceWithItsTrace) {
    Test_World world;
    plain_world(world);
    world.ball(xy(0, 10), D2_Vector(), -1);
    const Field_Recog_Interface& interface = world.interface();
    Act_Option_Turn_Neck_Face_To_Ball_And_Around option(interface,
                                                        Soccer_Command::turn(Degree(30)));
    // Cloned before the decision, so the clone gives the same command when it is asked later.
    const ref_count_ptr<Soccer_Action> fresh_clone = option.clone();
    EXPECT_FALSE(option.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command result = option.command();
    EXPECT_EQ(trace.text(), "Act_Option_Turn_Neck_Face_To_Ball_And_Around::action()\n");
    EXPECT_TRUE(option.finished());
    EXPECT_EQ(result.command_type(), Turn_Command);
    EXPECT_NEAR(neck_degrees(result), 60, 1e-9);
    EXPECT_FALSE(fresh_clone->finished());
    // The option finishes with its one decision, and a clone taken after that is finished too.
    EXPECT_TRUE(option.clone()->finished());
    EXPECT_NEAR(neck_degrees(fresh_clone->command()), 60, 1e-9);
}
