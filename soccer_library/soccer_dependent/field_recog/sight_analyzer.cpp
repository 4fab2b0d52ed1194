/*
 * Turns one parsed sight message into estimates: the agent's face and body directions from the
 * nearest seen field line, its position from the identified landmarks, and world coordinates and
 * velocities for the ball and players. Each result is computed on its first query and kept through
 * a computed flag, and later stages pull earlier ones: the ball and players call
 * self_coordinate_known, which lists landmarks and needs the face direction. analyze_self_region
 * narrows face_direction and rewrites body_direction, so directions read before the position query
 * can be wider than those read after. The agent's own velocity comes only from set_self_velocity;
 * it must be given before the ball or players are first queried, or zero is used.
 */
#include "field_recog/sight_analyzer.h"

#include "soccer_basic_lib/fixed_sobject_location_translator.h"
#include "soccer_basic_lib/quantize_distance.h"

#include "d2_convex_region/d2_convex_region.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr double PI = Math_Extention::PI;
// A seen direction is rounded to whole degrees.
constexpr double direction_half_width = 0.008726646259971648;  // 0.5 degree
// Widens the wedge of a landmark so that rounding never cuts off its edge.
constexpr double direction_slack = 1.7453292519943295e-8;  // 0.000001 degree
// Length of the vectors that point from a wedge edge to its inside.
constexpr double inside_point_distance = 100.0;
// Widens the far and near distance bounds by 1 cm each way.
constexpr double distance_margin = 0.01;
// The near bound is the chord of the inner circle over this angle either side of the middle.
constexpr double near_chord_half_angle = 0.03508111796508602;  // 2.01 degrees
// A landmark nearer than this decides the weighted estimate alone.
constexpr double weighted_estimate_threshold = 30.3;
// This exponent per metre and this factor per rank make up the landmark weights in
// weighted_self_coordinate.
constexpr double weight_per_metre = -0.0114752;
constexpr double rank_factor = 0.781245;

// Brings an angle into [-pi, pi), the range that the checks further down assume.
double normalize(double radian) { return normalize_angle(radian, true); }

D2_Vector polar(double r, double theta) { return D2_Vector(D2_Vector::Pole, r, Radian(theta)); }

// The bounds are stored as given, so a range built from a normalised middle can reach past pi.
Ranged_Angle ranged_angle(double min, double max, double value) {
    Ranged_Angle angle;
    angle.valid = true;
    angle.range = Angle_Range(Radian(min), Radian(max));
    angle.value = Radian(value);
    return angle;
}

// The interval of true directions behind a seen one.
Angle_Range seen_direction_range(const Angle& direction) {
    // A seen direction of 10 degrees becomes 9.5 to 10.5 degrees.
    const double seen = normalize(direction.radian());
    return Angle_Range(Radian(seen - direction_half_width), Radian(seen + direction_half_width));
}

// A plain average of the ends. It is exact for ranges from seen_direction_range, whose ends lie a
// fixed step either side of a normalised value.
double middle(const Angle_Range& range) { return (range.min.radian() + range.max.radian()) / 2.0; }

// In the agent's face frame.
bool relative_coordinate(const Seen_Object& object, D2_Vector& out) {
    if (!object.distance_known || !object.direction_known) {
        return false;
    }
    // The middle of the rounding range is the normalised seen direction itself.
    out = polar(object.distance, middle(seen_direction_range(object.direction)));
    return true;
}

// In the agent's face frame: the speed along the line of sight and across it, turned by the
// seen direction.
bool relative_velocity(const Seen_Object& object, D2_Vector& out) {
    D2_Vector coordinate;
    if (!object.distance_change_known || !object.direction_change_known ||
        !relative_coordinate(object, coordinate)) {
        return false;
    }
    // A direction change is a rate, so it is not brought into [-pi, pi).
    const double change = object.direction_change.radian();
    const double change_middle =
        ((change - direction_half_width) + (change + direction_half_width)) / 2.0;
    // x is the change of distance along the line of sight; y is the rate of direction change times
    // the distance. A change of 0.02 rad at 10 m gives a sideways speed of 0.2.
    out = D2_Vector(D2_Vector::XY, object.distance_change, change_middle * object.distance)
              .rotate(object.direction);
    return true;
}

