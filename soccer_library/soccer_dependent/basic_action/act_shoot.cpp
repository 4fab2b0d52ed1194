#include "basic_action/act_shoot.h"

#include "basic_action/act_hard_kick_to.h"
#include "basic_action/act_single_hard_kick_to.h"
#include "basic_action/act_stop_ball.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// A shot is taken through a course open by at least this much.
const Angle LEAST_SHOOT_WIDTH = Degree(12.5);
// A course open by this much is taken without looking for a better one.
const Angle WIDE_OPEN = Degree(60.0);
// A bend of the shot by the ball's own motion from which the ball is stopped first.
const Angle LARGEST_SHOOT_BEND = Degree(2.0);

enum Aim { Centre = 0, Plus_Post = 1, Minus_Post = 2, Plus_Half_Way = 3, Minus_Half_Way = 4 };

// On the opponent goal line: the centre, 1.5 inside each post and half-way to those.
std::array<D2_Vector, 5> goal_aim_points(const SServer_Param& param) {
    const double x = param.pitch_half_length();
    const double inside_post = param.goal_half_width() - 1.5;
    return {D2_Vector(D2_Vector::XY, x, 0.0), D2_Vector(D2_Vector::XY, x, inside_post),
            D2_Vector(D2_Vector::XY, x, -inside_post),
            D2_Vector(D2_Vector::XY, x, inside_post * 0.5),
            D2_Vector(D2_Vector::XY, x, -inside_post * 0.5)};
}

Angle direction_of(const D2_Vector& vector) {
    return Radian(normalize_angle(vector.theta().radian(), true));
}

Aim choose_aim(const std::array<Angle, 5>& widths) {
    if (widths[Centre] >= WIDE_OPEN) {
        return Centre;
    }
    if (widths[Plus_Half_Way] >= WIDE_OPEN || widths[Minus_Half_Way] >= WIDE_OPEN) {
        return widths[Plus_Half_Way] > widths[Minus_Half_Way] ? Plus_Half_Way : Minus_Half_Way;
    }
    // Of equally wide courses the later in this order wins: the centre, then the half-way
    // points, then the points by the posts.
    Aim widest = Plus_Post;
    for (const Aim aim : {Minus_Post, Plus_Half_Way, Minus_Half_Way, Centre}) {
        if (widths[aim] >= widths[widest]) {
            widest = aim;
        }
    }
    return widest;
}

}  // namespace

Angle free_course_width(const Field_Recog_Interface& field_recog, const D2_Vector& target,
                        int min_accuracy, const D2_Vector& from) {
    using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
    const SServer_Param& param = field_recog.sserver_param();
    const Angle course = direction_of(target - from);
    const Predicate obstacle(
        new And_Player_Predicate(Predicate(new Coordinate_Accurate_Player_Predicate(min_accuracy)),
                                 Predicate(new Opponent_Or_Unknown_Player_Predicate())));
    // Wherever they stand, behind the start or beyond the target too.
    double width = 2.0 * Math_Extention::PI;
    for (const Player_Reference& player : field_recog.players(obstacle)) {
        const double reach =
            player.is_catchable_goalie() ? param.catchable_area_length() : param.kickable_area();
        const D2_Vector relative = player.coordinate().vector - from;
        const double distance = relative.r();
        // Within his reach the start is covered by half a turn.
        const double half =
            distance == 0.0 ? Math_Extention::PI / 2.0 : std::asin(std::min(1.0, reach / distance));
        const double off =
            std::fabs(normalize_angle(relative.theta().radian() - course.radian(), true));
        width = std::min(width, std::max(0.0, off - half));
    }
    return Radian(width);
}

Angle shoot_course_width_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                              const D2_Vector& from) {
    const std::array<D2_Vector, 5> aims = goal_aim_points(field_recog.sserver_param());
    Angle widest = free_course_width(field_recog, aims[Centre], min_accuracy, from);
    for (const Aim aim : {Plus_Post, Minus_Post}) {
        widest = std::max(widest, free_course_width(field_recog, aims[aim], min_accuracy, from));
    }
    return widest;
}

Angle shoot_course_width(const Field_Recog_Interface& field_recog, int min_accuracy) {
    return shoot_course_width_from(field_recog, min_accuracy,
                                   field_recog.ball().coordinate().vector);
}

bool can_shoot_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                    const D2_Vector& from) {
    // A width that is not a number fails the comparison.
    return shoot_course_width_from(field_recog, min_accuracy, from) >= LEAST_SHOOT_WIDTH;
}

bool can_shoot(const Field_Recog_Interface& field_recog, int min_accuracy) {
    return can_shoot_from(field_recog, min_accuracy, field_recog.ball().coordinate().vector);
}

Angle shoot_course_from(const Field_Recog_Interface& field_recog, int min_accuracy,
                        const D2_Vector& from) {
    const std::array<D2_Vector, 5> aims = goal_aim_points(field_recog.sserver_param());
    std::array<Angle, 5> widths;
    for (std::size_t aim = 0; aim < aims.size(); ++aim) {
        widths[aim] = free_course_width(field_recog, aims[aim], min_accuracy, from);
    }
    return direction_of(aims[choose_aim(widths)] - from);
}

Angle shoot_course(const Field_Recog_Interface& field_recog, int min_accuracy) {
    return shoot_course_from(field_recog, min_accuracy, field_recog.ball().coordinate().vector);
}

Act_Shoot::Act_Shoot(const Field_Recog_Interface& field_recog) : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Shoot::action() {
    trace_line("Act_Shoot::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Shoot::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Shoot(*this));
}

bool Act_Shoot::finished() {
    if (!field_recog_interface().self().ball_kickable()) {
        return true;
    }
    return started && queue.empty();
}

Soccer_Composite_Command Act_Shoot::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (!started) {
        const Angle course = shoot_course(field_recog, -20);
        const D2_Vector velocity = single_hard_kick_velocity(field_recog, course);
        if (Radian(normalize_angle((velocity.theta() - course).radian(), true)).abs() >=
            LARGEST_SHOOT_BEND) {
            queue.push(new Act_Stop_Ball(field_recog, 0.01));
        }
        // Judged on the ball as it rolls now, even when it is to be stopped first.
        if (velocity.r() > 2.0) {
            queue.push(new Act_Single_Hard_Kick_To(field_recog, course));
        } else {
            queue.push(new Act_Hard_Kick_To(field_recog, course));
        }
        started = true;
    }
    if (queue.has_next()) {
        return queue.pop();
    }
    return Soccer_Composite_Command();
}
