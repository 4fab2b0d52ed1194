/*
 * Tests Sight_Analyzer on hand-built sights, parsed see texts and recorded client traffic.
 * parse_sight and sight_with_lines make a shared Sight_Info. for_each_recorded_sight replays a
 * recorded file, tracking each client's team, side, number, last sense_body and fullstate, move
 * target and kick-off, and hands every see to a visitor. Each test builds an analyzer from a
 * sight, the server parameters and a neck range. It then queries the face and body angles, the
 * self coordinate and its region, the weighted coordinate, ball, players, goalie numbers or self
 * velocity. The recorded tests compare against the fullstate or move truth and publish summary
 * statistics as test properties.
 */
#include "field_recog/sight_analyzer.h"

#include "soccer_basic_lib/quantize_distance.h"
#include "soccer_basic_lib/see_message_parser.h"
#include "soccer_basic_lib/server_message_parser.h"

#include "d2_convex_region/d2_composite_straight_line_divided_region.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double PI = Math_Extention::PI;
// Half a degree in radians. A single line with an exact neck yields a body range of exactly this
// half width around its middle.
constexpr double half_degree = PI / 360.0;
// Side codes handed to the parsers through a pointer. A recorded client gets one of these from the
// side letter of its init or reconnect reply.
constexpr int left = 1;
constexpr int right = 2;

double degrees(double radian) { return radian * 180.0 / PI; }

// Parses a see as the team "CapA" on the given side, so "CapA" players are classed as teammates. A
// failed parse is reported with its text, but the message's see is returned anyway.
ref_count_ptr<const Sight_Info> parse_sight(const std::string& text, int side = left) {
    SServer_Message message;
    const bool parsed = parse_see_message(
        message, nullptr, ref_count_ptr<std::string>(new std::string(text)), &side, "CapA");
    EXPECT_TRUE(parsed) << text;
    return message.see();
}

// A zero-width neck range at the given angle, so the body range keeps only the width that the seen
// line gives.
Angle_Range exact_neck(double degree_value) {
    return Angle_Range(Degree(degree_value), Degree(degree_value));
}

struct Line {
    // A line kind code as stored in Seen_Line.kind; the direction is in radians.
    int kind;
    double direction;
    // Below 0: not given.
    double distance;
};

// Lines keep their given order, which matters because the first line decides when no distance is
// given. Every direction is marked known, and a distance only when it is zero or above.
Sight_Info sight_with_lines(const std::vector<Line>& lines) {
    Sight_Info sight;
    for (const Line& given : lines) {
        Seen_Line line;
        line.kind = given.kind;
        line.object.direction = Radian(given.direction);
        line.object.direction_known = true;
        line.object.distance = given.distance;
        line.object.distance_known = given.distance >= 0;
        sight.line.push_back(line);
    }
    return sight;
}

// The analyzer takes a ref-counted const sight, so a locally built or edited sight is copied onto
// the heap first.
ref_count_ptr<const Sight_Info> shared(const Sight_Info& sight) {
    return ref_count_ptr<const Sight_Info>(new Sight_Info(sight));
}

// Seen by the left player 1 standing at (-0.5, 0) and facing the opponents' goal.
const std::string centre_landmarks =
    "((g r) 53 0) ((f r t) 62.8 -33) ((f r b) 62.8 33) ((f p r c) 36.6 0) ((l r) 53 90)";
// The true position for centre_landmarks; region tests check that it lies inside the computed
// region.
const D2_Vector centre_position(D2_Vector::XY, -0.5, 0.0);

// Takes its argument by value so sorting leaves the caller's vector alone. Even counts average the
// two middle values, so {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives 2.5. The vector must not be
// empty; the callers assert a minimum count first.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// What a recorded client has been told and has done so far.
struct Recorded_Client {
    // 0 until the server's init or reconnect reply names a side, so the parser sees no side before
    // that.
    int side = 0;
    // Taken only from an init reply; a reconnect leaves the previous value.
    int number = 0;
    std::string team;
    ref_count_ptr<const Body_Info> body;
    // The last fullstate received, which the full-state test takes as the truth for later sees.
    ref_count_ptr<const Fullstate_Info> fullstate;
    // Set by the client's last move command, whose target is then the expected position until
    // kick-off.
    bool moved = false;
    D2_Vector move_target;
    // Stays true once any server text has mentioned a kick_off from the referee.
    bool kicked_off = false;
};