// The body direction from the face direction and the neck range.
Ranged_Angle body_from_face(const Ranged_Angle& face, const Angle_Range& neck) {
    // The body is the face middle minus the neck middle, and the half width is the sum of both
    // half widths. A face of 89.5 to 90.5 degrees with a neck of -10 to 10 gives a body of 90,
    // ranging from 79.5 to 100.5.
    const double face_min = face.range.min.radian();
    const double face_max = face.range.max.radian();
    const double neck_min = neck.min.radian();
    const double neck_max = neck.max.radian();
    const double width = std::fabs(normalize((face_max - face_min) / 2.0)) +
                         std::fabs(normalize((neck_max - neck_min) / 2.0));
    const double body = normalize((face_max + face_min) / 2.0 - (neck_max + neck_min) / 2.0);
    return ranged_angle(body - width, body + width, body);
}

// Shared by every analyser; it identifies a landmark seen too close to be named.
const Fixed_SObject_Location_Translator& landmark_translator() {
    static const Fixed_SObject_Location_Translator translator;
    return translator;
}

}  // namespace

// neck is the agent's neck range, supplied from outside the sight. The numbered lists start with
// MAX_PLAYER slots, so index number - 1 is always in range.
Sight_Analyzer::Sight_Analyzer(const ref_count_ptr<const Sight_Info>& sight_info,
                               const SServer_Param& params, const Angle_Range& neck)
    : sight(sight_info),
      parameters(&params),
      neck_range(neck),
      teammate_list(MAX_PLAYER),
      opponent_list(MAX_PLAYER) {
    assert(sight);
}

void Sight_Analyzer::compute_face() {
    // Set before computing, so a failed estimate is not retried on later queries.
    face_computed = true;
    // Reset first, so that with no line seen the face stays invalid.
    face_direction = Ranged_Angle();
    if (sight->line.empty()) {
        return;
    }
    // The seen direction of a line is the angle between the line and the line of sight. Only
    // an agent outside the field sees two lines: the nearer one it sees from behind, where the
    // line of sight enters the field, whatever place the server gives it in the message.
    const std::vector<Seen_Line>& lines = sight->line;
    // Picks the nearest line with a known distance; if no line has one, the first line is kept.
    const Seen_Line* line = &lines.front();
    for (const Seen_Line& other : lines) {
        if (other.object.distance_known &&
            (!line->object.distance_known || other.object.distance < line->object.distance)) {
            line = &other;
        }
    }
    const double seen = line->object.direction.radian();
    // For a seen angle d >= 0 the base is 90 degrees - d, otherwise -90 degrees - d; d = 30
    // degrees gives 60.
    double face = seen >= 0.0 ? PI / 2.0 - seen : -PI / 2.0 - seen;
    // Kind 1 adds a quarter turn, 2 a half turn and 3 three quarters; any other kind adds nothing.
    switch (line->kind) {
        case 1:
            face += PI / 2.0;
            break;
        case 2:
            face += PI;
            break;
        case 3:
            face += 3.0 * PI / 2.0;
            break;
        default:
            break;
    }
    if (lines.size() >= 2) {
        face += PI;
    }
    face = normalize(face);
    // The half degree either side covers the rounding of the line's direction.
    face_direction = ranged_angle(face - direction_half_width, face + direction_half_width, face);
}

void Sight_Analyzer::compute_body() {
    if (!face_computed) {
        compute_face();
    }
    body_computed = true;
    // Needs the face first; the body stays invalid when no line was seen.
    body_direction =
        face_direction.valid ? body_from_face(face_direction, neck_range) : Ranged_Angle();
}

bool Sight_Analyzer::face_angle_known() {
    if (!face_computed) {
        compute_face();
    }
    return face_direction.valid;
}

// On failure out is reset, so the caller never sees stale values.
bool Sight_Analyzer::body_angle(Ranged_Angle& out) {
    if (!body_angle_known()) {
        out = Ranged_Angle();
        return false;
    }
    out = body_direction;
    return true;
}

bool Sight_Analyzer::body_angle_known() {
    if (!body_computed) {
        compute_body();
    }
    return body_direction.valid;
}

void Sight_Analyzer::compute_self_coordinate() {
    self_computed = true;
    // May also narrow face_direction and set body_direction, through analyze_self_region.
    analyze_self_coordinate(own_coordinate);
}

bool Sight_Analyzer::self_coordinate(D2_Vector_with_Region& out) {
    if (!self_coordinate_known()) {
        out = D2_Vector_with_Region();
        return false;
    }
    out = own_coordinate;
    return true;
}

