/*
 * Checks where the neck-target choice decides to look, by comparing the trace lines of the steps
 * it tries and the neck turn it merges into the result. Each test builds a Test_World, usually
 * from plain_world, and then calls traced_choice. traced_choice primes the next-pass table and
 * resets the scan counter before it captures the trace, so only the choice's own lines are
 * compared. The expected traces name the steps tried: ball, opponent goalie, find goalie, pass
 * receiver, unknown player, near and plain uncertain players, unknown opponent, and the default
 * scan. Some steps write a "failed" line when their target is out of reach, and later steps then
 * run. Reach is judged from the body as it will stand after the given body command.
 */
#include "skills/act_option_turn_neck_tolvane_get_info.h"

#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "skill_caches.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Kind = Pass_Cource_Kind;

// The kind half of the fresh next-pass pair, used to make sure a setup really leads to a shot.
Kind next_pass_kind(Test_World& world) { return fresh_next_pass(world.interface()).first; }

// We are 9 at (x, 0) with the body at body degrees, a normal view (reach 135 degrees either
// side of the body), the neck straight and the ball seen at our feet; the opponents hold
// x = 30 and their goalkeeper is not known.
void plain_world(Test_World& world, double x = 0, double body = 0) {
    // The second defence line gives the "opponent defence line = 30" trace line. The ball seen now
    // 0.3 ahead draws no ball line, as the first case of EveryStepWritesItsTraceLines shows.
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(9, xy(x, 0), Degree(body))
        .ball(xy(x + 0.3, 0))
        .defense_lines(-30, 30);
}

// The known flag is false only for View_Width::Unknown, and reach then counts as 90 degrees on
// either side.
void set_view_width(Test_World& world, View_Width width) {
    world.snapshot().self.view_width =
        Self_Info::View_Width_Value{width != View_Width::Unknown, width};
}

// The neck moment of a decision in degrees, nan when it holds none.
double neck_of(const Soccer_Composite_Command& command) {
    // An absent turn_neck part gives nan, which EXPECT_NEAR never accepts, so a missing neck turn
    // fails every neck check.
    const ref_count_ptr<Soccer_Command> neck = command.turn_neck_command();
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

// choose_neck_target with its trace; the table is made first, so its own lines stay out.
std::string traced_choice(Test_World& world, const Soccer_Composite_Command& body,
                          Soccer_Composite_Command& result) {
    // Building the next-pass table before the capture keeps its trace lines out of the compared
    // text.
    fresh_next_pass(world.interface());
    // Resetting the counter makes each default scan start from its first direction, which the
    // tables expect as neck 0.
    reset_neck_scan_counter();
    Trace_Capture trace;
    result = choose_neck_target(world.interface(), body);
    return trace.text();
}

// Prefix of the decision's own step lines; unknown_goalie and line_30 are written without it.
const std::string prefix = "Option_Turn_Neck_Tolvane_Get_Info::";
const std::string unknown_goalie = "opponent goalie unknown\n";
const std::string line_30 = "opponent defence line = 30\n";
// The last step: its own line, then those of the ball-and-surroundings scan.
const std::string scan = prefix + "default\n" + unknown_goalie + line_30;

}  // namespace