// Calls visit(client, sight, datagram) for every see of a recorded file, with the client's
// state as of that moment.
template <typename Visit>
void for_each_recorded_sight(const std::string& file, Visit visit) {
    // Clients are keyed by the datagram's client field, and operator[] creates a zeroed record on
    // a client's first datagram.
    std::map<std::string, Recorded_Client> clients;
    for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
        Recorded_Client& client = clients[d.client];
        const std::string text = d.text();
        // 64 bytes with a %63s conversion leaves room for the terminating zero.
        char word[64] = {0};
        char side_letter = 0;
        double x = 0;
        double y = 0;
        // From client datagrams only the team of init/reconnect and the target of a move are kept.
        // Everything else the client sent is skipped.
        if (!d.from_server) {
            if (std::sscanf(text.c_str(), "(init %63s ", word) == 1 ||
                std::sscanf(text.c_str(), "(reconnect %63s ", word) == 1) {
                client.team = word;
            } else if (std::sscanf(text.c_str(), "(move %lf %lf)", &x, &y) == 2) {
                client.moved = true;
                client.move_target = D2_Vector(D2_Vector::XY, x, y);
            }
            continue;
        }
        // The init reply carries side and number; the reconnect reply only the side. Any side
        // letter other than 'l' counts as right.
        if (std::sscanf(text.c_str(), "(init %c %2d ", &side_letter, &client.number) == 2 ||
            std::sscanf(text.c_str(), "(reconnect %c ", &side_letter) == 1) {
            client.side = side_letter == 'l' ? left : right;
            continue;
        }
        client.kicked_off = client.kicked_off || text.find("referee kick_off") != std::string::npos;
        SServer_Message message;
        // The text form is scanned above, while the raw bytes go to the full parser together with
        // the client's side, team and number, so that seen players are sorted into own and
        // opposing teams.
        parse_server_message(message, nullptr, ref_count_ptr<std::string>(new std::string(d.bytes)),
                             &client.side, client.team, client.number, true);
        if (message.type() == Sense_Body_Message) {
            client.body = message.sense_body();
        } else if (message.type() == Fullstate_Message) {
            client.fullstate = message.fullstate();
        } else if (message.type() == See_Message) {
            // A sense_body or fullstate that arrived earlier in the same cycle is already stored
            // here. The visitor gets a const view so it cannot change the replay state.
            visit(static_cast<const Recorded_Client&>(client), message.see(), d);
        }
    }
}

// The neck range as the world model takes it from the last sense_body; 0 before the first.
Angle_Range recorded_neck(const SServer_Param& param, const Recorded_Client& client) {
    // A default Angle stands in for the head angle until the first sense_body. The parameters turn
    // the single head angle into the range the analyzer expects.
    return param.observed_neck_angle_range(client.body.is_null() ? Angle()
                                                                 : client.body->head_angle);
}

}  // namespace

// Every see of a recorded game in full-state mode, for a left and a right player, against the
// true position of the same cycle.
TEST(Sight_Analyzer, LocalisesRecordedSightsCloseToTheFullState) {
    const SServer_Param param;
    std::vector<double> errors;
    std::vector<double> body_errors;
    int without_line = 0;
    int region_misses = 0;
    int body_misses = 0;
    for_each_recorded_sight(
        "fullstate_and_game_end.txt",
        [&](const Recorded_Client& client, const ref_count_ptr<const Sight_Info>& sight,
            const Recorded_Datagram& d) {
            // Sees before the first fullstate have no truth to compare with and are skipped.
            if (client.fullstate.is_null()) {
                return;
            }
            SCOPED_TRACE("line " + std::to_string(d.line));
            Sight_Analyzer analyzer(sight, param, recorded_neck(param, client));
            D2_Vector_with_Region coordinate;
            if (sight->line.empty()) {
                // Standing outside the field, looking along it: no line gives the face.
                ++without_line;
                // With no line the analyzer must refuse and also mark the output invalid.
                EXPECT_FALSE(analyzer.self_coordinate(coordinate));
                EXPECT_FALSE(coordinate.valid);
                return;
            }
            ASSERT_TRUE(analyzer.self_coordinate(coordinate));
            const Fullstate_Player& truth = client.fullstate->self;
            // The position error is the plain distance from the estimate to the fullstate self
            // coordinate, collected to report median and maximum.
            errors.push_back(coordinate.vector.distance(truth.coordinate));
            // A region miss is counted rather than asserted at once, so the summary reports the
            // total over the whole file.
            if (!coordinate.region.contains(truth.coordinate)) {
                ++region_misses;
            }
            Ranged_Angle body;
            ASSERT_TRUE(analyzer.body_angle(body));
            // The world model's own check: the middle of the range within its half width and
            // a twentieth of a degree of the true body direction.
            const double body_error =
                std::fabs(normalize_angle(body.value.radian() - truth.body_angle.radian(), true));
            body_errors.push_back(body_error);
            const double half_width = (body.range.max.radian() - body.range.min.radian()) / 2.0;
            // PI / 3600 is the twentieth of a degree. For example, a ±0.5 degree range gives a
            // half width of 0.00873 rad, so a miss needs an error above about 0.0096 rad.
            if (body_error > half_width + PI / 3600.0) {
                ++body_misses;
            }
        });
    // More than 700 sights must have been checked, which also keeps median and max_element away
    // from an empty vector.
    ASSERT_GT(errors.size(), 700u);
    const double median_error = median(errors);
    const double max_error = *std::max_element(errors.begin(), errors.end());
    const double max_body_error = *std::max_element(body_errors.begin(), body_errors.end());
    std::ostringstream summary;
    summary << errors.size() << " sights localised, " << without_line
            << " without a line; position error median " << median_error << " m, max " << max_error
            << " m; regions missing the true position " << region_misses
            << "; body direction error max " << degrees(max_body_error) << " degrees";
    // Attaches the summary to every failure reported after this point.
    SCOPED_TRACE(summary.str());
    // RecordProperty stores the figures in the test's XML output; printf shows them in the
    // console.
    RecordProperty("localised_sights", static_cast<int>(errors.size()));
    RecordProperty("median_error_m", std::to_string(median_error));
    RecordProperty("max_error_m", std::to_string(max_error));
    RecordProperty("max_body_error_degrees", std::to_string(degrees(max_body_error)));
    std::printf("%s\n", summary.str().c_str());
    EXPECT_LT(median_error, 0.5);
    EXPECT_LT(max_error, 3.0);
    EXPECT_EQ(region_misses, 0);
    EXPECT_EQ(body_misses, 0);
}

