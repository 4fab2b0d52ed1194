/*
 * Scores a candidate formation point by what the interface knows of the players: distances to the
 * nearest teammate and opponent, sideways room to the opponents, the least angle between the way
 * to a target and an opponent, and the opponents standing on a ball's course. Each term either
 * scans the numbered players 1 to MAX_PLAYER and the lists of players seen without a number, or
 * asks the interface for the players a chain of predicates admits. It then folds them into a
 * running minimum from a fixed start or into a count. The functions share no state and may be
 * called in any order.
 */
#include "player/positioning_eval_terms.h"

#include "field_recog/estimate_records.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "player/formation_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Accuracy levels are compared as plain numbers: a numbered player is measured only when his level
// is below this one.
constexpr int nearest_newest_left_out_level = -40;
// An opponent counts on a course only at this accuracy level or above.
constexpr int course_least_level = -40;
// Players seen without a number count on a course only when they are nearer than this to the ball
// point.
constexpr double unknown_course_opponent_reach = 60.0;

// Half of a 40-degree cone, so a player up to 20 degrees off the course counts.
double course_half_width() { return Math_Extention::PI / 9.0; }

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

// The absolute difference of two directions, brought into [0, pi].
double direction_difference(const Angle& a, const Angle& b) {
    return std::fabs(normalize_angle(a.radian() - b.radian(), true));
}

// Only estimates older than 40 cycles are measured; one that never existed has no place to
// measure from.
bool measured_for_nearest(const Player_Reference& player) {
    // Both tests must hold: a level of −41 counts, while −40 and NEVER_ESTIMATED do not.
    const int level = player.coordinate().accuracy_level;
    return level != NEVER_ESTIMATED && level < nearest_newest_left_out_level;
}

using Numbered_Player = const Player_Reference& (Field_Recog_Interface::*)(int) const;
using Listed_Player_Count = int (Field_Recog_Interface::*)() const;
using Listed_Player = Player_Reference (Field_Recog_Interface::*)(int) const;

// The least of nearest and the distances from point to the numbered players of a side that
// are measured for the nearest.
double nearer_numbered(const Field_Recog_Interface& field_recog, Numbered_Player numbered,
                       const D2_Vector& point, double nearest) {
    // The member pointer picks the side, so the same loop over uniform numbers 1 to MAX_PLAYER
    // serves both teammates and opponents.
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        const Player_Reference& player = (field_recog.*numbered)(n);
        if (measured_for_nearest(player)) {
            nearest = std::min(nearest, point.distance(player.coordinate().vector));
        }
    }
    return nearest;
}

// The least of nearest and the distances from point to every player of a list seen without
// number.
double nearer_listed(const Field_Recog_Interface& field_recog, Listed_Player_Count count,
                     Listed_Player listed, const D2_Vector& point, double nearest) {
    // Listed players get no accuracy test; the list's count is read again on each pass.
    for (int i = 0; i < (field_recog.*count)(); ++i) {
        nearest = std::min(nearest, point.distance((field_recog.*listed)(i).coordinate().vector));
    }
    return nearest;
}

bool on_course(const D2_Vector& player, const D2_Vector& ball_point, const Angle& course,
               double course_length) {
    // The player must be farther from the ball point than the course length, which puts him beyond
    // point, and within the half-width of the course direction. For example, with a course 10 long
    // at 0 degrees, a player 15 away at 15 degrees counts, but one at 25 degrees or 8 away does
    // not.
    const D2_Vector from_ball = player - ball_point;
    return from_ball.r() > course_length &&
           direction_difference(from_ball.theta(), course) < course_half_width();
}

}  // namespace

bool off_the_formation_ground(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                              double depth_margin) {
    // Any one test is enough. For example, with the offside line at 20 and a depth_margin of 5, x
    // = 15 is already off the ground.
    return field_recog.our_team().defense_line() > point.x() ||
           point.x() >= field_recog.our_team().offside_line() - depth_margin ||
           std::fabs(point.y()) >=
               field_recog.sserver_param().pitch_half_width() - touch_line_margin;
}