bool Sight_Analyzer::self_coordinate_known() {
    if (!self_computed) {
        compute_self_coordinate();
    }
    return own_coordinate.valid;
}

// Landmarks lacking a distance or a direction are dropped. The rest are split by whether the sight
// gave their position, and each group is sorted nearest first; the sort is stable, so equal
// distances keep message order.
void Sight_Analyzer::list_landmarks() {
    if (landmarks_listed) {
        return;
    }
    landmarks_listed = true;
    struct Seen_Entry {
        int index;
        double distance;
    };
    std::vector<Seen_Entry> identified;
    std::vector<Seen_Entry> unidentified;
    const std::vector<Seen_Landmark>& landmarks = sight->landmark;
    for (std::size_t i = 0; i < landmarks.size(); ++i) {
        const Seen_Object& object = landmarks[i].object;
        if (!object.distance_known || !object.direction_known) {
            continue;
        }
        const Seen_Entry entry{static_cast<int>(i), object.distance};
        (landmarks[i].position_known ? identified : unidentified).push_back(entry);
    }
    const auto nearer = [](const Seen_Entry& a, const Seen_Entry& b) {
        return a.distance < b.distance;
    };
    const auto build = [&](std::vector<Seen_Entry>& entries, std::vector<Analyzed_Landmark>& out) {
        std::stable_sort(entries.begin(), entries.end(), nearer);
        for (const Seen_Entry& entry : entries) {
            Analyzed_Landmark analyzed;
            analyzed.landmark = landmarks[entry.index];
            // An unidentified landmark keeps a default assumed_position until
            // analyze_self_coordinate fills one in.
            if (analyzed.landmark.position_known) {
                analyzed.assumed_position = analyzed.landmark.position;
            }
            analyzed.direction_range = seen_direction_range(analyzed.landmark.object.direction);
            // Fills distance_min and distance_max from the quantised seen distance.
            unquantize_distance_range(*parameters, entry.distance, false, &analyzed.distance_min,
                                      &analyzed.distance_max);
            out.push_back(analyzed);
        }
    };
    build(identified, identified_landmarks);
    build(unidentified, unidentified_landmarks);
}

bool Sight_Analyzer::analyze_self_region(D2_Region& out) {
    list_landmarks();
    if (!face_angle_known() || identified_landmarks.empty()) {
        out = D2_Region::empty_region();
        return false;
    }
    const double face_min = face_direction.range.min.radian();
    const double face_max = face_direction.range.max.radian();
    // Each landmark confines the agent to a wedge with its tip at the landmark, cut between
    // the nearest and the farthest distance that the seen one stands for.
    D2_Convex_Region convex;
    for (const Analyzed_Landmark& landmark : identified_landmarks) {
        const D2_Vector& position = landmark.assumed_position;
        // lo and hi bound the absolute direction from agent to landmark: the face range plus the
        // seen direction range.
        const double lo = face_min + landmark.direction_range.min.radian();
        const double hi = face_max + landmark.direction_range.max.radian();
        const double mid = (lo + hi) / 2.0;
        // The two edge lines run through the landmark at the slightly widened bounds; the third
        // argument is a point on the side that is kept.
        convex.add_half_plane(position, Radian(hi + direction_slack),
                              position + polar(inside_point_distance, mid + PI / 2.0), true);
        convex.add_half_plane(position, Radian(lo - direction_slack),
                              position + polar(inside_point_distance, mid - PI / 2.0), true);
        // far_point lies the farthest distance, plus the margin, back from the landmark toward the
        // agent. The line through it, across the middle direction, keeps the landmark's side.
        const D2_Vector far_point =
            position + polar(landmark.distance_max + distance_margin, mid + PI);
        convex.add_half_plane(far_point, Radian(mid + PI / 2.0), position, true);
        const double near = landmark.distance_min - distance_margin;
        // The near bound is the chord of the circle of radius distance_min less the margin,
        // between the points 2.01 degrees either side of the middle; far_point marks the side that
        // is kept.
        convex.add_half_plane(position + polar(near, mid + PI + near_chord_half_angle),
                              position + polar(near, mid + PI - near_chord_half_angle), far_point,
                              true);
    }
    // An unbounded intersection yields no position.
    if (!convex.is_closed()) {
        out = D2_Region::empty_region();
        return false;
    }
    out = convex.region();
    const std::vector<D2_Vector> corners = convex.corner_points();
    // Without corners, the region is returned and the face range is left as it was.
    if (corners.empty()) {
        return true;
    }

    // Narrow the face direction to what every landmark allows over the whole region.
    double lo = face_direction.range.min.radian();
    double hi = face_direction.range.max.radian();
    const D2_Vector centre = convex.center_of_gravity();
    for (const Analyzed_Landmark& landmark : identified_landmarks) {
        const D2_Vector& position = landmark.assumed_position;
        // to_centre is the direction from the region's centre of gravity to the landmark.
        const double to_centre = normalize((position - centre).theta().radian());
        double spread_min = 0.0;
        double spread_max = 0.0;
        for (const D2_Vector& corner : corners) {
            // spread_min and spread_max start at 0, so the interval always contains the centre's
            // own direction.
            const double t = normalize((position - corner).theta().radian() - to_centre);
            spread_min = std::min(spread_min, t);
            spread_max = std::max(spread_max, t);
        }
        const double seen = middle(landmark.direction_range);
        const double half_width =
            (landmark.direction_range.max.radian() - landmark.direction_range.min.radian()) / 2.0;
        const double face_middle = (lo + hi) / 2.0;
        // The face direction that this landmark implies, next to the current interval.
        const double implied = face_middle + normalize(to_centre - seen - face_middle);
        // A landmark seen at 20 degrees and lying at 110 degrees from the centre implies a face of
        // 90. Corners spreading -1 to +2 degrees, with a half width of 0.5, then allow 88.5 to
        // 92.5.
        lo = std::max(lo, implied + spread_min - half_width);
        hi = std::min(hi, implied + spread_max + half_width);
    }
    const double mid = (lo + hi) / 2.0;
    // Shifting both ends by a full turn brings the middle into [-pi, pi), while the ends may still
    // pass beyond it.
    if (mid >= PI) {
        lo -= 2.0 * PI;
        hi -= 2.0 * PI;
    } else if (mid < -PI) {
        lo += 2.0 * PI;
        hi += 2.0 * PI;
    }
    face_direction = ranged_angle(lo, hi, (lo + hi) / 2.0);
    // Rebuilds the body from the narrowed face; the flag keeps compute_body from running
    // afterwards.
    body_direction = body_from_face(face_direction, neck_range);
    body_computed = true;
    return true;
}