// Each case lists the whole expected trace: the lines of every step tried, ending at the step that
// found a target in reach. For example, a ball at (5, 5) not seen this cycle is 45 degrees off the
// body and within the normal 135, so the ball step ends the choice with neck 45. At (-5, 0) the
// ball is at 180 degrees, so the step writes "ball failed" and the later steps run down to the
// scan.
TEST(Neck_Target, EveryStepWritesItsTraceLines) {
    struct Case {
        const char* name;
        void (*setup)(Test_World&);
        std::string trace;
        // The neck turn in degrees; 0 for the scan's first direction.
        double neck;
    };
    const Case cases[] = {
        {"nothing to look at", [](Test_World&) {}, unknown_goalie + line_30 + scan, 0},
        {"ball not seen now, in reach", [](Test_World& w) { w.ball(xy(5, 5), xy(0, 0), -1); },
         prefix + "ball\n", 45},
        {"ball not seen now, behind", [](Test_World& w) { w.ball(xy(-5, 0), xy(0, 0), -1); },
         prefix + "ball failed\n" + unknown_goalie + line_30 + scan, 0},
        {"old goalkeeper near ahead of their line less 10",
         [](Test_World& w) {
             plain_world(w, 25);
             w.goalies(-1, 1).opponent(1, xy(30, 5), -5);
         },
         line_30 + prefix + "opponent goalie\n", 45},
        {"old goalkeeper out of reach",
         [](Test_World& w) {
             plain_world(w, 25, 180);
             w.goalies(-1, 1).opponent(1, xy(35, 0), -5);
         },
         line_30 + prefix + "opponent goalie\n" + prefix + "opponent goalie failed\n" + prefix +
             "default\n" + line_30,
         0},
        {"forward-most opponent may be their goalkeeper",
         [](Test_World& w) {
             plain_world(w, 25);
             w.opponent(4, xy(30, 5), -20).opponent(5, xy(26, -1), 0).opponent(6, xy(24, 0));
         },
         unknown_goalie + line_30 + prefix + "find goalie\n", 45},
        {"receiver to find",
         [](Test_World& w) {
             plain_world(w);
             w.defense_lines(0, 30).teammate(3, xy(10, 10), -4);
         },
         unknown_goalie + line_30 + prefix + "pass recever 3\n", 45},
        {"receiver to find out of reach",
         [](Test_World& w) {
             plain_world(w, 0, -150);
             w.defense_lines(0, 30).teammate(3, xy(10, 10), -4);
         },
         unknown_goalie + line_30 + prefix + "pass recever 3\n" + prefix +
             "pass recever 3 failed\n" + scan,
         0},
        {"player seen without side", [](Test_World& w) { w.unknown_player(xy(5, 5)); },
         unknown_goalie + line_30 + prefix + "unknown player\n", 45},
        {"nearest player seen without side out of reach",
         [](Test_World& w) { w.unknown_player(xy(6, 0)).unknown_player(xy(-5, 0)); },
         unknown_goalie + line_30 + prefix + "unknown player\n" + prefix +
             "unknown player failed\n" + scan,
         0},
        {"near uncertain player",
         [](Test_World& w) { w.opponent(4, xy(5, 5), -10).opponent(5, xy(0, -9), -40); },
         unknown_goalie + line_30 + prefix + "near uncertain player\n", 45},
        {"uncertain player",
         [](Test_World& w) { w.opponent(4, xy(20, 20), -10).opponent(5, xy(0, -30), -8); },
         unknown_goalie + line_30 + prefix + "uncertain player\n", 45},
        {"teammate seen without number",
         [](Test_World& w) { w.unknown_teammate(xy(5, 5)).unknown_opponent(xy(0, 3)); },
         unknown_goalie + line_30 + prefix + "unknown player\n", 45},
        {"opponent seen without number", [](Test_World& w) { w.unknown_opponent(xy(5, 5)); },
         unknown_goalie + line_30 + prefix + "unknown opponent\n", 45},
    };
    // Each case starts from a fresh world, so no object or counter state carries over from the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        plain_world(world);
        c.setup(world);
        Soccer_Composite_Command result;
        // The empty body command leaves the result with no base command, so only the neck turn is
        // added.
        EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result), c.trace);
        EXPECT_EQ(result.command_type(), No_Command);
        EXPECT_NEAR(neck_of(result), c.neck, 1e-9);
    }
}

