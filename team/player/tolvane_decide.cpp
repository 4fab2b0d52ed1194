#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_single_hard_kick_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "player/tolvane.h"
#include "skills/act_avoid_offside.h"
#include "skills/act_clear_ball.h"
#include "skills/act_defensive_kick.h"
#include "skills/act_option_turn_neck_tolvane_get_info.h"
#include "skills/act_put_to_corner.h"
#include "skills/act_tolvane_break_line_devel.h"
#include "skills/act_tolvane_get_info.h"
#include "skills/get_ball_fragment.h"
#include "skills/pass_cource_table.h"
#include "skills/opening_steps.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cmath>
#include <optional>

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
using Command = std::optional<Soccer_Composite_Command>;

// Opponents and players of no side, recently seen, within their control distance plus margin
// of the ball.
int players_controlling_ball(const Field_Recog_Interface& field_recog, double margin) {
    const Predicate controlling(new And_Player_Predicate(
        Predicate(new Opponent_Or_Unknown_Player_Predicate()),
        Predicate(new And_Player_Predicate(
            Predicate(new Coordinate_Accurate_Player_Predicate(-10)),
            Predicate(new Ball_Controllable_Player_Predicate(field_recog, margin))))));
    return static_cast<int>(field_recog.players(controlling).size());
}

// The restarts whose ball another player takes: the opponents', and our goal kick, which our
// goalkeeper takes.
bool restart_taken_by_others(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Opponent_Free_Kick:
        case Play_Mode::Opponent_Goal_Kick:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Corner_Kick:
            return true;
        default:
            return false;
    }
}

// Not from an offside position, not at a restart that another player takes, nor at our free
// kick inside our penalty box, which our goalkeeper takes himself.
bool ball_ours_to_go_for(const Field_Recog_Interface& field_recog) {
    const Play_Mode mode = field_recog.game_state().play_mode();
    const D2_Vector& ball = field_recog.ball().coordinate().vector;
    const bool goalie_free_kick = mode == Play_Mode::Our_Free_Kick &&
                                  ball.x() >= SServer_Param::our_goal_line_x() &&
                                  team_rules::inside_our_penalty_box(ball);
    return !field_recog.self().in_offside_position() && !restart_taken_by_others(mode) &&
           !goalie_free_kick;
}

double ball_distance(const Field_Recog_Interface& field_recog) {
    return field_recog.ball().coordinate().vector.distance(field_recog.self().coordinate().vector);
}

// The fastest teammate's step to the ball; those in an offside position do not count.
long teammate_access_step(const Field_Recog_Interface& field_recog) {
    long teammate_step = 0;
    field_recog.player_set_ball_access_step(
        field_recog.players(Predicate(new Our_Team_Field_Player_Predicate())), nullptr,
        &teammate_step, nullptr, nullptr, -1, -50);
    return teammate_step;
}

// The kick for a ball that an opponent controls too, by where we stand.
Soccer_Action* contested_ball_kick(const Field_Recog_Interface& field_recog) {
    const D2_Vector& self_at = field_recog.self().coordinate().vector;
    if (self_at.x() < 15.0) {
        return new Act_Clear_Ball(field_recog);
    }
    if (self_at.x() >= 36.0 && std::fabs(self_at.y()) >= 12.5) {
        // Across toward the middle, away from the touch line we stand by.
        const Angle direction =
            field_recog.ball().coordinate().vector.y() >= 0.0 ? Degree(-80) : Degree(80);
        return new Act_Single_Hard_Kick_To(field_recog, direction);
    }
    return new Act_Put_To_Corner(field_recog, 0);
}

// Queues the action and, when the queue has a command now, names the choice on the debug view
// before running it.
Command run_named(const Field_Recog_Interface& field_recog, Command_Queue& queue,
                  Soccer_Action* action, const char* message) {
    queue.push(action);
    if (!queue.has_next()) {
        return std::nullopt;
    }
    field_recog.set_message(message);
    return queue.pop();
}

// Near their line, or well up from ours, we first try to meet the ball going forward.
void queue_get_ball_fragment(const Field_Recog_Interface& field_recog, Command_Queue& queue) {
    const double self_x = field_recog.self().coordinate().vector.x();
    if (self_x > field_recog.opponent_team().defense_line() - 15.0 ||
        self_x > field_recog.our_team().defense_line() + 20.0) {
        queue.push(new Act_Get_Ball_Forward_Fragment(field_recog, -1.0, false, true));
    }
    if (!queue.has_next()) {
        queue.push(new Act_Get_Ball_Fragment_Devel(field_recog, -1.0, false, true));
    }
}

}  // namespace

