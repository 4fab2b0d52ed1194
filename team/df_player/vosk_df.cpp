#include "df_player/vosk_df.h"

#include "basic_action/act_find_ball.h"
#include "basic_action/act_get_info.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_single_put_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "player/act_harnel_sweeper.h"
#include "player/test.h"
#include "player/tolvane.h"
#include "skills/act_avoid_offside.h"
#include "skills/act_defensive_kick.h"
#include "skills/get_ball_fragment.h"
#include "skills/pass_cource_table.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;
using test_strategy::after_our_goalie_catch;
using test_strategy::in_our_box;
using test_strategy::is_one_of;
using test_strategy::plays_in;

// A teammate field player, placed not long ago, inside our penalty area and as wide as the
// goal area: he guards the goal mouth.
bool goal_mouth_guarded(const Field_Recog_Interface& world) {
    const double width = SServer_Param::goal_area_half_width();
    const Predicate in_front_of_goal(new And_Player_Predicate(
        Predicate(new X_Coordinate_Backward_Player_Predicate(world.our_team().penalty_area_x())),
        Predicate(new Y_Coordinate_Minus_Player_Predicate(width)),
        Predicate(new Y_Coordinate_Plus_Player_Predicate(-width))));
    const Predicate guard(new And_Player_Predicate(
        Predicate(new Teammate_Except_Self_Predicate()), Predicate(new Field_Player_Predicate()),
        Predicate(new Coordinate_Accurate_Player_Predicate(-40)), in_front_of_goal));
    return !world.players(guard).empty();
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
    if (!neck_queue.has_next()) {
        neck_queue.push(
            new Act_Option_Turn_Neck_Face_To_Ball_And_Around(field_recog_interface(), body));
    }
    if (neck_queue.has_next()) {
        return body.merged(neck_queue.pop());
    }
    return body;
}