// The option wraps the choice around a dash. Its trace begins with its own action() line, it is
// finished after one command, and the neck is aimed from where the dash carries us.
TEST(Neck_Target, ActionNamesItselfGivesTheBodyWithTheNeckOnceAndClonesTheBody) {
    Test_World world;
    plain_world(world);
    world.unknown_player(xy(5, 5));
    fresh_next_pass(world.interface());
    const Soccer_Composite_Command dash(Soccer_Command::dash(50));
    Act_Option_Turn_Neck_Tolvane_Get_Info option(world.interface(), dash);
    // The clone is taken before command(), so it must still be unfinished and must reach the same
    // neck turn on its own.
    const ref_count_ptr<Soccer_Action> copy = option.clone();
    EXPECT_FALSE(option.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command result = option.command();
    EXPECT_EQ(trace.text(), "Act_Option_Turn_Neck_Tolvane_Get_Info::action()\n" + unknown_goalie +
                                line_30 + prefix + "unknown player\n");
    EXPECT_TRUE(option.finished());
    EXPECT_EQ(result.command_type(), Dash_Command);
    EXPECT_EQ(result.base_command().dash_power(), 50);
    // From (0.3, 0) after the dash.
    EXPECT_NEAR(neck_of(result), std::atan2(5.0, 4.7) * 180 / M_PI, 1e-9);

    EXPECT_FALSE(copy->finished());
    const Soccer_Composite_Command copied = copy->command();
    EXPECT_EQ(copied.command_type(), Dash_Command);
    EXPECT_NEAR(neck_of(copied), neck_of(result), 1e-12);
}

TEST(Neck_Target, VisibilityIsJudgedAfterTheBodyCommand) {
    // With a narrow view (reach 112.5 degrees) the ball at 135 degrees is out of reach now,
    // and within it once the body has turned half round.
    Test_World world;
    plain_world(world);
    set_view_width(world, View_Width::Narrow);
    // The ball at (-5, 5) is 135 degrees off the body. After a dash the body still faces 0, so the
    // trace must begin with "ball failed". A 180-degree turn leaves the ball 45 degrees to the
    // right, hence neck -45.
    world.ball(xy(-5, 5), xy(0, 0), -1);
    Soccer_Composite_Command result;
    EXPECT_EQ(
        traced_choice(world, Soccer_Command::dash(100), result).rfind(prefix + "ball failed\n", 0),
        0u);
    const Soccer_Composite_Command turn(Soccer_Command::turn(Degree(180)));
    EXPECT_EQ(traced_choice(world, turn, result), prefix + "ball\n");
    EXPECT_EQ(result.command_type(), Turn_Command);
    EXPECT_NEAR(neck_of(result), -45, 1e-9);
}

// Reach is the larger of 90 degrees and half the view cone, bounds included: 135 for normal, 180
// for wide, 112.5 for narrow and 90 for unknown, on either side.
TEST(Neck_Target, ReachIsNinetyDegreesAndHalfTheViewConeBothInclusive) {
    struct Case {
        View_Width width;
        double degrees;
        bool visible;
    };
    const Case cases[] = {
        {View_Width::Normal, 135, true},      {View_Width::Normal, 135.01, false},
        {View_Width::Wide, 180, true},        {View_Width::Narrow, 112.5, true},
        {View_Width::Narrow, 113, false},     {View_Width::Unknown, 90, true},
        {View_Width::Unknown, -90.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Test_World world;
        plain_world(world);
        set_view_width(world, c.width);
        // A point 10 m from the origin at the case's angle, judged for a self at the origin with
        // body 0.
        const D2_Vector point = xy(0, 0) + D2_Vector(D2_Vector::Pole, 10.0, Degree(c.degrees));
        EXPECT_EQ(point_visible_after_command(world.interface(), point, xy(0, 0), Degree(0)),
                  c.visible);
    }
}

// At velocity accuracy level -10 the ball step skips a ball 2.5 m away moving off at 1 per cycle.
// It looks at the ball at 3.5 m, when it comes toward us, when it barely moves (0.005), or when it
// rests up to 20 m away; at 20.01 m it skips it.
TEST(Neck_Target, NearBallMovingAwayWithAnOldVelocityIsLeftAlone) {
    struct Case {
        double distance;
        D2_Vector velocity;
        bool looks;
    };
    const Case cases[] = {{2.5, xy(1, 0), false}, {3.5, xy(1, 0), true},
                          {2.5, xy(-1, 0), true}, {2.5, xy(0.005, 0), true},
                          {20, xy(0, 0), true},   {20.01, xy(0, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.velocity);
        Test_World world;
        plain_world(world);
        world.ball(xy(c.distance, 0), c.velocity);
        world.snapshot().ball.velocity_accuracy_level = -10;
        Soccer_Composite_Command result;
        const std::string trace = traced_choice(world, Soccer_Composite_Command(), result);
        // rfind at position 0 checks that the trace begins with the ball line.
        EXPECT_EQ(trace.rfind(prefix + "ball\n", 0) == 0, c.looks) << trace;
    }
}

// At level -8 the ball 10 m away is skipped entirely, and with nothing else on the field the
// choice falls through to the scan.
TEST(Neck_Target, BallWhoseVelocityWasSeenLatelyIsLeftAlone) {
    Test_World world;
    plain_world(world);
    world.ball(xy(10, 0));
    world.snapshot().ball.velocity_accuracy_level = -8;
    Soccer_Composite_Command result;
    EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + scan);
}

// An identified goalkeeper is wanted under 30 m at level -5 or older, or under 5 m at level -1 or
// older. Both distances are strict, so 30 and 5 fail.
TEST(Neck_Target, IdentifiedGoalkeeperIsWantedByDistanceAndAgeOrBeforeAShot) {
    struct Case {
        double distance;
        int level;
        bool wanted;
    };
    const Case cases[] = {{29.9, -5, true}, {30, -5, false}, {29.9, -4, false},
                          {4.9, -1, true},  {5, -1, false},  {4.9, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.level);
        Test_World world;
        plain_world(world, 25);
        world.goalies(-1, 1).opponent(1, xy(25 + c.distance, 0), c.level);
        Soccer_Composite_Command result;
        const std::string trace = traced_choice(world, Soccer_Composite_Command(), result);
        EXPECT_EQ(trace.rfind(line_30 + prefix + "opponent goalie\n", 0) == 0, c.wanted) << trace;
    }
}

TEST(Neck_Target, GoalkeeperSeenLastCycleIsLookedAtBeforeAShot) {
    // We shoot from (40, 0); the opponents hold x = 45, so the goalkeeper step runs from here.
    struct Case {
        int level;
        bool wanted;
    };
    const Case cases[] = {{-1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Test_World world;
        // The goalkeeper is about 22.4 m away (10 ahead, 20 aside). At level -1 the plain distance
        // rule would not want him, yet before a shot he is wanted; at level 0 he is not.
        world.play_mode(Play_Mode::Play_On)
            .side(1)
            .self(9, xy(40, 0), Degree(0))
            .ball(xy(40.5, 0))
            .defense_lines(-30, 45)
            .goalies(1, 1)
            .opponent(1, xy(50, 20), c.level);
        // Guards that the setup yields a shot, which the whole case rests on.
        ASSERT_EQ(next_pass_kind(world), Kind::Shoot);
        Soccer_Composite_Command result;
        const std::string trace = traced_choice(world, Soccer_Composite_Command(), result);
        EXPECT_EQ(
            trace.rfind("opponent defence line = 45\n" + prefix + "opponent goalie\n", 0) == 0,
            c.wanted)
            << trace;
        if (c.wanted) {
            // Aimed straight at him: atan2(20, 10), about 63.4 degrees.
            EXPECT_NEAR(neck_of(result), std::atan2(20.0, 10.0) * 180 / M_PI, 1e-9);
        }
    }
}

// With their line at 30 the goalkeeper step runs only for x above 20. At exactly 20, the
// goalkeeper 10 m ahead at level -10 is not looked for as goalkeeper.
TEST(Neck_Target, GoalkeeperStepRunsOnlyAheadOfTheirLineLessTen) {
    for (double x : {20.0, 20.01}) {
        SCOPED_TRACE(x);
        Test_World world;
        plain_world(world, x);
        world.goalies(-1, 1).opponent(1, xy(x + 10, 0), -10);
        Soccer_Composite_Command result;
        const std::string trace = traced_choice(world, Soccer_Composite_Command(), result);
        // Behind the bound he is still an old player near by.
        EXPECT_EQ(trace,
                  line_30 + prefix + (x > 20 ? "opponent goalie\n" : "near uncertain player\n"));
    }
}

TEST(Neck_Target, UnknownGoalkeeperOutOfReachMakesTheNeckTurnToTheirGoal) {
    // Facing +y at (25, 0): the forward-most opponent behind our right shoulder, the goal
    // straight to our right.
    Test_World world;
    plain_world(world, 25, 90);
    // The opponent at (26, -10) lies near -84 degrees, about 174 degrees right of a body facing
    // 90, so he is out of reach. The goal direction of 0 degrees is -90 from the body, hence neck
    // -90.
    world.opponent(4, xy(26, -10), -20);
    Soccer_Composite_Command result;
    EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + prefix + "find goalie\n");
    EXPECT_NEAR(neck_of(result), -90, 1e-9);

    // With the goal out of reach as well, the decision goes on.
    Test_World away;
    // With body 150 and narrow reach 112.5, the goal lies 150 degrees off and the opponent about
    // 126, so both fail. The step writes no failed line and the scan follows.
    plain_world(away, 25, 150);
    set_view_width(away, View_Width::Narrow);
    away.opponent(4, xy(26, -10), -20);
    EXPECT_EQ(traced_choice(away, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + prefix + "find goalie\n" + scan);
}

// Level -21 is older than the -20 that still made a candidate in the table above, and opponent 4
// stands at x 24.9, behind our 25, so no candidate is left. Opponent 5, 15 m ahead and old, is
// then taken by the uncertain player step.
TEST(Neck_Target, UnknownGoalkeeperWithoutCandidatesEndsItsStepSilently) {
    // One opponent behind us, one too old to be a candidate but an old player all the same.
    Test_World world;
    plain_world(world, 25);
    world.opponent(4, xy(24.9, 5), 0).opponent(5, xy(40, 0), -21);
    Soccer_Composite_Command result;
    EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + prefix + "uncertain player\n");
}

TEST(Neck_Target, UnidentifiedPlayersOutOfReachDoNotHideVisibleOnes) {
    Test_World world;
    plain_world(world);
    // Two of the three unidentified players are behind us at 180 degrees. The visible one at (8,
    // 8), 45 degrees off, is still chosen.
    world.unknown_teammate(xy(-3, 0)).unknown_teammate(xy(8, 8)).unknown_opponent(xy(-2, 0));
    Soccer_Composite_Command result;
    EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + prefix + "unknown player\n");
    EXPECT_NEAR(neck_of(result), 45, 1e-9);
}

TEST(Neck_Target, OldPlayersOutOfReachAreSkippedAndTheOldestVisibleWins) {
    Test_World world;
    plain_world(world);
    // The opponents at x -5 and -20 are behind us and are skipped without any trace line. Of those
    // in reach, the two at level -30 lie at 90 and -90 degrees, and the one at 90 is expected.
    world.opponent(4, xy(-5, 0), -10)
        .opponent(5, xy(-20, 0), -40)
        .opponent(6, xy(20, 20), -10)
        .opponent(7, xy(0, 30), -30)
        .opponent(8, xy(0, -30), -30);
    Soccer_Composite_Command result;
    EXPECT_EQ(traced_choice(world, Soccer_Composite_Command(), result),
              unknown_goalie + line_30 + prefix + "uncertain player\n");
    EXPECT_NEAR(neck_of(result), 90, 1e-9);
}

TEST(Neck_Target, ABodyCommandThatTurnsTheNeckKeepsItsTurn) {
    Test_World world;
    plain_world(world);
    world.unknown_player(xy(5, 5));
    // The body command already carries its own neck turn of -20.
    const Soccer_Composite_Command body = Soccer_Composite_Command(Soccer_Command::dash(30))
                                              .merged(Soccer_Command::turn_neck(Degree(-20)));
    Soccer_Composite_Command result;
    traced_choice(world, body, result);
    EXPECT_EQ(result.command_type(), Dash_Command);
    // That turn is kept, although the player at (5, 5) would otherwise draw the neck to 45.
    EXPECT_NEAR(neck_of(result), -20, 1e-12);
}
