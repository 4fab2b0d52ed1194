/*
 * Makes one step of a run toward a point or along an absolute direction. decide() first hands out
 * any command from an Act_Guarantee_Self_Position kept in its queue. Otherwise it looks from the
 * predicted next position and picks a back dash, a turn toward the target, or a forward dash.
 * Turns are counted in turn_count across calls and never end the fragment; a dash calls
 * set_finished(). finished() also ends a by-point move once the agent is within distance_tolerance
 * of the target.
 */
#include "basic_action/act_move_to_fragment.h"

#include "basic_action/act_guarantee_self_position.h"
#include "basic_action/act_turn_actual.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Below 10 a straight run aims precisely; from 30 on five degrees off is good enough.
Angle tolerance_by_distance(double distance) {
    if (distance <= 10.0) {
        return Angle();
    }
    if (distance < 30.0) {
        // The ramp is linear and continuous: a distance of 20 gives (20 - 10) * 0.25 = 2.5
        // degrees, and at 30 it reaches the 5 degrees used beyond.
        return Degree((distance - 10.0) * 0.25);
    }
    return Degree(5.0);
}

}  // namespace

// The tolerance is stored as an absolute value, so a negative tolerance acts like the same
// positive one.
Act_Move_To_Fragment::Act_Move_To_Fragment(const Field_Recog_Interface& field_recog,
                                           const D2_Vector& target, double distance_tolerance,
                                           bool back_dash_when_near, double max_dash_power,
                                           bool back_dash)
    : Soccer_Action(field_recog),
      by_point(true),
      target(target),
      distance_tolerance(std::fabs(distance_tolerance)),
      back_dash_when_near(back_dash_when_near),
      max_dash_power(max_dash_power < 0.0 ? SServer_Param::max_power() : max_dash_power),
      back_dash(back_dash) {}

// Direction mode uses a fixed tolerance of 1.0; target is only a placeholder here, because
// decide() recomputes it on every call.
Act_Move_To_Fragment::Act_Move_To_Fragment(const Field_Recog_Interface& field_recog,
                                           const Angle& direction, bool back_dash_when_near,
                                           double max_dash_power, bool back_dash)
    : Soccer_Action(field_recog),
      by_point(false),
      target(D2_Vector::XY, 0.0, 0.0),
      distance_tolerance(1.0),
      direction(direction),
      back_dash_when_near(back_dash_when_near),
      max_dash_power(max_dash_power < 0.0 ? SServer_Param::max_power() : max_dash_power),
      back_dash(back_dash) {}

Soccer_Composite_Command Act_Move_To_Fragment::action() {
    trace_line("Act_Move_To_Fragment::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Move_To_Fragment::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Move_To_Fragment(*this));
}

bool Act_Move_To_Fragment::finished() {
    const D2_Vector_with_Accuracy& own = field_recog_interface().self().coordinate();
    if (own.accuracy_level < 0) {
        return false;
    }
    // Arrival ends a by-point move early; otherwise a move is one dash, and callers that want
    // the agent to run on ask again.
    if (by_point && distance_tolerance >= (target - own.vector).r()) {
        return true;
    }
    return Soccer_Action::finished();
}

Soccer_Composite_Command Act_Move_To_Fragment::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    const Player_Reference& self = field_recog.self();
    const SServer_Param& param = field_recog.sserver_param();
    if (!by_point) {
        // Re-aimed on every call from the current position, so the target never comes nearer and
        // the move in this mode never ends by arrival.
        target = self.coordinate().vector + D2_Vector(D2_Vector::Pole, 10.0, direction);
    }
    // When the pushed sub-action still has a command to give, that command is returned and no
    // movement is chosen this cycle.
    if (!queue.has_next()) {
        queue.push(new Act_Guarantee_Self_Position(field_recog));
    }
    if (queue.has_next()) {
        return queue.pop();
    }

    const Angle body = self.body_angle();
    // Aims from where the current velocity alone would carry the agent, not from where it stands
    // now.
    const D2_Vector next = self.coordinate().vector + self.velocity().vector;
    const D2_Vector vec = target - next;
    const double distance = vec.r();
    const Angle vec_direction = vec.theta();
    const Angle relative = Radian(normalize_angle((vec_direction - body).radian(), true));
    if (debug_stream.good()) {
        const D2_Vector& own = self.coordinate().vector;
        debug_stream.printf("self coordinate [% -3.4f % -3.4f % -3.4f]\n", own.x(), own.y(),
                            body.degree());
        debug_stream.printf("next self coordinate [% -3.4f % -3.4f % -3.4f]\n", next.x(), next.y(),
                            body.degree());
        debug_stream << "to = [" << target << "]" << std::endl;
        debug_stream << "vec = [" << vec << "], r = " << distance << std::endl;
        debug_stream << "vec.theta() = " << vec_direction.degree() << std::endl;
        debug_stream << "vec.theta() - self_body_angle = " << relative.degree() << std::endl;
    }

    // The heading error at which a straight run from next still passes within the tolerance.
    const Angle passing =
        Radian(std::asin(std::min(1.0, std::fabs(distance_tolerance / std::max(distance, 0.01)))));
    const Angle tolerance = std::max(passing, tolerance_by_distance(distance));

    bool dash = false;
    // back is the error between the target direction and the back of the body. The stamina after a
    // 1.0 margin must stay at or above the larger of half the top stamina and the stamina a full
    // dash needs.
    if ((back_dash_when_near && distance <= 10.0) || back_dash) {
        const Angle back = Radian(normalize_angle(relative.radian() + Math_Extention::PI, true));
        const double reserve =
            std::max(0.5 * param.stamina_max(), param.stamina_needed_for_full_dash(true));
        if (back.abs() <= tolerance && self.stamina() - 1.0 >= reserve) {
            trace_line("##BACK DASH##");
            dash = true;
        }
    }
    // After four turns the error is no longer checked and the fragment dashes.
    if (!dash && turn_count <= 3) {
        // Once it has turned, a fragment lets a remaining error of 30 degrees pass.
        const bool turned_close_enough = turn_count >= 1 && relative.abs() <= Degree(30.0);
        if (!turned_close_enough && relative.abs() > tolerance) {
            trace_line("##TURN##");
            ++turn_count;
            // No set_finished() here, so the same fragment turns again or dashes on the next call.
            return turn_actual_command(field_recog, relative);
        }
    }

    trace_line("##DASH##");
    // Negative when the target lies behind: a backward dash that neither the stamina nor the
    // largest power holds back.
    const double along = distance * std::cos((vec_direction - body).radian());
    const double accel_power = param.dash_power_for_accel(along);
    const double stamina_power = param.limit_dash_power(self.stamina() - 1.0, param.max_power());
    const double power = std::min(max_dash_power, std::min(accel_power, stamina_power));
    // A dash is always the last command of a fragment.
    set_finished();
    return Soccer_Command::dash(power);
}
