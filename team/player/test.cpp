/*
 * Plays the test strategy's field player. Each cycle, decide tries a fixed series of steps in
 * order: the deep-ball sweep, the stoppage stance at the formation target, the search for a stale
 * ball, a dribble toward their goal, and finally the off-the-ball play. The first step that gives
 * a command wins, and action then adds the neck turn. The formation target comes from
 * formation_play's shared formation point, with settings that switch off all three of its options.
 * Each step keeps its own command queue, so an episode started in one cycle can run on in later
 * ones.
 */
#include "player/test.h"

#include "basic_action/act_shoot.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "player/formation_play.h"
#include "player/positioning_eval_terms.h"
#include "skills/act_test_dribble_to_fragment.h"
#include "skills/opening_steps.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace {

// With all three off, the sweeper acts even when a teammate guards the goal mouth, our own race
// step comes from the access-step queries, and the back line steps up whatever the gap between the
// defence lines.
constexpr formation_play::Settings test_settings{
    /*sweeper_only_for_an_unguarded_goal_mouth=*/false,
    /*own_step_from_interception_search=*/false,
    /*back_line_steps_up_only_with_wide_gap=*/false,
};

// A ball at his feet is dribbled toward the centre of their goal.
std::optional<Soccer_Composite_Command> dribble_ball_at_feet(const Field_Recog_Interface& world,
                                                             Command_Queue& dribble_queue) {
    // A command still queued from an earlier dribble is served before the ball at his feet is
    // checked.
    if (auto command = team_rules::next_of(dribble_queue)) {
        return command;
    }
    if (!formation_play::ball_at_feet_is_his(world)) {
        return std::nullopt;
    }
    return team_rules::run(dribble_queue, new Act_Test_Dribble_To_Fragment(
                                              world, world.opponent_team().goal_point(), 1.0));
}

}  // namespace

Act_Test::Act_Test(const Field_Recog_Interface& field_recog, const std::string& role)
    : Soccer_Action(field_recog), role(role) {}

Soccer_Composite_Command Act_Test::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Test::action()" << std::endl;
    }
    // with_neck_command is virtual, so a subclass can change the neck part while keeping decide.
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Test::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Test(*this));
}

// The top action never reports itself finished.
bool Act_Test::finished() { return false; }

Soccer_Composite_Command Act_Test::with_neck_command(const Soccer_Composite_Command& body) {
    return formation_play::with_neck_turn(field_recog_interface(), neck_queue, body);
}

Soccer_Composite_Command Act_Test::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    // The sweep and the off-the-ball play use the same ball point. The target is computed only
    // after the sweep declines, so a defender who sweeps skips the formation scoring.
    const D2_Vector ball_point = world.ball_predict_point(SMALLEST_LONG);
    if (auto command = formation_play::sweep_deep_ball(world, role, ball_point, test_settings,
                                                       sweeper_queue)) {
        return *command;
    }
    const D2_Vector target = positioning_target();
    if (auto command = opening_steps::stoppage_stance(world, target, formation_play::takes_part_in)) {
        return *command;
    }
    if (auto command = opening_steps::search_stale_ball(world, find_ball_queue, -8)) {
        return *command;
    }
    if (auto command = dribble_ball_at_feet(world, dribble_queue)) {
        return *command;
    }
    return formation_play::play_off_the_ball(world, role, ball_point, target, test_settings,
                                             main_queue, last_look_time);
}

void Act_Test::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    // When the role is empty, the uniform number picks the formation row, so the number must
    // already be set.
    assert(f.self().player_number() >= 1);
    formation_play::position_rate(role, f.self().player_number(), x_rate, y_rate);
}

D2_Vector Act_Test::positioning_target() const {
    const Field_Recog_Interface& world = field_recog_interface();
    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    const formation_play::Base_Point base =
        formation_play::base_point(world, role, x_rate, y_rate, test_settings);
    const D2_Vector& base_point = base.point;
    const D2_Vector& ball_point = base.ball_point;
    const bool we_have_time = base.we_have_time;

    // The points around the base point are scored for the trace; any score that is a number
    // keeps the base point as the target.
    constexpr double lowest = std::numeric_limits<double>::lowest();
    D2_Vector target = base_point;
    // Eight directions 45 degrees apart, at 5 and at 10 away, give 16 neighbours; each one is
    // scored and written to the trace.
    for (int i = 0; i < 8; ++i) {
        for (const double distance : {5.0, 10.0}) {
            const D2_Vector neighbour =
                base_point +
                D2_Vector(D2_Vector::Pole, distance, Radian(i * Math_Extention::PI / 4.0));
            if (positioning_eval(world, neighbour, we_have_time, ball_point) > lowest) {
                target = neighbour;
            }
        }
    }
    if (positioning_eval(world, base_point, we_have_time, ball_point) >= lowest) {
        target = base_point;
    }
    // The target is rebuilt in Cartesian form before it is traced and returned.
    const D2_Vector result(D2_Vector::XY, target.x(), target.y());
    debug_stream << "position = [" << result << "]" << std::endl;
    return result;
}

double Act_Test::positioning_eval(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                  bool we_have_time, const D2_Vector& ball_point) {
    const double pi = Math_Extention::PI;
    // A point on the ground starts from a distance that cannot be negative, and every term added
    // after it is non-negative, so the 0 given here ranks at or below any point on the ground.
    if (off_the_formation_ground(field_recog, point, formation_play::offside_line_margin)) {
        return 0.0;
    }
    double value = nearest_teammate_distance(field_recog, point);
    // With time, every term adds: room from both sides, a wide shot near their goal, a large angle
    // to the nearest opponent, and opponents on the course. For example, teammate 8, opponent 6,
    // least angle 25 degrees and one opponent on the course give 8 + 6 + 500 + 25 + 100 = 639.
    if (we_have_time) {
        value += nearest_opponent_distance(field_recog, point);

        // Within 35 of their goal, a shot course of 15 degrees or more adds its width plus 1000. A
        // ball nearer than 60 then adds 100 for each unit short of 60, so a ball 20 away adds
        // 4000.
        if (point.distance(field_recog.opponent_team().goal_point()) < 35.0) {
            const Angle width = shoot_course_width(field_recog, -20);
            if (width >= Radian(pi / 12.0)) {
                value += width.degree() + 1000.0;
                const double to_ball = (ball_point - point).r();
                if (to_ball < 60.0) {
                    value += (60.0 - to_ball) * 100.0;
                }
            }
        }

        const Angle angle = min_opponent_angle(field_recog, point, ball_point);
        if (angle >= Radian(pi / 9.0)) {
            value += 500.0;
        }
        value += angle.degree();

        value += 100.0 * opponents_on_course_count(field_recog, point, ball_point);
    } else {
        // Without time, each opponent on the course from the ball adds 1000, so two add 2000 to
        // the teammate distance.
        value += 1000.0 * opponents_on_course_count(field_recog, point, ball_point);
    }
    debug_stream << "positioning eval[" << point << "] = " << value << std::endl;
    return value;
}
