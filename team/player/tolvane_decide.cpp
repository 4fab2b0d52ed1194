#include "basic_action/act_find_ball.h"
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

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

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

// The modes in which the ball is in play or about to be put into play.
bool ball_in_play_mode(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Corner_Kick:
        case Play_Mode::Opponent_Free_Kick:
        case Play_Mode::Opponent_Goal_Kick:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Corner_Kick:
            return true;
        default:
            return false;
    }
}

// The modes in which the ball is not ours to go for.
bool get_ball_refused_mode(Play_Mode mode) {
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

// The goalkeeper takes a free kick inside our penalty box himself.
bool in_our_penalty_box(const D2_Vector& point) {
    return point.x() >= -52.5 && point.x() < -37.0 && std::fabs(point.y()) < 19.96;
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
    const double stamina = f.self().stamina();
    const double offside_line = f.our_team().offside_line();

    double power = 0.75 * max_power;
    if (f.ball().coordinate().vector.x() >= offside_line - 0.01 || self_at.x() >= offside_line) {
        power = max_power;
    }
    const D2_Vector ball_point = f.ball_predict_point(SMALLEST_LONG);
    const D2_Vector to_target = target - self_at;
    const bool ahead = to_target.x() > 0.0 && to_target.x() > std::fabs(to_target.y());
    if (ball_point.x() >= -35.0 && (ahead || ball_point.x() - self_at.x() > 20.0)) {
        if (stamina <= 1500.0) {
            power = 0.15 * max_power;
        } else if (stamina <= 2000.0) {
            power = 0.25 * max_power;
        } else if (stamina <= 2500.0) {
            power = 0.3 * max_power;
        }
    }
    if (stamina <= 1500.0) {
        power = std::min(power, param.stamina_inc_max());
    }
    return power;
}

Soccer_Composite_Command Act_Tolvane::decide() {
    const Field_Recog_Interface& f = field_recog_interface();
    const SServer_Param& param = f.sserver_param();
    const Play_Mode mode = f.game_state().play_mode();
    const D2_Vector_with_Accuracy& ball = f.ball().coordinate();

    if (debug_stream.good()) {
        const D2_Vector_with_Accuracy& ball_velocity = f.ball().velocity();
        debug_stream << "STAMINA_MAX = " << param.stamina_max() << std::endl;
        debug_stream << "STAMINA_INC_MAX = " << param.stamina_inc_max() << std::endl;
        debug_stream << "KICK_POWER_RATE = " << param.kick_power_rate() << std::endl;
        debug_stream << play_mode_name(mode) << "["
                     << play_mode_reason_name(f.game_state().referee_message().reason) << "]"
                     << std::endl;
        debug_stream << "ball accuracy_level = " << ball.accuracy_level << std::endl;
        debug_stream << "ball sight_accuracy_level = " << ball.sight_accuracy_level << std::endl;
        debug_stream << "ball velocity accuracy_level = " << ball_velocity.accuracy_level
                     << std::endl;
        debug_stream << "ball velocity sight_accuracy_level = "
                     << ball_velocity.sight_accuracy_level << std::endl;
    }

    const D2_Vector target = positioning_target();
    const Player_Reference& self = f.self();
    const D2_Vector& self_at = self.coordinate().vector;

    if (mode == Play_Mode::Before_Kick_Off) {
        if (self_at.distance(target) >= 1.0) {
            return Soccer_Command::move(target.x(), target.y());
        }
        return Soccer_Command::turn(Degree(30));
    }
    if (!ball_in_play_mode(mode)) {
        return Soccer_Command::turn(Degree(30));
    }

    if (find_ball_queue.has_next()) {
        return find_ball_queue.pop();
    }
    if (ball.accuracy_level < -8) {
        find_ball_queue.push(new Act_Find_Ball(f, 0));
        if (find_ball_queue.has_next()) {
            return find_ball_queue.pop();
        }
    }

    if (kick_queue.has_next()) {
        return kick_queue.pop();
    }
    if (self.ball_kickable_with_margin(0.0)) {
        if (players_controlling_ball(f, 0.0) > 0) {
            if (self_at.x() < 15.0) {
                kick_queue.push(new Act_Clear_Ball(f));
            } else if (self_at.x() >= 36.0 && std::fabs(self_at.y()) >= 12.5) {
                // Across toward the middle, away from the touch line we stand by.
                const Angle direction = ball.vector.y() >= 0.0 ? Degree(-80) : Degree(80);
                kick_queue.push(new Act_Single_Hard_Kick_To(f, direction));
            } else {
                kick_queue.push(new Act_Put_To_Corner(f, 0));
            }
            if (kick_queue.has_next()) {
                f.set_message("Force Kick");
                return kick_queue.pop();
            }
        }
        if (players_controlling_ball(f, 0.5) > 1) {
            kick_queue.push(new Act_Defensive_Kick(f));
            if (kick_queue.has_next()) {
                f.set_message("Emergency Kick");
                return kick_queue.pop();
            }
        }
        Pass_Cource_Table* table = pass_cource_table(f);
        if (table->next_pass(f).first == Pass_Cource_Kind::Push) {
            kick_queue.push(new Act_Tolvane_Break_Line_Devel(f));
        } else {
            kick_queue.push(table->make_action(f));
        }
        if (kick_queue.has_next()) {
            return kick_queue.pop();
        }
    }

    if (main_queue.has_next()) {
        return main_queue.pop();
    }

    const double stamina = self.stamina();
    const bool offside = self.in_offside_position();
    const double ball_distance = ball.vector.distance(self_at);
    const bool recover =
        (stamina <= 1200.0 && ball_distance < 10.0) || (self_at.x() <= 25.0 && stamina <= 1500.0) ||
        (offside && self_at.x() > f.opponent_team().defense_line() && self.effort() < 0.999);
    if (recover) {
        main_queue.push(new Act_Recover_Stamina(f, -1.0));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }
    if (offside) {
        main_queue.push(new Act_Avoid_Offside(f));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    const long self_step = get_ball_fragment_devel_step(f, -1.0, false, true);
    long teammate_step = 0;
    f.player_set_ball_access_step(f.players(Predicate(new Our_Team_Field_Player_Predicate())),
                                  nullptr, &teammate_step, nullptr, nullptr, -1, -50);

    const bool may_get_ball =
        !offside && !get_ball_refused_mode(mode) &&
        !(mode == Play_Mode::Our_Free_Kick && in_our_penalty_box(ball.vector));
    bool got_ball = false;
    if (may_get_ball) {
        debug_stream << "self_access_step     = " << self_step << std::endl;
        debug_stream << "teammate_access_step = " << teammate_step << std::endl;
        if (self_step <= teammate_step || get_ball_count > 0) {
            f.set_message("Get Ball");
            debug_stream << "get_ball_count = " << get_ball_count << std::endl;
            if (self_at.x() > f.opponent_team().defense_line() - 15.0 ||
                self_at.x() > f.our_team().defense_line() + 20.0) {
                main_queue.push(new Act_Get_Ball_Forward_Fragment(f, -1.0, false, true));
            }
            if (!main_queue.has_next()) {
                main_queue.push(new Act_Get_Ball_Fragment_Devel(f, -1.0, false, true));
            }
            if (main_queue.has_next()) {
                if (self_step > teammate_step) {
                    --get_ball_count;
                } else {
                    get_ball_count = 0;
                }
                got_ball = true;
            }
        }
    }
    if (got_ball) {
        return main_queue.pop();
    }
    get_ball_count = 0;

    const double power = positioning_dash_power(target);

    const Game_Time now = f.time();
    const bool look_due = (now.time - last_look_time.time > 5 &&
                           ball.vector.x() < f.our_team().offside_line() - 0.1) ||
                          (teammate_step <= 1 && ball.accuracy_level < -4 && ball_distance < 15.0);
    if (look_due) {
        last_look_time = now;
        main_queue.push(new Act_Tolvane_Get_Info(f));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    main_queue.push(new Act_Move_To_Fragment(f, target, 1.5, false, power, false));
    if (!main_queue.has_next()) {
        const double near_power =
            stamina > param.stamina_max() - power ? power : param.stamina_inc_max();
        main_queue.push(new Act_Move_To_Fragment(f, target, 1.0, false, near_power, false));
    }
    if (main_queue.has_next()) {
        f.set_message("Positioning");
        return main_queue.pop();
    }

    last_look_time = now;
    main_queue.push(new Act_Tolvane_Get_Info(f));
    if (main_queue.has_next()) {
        return main_queue.pop();
    }
    return Soccer_Composite_Command(Soccer_Command());
}
