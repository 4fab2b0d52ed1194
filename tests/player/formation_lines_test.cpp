/*
 * Checks formation_role_rate and formation_lines. It covers how the back line, front line, ball
 * point, attacking flag and depth margin follow the ball, the race to it, the two defense lines
 * and the referee's restarts. Most cases place us as number 7 through lines_world, with a Race
 * choosing who reaches the ball first; referee then sets the reason and side of the restart. The
 * last tests build their worlds by hand to control the ball's motion and who stands near it.
 */
#include "player/formation_lines.h"

#include "field_recog/field_recog_interface.h"
#include "formation_world.h"
#include "skills/get_ball_fragment.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using formation_world::Race;
using formation_world::referee;

// The play modes, reasons and sides of the restart cases.
const Play_Mode on = Play_Mode::Play_On;
const Play_Mode their_free_kick = Play_Mode::Opponent_Free_Kick;
const Play_Mode_Reason none = Play_Mode_Reason::Unknown;
const Play_Mode_Reason catch_ball = Play_Mode_Reason::Goalie_Catch_Ball;
const S_Side ours = S_Side::Our_Team;
const S_Side theirs = S_Side::Opponent_Team;
const S_Side nobody = S_Side::Unknown;

// Number 7 in the mode with the ball resting at (ball_x, 0) and the two defense lines.
void lines_world(Test_World& world, Play_Mode mode, double ball_x, Race race, double our_line,
                 double their_line) {
    formation_world::race_world(world, mode, 7, xy(ball_x, 0), race, our_line, their_line);
}

}  // namespace