Soccer_Composite_Command Act_Tolvane::action() {
    debug_stream << "Act_Tolvane::action()" << std::endl;
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Tolvane::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Tolvane(*this));
}

bool Act_Tolvane::finished() { return false; }

Soccer_Composite_Command Act_Tolvane::with_neck_command(const Soccer_Composite_Command& body) {
    if (!neck_queue.has_next()) {
        neck_queue.push(new Act_Option_Turn_Neck_Tolvane_Get_Info(field_recog_interface(), body));
    }
    if (neck_queue.has_next()) {
        return body.merged(neck_queue.pop());
    }
    return body;
}

double Act_Tolvane::positioning_dash_power(const D2_Vector& target) const {
    const Field_Recog_Interface& f = field_recog_interface();
    const SServer_Param& param = f.sserver_param();
    const double max_power = param.max_power();
    const D2_Vector& self_at = f.self().coordinate().vector;
    const double offside_line = f.our_team().offside_line();
    const bool on_their_line =
        f.ball().coordinate().vector.x() >= offside_line - 0.01 || self_at.x() >= offside_line;
    const double power = on_their_line ? max_power : 0.75 * max_power;
    return team_rules::stamina_paced_power(power, f.self().stamina(), max_power,
                                           param.stamina_inc_max(), self_at, target,
                                           f.ball_predict_point(SMALLEST_LONG));
}

Soccer_Composite_Command Act_Tolvane::decide() {
    const Field_Recog_Interface& f = field_recog_interface();
    trace_cycle_state();
    const D2_Vector target = positioning_target();
    if (auto command = opening_steps::stoppage_stance(f, target, team_rules::ball_in_play)) {
        return *command;
    }
    if (auto command = opening_steps::search_stale_ball(f, find_ball_queue, -8)) {
        return *command;
    }
    if (auto command = kick_ball()) {
        return *command;
    }
    if (auto command = team_rules::next_of(main_queue)) {
        return *command;
    }
    if (auto command = recover_stamina()) {
        return *command;
    }
    if (auto command = avoid_offside()) {
        return *command;
    }
    const long self_step = get_ball_fragment_devel_step(f, -1.0, false, true);
    const long teammate_step = teammate_access_step(f);
    if (auto command = get_ball(self_step, teammate_step)) {
        return *command;
    }
    const double power = positioning_dash_power(target);
    if (auto command = look_around(teammate_step)) {
        return *command;
    }
    if (auto command = move_to_target(target, power)) {
        return *command;
    }
    return look_around_now().value_or(team_rules::no_command());
}

void Act_Tolvane::trace_cycle_state() const {
    if (!debug_stream.good()) {
        return;
    }
    const Field_Recog_Interface& f = field_recog_interface();
    const SServer_Param& param = f.sserver_param();
    const D2_Vector_with_Accuracy& ball = f.ball().coordinate();
    const D2_Vector_with_Accuracy& ball_velocity = f.ball().velocity();
    debug_stream << "STAMINA_MAX = " << param.stamina_max() << std::endl;
    debug_stream << "STAMINA_INC_MAX = " << param.stamina_inc_max() << std::endl;
    debug_stream << "KICK_POWER_RATE = " << param.kick_power_rate() << std::endl;
    debug_stream << play_mode_name(f.game_state().play_mode()) << "["
                 << play_mode_reason_name(f.game_state().referee_message().reason) << "]"
                 << std::endl;
    debug_stream << "ball accuracy_level = " << ball.accuracy_level << std::endl;
    debug_stream << "ball sight_accuracy_level = " << ball.sight_accuracy_level << std::endl;
    debug_stream << "ball velocity accuracy_level = " << ball_velocity.accuracy_level << std::endl;
    debug_stream << "ball velocity sight_accuracy_level = " << ball_velocity.sight_accuracy_level
                 << std::endl;
}

// A kick under way goes on; with the ball at our feet, the first of the kicks that decides.
Command Act_Tolvane::kick_ball() {
    if (auto command = team_rules::next_of(kick_queue)) {
        return command;
    }
    if (!field_recog_interface().self().ball_kickable_with_margin(0.0)) {
        return std::nullopt;
    }
    if (auto command = force_kick()) {
        return command;
    }
    if (auto command = emergency_kick()) {
        return command;
    }
    return pass_chain_kick();
}

// An opponent controls the ball as well as we do.
Command Act_Tolvane::force_kick() {
    const Field_Recog_Interface& f = field_recog_interface();
    if (players_controlling_ball(f, 0.0) == 0) {
        return std::nullopt;
    }
    return run_named(f, kick_queue, contested_ball_kick(f), "Force Kick");
}