// A move before kick-off places a player exactly, in his own team's frame on either side.
TEST(Sight_Analyzer, LocalisesRecordedSightsWhereThePlayersMovedBeforeKickOff) {
    const SServer_Param param;
    std::vector<double> errors;
    for_each_recorded_sight("two_teams.txt", [&](const Recorded_Client& client,
                                                 const ref_count_ptr<const Sight_Info>& sight,
                                                 const Recorded_Datagram& d) {
        // Only sees after a move and before kick-off are used, because once play starts the move
        // target no longer gives the player's position.
        if (!client.moved || client.kicked_off) {
            return;
        }
        SCOPED_TRACE("line " + std::to_string(d.line));
        Sight_Analyzer analyzer(sight, param, recorded_neck(param, client));
        D2_Vector_with_Region coordinate;
        ASSERT_TRUE(analyzer.self_coordinate(coordinate));
        // The move target is written in the player's own team frame, so on both sides the
        // analyzer's coordinate is compared with it directly.
        errors.push_back(coordinate.vector.distance(client.move_target));
        EXPECT_TRUE(coordinate.region.contains(client.move_target));
    });
    // More than 300 sights must qualify, which also keeps median and max_element from an empty
    // vector.
    ASSERT_GT(errors.size(), 300u);
    const double median_error = median(errors);
    const double max_error = *std::max_element(errors.begin(), errors.end());
    std::ostringstream summary;
    summary << errors.size() << " sights after a move; position error median " << median_error
            << " m, max " << max_error << " m";
    SCOPED_TRACE(summary.str());
    RecordProperty("median_error_m", std::to_string(median_error));
    RecordProperty("max_error_m", std::to_string(max_error));
    std::printf("%s\n", summary.str().c_str());
    EXPECT_LT(median_error, 0.5);
    EXPECT_LT(max_error, 3.0);
}

TEST(Sight_Analyzer, FaceFromTheFirstLineAndBodyFromTheNeck) {
    const SServer_Param param;
    struct Case {
        std::vector<Line> lines;
        double neck_min;
        double neck_max;
        double body;
        double half_width;
    };
    // Each case gives the lines, the neck range, the expected body middle and its half width. With
    // a single line, kinds 0 and 5 map a seen direction d to pi/2 − d (1.0 gives about 0.571), and
    // kinds 1 and 3 map it to −d. The middle of the neck range is subtracted. Half the neck width
    // is added to half_degree, so a neck of [0.1, 0.3] at pi/2 gives −0.2 ± (half_degree + 0.1).
    // For kind 0, lines at +90 and −90 degrees both give 0. When the nearer line is kind 0, the
    // result is pi less than the single-line value.
    const Case cases[] = {
        {{{0, PI / 2, -1}}, 0, 0, 0, half_degree},
        {{{0, -PI / 2, -1}}, 0, 0, 0, half_degree},
        {{{0, 1.0, -1}}, 0, 0, PI / 2 - 1.0, half_degree},
        {{{1, -0.2, -1}}, 0, 0, 0.2, half_degree},
        {{{3, 0.5, -1}}, 0, 0, -0.5, half_degree},
        {{{5, 1.0, -1}}, 0, 0, PI / 2 - 1.0, half_degree},
        // Seen from outside the field: the nearer line from behind, the first when the
        // distances are not given.
        {{{2, 0.3, -1}, {1, 0.1, -1}}, 0, 0, PI / 2 - 0.3, half_degree},
        {{{0, 1.0, 68.7}, {3, -0.55, 5.7}}, 0, 0, 0.55, half_degree},
        {{{0, 1.0, 0.5}, {3, -0.55, 5.7}}, 0, 0, -PI / 2 - 1.0, half_degree},
        {{{0, 1.0, 0.1}}, 0.1, 0.1, PI / 2 - 1.1, half_degree},
        {{{0, PI / 2, -1}}, 0.1, 0.3, -0.2, half_degree + 0.1},
        // Facing the own goal with the neck turned left: the body lies just below -pi.
        {{{2, PI / 2, -1}}, -0.1, -0.1, -PI + 0.1, half_degree},
    };
    for (const Case& c : cases) {
        // The trace names only the first line and the neck minimum, which is enough to tell these
        // cases apart.
        SCOPED_TRACE(::testing::Message()
                     << c.lines.front().kind << " " << c.lines.front().direction << " lines "
                     << c.lines.size() << " neck " << c.neck_min);
        Sight_Analyzer analyzer(shared(sight_with_lines(c.lines)), param,
                                Angle_Range(Radian(c.neck_min), Radian(c.neck_max)));
        Ranged_Angle body;
        ASSERT_TRUE(analyzer.body_angle(body));
        // Asking for the body angle also shows that the face angle is now known.
        EXPECT_TRUE(analyzer.face_angle_known());
        EXPECT_TRUE(body.valid);
        // The tolerance of 1e-12 demands the exact arithmetic, not just an approximately right
        // angle.
        EXPECT_NEAR(body.value.radian(), c.body, 1e-12);
        EXPECT_NEAR(body.range.min.radian(), c.body - c.half_width, 1e-12);
        EXPECT_NEAR(body.range.max.radian(), c.body + c.half_width, 1e-12);
    }
}