Soccer_Composite_Command Act_Vosk_Df::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    const SServer_Param& param = world.sserver_param();
    const Player_Reference& self = world.self();
    const Ball_Reference& ball = world.ball();
    const Game_State_Reference game_state = world.game_state();
    const Play_Mode mode = game_state.play_mode();
    const Referee_Info referee_message = game_state.referee_message();

    trace_situation(world);

    const D2_Vector ball_point = world.ball_predict_point(SMALLEST_LONG);
    const D2_Vector self_at = self.coordinate().vector;

    // Our defenders sweep in front of our goal while the ball is deep in our half on their
    // side and no teammate guards the mouth; an episode under way runs on while that lasts.
    bool sweeping = false;
    if (mode == Play_Mode::Play_On && ball_point.x() < -30.0 && !goal_mouth_guarded(world)) {
        sweeping = (is_one_of(role, {"+DF", "+SB"}) && ball_point.y() < 0.0) ||
                   (is_one_of(role, {"-DF", "-SB"}) && ball_point.y() > 0.0) ||
                   is_one_of(role, {"-SB-Sweeper", "+SB-Sweeper"}) || !sweeper_queue.empty();
    }
    if (!sweeping) {
        sweeper_queue.clear();
    } else {
        if (sweeper_queue.has_next()) {
            return sweeper_queue.pop();
        }
        const int side_mode = role == "-SB-Sweeper" ? 2 : role == "+SB-Sweeper" ? 1 : 0;
        sweeper_queue.push(
            new Time_Limit_Queue(world, 75, new Act_Harnel_Sweeper(world, side_mode)));
        if (sweeper_queue.has_next()) {
            return sweeper_queue.pop();
        }
    }

    D2_Vector target = positioning_target();

    if (mode == Play_Mode::Before_Kick_Off) {
        if (self_at.distance(target) >= 1.0) {
            return Soccer_Command::move(target.x(), target.y());
        }
        return Soccer_Command::turn(Degree(30.0));
    }
    if (!plays_in(mode)) {
        return Soccer_Command::turn(Degree(30.0));
    }

    if (find_ball_queue.has_next()) {
        return find_ball_queue.pop();
    }
    if (ball.coordinate().accuracy_level < -8) {
        find_ball_queue.push(new Act_Find_Ball(world, 0));
        if (find_ball_queue.has_next()) {
            return find_ball_queue.pop();
        }
    }

    if (kick_queue.has_next()) {
        return kick_queue.pop();
    }
    // Our goalkeeper's restarts are his to take.
    if (self.ball_kickable_with_margin(0.0) && mode != Play_Mode::Our_Goal_Kick &&
        !(mode == Play_Mode::Our_Free_Kick && after_our_goalie_catch(referee_message))) {
        if (mode == Play_Mode::Our_Kick_Off) {
            // A short kick back, just into our half.
            return single_put_command(world, D2_Vector(D2_Vector::XY, -1.0, 0.0));
        }
        Pass_Cource_Table* table = pass_cource_table(world);
        if (ball.coordinate().vector.x() <= 0.0 &&
            table->next_pass(world).first == Pass_Cource_Kind::Hold) {
            kick_queue.push(new Act_Defensive_Kick(world));
        } else {
            kick_queue.push(table->make_action(world));
        }
        if (kick_queue.has_next()) {
            return kick_queue.pop();
        }
    }

    if (main_queue.has_next()) {
        return main_queue.pop();
    }

    const bool offside = self.in_offside_position();
    if ((ball_point.x() >= -30.0 && self.stamina() <= 1000.0) ||
        (offside && self_at.x() > world.opponent_team().defense_line() && self.effort() < 0.999)) {
        main_queue.push(new Act_Recover_Stamina(world, -1.0));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    if (offside) {
        main_queue.push(new Act_Avoid_Offside(world));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    bool support = false;
    if (!offside && mode != Play_Mode::Our_Goal_Kick && mode != Play_Mode::Opponent_Kick_In &&
        mode != Play_Mode::Opponent_Corner_Kick &&
        !(mode == Play_Mode::Our_Free_Kick && ball_point.x() >= -52.5 && in_our_box(ball_point))) {
        const long handicap =
            is_one_of(role, {"-DF", "+DF", "-SB", "+SB", "-SB-Sweeper", "+SB-Sweeper"}) ? 1 : 0;
        const long self_step = get_ball_fragment_devel_step(world, -1.0, false, true);
        long teammate_step = 0;
        long opponent_step = 0;
        if (in_our_box(ball_point)) {
            // In our box the keeper's catch is no reason to leave the ball alone.
            const std::vector<Player_Reference> racers = world.players(
                Predicate(new Not_Player_Predicate(Predicate(new Our_Team_Goalie_Predicate()))));
            world.player_set_ball_access_step(racers, nullptr, &teammate_step, &opponent_step,
                                              nullptr, -1, -50);
        } else {
            std::vector<Player_Reference> fastest_teammate;
            world.ball_access_step_with_players(nullptr, &teammate_step, &fastest_teammate,
                                                &opponent_step, nullptr, nullptr, nullptr, -1, -50);
            const bool known_number = !fastest_teammate.empty() &&
                                      fastest_teammate.front().player_number() >= 1 &&
                                      fastest_teammate.front().player_number() <= 4;
            support = known_number && !fastest_teammate.front().is_goalie();
        }
        if (debug_stream.good()) {
            debug_stream << "self_access_step = " << self_step << std::endl;
            debug_stream << "teammate_access_step = " << teammate_step << std::endl;
            debug_stream << "get_ball_handicap = " << handicap << std::endl;
        }
        if (self_step + handicap <= teammate_step) {
            const D2_Vector gettable = get_ball_fragment_devel_point(world, -1.0, false, true);
            const bool forward = gettable.x() - self_at.x() > 10.0;
            debug_stream << "gettable_at_forward_point = " << forward << std::endl;
            if (forward && opponent_step <= self_step + 2) {
                debug_stream << "don't push 'get ball'" << std::endl;
            } else {
                main_queue.push(new Act_Get_Ball_Fragment_Devel(world, -1.0, false, true));
                if (main_queue.has_next()) {
                    return main_queue.pop();
                }
            }
        }
    }

    const double ball_x = ball.coordinate().vector.x();
    if (support) {
        // Behind a defender who goes for the ball, though not beyond the halfway area.
        target = D2_Vector(D2_Vector::XY, std::max(target.x(), std::min(-10.0, ball_x - 5.0)),
                           target.y());
    }

    const double stamina = self.stamina();
    double power = support ? param.max_power() : 0.75 * param.max_power();
    const D2_Vector to_target = target - self_at;
    if (ball_point.x() >= -35.0 &&
        ((to_target.x() > 0.0 && to_target.x() > std::fabs(to_target.y())) ||
         ball_point.x() - self_at.x() > 20.0)) {
        if (stamina <= 1500.0) {
            power = 0.15 * param.max_power();
        } else if (stamina <= 2000.0) {
            power = 0.25 * param.max_power();
        } else if (stamina <= 2500.0) {
            power = 0.3 * param.max_power();
        }
    }
    if (stamina <= 1500.0) {
        power = std::min(power, param.stamina_inc_max());
    }

    long teammate_step = 0;
    world.ball_access_step(nullptr, &teammate_step, nullptr, nullptr, -1, -50);
    const long since_look = world.time().time - last_look_time.time;
    const bool look_due =
        since_look >= 11 || (since_look >= 7 && since_look <= 10 && teammate_step <= 1 &&
                             ball.coordinate().accuracy_level < -5 &&
                             self_at.distance(ball.coordinate().vector) <= 15.0);
    if (look_due) {
        last_look_time = world.time();
    }
    return look_or_move_to_target(world, main_queue, look_due, target, power);
}

void Act_Vosk_Df::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    assert(f.self().player_number() >= 1);
    test_position_rate(role, f.self().player_number(), x_rate, y_rate);
}

