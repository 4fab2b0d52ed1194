/*
 * Builds a see message from a pose the test sets exactly, parses it back, and checks that
 * Sight_Analyzer recovers that pose and the seen objects. Each of eight poses, on both field
 * sides, gets a ball 12 m straight along its facing and two players at known offsets from it. The
 * recovered own position is checked first, and its error is added to the tolerance used for the
 * ball and the players. The self velocity is set to zero before the ball is asked for.
 */
#include "field_recog/sight_analyzer.h"
#include "soccer_basic_lib/see_message_parser.h"

#include "see_generator.h"
#include "xy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Radians in one degree; it turns the one-degree tolerances below into radians.
constexpr double degree = Math_Extention::PI / 180.0;

// How far a seen object may be placed from where it is: the quantised distance (about 5 % of it
// at worst), its direction rounded to a degree, and the error of the agent's own position.
double placement_tolerance(const D2_Vector& observer, const D2_Vector& object, double own_error) {
    const double distance = observer.distance(object);
    // For an object 12 m away this gives 0.66 + 0.21 + 0.1 ≈ 0.97 m, plus the own error.
    return 0.055 * distance + distance * std::sin(1.0 * degree) + 0.1 + own_error;
}

// The angle counts as inside when its offset from range.min lies between 0 and the range width,
// both normalized the same way; the 1e-9 slack lets an angle equal to either end pass despite
// rounding.
bool angle_in(const Angle_Range& range, const Angle& angle) {
    const double from_min = normalize_angle((angle - range.min).radian(), true);
    const double width = normalize_angle((range.max - range.min).radian(), true);
    return from_min >= -1e-9 && from_min <= width + 1e-9;
}

}  // namespace

// The world model's answer to a see message built from a pose that the test knows exactly.
TEST(Sight_From_Generated_See, RecoversAKnownPoseOnBothSides) {
    struct Pose {
        int side;
        double x, y, body, neck;
    };
    // The poses mix both sides, necks from -90 to 89 degrees and bodies near ±180, so angle
    // wrapping and the side mirror are both exercised.
    const Pose poses[] = {
        {1, -20, 10, 30, 0}, {2, -20, 10, 30, 0},   {1, 35, -25, -150, 60}, {2, 35, -25, -150, 60},
        {1, 0, 0, 90, -90},  {2, -45, 30, -60, 45}, {1, 50, 33, 179, -30},  {2, 10, -33, -5, 89},
    };
    const SServer_Param param;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message()
                     << "side " << pose.side << " at (" << pose.x << ", " << pose.y << ") body "
                     << pose.body << " neck " << pose.neck);
        See_World world;
        world.time = 40;
        world.side = pose.side;
        world.team = "Tolvane";
        world.position = xy(pose.x, pose.y);
        world.body_angle = Degree(pose.body);
        world.neck_angle = Degree(pose.neck);
        // The ball lies 12 m along body plus neck, the direction the agent faces, so it is always
        // in view.
        const D2_Vector ahead =
            world.position + D2_Vector(D2_Vector::Pole, 12.0, Degree(pose.body + pose.neck));
        world.ball_position = ahead;
        // The players sit at 8 m, 20 degrees left, and 15 m, 25 degrees right, of the facing. The
        // second is on team "Other" with its flag set, which the goalie check at the end expects
        // to see as opponent goalie 1.
        world.players = {
            {"", 4, false,
             world.position + D2_Vector(D2_Vector::Pole, 8.0, Degree(pose.body + pose.neck + 20)),
             xy(0, 0), Degree(0), Degree(0)},
            {"Other", 1, true,
             world.position + D2_Vector(D2_Vector::Pole, 15.0, Degree(pose.body + pose.neck - 25)),
             xy(0, 0), Degree(90), Degree(0)},
        };

        // Copied into a local int because parse_see_message takes the side by address.
        const int side = pose.side;
        SServer_Message message;
        std::string opponent;
        // The generated text goes in through a ref_count_ptr, and the opponent team name comes
        // back through &opponent.
        ASSERT_TRUE(parse_see_message(
            message, &opponent,
            ref_count_ptr<std::string>(new std::string(generate_see_message(world))), &side,
            "Tolvane"));
        EXPECT_EQ(opponent, "Other");

        // The neck range comes from the exact neck angle, so only the see content limits the
        // accuracy.
        Sight_Analyzer sight(message.see(), param,
                             param.observed_neck_angle_range(Degree(pose.neck)));
        D2_Vector_with_Region self;
        ASSERT_TRUE(sight.self_coordinate(self));
        EXPECT_TRUE(self.region.contains(world.position));
        // The measured own error is kept and added to every later placement tolerance.
        const double own_error = self.vector.distance(world.position);
        EXPECT_LT(own_error, 0.5);

        Ranged_Angle body;
        ASSERT_TRUE(sight.body_angle(body));
        EXPECT_TRUE(angle_in(body.range, world.body_angle))
            << body.range.min.degree() << " " << body.range.max.degree();
        EXPECT_NEAR(normalize_angle((body.value - world.body_angle).radian(), true), 0,
                    1.0 * degree);

        // A valid zero velocity with a point region at the origin, so the ball is placed without
        // any own motion.
        D2_Vector_with_Region still;
        still.valid = true;
        still.region = D2_Region(xy(0, 0));
        sight.set_self_velocity(still);
        Ball_Info ball;
        sight.ball(ball);
        ASSERT_TRUE(ball.coordinate.valid);
        EXPECT_LT(ball.coordinate.vector.distance(world.ball_position),
                  placement_tolerance(world.position, world.ball_position, own_error));

        // The two known-team lists are sized MAX_PLAYER and indexed by number minus one, so
        // teammate 4 is at [3] and opponent 1 at [0].
        std::vector<Sight_Analyzer::Player_Info> teammate(MAX_PLAYER), opponents(MAX_PLAYER),
            unknown_teammate, unknown_opponent, unknown_player;
        sight.players(teammate, opponents, unknown_teammate, unknown_opponent, unknown_player);
        ASSERT_TRUE(teammate[3].coordinate.valid);
        ASSERT_TRUE(opponents[0].coordinate.valid);
        EXPECT_LT(teammate[3].coordinate.vector.distance(world.players[0].position),
                  placement_tolerance(world.position, world.players[0].position, own_error));
        EXPECT_LT(opponents[0].coordinate.vector.distance(world.players[1].position),
                  placement_tolerance(world.position, world.players[1].position, own_error));
        int our_goalie = -1, their_goalie = -1;
        sight.goalie_numbers(&our_goalie, &their_goalie);
        // No teammate was generated with the goalie flag, so our goalie number stays -1.
        EXPECT_EQ(our_goalie, -1);
        EXPECT_EQ(their_goalie, 1);
    }
}