// Every recorded see that shows a field line places the agent, also one seen from outside
// the field, where the line of sight crosses two lines.
TEST(Sight_Analyzer, EveryRecordedSightWithALinePlacesTheAgent) {
    const SServer_Param param;
    int localised = 0;
    int with_two_lines = 0;
    // Every recorded file in the corpus is replayed, not just one game.
    for (const std::string& file : recorded_file_names()) {
        for_each_recorded_sight(
            file, [&](const Recorded_Client& client, const ref_count_ptr<const Sight_Info>& sight,
                      const Recorded_Datagram& d) {
                // Sights without a line cannot be placed and are left out of the count.
                if (sight->line.empty()) {
                    return;
                }
                SCOPED_TRACE(file + " line " + std::to_string(d.line));
                Sight_Analyzer analyzer(sight, param, recorded_neck(param, client));
                D2_Vector_with_Region coordinate;
                ASSERT_TRUE(analyzer.self_coordinate(coordinate));
                ++localised;
                // All 142 two-line sights in the corpus are expected to come from the one
                // off-field player, so each must land within 0.2 m of his spot.
                if (sight->line.size() == 2) {
                    ++with_two_lines;
                    // The reconnected player 2 still stands where the server put him, off the
                    // field at (-6, -37).
                    EXPECT_LT(coordinate.vector.distance(D2_Vector(D2_Vector::XY, -6, -37)), 0.2);
                }
            });
    }
    // At least 4501 placed sights show that the loop really ran over the corpus.
    EXPECT_GT(localised, 4500);
    EXPECT_EQ(with_two_lines, 142);
}

// Without a line, nothing can be placed, and no query hands out a valid value.
TEST(Sight_Analyzer, WithoutALineEveryQueryFails) {
    const SServer_Param param;
    // The sight holds a goal, the ball and a player but no line, so no face angle exists to build
    // on.
    Sight_Analyzer analyzer(parse_sight("(see 0 ((g r) 53 0) ((b) 10 0 0 0) ((p \"CapB\" 3) 5 0))"),
                            param, exact_neck(0));
    // The outputs are first set to valid, non-zero values so that the checks below show every
    // failing query clearing them.
    Ranged_Angle body;
    body.valid = true;
    body.value = Radian(1.0);
    D2_Vector_with_Region coordinate;
    coordinate.valid = true;
    EXPECT_FALSE(analyzer.face_angle_known());
    EXPECT_FALSE(analyzer.body_angle(body));
    EXPECT_FALSE(body.valid);
    EXPECT_EQ(body.value.radian(), 0.0);
    EXPECT_FALSE(analyzer.self_coordinate(coordinate));
    EXPECT_FALSE(coordinate.valid);
    // After a failure the region contains nothing, not even the origin.
    EXPECT_FALSE(coordinate.region.contains(0, 0));
    D2_Vector weighted(D2_Vector::XY, 7, 8);
    // Unlike the other queries, a failing weighted query leaves its output vector untouched, so x
    // stays 7.
    EXPECT_FALSE(analyzer.weighted_self_coordinate(weighted));
    EXPECT_EQ(weighted.x(), 7);
    EXPECT_FALSE(analyzer.ball_known());
}

TEST(Sight_Analyzer, OneLandmarkConfinesTheAgentToAQuadrilateral) {
    const SServer_Param param;
    // One goal and the right line with an exact neck leave the agent anywhere in a four-cornered
    // region, whose centre of gravity becomes the estimate.
    Sight_Analyzer analyzer(parse_sight("(see 0 ((g r) 53 0) ((l r) 53 90))"), param,
                            exact_neck(0));
    D2_Vector_with_Region coordinate;
    ASSERT_TRUE(analyzer.self_coordinate(coordinate));
    EXPECT_TRUE(analyzer.self_coordinate_known());
    // The cast checks the concrete region type; a null result means the region is not a polygon of
    // straight-line pieces.
    const auto* polygon = dynamic_cast<const D2_Composite_Straight_Line_Divided_Region*>(
        coordinate.region.entity().get());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->corner_points().size(), 4u);
    const D2_Vector centre = coordinate.region.center_of_gravity();
    // Compared with EXPECT_EQ, not EXPECT_NEAR, because the estimate is taken as exactly the
    // region's centre of gravity.
    EXPECT_EQ(coordinate.vector.x(), centre.x());
    EXPECT_EQ(coordinate.vector.y(), centre.y());
    EXPECT_TRUE(coordinate.region.contains(centre_position));
}