bool Sight_Analyzer::analyze_self_coordinate(D2_Vector_with_Region& out) {
    D2_Region region;
    if (!analyze_self_region(region)) {
        return false;
    }
    D2_Vector_with_Region coordinate;
    coordinate.valid = true;
    coordinate.region = region;
    // Without an unnamed landmark, the agent is placed at the region's centre of gravity.
    coordinate.vector = region.center_of_gravity();
    // A landmark seen too close to be named is taken for the one nearest to where the agent
    // stands; being close, it places the agent better than the region does.
    if (!unidentified_landmarks.empty()) {
        // The first entry is the nearest, since the lists are sorted; its position is taken from
        // the translator for the region centre.
        Analyzed_Landmark nearest = unidentified_landmarks.front();
        landmark_translator().nearest_location(coordinate.vector, nearest.assumed_position);
        coordinate.vector = coordinate_from_landmark(nearest, face_direction);
    }
    out = coordinate;
    return true;
}

// Steps back from the landmark by the middle of its distance range, along the seen direction plus
// the face value plus a half turn. A landmark at (50, 0), seen at 0 with face 0 at 10 m, places
// the agent at (40, 0).
D2_Vector Sight_Analyzer::coordinate_from_landmark(const Analyzed_Landmark& landmark,
                                                   const Ranged_Angle& face) const {
    return landmark.assumed_position +
           polar((landmark.distance_min + landmark.distance_max) * 0.5,
                 middle(landmark.direction_range) + face.value.radian() + PI);
}