D2_Vector Act_Vosk_Df::positioning_target() const {
    const Field_Recog_Interface& world = field_recog_interface();
    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    const test_strategy::Base_Point base =
        test_strategy::base_point(world, role, x_rate, y_rate, true);
    const D2_Vector& base_point = base.point;
    const D2_Vector& ball_point = base.ball_point;
    const bool we_have_time = base.we_have_time;
    const double depth_margin = world.ball_predict_point(SMALLEST_LONG).x() <= 30.0 ? 2.0 : 5.0;

    // The points around us are scored for the trace; any score that is a number keeps the
    // base point as the target.
    constexpr double lowest = std::numeric_limits<double>::lowest();
    const D2_Vector& self_at = world.self().coordinate().vector;
    const double turn_sign = self_at.y() >= 0.0 ? 1.0 : -1.0;
    const double radii[] = {1.0, 2.0, 3.0, 5.0};
    const double start_angles[] = {0.0, Math_Extention::PI / 8.0, 0.0, Math_Extention::PI / 8.0};
    D2_Vector target = base_point;
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 8; ++i) {
            const Radian direction(turn_sign * i * Math_Extention::PI / 4.0 + start_angles[r]);
            const D2_Vector neighbour = self_at + D2_Vector(D2_Vector::Pole, radii[r], direction);
            if (positioning_eval(world, neighbour, we_have_time, ball_point, depth_margin) >
                lowest) {
                target = neighbour;
            }
        }
    }
    if (positioning_eval(world, base_point, we_have_time, ball_point, depth_margin) >= lowest) {
        target = base_point;
    }
    return D2_Vector(D2_Vector::XY, target.x(), target.y());
}

double Act_Vosk_Df::positioning_eval(const Field_Recog_Interface& field_recog,
                                     const D2_Vector& point, bool we_have_time,
                                     const D2_Vector& ball_point, double depth_margin) {
    // The default strategy's evaluation, with our race for the ball as its attacking phase.
    return Act_Tolvane::positioning_eval(field_recog, point, we_have_time, ball_point,
                                         depth_margin);
}