double nearest_teammate_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point) {
    // The pitch diagonal is the start value, and it comes back unchanged when no player qualifies.
    double nearest = field_recog.sserver_param().pitch_diagonal();
    nearest = nearer_numbered(field_recog, &Field_Recog_Interface::teammate, point, nearest);
    return nearer_listed(field_recog, &Field_Recog_Interface::n_unknown_teammates,
                         &Field_Recog_Interface::unknown_teammate, point, nearest);
}

double nearest_opponent_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point) {
    double nearest = field_recog.sserver_param().pitch_diagonal();
    // Numbered opponents must pass the accuracy test, but opponents seen without a number and
    // players of no side are all counted as they are.
    nearest = nearer_numbered(field_recog, &Field_Recog_Interface::opponent, point, nearest);
    nearest = nearer_listed(field_recog, &Field_Recog_Interface::n_unknown_opponents,
                            &Field_Recog_Interface::unknown_opponent, point, nearest);
    return nearer_listed(field_recog, &Field_Recog_Interface::n_unknown_players,
                         &Field_Recog_Interface::unknown_player, point, nearest);
}

Angle min_opponent_angle(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                         const D2_Vector& target) {
    // Directions are measured from the way from point to target, so an opponent straight along
    // that way gives 0.
    const Angle reference = (target - point).theta();
    const std::vector<Player_Reference> opponents = field_recog.players(Predicate(
        new And_Player_Predicate(Predicate(new Opponent_Predicate()),
                                 Predicate(new Coordinate_Accurate_Player_Predicate(-100)))));
    double least = 2.0 * Math_Extention::PI;
    for (const Player_Reference& opponent : opponents) {
        least = std::min(
            least, direction_difference((opponent.coordinate().vector - point).theta(), reference));
    }
    return Radian(least);
}

double lateral_opponent_distance(const Field_Recog_Interface& field_recog, const D2_Vector& point) {
    const double defense_line = field_recog.opponent_team().defense_line();
    const std::vector<Player_Reference> opponents =
        field_recog.players(Predicate(new And_Player_Predicate(
            Predicate(new Opponent_Or_Unknown_Player_Predicate()),
            Predicate(new Coordinate_Accurate_Player_Predicate(-50)),
            Predicate(new X_Coordinate_Forward_Player_Predicate(point.x())),
            Predicate(new X_Coordinate_Backward_Player_Predicate(defense_line + 0.01)))));
    // The start of 20 caps the result, so an opponent more than 20 to the side changes nothing.
    double least = 20.0;
    for (const Player_Reference& opponent : opponents) {
        least = std::min(least, std::fabs(opponent.coordinate().vector.y() - point.y()));
    }
    return least;
}

int opponents_on_course_count(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                              const D2_Vector& ball_point) {
    // The course runs from the ball point through point and is as long as the distance between
    // them, so only opponents beyond point count.
    const D2_Vector course = point - ball_point;
    const Angle course_direction = course.theta();
    const double course_length = course.r();
    int count = 0;
    for (int n = 1; n <= MAX_PLAYER; ++n) {
        const Player_Reference& opponent = field_recog.opponent(n);
        if (opponent.coordinate().accuracy_level >= course_least_level &&
            on_course(opponent.coordinate().vector, ball_point, course_direction, course_length)) {
            ++count;
        }
    }
    // Opponents seen without a number must also be within unknown_course_opponent_reach of the
    // ball point; numbered opponents have no such bound.
    for (int i = 0; i < field_recog.n_unknown_opponents(); ++i) {
        const Player_Reference opponent = field_recog.unknown_opponent(i);
        const D2_Vector& at = opponent.coordinate().vector;
        if (opponent.coordinate().accuracy_level >= course_least_level &&
            on_course(at, ball_point, course_direction, course_length) &&
            at.distance(ball_point) < unknown_course_opponent_reach) {
            ++count;
        }
    }
    return count;
}