// Uses face_direction as it stands, so a preceding self-region query makes it narrower. Nothing
// here changes own_coordinate.
bool Sight_Analyzer::weighted_self_coordinate(D2_Vector& out) {
    list_landmarks();
    if (identified_landmarks.empty() || !face_angle_known()) {
        return false;
    }
    const auto seen_distance = [](const Analyzed_Landmark& landmark) {
        return (landmark.distance_min + landmark.distance_max) * 0.5;
    };
    // Under 30.3 m, the nearest identified landmark alone places the agent.
    if (seen_distance(identified_landmarks.front()) < weighted_estimate_threshold) {
        out = coordinate_from_landmark(identified_landmarks.front(), face_direction);
        return true;
    }
    // Nearer landmarks are seen more exactly, and each further one counts less.
    double rank_weight = 1.0;
    D2_Vector sum(D2_Vector::XY, 0.0, 0.0);
    double weight_sum = 0.0;
    for (const Analyzed_Landmark& landmark : identified_landmarks) {
        // The weights are exp(weight_per_metre * d) times rank_factor to the power k, for the k-th
        // nearest. Landmarks at 40 m and 50 m get about 0.632 and 0.440.
        const double weight = std::exp(weight_per_metre * seen_distance(landmark)) * rank_weight;
        sum = sum + coordinate_from_landmark(landmark, face_direction) * weight;
        weight_sum += weight;
        rank_weight *= rank_factor;
    }
    out = sum / weight_sum;
    return true;
}

// Must come before the first ball or player query, since those results are kept once computed.
void Sight_Analyzer::set_self_velocity(const D2_Vector_with_Region& velocity) {
    own_velocity = velocity;
    velocity_given = true;
}

bool Sight_Analyzer::self_velocity(D2_Vector_with_Region& out) {
    if (!velocity_given) {
        out = D2_Vector_with_Region();
        return false;
    }
    out = own_velocity;
    return true;
}

bool Sight_Analyzer::self_velocity_known() { return velocity_given; }

D2_Vector Sight_Analyzer::agent_velocity() const {
    return velocity_given ? own_velocity.vector : D2_Vector(D2_Vector::XY, 0.0, 0.0);
}

// Rotates the face-frame offset by the face value and adds own_coordinate, which callers fill
// first through self_coordinate_known. No bounds are derived, so the regions are universal. It
// returns true when the coordinate is placed, even if the velocity is not.
bool Sight_Analyzer::place_object(const Seen_Object& object, const D2_Vector& velocity_of_agent,
                                  D2_Vector_with_Region& coordinate,
                                  D2_Vector_with_Region& velocity) const {
    D2_Vector relative;
    if (!relative_coordinate(object, relative)) {
        coordinate = D2_Vector_with_Region();
        velocity = D2_Vector_with_Region();
        return false;
    }
    const Angle& face = face_direction.value;
    coordinate.valid = true;
    coordinate.region = D2_Region::universal_region();
    coordinate.vector = own_coordinate.vector + relative.rotate(face);
    D2_Vector relative_motion;
    if (!relative_velocity(object, relative_motion)) {
        velocity = D2_Vector_with_Region();
    } else {
        velocity.valid = true;
        velocity.region = D2_Region::universal_region();
        velocity.vector = relative_motion.rotate(face) + velocity_of_agent;
    }
    return true;
}

bool Sight_Analyzer::place_player(const Seen_Player& player, const D2_Vector& velocity_of_agent,
                                  Player_Info& out) const {
    const bool placed =
        place_object(player.object, velocity_of_agent, out.coordinate, out.velocity);
    const Seen_Object& object = player.object;
    // Without a seen body direction, the player's face direction is not used either.
    if (!object.body_direction_known) {
        out.body_angle = Ranged_Angle();
        out.face_angle = Ranged_Angle();
        return placed;
    }
    // face_low and face_high are the offsets of the agent's face range ends from its value.
    const double face = face_direction.value.radian();
    const double face_low = face_direction.range.min.radian() - face;
    const double face_high = face_direction.range.max.radian() - face;

    const Angle_Range seen_body = seen_direction_range(object.body_direction);
    const double body_seen = middle(seen_body);
    const double body = normalize(body_seen + face);
    const double body_low = face_low + (seen_body.min.radian() - body_seen);
    const double body_high = face_high + (seen_body.max.radian() - body_seen);
    // The seen body is relative to the agent's face. With a face of 30, ranging from 29.5 to 31,
    // and a seen body of 10, the body is 40 and ranges from 39 to 41.5.
    out.body_angle = ranged_angle(body + body_low, body + body_high, body);
    if (!object.face_direction_known) {
        out.face_angle = Ranged_Angle();
        return placed;
    }
    // His face direction relative to his own body.
    const Angle_Range seen_face = seen_direction_range(object.face_direction);
    const double face_seen = middle(seen_face);
    // The neck is the player's absolute face minus his absolute body, as the face_angle that
    // Player_Reference::neck_angle returns.
    const double neck = normalize(face_seen - body + face);
    const double neck_low = body_low + (seen_face.min.radian() - face_seen) + face_low;
    const double neck_high = body_high + (seen_face.max.radian() - face_seen) + face_high;
    out.face_angle = ranged_angle(neck + neck_low, neck + neck_high, neck);
    return placed;
}

