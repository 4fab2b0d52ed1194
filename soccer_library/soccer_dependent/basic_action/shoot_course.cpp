/*
 * Measures how open a shooting line is by angle. free_course_width walks the opponent or
 * side-unknown players at the given coordinate level and keeps the smallest gap between the course
 * and any player's reach circle. The shoot functions take the widest of three goal targets and
 * compare it with a fixed threshold, defaulting the start point to the ball.
 */
#include "basic_action/shoot_course.h"

#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>

namespace {

// 12.5 degrees in radians, the least width that can_shoot_from accepts.
const double shoot_width_threshold = 12.5 * Math_Extention::PI / 180.0;

}  // namespace

Angle free_course_width(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                        int min_accuracy, const D2_Vector& from) {
    const SServer_Param& param = field_recog.sserver_param();
    const double course = normalize_angle((target - from).theta().radian(), true);
    double width = 2.0 * Math_Extention::PI;
    const ref_count_ptr<const Player_Predicate_Entity> obstacle(new And_Player_Predicate(
        ref_count_ptr<const Player_Predicate_Entity>(
            new Coordinate_Accurate_Player_Predicate(min_accuracy)),
        ref_count_ptr<const Player_Predicate_Entity>(new Opponent_Or_Unknown_Player_Predicate())));
    for (const Player_Reference& player : field_recog.players(obstacle)) {
        // A goalie that can catch the ball blocks over its catchable area; any other player blocks
        // only over its kickable area.
        const double reach =
            player.is_catchable_goalie() ? param.catchable_area_length() : param.kickable_area();
        const D2_Vector relative = player.coordinate().vector - from;
        const double distance = relative.r();
        // Within its reach the obstacle covers half a turn around the course; no division.
        const double half =
            distance <= reach ? Math_Extention::PI / 2.0 : std::asin(reach / distance);
        // Only the angle is compared, so players behind the start point or beyond the target also
        // narrow the course.
        const double off = std::fabs(normalize_angle(relative.theta().radian() - course, true));
        // A circle that covers the course clamps the width to 0 rather than going negative.
        width = std::min(width, std::max(0.0, off - half));
    }
    return Radian(width);
}

Angle shoot_course_width_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                              const D2_Vector& from) {
    const double x = SServer_Param::pitch_half_length();
    // The side targets sit 1.5 inside each post, at ±aside on the goal line.
    const double aside = SServer_Param::goal_half_width() - 1.5;
    double widest =
        free_course_width(field_recog, D2_Vector(D2_Vector::XY, x, 0.0), min_accuracy, from)
            .radian();
    widest = std::max(widest, free_course_width(field_recog, D2_Vector(D2_Vector::XY, x, aside),
                                                min_accuracy, from)
                                  .radian());
    widest = std::max(widest, free_course_width(field_recog, D2_Vector(D2_Vector::XY, x, -aside),
                                                min_accuracy, from)
                                  .radian());
    return Radian(widest);
}

Angle shoot_course_width(const Field_Recog_Interface& field_recog, int min_accuracy) {
    return shoot_course_width_from(field_recog, min_accuracy,
                                   field_recog.ball().coordinate().vector);
}

bool can_shoot_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                    const D2_Vector& from) {
    // A width that is not a number fails the comparison.
    return shoot_course_width_from(field_recog, min_accuracy, from).radian() >=
           shoot_width_threshold;
}

bool can_shoot(const Field_Recog_Interface& field_recog, int min_accuracy) {
    // The ball's current coordinate is the start point, with no prediction of its motion.
    return can_shoot_from(field_recog, min_accuracy, field_recog.ball().coordinate().vector);
}