// Two opponents are about to control the ball.
Command Act_Tolvane::emergency_kick() {
    const Field_Recog_Interface& f = field_recog_interface();
    if (players_controlling_ball(f, 0.5) <= 1) {
        return std::nullopt;
    }
    return run_named(f, kick_queue, new Act_Defensive_Kick(f), "Emergency Kick");
}

// The pass chain's next move; a push is our own break-through.
Command Act_Tolvane::pass_chain_kick() {
    const Field_Recog_Interface& f = field_recog_interface();
    Pass_Cource_Table* table = pass_cource_table(f);
    if (table->next_pass(f).first == Pass_Cource_Kind::Push) {
        return team_rules::run(kick_queue, new Act_Tolvane_Break_Line_Devel(f));
    }
    kick_queue.push(table->make_action(f));
    return team_rules::next_of(kick_queue);
}

// Tired near the ball, tired short of x 25, or offside beyond their line with our effort
// already lowered.
Command Act_Tolvane::recover_stamina() {
    const Field_Recog_Interface& f = field_recog_interface();
    const Player_Reference& self = f.self();
    const D2_Vector& self_at = self.coordinate().vector;
    const double stamina = self.stamina();
    const bool needed = (stamina <= 1200.0 && ball_distance(f) < 10.0) ||
                        (self_at.x() <= 25.0 && stamina <= 1500.0) ||
                        (self.in_offside_position() &&
                         self_at.x() > f.opponent_team().defense_line() && self.effort() < 0.999);
    if (!needed) {
        return std::nullopt;
    }
    return team_rules::run(main_queue, new Act_Recover_Stamina(f, -1.0));
}

Command Act_Tolvane::avoid_offside() {
    const Field_Recog_Interface& f = field_recog_interface();
    if (!f.self().in_offside_position()) {
        return std::nullopt;
    }
    return team_rules::run(main_queue, new Act_Avoid_Offside(f));
}

// We go for the ball when no teammate gets there sooner. The count never grows, so it only
// shows in the trace.
Command Act_Tolvane::get_ball(long self_step, long teammate_step) {
    const Field_Recog_Interface& f = field_recog_interface();
    if (ball_ours_to_go_for(f)) {
        debug_stream << "self_access_step     = " << self_step << std::endl;
        debug_stream << "teammate_access_step = " << teammate_step << std::endl;
        if (self_step <= teammate_step || get_ball_count > 0) {
            f.set_message("Get Ball");
            debug_stream << "get_ball_count = " << get_ball_count << std::endl;
            queue_get_ball_fragment(f, main_queue);
            if (main_queue.has_next()) {
                get_ball_count = self_step > teammate_step ? get_ball_count - 1 : 0;
                return main_queue.pop();
            }
        }
    }
    get_ball_count = 0;
    return std::nullopt;
}

// Every sixth cycle while the ball is short of their line, or when a teammate is at a ball
// near us that we have lost sight of.
Command Act_Tolvane::look_around(long teammate_step) {
    const Field_Recog_Interface& f = field_recog_interface();
    const D2_Vector_with_Accuracy& ball = f.ball().coordinate();
    const bool due = (f.time().time - last_look_time.time > 5 &&
                      ball.vector.x() < f.our_team().offside_line() - 0.1) ||
                     (teammate_step <= 1 && ball.accuracy_level < -4 && ball_distance(f) < 15.0);
    if (!due) {
        return std::nullopt;
    }
    return look_around_now();
}

// Within 1.5 of the target; when that move is done at once, within 1.0, at a power the
// stamina can keep up.
Command Act_Tolvane::move_to_target(const D2_Vector& target, double power) {
    const Field_Recog_Interface& f = field_recog_interface();
    if (auto command =
            run_named(f, main_queue, new Act_Move_To_Fragment(f, target, 1.5, false, power, false),
                      "Positioning")) {
        return command;
    }
    const SServer_Param& param = f.sserver_param();
    const double near_power =
        f.self().stamina() > param.stamina_max() - power ? power : param.stamina_inc_max();
    return run_named(f, main_queue,
                     new Act_Move_To_Fragment(f, target, 1.0, false, near_power, false),
                     "Positioning");
}

Command Act_Tolvane::look_around_now() {
    const Field_Recog_Interface& f = field_recog_interface();
    last_look_time = f.time();
    return team_rules::run(main_queue, new Act_Tolvane_Get_Info(f));
}