// Landmarks that cannot all hold leave no place and keep the face that the line gave.
TEST(Sight_Analyzer, InconsistentLandmarksPlaceNothing) {
    const SServer_Param param;
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {"(see 0 ((g r) 53 0) ((f c) 5 0) ((l r) 53 90) ((b) 3 0 0 0) ((p \"CapB\" 2) 4 0))"},
        {"(see 0 ((g r) 53 0) ((f r t) 20 -33) ((l r) 53 90) ((b) 3 0 0 0) ((p \"CapB\" 2) 4 0))"},
        // Only an unnamed landmark: nothing to build a region from.
        {"(see 0 ((F) 0.5 180) ((l r) 53 90) ((b) 3 0 0 0) ((p \"CapB\" 2) 4 0))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The neck is fixed at 10 degrees, so the face and body angles differ.
        Sight_Analyzer analyzer(parse_sight(c.text), param, exact_neck(10));
        Ranged_Angle before;
        // The body angle from the line alone is taken before placement is tried, so it can be
        // compared afterwards.
        ASSERT_TRUE(analyzer.body_angle(before));
        D2_Vector_with_Region coordinate;
        coordinate.valid = true;
        EXPECT_FALSE(analyzer.self_coordinate(coordinate));
        EXPECT_FALSE(coordinate.valid);
        Ranged_Angle after;
        ASSERT_TRUE(analyzer.body_angle(after));
        // A failed placement must not narrow or shift the body angle that the line gave.
        EXPECT_EQ(after.value, before.value);
        EXPECT_EQ(after.range.min, before.range.min);
        EXPECT_EQ(after.range.max, before.range.max);

        // Nothing is placed relative to a position that is not known.
        Ball_Info ball;
        ball.coordinate.valid = true;
        ball.coordinate_time = Game_Time(5, 0);
        ball.coordinate_accuracy_level = -3;
        // Without a self position the ball entry becomes invalid in coordinate and velocity, while
        // its time and accuracy level keep their earlier values.
        analyzer.ball(ball);
        EXPECT_FALSE(ball.coordinate.valid);
        EXPECT_FALSE(ball.velocity.valid);
        EXPECT_EQ(ball.coordinate_time, Game_Time(5, 0));
        EXPECT_EQ(ball.coordinate_accuracy_level, -3);
        std::vector<Sight_Analyzer::Player_Info> lists[5];
        // The players query still succeeds without a position. lists[1] holds the opponents, one
        // slot per number at index number − 1, so slot 1 is player 2, who is kept but not placed.
        EXPECT_TRUE(analyzer.players(lists[0], lists[1], lists[2], lists[3], lists[4]));
        ASSERT_EQ(lists[1].size(), 11u);
        EXPECT_FALSE(lists[1][1].coordinate.valid);
        EXPECT_EQ(lists[1][1].coordinate_accuracy_level, NEVER_ESTIMATED);
        EXPECT_TRUE(lists[2].empty() && lists[3].empty() && lists[4].empty());
    }
}

// A landmark seen too close to be named is taken for the table landmark nearest to the region,
// and places the agent; the region stays that of the named landmarks.
TEST(Sight_Analyzer, AnUnnamedLandmarkCorrectsTheCoordinate) {
    const SServer_Param param;
    // The left player 2 at (-0.45, -0.45), facing the opponents' goal, (f c) at his view's edge.
    const std::string named =
        "((f r t) 62.8 -32) ((f r b) 63.4 33) ((f g r b) 53.5 8) ((g r) 53 0) ((f g r t) 53.5 -7) "
        "((f p r c) 36.6 1) ((l r) 53 90)";
    // The unnamed landmark is seen 0.6 m away at 45 degrees. Both analyzers see the same named
    // landmarks, so any difference comes from that landmark alone.
    Sight_Analyzer with_unnamed(parse_sight("(see 0 ((F) 0.6 45) " + named + ")"), param,
                                exact_neck(0));
    Sight_Analyzer without_unnamed(parse_sight("(see 0 " + named + ")"), param, exact_neck(0));
    D2_Vector_with_Region corrected;
    D2_Vector_with_Region plain;
    ASSERT_TRUE(with_unnamed.self_coordinate(corrected));
    ASSERT_TRUE(without_unnamed.self_coordinate(plain));
    const D2_Vector region_centre = corrected.region.center_of_gravity();
    // The region is built from the named landmarks only. Its centre therefore equals the plain
    // estimate exactly, and the unnamed landmark moves only the vector.
    EXPECT_EQ(region_centre.x(), plain.vector.x());
    EXPECT_EQ(region_centre.y(), plain.vector.y());

    Ranged_Angle face;  // equal to the body direction with the neck at exactly 0
    ASSERT_TRUE(with_unnamed.body_angle(face));
    Analyzed_Landmark centre_flag;
    // The expected correction treats the unnamed landmark as the centre flag at the origin, with a
    // direction range of ±0.5 degree around the seen 45.
    centre_flag.assumed_position = D2_Vector(D2_Vector::XY, 0, 0);
    centre_flag.direction_range = Angle_Range(Degree(44.5), Degree(45.5));
    // Converts the seen distance 0.6 into the interval of true distances that could have been
    // reported as 0.6.
    unquantize_distance_range(param, 0.6, false, &centre_flag.distance_min,
                              &centre_flag.distance_max);
    const D2_Vector expected = with_unnamed.coordinate_from_landmark(centre_flag, face);
    EXPECT_NEAR(corrected.vector.x(), expected.x(), 1e-9);
    EXPECT_NEAR(corrected.vector.y(), expected.y(), 1e-9);
    // The corrected estimate must lie within 0.06 m of the true spot.
    EXPECT_LT(corrected.vector.distance(D2_Vector(D2_Vector::XY, -0.45, -0.45)), 0.06);
}