void Sight_Analyzer::compute_ball() {
    ball_computed = true;
    // Called first: it sets own_coordinate for place_object and ensures compute_face has run
    // before face_direction.valid is read. Only the first ball in the message is used.
    const bool own_coordinate_known = self_coordinate_known();
    if (sight->ball.empty() || !face_direction.valid || !own_coordinate_known) {
        ball_info.coordinate = D2_Vector_with_Region();
        ball_info.velocity = D2_Vector_with_Region();
        ball_valid = false;
        return;
    }
    ball_valid = place_object(sight->ball.front(), agent_velocity(), ball_info.coordinate,
                              ball_info.velocity);
}

void Sight_Analyzer::ball(Ball_Info& out) {
    if (!ball_known()) {
        out.coordinate = D2_Vector_with_Region();
        out.velocity = D2_Vector_with_Region();
        return;
    }
    out = ball_info;
}

bool Sight_Analyzer::ball_known() {
    if (!ball_computed) {
        compute_ball();
    }
    return ball_valid;
}

void Sight_Analyzer::compute_players() {
    players_computed = true;
    // Numbered slots are forgotten first, so a player not seen in this sight stays forgotten.
    for (std::vector<Player_Info>* team : {&teammate_list, &opponent_list}) {
        for (Player_Info& player : *team) {
            player.forget();
        }
    }
    const bool own_coordinate_known = self_coordinate_known();
    if (!face_direction.valid || !own_coordinate_known) {
        players_valid = false;
        return;
    }
    const D2_Vector velocity_of_agent = agent_velocity();
    for (const Seen_Player& seen : sight->player) {
        Player_Info placed;
        place_player(seen, velocity_of_agent, placed);
        const bool our_team = seen.side == S_Side::Our_Team;
        // Players of no side go to unknown_player with accuracy level 0.
        if (!our_team && seen.side != S_Side::Opponent_Team) {
            placed.coordinate_accuracy_level = 0;
            unknown_player_list.push_back(placed);
            continue;
        }
        // A side without a usable number sends the player to that side's unknown list.
        if (seen.number < 1 || seen.number > MAX_PLAYER) {
            placed.coordinate_accuracy_level = 0;
            (our_team ? unknown_teammate_list : unknown_opponent_list).push_back(placed);
            continue;
        }
        // If one number appears twice, the later entry overwrites the earlier.
        Player_Info& slot = (our_team ? teammate_list : opponent_list)[seen.number - 1];
        slot.coordinate = placed.coordinate;
        slot.velocity = placed.velocity;
        slot.body_angle = placed.body_angle;
        slot.face_angle = placed.face_angle;
        // Accuracy level 0 is set only for the parts that were actually placed.
        if (slot.coordinate.valid) {
            slot.coordinate_accuracy_level = 0;
        }
        if (slot.velocity.valid) {
            slot.velocity_accuracy_level = 0;
        }
    }
    players_valid = true;
}

bool Sight_Analyzer::players(std::vector<Player_Info>& teammate, std::vector<Player_Info>& opponent,
                             std::vector<Player_Info>& unknown_teammate,
                             std::vector<Player_Info>& unknown_opponent,
                             std::vector<Player_Info>& unknown_player) {
    // Computes on first use; the five lists are copied out as they stand.
    players_analyzed();
    teammate = teammate_list;
    opponent = opponent_list;
    unknown_teammate = unknown_teammate_list;
    unknown_opponent = unknown_opponent_list;
    unknown_player = unknown_player_list;
    return true;
}

bool Sight_Analyzer::players_analyzed() {
    if (!players_computed) {
        compute_players();
    }
    return true;
}

// Either pointer may be null. Each non-null target gets -1 unless a seen goalie of that side with
// a known number appears, and the last one in the message wins.
void Sight_Analyzer::goalie_numbers(int* our, int* opponent) const {
    if (our != nullptr) {
        *our = -1;
    }
    if (opponent != nullptr) {
        *opponent = -1;
    }
    for (const Seen_Player& player : sight->player) {
        if (!player.number_known || !player.goalie) {
            continue;
        }
        if (player.side == S_Side::Our_Team && our != nullptr) {
            *our = player.number;
        } else if (player.side == S_Side::Opponent_Team && opponent != nullptr) {
            *opponent = player.number;
        }
    }
}