// Only exact strings match. Lower case, a trailing space or a longer string like -SB-Sweeper all
// give 0, 0. The outputs start at -1, so an untouched output would fail.
TEST(Formation_Role_Rate, WholeCaseSensitiveRolesAndZeroForTheRest) {
    struct Case {
        std::string role;
        double x_rate;
        double y_rate;
    };
    const Case cases[] = {
        {"-DF", 0, -0.45},     {"DF", 0, 0},        {"+DF", 0, 0.45},      {"-SB", 0, -0.45},
        {"-CB", 0, -0.15},     {"+CB", 0, 0.15},    {"+SB", 0, 0.45},      {"-MF", 0.5, -0.45},
        {"MF", 0.5, 0},        {"+MF", 0.5, 0.45},  {"-SFW", 0.95, -0.75}, {"-FW", 0.95, -0.325},
        {"FW", 0.95, 0},       {"+FW", 0.95, 0.75}, {"+SFW", 0.95, 0.325}, {"Sweeper", 0, 0},
        {"-SB-Sweeper", 0, 0}, {"fw", 0, 0},        {"FW ", 0, 0},         {"test", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        double x_rate = -1;
        double y_rate = -1;
        formation_role_rate(c.role, &x_rate, &y_rate);
        EXPECT_EQ(x_rate, c.x_rate);
        EXPECT_EQ(y_rate, c.y_rate);
    }
}

// In play, the back line is 5 behind the ball point but no further up than -25, unless 35 behind
// is higher, with a floor of -42.5 and a cap of 0. So a ball at -10 gives -25, at 20 gives -15,
// and at 40 gives 0.
TEST(Formation_Lines, BackLineFollowsTheBallPointAndTheRestarts) {
    struct Case {
        const char* name;
        Play_Mode mode;
        double ball_x;
        Race race;
        double our_line;
        double their_line;
        Play_Mode_Reason reason;
        S_Side side;
        double back_line;
    };
    const Case cases[] = {
        {"in our goal area", on, -45, Race::Ours, 0, 0, none, nobody, -42.5},
        {"at -42.5", on, -42.5, Race::Ours, 0, 0, none, nobody, -42.5},
        {"5 behind the ball", on, -30, Race::Theirs, 0, 0, none, nobody, -35},
        {"5 behind the ball at -25", on, -25, Race::Ours, 0, 0, none, nobody, -30},
        {"-25 in midfield", on, -10, Race::Ours, 0, 0, none, nobody, -25},
        {"35 behind the ball", on, 20, Race::Ours, 0, 0, none, nobody, -15},
        {"never beyond the half-way line", on, 40, Race::Ours, 0, 0, none, nobody, 0},
        {"lines 40 apart and ours", on, -10, Race::Ours, -30, 10, none, nobody, -15},
        {"lines 39.5 apart", on, -10, Race::Ours, -29.5, 10, none, nobody, -25},
        {"lines 40 apart but theirs", on, -10, Race::Theirs, -30, 10, none, nobody, -25},
        {"our goal kick", Play_Mode::Our_Goal_Kick, -47, Race::Ours, 0, 0, none, nobody, -30},
        {"our free kick after our catch", Play_Mode::Our_Free_Kick, -40, Race::Ours, 0, 0,
         catch_ball, ours, -30},
        {"our free kick after their catch", Play_Mode::Our_Free_Kick, -40, Race::Ours, 0, 0,
         catch_ball, theirs, -45},
        {"our free kick after a foul", Play_Mode::Our_Free_Kick, -40, Race::Ours, 0, 0,
         Play_Mode_Reason::Foul, ours, -45},
        {"their free kick after their catch", Play_Mode::Opponent_Free_Kick, -40, Race::Ours, 0, 0,
         catch_ball, theirs, -45},
        {"before kick-off", Play_Mode::Before_Kick_Off, -10, Race::Ours, -30, 10, none, nobody,
         -34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        lines_world(world, c.mode, c.ball_x, c.race, c.our_line, c.their_line);
        referee(world, c.reason, c.side);
        const Formation_Lines lines = formation_lines(world.interface());
        EXPECT_DOUBLE_EQ(lines.ball_point.x(), c.ball_x);
        EXPECT_DOUBLE_EQ(lines.back_line, c.back_line);
    }
}

TEST(Formation_Lines, FrontLineFollowsTheOffsideLineTheBallAndTheRestarts) {
    struct Case {
        const char* name;
        Play_Mode mode;
        double ball_x;
        double their_line;
        Play_Mode_Reason reason;
        S_Side side;
        double front_line;
    };
    const Case cases[] = {
        {"the offside line", on, 0, 10, none, nobody, 10},
        {"35 ahead of the ball", on, 0, 40, none, nobody, 35},
        {"30 ahead of the back line", on, -30, 10, none, nobody, -5},
        {"30 ahead of the back line at -20", on, -20, 10, none, nobody, 5},
        {"ball just ahead of -20", on, -19.9, 10, none, nobody, 10},
        {"6 behind their free kick", their_free_kick, 12, 10, none, nobody, 6},
        {"never behind the back line", their_free_kick, -40, 10, none, nobody, -45},
        {"never beyond their goal line", on, 30, 55, none, nobody, 52.5},
        {"our kick-off", Play_Mode::Our_Kick_Off, 0, 10, none, nobody, 0},
        {"their goal kick", Play_Mode::Opponent_Goal_Kick, 47, 30, none, nobody, 28.5},
        {"their free kick after their catch", their_free_kick, 40, 30, catch_ball, theirs, 28.5},
        {"a catch of either side", their_free_kick, 40, 30, catch_ball, ours, 28.5},
        {"their free kick after a foul", their_free_kick, 40, 30, Play_Mode_Reason::Foul, theirs,
         34},
        {"before kick-off", Play_Mode::Before_Kick_Off, 0, 30, none, nobody, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        lines_world(world, c.mode, c.ball_x, Race::Ours, 0, c.their_line);
        referee(world, c.reason, c.side);
        EXPECT_DOUBLE_EQ(formation_lines(world.interface()).front_line, c.front_line);
    }
}

// Attacking holds when we reach the ball first, when the ball point is beyond 20, or when we are
// within 20 of their line. Exactly 20 in either of the last two is not enough.
TEST(Formation_Lines, AttackingWhenOursFirstBallFarUpOrWeNearTheirLine) {
    struct Case {
        const char* name;
        double ball_x;
        Race race;
        double their_line;
        bool attacking;
    };
    const Case cases[] = {
        {"ours first", 0, Race::Ours, 30, true},
        {"theirs first", 0, Race::Theirs, 30, false},
        {"ball at 20", 20, Race::Theirs, 49.9, false},
        {"ball beyond 20", 20.5, Race::Theirs, 50.4, true},
        {"we exactly 20 behind their line", 0, Race::Theirs, 10, false},
        {"we within 20 of their line", 0.1, Race::Theirs, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        lines_world(world, Play_Mode::Play_On, c.ball_x, c.race, 0, c.their_line);
        EXPECT_EQ(formation_lines(world.interface()).attacking, c.attacking);
    }
}

TEST(Formation_Lines, ATieIsNoAttackAndNobodyToRaceIsOne) {
    Test_World world(100);
    // A teammate and an opponent both at the ball, we 10 behind.
    lines_world(world, Play_Mode::Play_On, 0, Race::Theirs, 0, 30);
    // The teammate adds a second arrival that ties with the opponent, and a tie does not count as
    // attacking.
    world.teammate(9, xy(-0.5, 0));
    EXPECT_FALSE(formation_lines(world.interface()).attacking);

    // Nobody but us on the field: the opponents' step counts as never.
    Test_World alone(100);
    alone.side(1).play_mode(Play_Mode::Play_On).self(7, xy(-30, 0)).ball(xy(0, 0));
    alone.defense_lines(0, 30);
    reset_get_ball_caches();
    EXPECT_TRUE(formation_lines(alone.interface()).attacking);
}

TEST(Formation_Lines, BallPointIsWhereOurSideGetsItOrWhereItGetsLoose) {
    // Rolling along +x from the centre, we 5 ahead of it on its way.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Play_On).self(7, xy(5, 0)).ball(xy(0, 0), xy(1, 0));
    world.defense_lines(0, 30);
    reset_get_ball_caches();
    const Field_Recog_Interface& interface = world.interface();
    // Our own step to the ball. The ball point should be the ball's predicted place after that
    // many steps.
    const long our_step = get_ball_fragment_devel_step(interface, -1.0, false, true);
    ASSERT_GT(our_step, 0);
    const Formation_Lines ours = formation_lines(interface);
    EXPECT_TRUE(ours.attacking);
    EXPECT_DOUBLE_EQ(ours.ball_point.x(), interface.ball_predict_point(our_step).x());

    // An opponent at the ball takes it now, wherever we are.
    Test_World theirs(100);
    theirs.side(1).play_mode(Play_Mode::Play_On).self(7, xy(-25, 0)).ball(xy(0, 0), xy(1, 0));
    theirs.opponent(1, xy(0.3, 0)).defense_lines(0, 30);
    reset_get_ball_caches();
    // With an opponent at the ball, the ball point is the ball's current place even though it is
    // moving.
    const Formation_Lines loose = formation_lines(theirs.interface());
    EXPECT_FALSE(loose.attacking);
    EXPECT_DOUBLE_EQ(loose.ball_point.x(), 0.0);
    EXPECT_DOUBLE_EQ(loose.ball_point.y(), 0.0);
}

// The margin is 2 while the ball point is at 30 or behind, and 5 beyond that.
TEST(Formation_Lines, DepthMarginGrowsWhenTheBallIsReachedBeyond30) {
    const struct {
        double ball_x;
        double depth_margin;
    } cases[] = {{-40, 2.0}, {30, 2.0}, {30.1, 5.0}, {50, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ball_x);
        Test_World world(100);
        lines_world(world, Play_Mode::Play_On, c.ball_x, Race::Ours, 0, 52.5);
        EXPECT_DOUBLE_EQ(formation_lines(world.interface()).depth_margin, c.depth_margin);
    }
}

TEST(Formation_Lines, TheirFreeKickLineIsBehindTheBallNowNotTheBallPoint) {
    // The ball rolls on from (12, 0) and we meet it 5 further on.
    Test_World world(100);
    world.side(1).play_mode(Play_Mode::Opponent_Free_Kick).self(7, xy(17, 0));
    world.ball(xy(12, 0), xy(1, 0)).defense_lines(0, 30);
    reset_get_ball_caches();
    const Formation_Lines lines = formation_lines(world.interface());
    // The ball point lies beyond 12, yet the front line is 12 - 6 = 6, taken from the ball's
    // current x.
    ASSERT_GT(lines.ball_point.x(), 12.0);
    EXPECT_DOUBLE_EQ(lines.front_line, 6.0);
}