// Facing the own goal the face interval straddles -pi; after the refinement its middle lies
// in [-pi, pi) again, and the range still holds the true direction.
TEST(Sight_Analyzer, RefinedFaceStaysWithinOneTurn) {
    const SServer_Param param;
    struct Case {
        const char* text;
        int side;
        double x;
        double y;
        double face_degrees;
    };
    const Case cases[] = {
        // Recorded: the right player 1 facing his own goal; the landmarks narrow nothing.
        {"(see 0 ((f r t) 13.1 -18 0 0) ((f t r 50) 13.5 -42 0 0) ((f r t 20) 20.1 30 0 0) "
         "((f r t 30) 17.5 0 0 0) ((l r) 12.6 90))",
         right, -40, 30, 180},
        // The line gives [-180.5, -179.5] degrees; the landmarks narrow it below -180.
        {"(see 0 ((g l) 32.8 9) ((f g l t) 34.8 21) ((f g l b) 32.5 -3) ((f p l c) 16.8 18) "
         "((f p l b) 22.0 -43) ((f l 0) 37.7 8) ((f l t 10) 40.4 22) ((f l b 10) 37.7 -7) "
         "((f l t 20) 45.2 34) ((f l b 20) 40.4 -22) ((f l t 30) 51.4 43) ((f l b 30) 45.2 -33) "
         "((l l) 20 -90))",
         left, -20, 5, 179.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sight_Analyzer analyzer(parse_sight(c.text, c.side), param, exact_neck(0));
        // Before self_coordinate the body angle comes from the line alone. Placing the agent
        // refines it, so the second query below returns the narrowed range.
        Ranged_Angle line_body;
        ASSERT_TRUE(analyzer.body_angle(line_body));
        D2_Vector_with_Region coordinate;
        ASSERT_TRUE(analyzer.self_coordinate(coordinate));
        EXPECT_LT(coordinate.vector.distance(D2_Vector(D2_Vector::XY, c.x, c.y)), 0.5);
        Ranged_Angle body;
        ASSERT_TRUE(analyzer.body_angle(body));
        const double min = body.range.min.radian();
        const double max = body.range.max.radian();
        // The refined middle must be in [−pi, pi), even when the range itself runs below −pi.
        EXPECT_GE(body.value.radian(), -PI);
        EXPECT_LT(body.value.radian(), PI);
        EXPECT_NEAR(body.value.radian(), (min + max) / 2, 1e-12);
        // Refinement may narrow the range but never widen it beyond the line's own width.
        EXPECT_LE(max - min, line_body.range.max.radian() - line_body.range.min.radian() + 1e-12);
        // The true direction, after wrapping the difference, must fall within the refined half
        // width.
        EXPECT_LE(std::fabs(normalize_angle(body.value.radian() - c.face_degrees * PI / 180, true)),
                  (max - min) / 2);
    }
}

TEST(Sight_Analyzer, WeightedEstimateFromTheNearestOrFromAll) {
    const SServer_Param param;
    struct Case {
        double nearest_distance;
        bool nearest_alone;
    };
    // The weights are taken from the middle of each distance interval, which for these seen
    // distances lies on the same side of 30.3 as the seen distance.
    const Case cases[] = {{0.5, true}, {30.2, true}, {30.4, false}, {45.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nearest_distance);
        std::ostringstream text;
        text << "(see 0 ((g r) 53 0) ((f c) " << c.nearest_distance << " 0) ((l r) 53 90))";
        Sight_Analyzer analyzer(parse_sight(text.str()), param, exact_neck(0));
        Ranged_Angle face;
        ASSERT_TRUE(analyzer.body_angle(face));
        // Builds a landmark as the analyzer would see it: a direction range of ±0.5 degree around
        // 0 and the distance interval for the seen value.
        const auto analyzed = [&](const D2_Vector& position, double distance) {
            Analyzed_Landmark landmark;
            landmark.assumed_position = position;
            landmark.direction_range = Angle_Range(Degree(-0.5), Degree(0.5));
            unquantize_distance_range(param, distance, false, &landmark.distance_min,
                                      &landmark.distance_max);
            return landmark;
        };
        const Analyzed_Landmark centre =
            analyzed(D2_Vector(D2_Vector::XY, 0, 0), c.nearest_distance);
        const Analyzed_Landmark goal = analyzed(D2_Vector(D2_Vector::XY, 52.5, 0), 53);
        D2_Vector expected = analyzer.coordinate_from_landmark(centre, face);
        if (!c.nearest_alone) {
            const auto weight = [](const Analyzed_Landmark& l, double rank) {
                // The weight is an exponential decay of the middle of the distance interval, times
                // a rank factor. At 45 m the centre flag weighs about exp(−0.516) ≈ 0.60, and the
                // goal at 53 m about 0.544 × 0.781 ≈ 0.43.
                return std::exp(-0.0114752 * (l.distance_min + l.distance_max) * 0.5) * rank;
            };
            const double w_centre = weight(centre, 1.0);
            const double w_goal = weight(goal, 0.781245);
            expected = (analyzer.coordinate_from_landmark(centre, face) * w_centre +
                        analyzer.coordinate_from_landmark(goal, face) * w_goal) /
                       (w_centre + w_goal);
        }
        D2_Vector out;
        ASSERT_TRUE(analyzer.weighted_self_coordinate(out));
        EXPECT_NEAR(out.x(), expected.x(), 1e-9);
        EXPECT_NEAR(out.y(), expected.y(), 1e-9);
    }
}

TEST(Sight_Analyzer, PlacesTheBallAndThePlayers) {
    const SServer_Param param;
    const std::string text = "(see 0 " + centre_landmarks +
                             " ((b) 10 0 1 2)"
                             " ((p \"CapA\" 7) 10 90 0 0 0 0) ((p \"CapA\" 7) 5 -90 0 0 0 0)"
                             " ((p \"CapB\" 3 goalie) 8 0 0 0 30 40)"
                             " ((p \"CapB\" 5) 10)"
                             " ((p \"CapA\") 12 0) ((p \"CapB\") 20 10) ((p) 30 -10))";
    // The parsed sight is copied so that extra player entries can be appended before the analyzer
    // sees it.
    Sight_Info sight = *parse_sight(text);
    // Numbers the parser never gives count as no number.
    for (const int number : {0, 12}) {
        // Each copy is the first entry, CapA 7, with only its number changed. It must end up among
        // the unnumbered teammates, not in slot 7.
        Seen_Player player = sight.player.front();
        player.number = number;
        sight.player.push_back(player);
    }
    Sight_Analyzer analyzer(shared(sight), param, exact_neck(0));
    D2_Vector_with_Region own_velocity;
    own_velocity.valid = true;
    own_velocity.vector = D2_Vector(D2_Vector::XY, 0.5, 0);
    // The agent's own velocity is added to the ball velocity computed below.
    analyzer.set_self_velocity(own_velocity);

    D2_Vector_with_Region coordinate;
    ASSERT_TRUE(analyzer.self_coordinate(coordinate));
    Ranged_Angle face;  // equal to the body direction with the neck at exactly 0
    ASSERT_TRUE(analyzer.body_angle(face));
    const double f = face.value.radian();
    const double face_half = (face.range.max.radian() - face.range.min.radian()) / 2;
    const auto near = [&](const D2_Vector& v, double x, double y) {
        EXPECT_NEAR(v.x(), x, 0.1);
        EXPECT_NEAR(v.y(), y, 0.1);
    };

    // A placed ball replaces the whole record.
    Ball_Info ball;
    // The time is preset so the check below can show that a placed ball overwrites the whole
    // record, time included.
    ball.coordinate_time = Game_Time(5, 0);
    analyzer.ball(ball);
    ASSERT_TRUE(analyzer.ball_known());
    ASSERT_TRUE(ball.coordinate.valid && ball.velocity.valid);
    EXPECT_TRUE(ball.coordinate.region.contains(1e6, -1e6));  // universal
    near(ball.coordinate.vector, coordinate.vector.x() + 10, coordinate.vector.y());
    // Along the line of sight, across it at 2 degrees a cycle, plus the agent's own motion.
    near(ball.velocity.vector, 1.5, 10 * 2 * PI / 180);
    EXPECT_EQ(ball.coordinate_time, Game_Time(-1, 0));

    std::vector<Sight_Analyzer::Player_Info> teammate, opponent, unknown_teammate, unknown_opponent,
        unknown_player;
    ASSERT_TRUE(
        analyzer.players(teammate, opponent, unknown_teammate, unknown_opponent, unknown_player));
    EXPECT_TRUE(analyzer.players_analyzed());
    ASSERT_EQ(teammate.size(), 11u);
    ASSERT_EQ(opponent.size(), 11u);
    // The later of two entries with one number stands.
    near(teammate[6].coordinate.vector, -0.5, -5);
    // Both levels are 0 because the entry carries distance and direction changes.
    EXPECT_EQ(teammate[6].coordinate_accuracy_level, 0);
    EXPECT_EQ(teammate[6].velocity_accuracy_level, 0);
    // Slot 0 (number 1) was not seen and keeps the never-estimated level.
    EXPECT_EQ(teammate[0].coordinate_accuracy_level, NEVER_ESTIMATED);

    const Sight_Analyzer::Player_Info& goalie = opponent[2];
    ASSERT_TRUE(goalie.body_angle.valid && goalie.face_angle.valid);
    // The goalie entry gives body 30 and head 40 degrees relative to the agent's face, so his body
    // is f plus 30 degrees. His range adds the agent's face half width to half_degree.
    const double body = f + 30 * PI / 180;
    EXPECT_NEAR(goalie.body_angle.value.radian(), body, 1e-12);
    EXPECT_NEAR(goalie.body_angle.range.min.radian(), body - face_half - half_degree, 1e-12);
    EXPECT_NEAR(goalie.body_angle.range.max.radian(), body + face_half + half_degree, 1e-12);
    // Neck is head minus body, 40 − 30 = 10 degrees. Both seen angles are uncertain, so their
    // widths add, doubling the face half width and half_degree.
    const double neck = 10 * PI / 180;
    const double neck_half = 2 * face_half + 2 * half_degree;
    EXPECT_NEAR(goalie.face_angle.value.radian(), neck, 1e-12);
    EXPECT_NEAR(goalie.face_angle.range.min.radian(), neck - neck_half, 1e-12);
    EXPECT_NEAR(goalie.face_angle.range.max.radian(), neck + neck_half, 1e-12);

    // Seen by direction only: his slot, but no coordinate.
    EXPECT_FALSE(opponent[4].coordinate.valid);
    EXPECT_EQ(opponent[4].coordinate_accuracy_level, NEVER_ESTIMATED);

    // Unnumbered teammates are the entry without a number plus the appended copies numbered 0 and
    // 12.
    ASSERT_EQ(unknown_teammate.size(), 3u);  // without number, number 0, number 12
    ASSERT_EQ(unknown_opponent.size(), 1u);
    ASSERT_EQ(unknown_player.size(), 1u);
    for (const auto* list : {&unknown_teammate, &unknown_opponent, &unknown_player}) {
        for (const Sight_Analyzer::Player_Info& player : *list) {
            // Unnumbered players get a coordinate but no velocity, even the copies that carry
            // change values.
            EXPECT_EQ(player.coordinate_accuracy_level, 0);
            EXPECT_EQ(player.velocity_accuracy_level, NEVER_ESTIMATED);
        }
    }
    // 30 m at −10 degrees from (−0.5, 0) with face 0.
    near(unknown_player[0].coordinate.vector, -0.5 + 30 * std::cos(-10 * PI / 180),
         30 * std::sin(-10 * PI / 180));
}

TEST(Sight_Analyzer, GoalieNumbersNamedInTheSight) {
    const SServer_Param param;
    Sight_Analyzer analyzer(
        parse_sight("(see 0 ((p \"CapA\" 1 goalie) 5 0) ((p \"CapB\" 9 goalie) 20 0) "
                    "((p \"CapA\" 4 goalie) 7 0) ((p \"CapB\" 3) 8 0))"),
        param, exact_neck(0));
    int our = 0;
    int opponent = 0;
    analyzer.goalie_numbers(&our, &opponent);
    // Of the two "CapA" goalies, the later one, number 4, is reported.
    EXPECT_EQ(our, 4);
    EXPECT_EQ(opponent, 9);
    // Null pointers are accepted when the caller wants neither number.
    analyzer.goalie_numbers(nullptr, nullptr);

    Sight_Analyzer without(parse_sight("(see 0 ((p \"CapB\" 3) 8 0))"), param, exact_neck(0));
    without.goalie_numbers(&our, &opponent);
    // With no goalie seen, both numbers are set to −1.
    EXPECT_EQ(our, -1);
    EXPECT_EQ(opponent, -1);
}

TEST(Sight_Analyzer, SelfVelocityOnlyOnceGiven) {
    const SServer_Param param;
    Sight_Analyzer analyzer(parse_sight("(see 0 " + centre_landmarks + ")"), param, exact_neck(0));
    D2_Vector_with_Region velocity;
    velocity.valid = true;
    EXPECT_FALSE(analyzer.self_velocity_known());
    // Before a velocity is given, the query fails and clears the valid flag preset above.
    EXPECT_FALSE(analyzer.self_velocity(velocity));
    EXPECT_FALSE(velocity.valid);
    D2_Vector_with_Region given;
    given.valid = true;
    given.vector = D2_Vector(D2_Vector::XY, 0.3, -0.2);
    analyzer.set_self_velocity(given);
    EXPECT_TRUE(analyzer.self_velocity(velocity));
    EXPECT_TRUE(velocity.valid);
    // Once given, the stored velocity is handed back unchanged.
    EXPECT_EQ(velocity.vector.x(), 0.3);
}
