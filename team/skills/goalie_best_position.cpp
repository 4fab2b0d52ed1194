/*
 * Works out where the goalkeeper should stand for a given ball. A depth set by our defence line
 * and his stamina fixes the half angle under which the goal mouth should be seen. The bisector of
 * the angle from the ball to the posts gives the line to stand on. The reach along that line is
 * then bounded by the mouth's width, by the ball's distance, and by how far the keeper already
 * stands off the line. The three out-flags go through set_flag, so any of them may be null. They
 * start in the fallback state and are cleared only once the bisector exists.
 */
#include "skills/goalie_best_position.h"

#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "error_line/error_line.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/team_reference.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>

namespace {

// Makes every out-flag optional: a null pointer is simply never written.
void set_flag(bool* flag, bool value) {
    if (flag != nullptr) {
        *flag = value;
    }
}

double normalized(const Angle& angle) { return normalize_angle(angle.radian(), true); }

}  // namespace

D2_Vector goalie_best_position(const Field_Recog_Interface& world, const D2_Vector& ball_point,
                               const D2_Vector& keeper_point, bool* fallback_used,
                               bool* off_bisector, bool* advanced) {
    const SServer_Param& param = world.sserver_param();
    const Team_Reference our_team = world.our_team();

    // A high defence leaves more room behind it, which the keeper covers by standing further
    // out, while he has the stamina to get back.
    double depth = 16.0;
    const double defense_line = our_team.defense_line();
    const bool high_defense =
        defense_line >= -20.0 && world.self().stamina() >= 0.85 * param.stamina_max();
    if (high_defense) {
        // Example: a defence line of -10 gives depth 16 + (20 - 10) = 26, any line from 0 up gives
        // 36, and -20 gives 16, so the depth never jumps at either threshold.
        depth += defense_line <= 0.0 ? 20.0 + defense_line : 20.0;
    }
    set_flag(advanced, high_defense);
    const double goal_half_width = param.goal_half_width();
    // A larger depth gives a smaller half angle, and a smaller half angle lengthens the reach
    // computed below.
    const double half_angle = std::atan2(goal_half_width, depth);

    // The flags are put in the fallback state before the early return, so a ball inside the goal
    // reports fallback_used.
    set_flag(fallback_used, true);
    set_flag(off_bisector, false);

    if (inside_our_goal(world, ball_point)) {
        return D2_Vector(D2_Vector::XY, goalie_deepest_x, ball_point.y());
    }

    const D2_Straight_Line to_post_plus(ball_point, our_team.goal_post_plus());
    const D2_Straight_Line to_post_minus(ball_point, our_team.goal_post_minus());
    try {
        const Goal_Mouth_Bisector found = goal_mouth_bisector(our_team, ball_point);
        const double bisector = found.direction;
        const D2_Vector& mouth_point = found.mouth_point;
        set_flag(fallback_used, false);

        // The depth at which the posts are seen under the half angle from the bisector.
        const double post_distance =
            (to_post_plus.distance(mouth_point) + to_post_minus.distance(mouth_point)) / 2.0;
        // Example: a mean post distance of 3 under a half angle of 30 degrees gives 3 / 0.5 = 6.
        // The floor below keeps him at least goal_half_width out from the mouth point.
        double reach = post_distance / std::sin(half_angle);
        if (reach <= goal_half_width) {
            reach = goal_half_width;
        }
        const double ball_distance = (ball_point - mouth_point).r();
        // Never far beyond the ball itself.
        if (reach > ball_distance + 1.5) {
            reach = ball_distance + 2.0;
        }

        // A keeper well off the bisector would have a long way round; he stays nearer the goal.
        const double keeper_direction = normalized((keeper_point - mouth_point).theta());
        const double off_angle = std::fabs(normalize_angle(bisector - keeper_direction, true));
        const double allowed_off_angle = Degree(21.0).radian();
        if (off_angle > allowed_off_angle) {
            // The factor is about 0.5 just past 21 degrees off and falls toward 0 at 180 degrees.
            // At 100 degrees off it is 0.5 × (1 − 79/159) ≈ 0.25, so a reach of 8 becomes about 2.
            reach *= 0.5 * (1.0 - (off_angle - allowed_off_angle) / Degree(159.0).radian());
            set_flag(off_bisector, true);
        }

        return along_bisector(mouth_point, ball_point, reach);
    } catch (const D2_Region::No_Region_Error&) {
        // Both flags are set again here whichever step inside the try threw, so the caller sees
        // the same state as for a ball in the goal.
        set_flag(fallback_used, true);
        set_flag(off_bisector, false);
        return goal_line_fallback(our_team, ball_point, goalie_deepest_x);
    }
}

bool inside_our_goal(const Field_Recog_Interface& world, const D2_Vector& point) {
    return point.x() < -52.5 && std::fabs(point.y()) <= world.sserver_param().goal_half_width();
}

Goal_Mouth_Bisector goal_mouth_bisector(const Team_Reference& our_team, const D2_Vector& point) {
    const D2_Vector post_plus = our_team.goal_post_plus();
    const D2_Vector post_minus = our_team.goal_post_minus();
    const D2_Straight_Line to_post_plus(point, post_plus);
    const D2_Straight_Line to_post_minus(point, post_minus);
    // Half the sum of the two directions bisects the angle at the point; normalising the sum
    // first makes the bisector point away from the goal line.
    const double bisector = normalize_angle(
        normalized(to_post_plus.direction() + to_post_minus.direction()) / 2.0, true);
    const D2_Straight_Line goal_line(post_plus, post_minus);
    // The mouth point is where the line from point in the bisector direction meets the line
    // through both posts; parallel lines make cross_point throw.
    return {bisector, goal_line.cross_point(D2_Straight_Line(point, Radian(bisector)))};
}

D2_Vector along_bisector(const D2_Vector& mouth_point, const D2_Vector& point, double distance) {
    // The step runs from the mouth point toward point, back along the bisector. Only x is clamped
    // and y is kept, so a clamped position no longer lies on the bisector.
    D2_Vector position = mouth_point + (point - mouth_point).normalize() * distance;
    if (position.x() < goalie_deepest_x) {
        position = D2_Vector(D2_Vector::XY, goalie_deepest_x, position.y());
    }
    return position;
}

D2_Vector goal_line_fallback(const Team_Reference& our_team, const D2_Vector& point, double x) {
    write_error_line("!!! exception cought!!");
    // Positive y picks the plus post, negative y the minus post, and exactly 0 the goal point's y.
    const double y = point.y() > 0.0   ? our_team.goal_post_plus().y()
                     : point.y() < 0.0 ? our_team.goal_post_minus().y()
                                       : our_team.goal_point().y();
    return D2_Vector(D2_Vector::XY, x, y);
}
