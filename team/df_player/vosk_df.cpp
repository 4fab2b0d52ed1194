/*
 * Drives a defender each cycle: action() runs decide(), a chain in which the first step that
 * yields a command wins, then adds a neck turn through the neck queue. In order, the steps are
 * sweeping a deep ball, the stoppage stance, searching a stale ball, playing a ball at his feet
 * and off-ball positioning. Member command queues carry multi-cycle sequences from one call to the
 * next. The positioning target starts from the formation's base point and is weighed against
 * neighbouring points that positioning_eval scores.
 */
#include "df_player/vosk_df.h"

#include "basic_action/act_single_put_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "player/formation_lines.h"
#include "player/formation_play.h"
#include "player/tolvane.h"
#include "skills/act_defensive_kick.h"
#include "skills/pass_cource_table.h"
#include "skills/opening_steps.h"
#include "skills/situation_trace.h"
#include "skills/team_rules.h"

#include <cassert>
#include <optional>
#include <ostream>

namespace {

// One set of formation flags goes to deep-ball sweeping, the base point and off-ball play alike.
constexpr formation_play::Settings defender_settings{
    /*sweeper_only_for_an_unguarded_goal_mouth=*/true,
    /*own_step_from_interception_search=*/true,
    /*back_line_steps_up_only_with_wide_gap=*/true,
};

// A ball at his feet: at our kick-off a short kick back, just into our half; in our half a ball
// that the pass-course table would hold is cleared; else the table's move.
std::optional<Soccer_Composite_Command> kick_ball_at_feet(const Field_Recog_Interface& world,
                                                          Command_Queue& kick_queue) {
    // A sequence queued in an earlier cycle is served before anything is decided anew.
    if (auto command = team_rules::next_of(kick_queue)) {
        return command;
    }
    // nullopt lets decide fall through to off-ball play.
    if (!formation_play::ball_at_feet_is_his(world)) {
        return std::nullopt;
    }
    if (world.game_state().play_mode() == Play_Mode::Our_Kick_Off) {
        // One metre behind the centre mark, inside our half, as our goal line lies at negative x.
        return single_put_command(world, D2_Vector(D2_Vector::XY, -1.0, 0.0));
    }
    Pass_Cource_Table* table = pass_cource_table(world);
    // In our half (x <= 0), a Hold from the pass table is replaced by a defensive kick.
    if (world.ball().coordinate().vector.x() <= 0.0 &&
        table->next_pass(world).first == Pass_Cource_Kind::Hold) {
        return team_rules::run(kick_queue, new Act_Defensive_Kick(world));
    }
    // The table's action goes through the queue, so later cycles continue it at the first check
    // above.
    kick_queue.push(table->make_action(world));
    return team_rules::next_of(kick_queue);
}

}  // namespace

Act_Vosk_Df::Act_Vosk_Df(const Field_Recog_Interface& field_recog, const std::string& role)
    : Soccer_Action(field_recog), role(role) {}

Soccer_Composite_Command Act_Vosk_Df::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Vosk_Df::action()" << std::endl;
    }
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Vosk_Df::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Vosk_Df(*this));
}

bool Act_Vosk_Df::finished() { return false; }

Soccer_Composite_Command Act_Vosk_Df::with_neck_command(const Soccer_Composite_Command& body) {
    return formation_play::with_neck_turn(field_recog_interface(), neck_queue, body);
}

Soccer_Composite_Command Act_Vosk_Df::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    situation_trace::trace_situation(world);
    const D2_Vector ball_point = world.ball_predict_point(SMALLEST_LONG);
    // The order sets priority: a deep-ball sweep overrides every later step.
    if (auto command = formation_play::sweep_deep_ball(world, role, ball_point, defender_settings,
                                                       sweeper_queue)) {
        return *command;
    }
    // Computed once, then used by both the stoppage stance and off-ball play in this cycle.
    const D2_Vector target = positioning_target();
    if (auto command = opening_steps::stoppage_stance(world, target, formation_play::takes_part_in)) {
        return *command;
    }
    if (auto command = opening_steps::search_stale_ball(world, find_ball_queue, -8)) {
        return *command;
    }
    if (auto command = kick_ball_at_feet(world, kick_queue)) {
        return *command;
    }
    return formation_play::play_off_the_ball(world, role, ball_point, target, defender_settings,
                                             main_queue, last_look_time);
}

void Act_Vosk_Df::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    assert(f.self().player_number() >= 1);
    formation_play::position_rate(role, f.self().player_number(), x_rate, y_rate);
}

D2_Vector Act_Vosk_Df::positioning_target() const {
    const Field_Recog_Interface& world = field_recog_interface();
    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    const formation_play::Base_Point base =
        formation_play::base_point(world, role, x_rate, y_rate, defender_settings);
    // Computed once and captured by the scorer for every neighbouring point.
    const double depth_margin = offside_depth_margin(world);
    // The points around us are scored for the trace; any score that is a number keeps the
    // base point as the target.
    return team_rules::neighbour_target(
        world.self().coordinate().vector, base.point, [&](const D2_Vector& point) {
            return positioning_eval(world, point, base.we_have_time, base.ball_point, depth_margin);
        });
}

double Act_Vosk_Df::positioning_eval(const Field_Recog_Interface& field_recog,
                                     const D2_Vector& point, bool we_have_time,
                                     const D2_Vector& ball_point, double depth_margin) {
    // The default strategy's evaluation, with our race for the ball as its attacking phase.
    return Act_Tolvane::positioning_eval(field_recog, point, we_have_time, ball_point,
                                         depth_margin);
}
