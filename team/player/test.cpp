#include "player/test.h"

#include "basic_action/act_find_ball.h"
#include "basic_action/act_get_info.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_shoot.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "player/act_harnel_sweeper.h"
#include "player/positioning_eval_terms.h"
#include "skills/act_avoid_offside.h"
#include "skills/act_test_dribble_to_fragment.h"
#include "skills/get_ball_fragment.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

struct Role_Rate {
    const char* role;
    double x_rate;
    double y_rate;
};

// The plus-side forwards are not the mirror image of the minus side.
const Role_Rate role_rates[] = {
    {"-DF", 0, -0.45},
    {"DF", 0, 0},
    {"+DF", 0, 0.45},
    {"-SB", 0.1, -0.45},
    {"-SB-Sweeper", 0.1, -0.45},
    {"+SB", 0.1, 0.45},
    {"+SB-Sweeper", 0.1, 0.45},
    {"-CB", 0, -0.15},
    {"+CB", 0, 0.15},
    {"-MF", 0.5, -0.45},
    {"MF", 0.5, 0},
    {"+MF", 0.5, 0.45},
    {"-SFW", 0.95, -0.75},
    {"-FW", 0.95, -0.325},
    {"FW", 0.95, 0},
    {"+FW", 0.95, 0.75},
    {"+SFW", 0.95, 0.325},
};

struct Number_Rate {
    double x_rate;
    double y_rate;
};

// By uniform number, for the empty role.
const Number_Rate number_rates[MAX_PLAYER] = {
    {0, 0},      {0, -0.45},     {0, 0},        {0, 0.45},     {0.5, 0},     {0.5, -0.55},
    {0.5, 0.55}, {0.95, -0.325}, {0.95, 0.325}, {0.95, -0.75}, {0.95, 0.75},
};

}  // namespace

namespace test_strategy {

bool is_one_of(const std::string& role, std::initializer_list<const char*> roles) {
    for (const char* name : roles) {
        if (role == name) {
            return true;
        }
    }
    return false;
}

bool after_our_goalie_catch(const Referee_Info& message) {
    return message.reason == Play_Mode_Reason::Goalie_Catch_Ball &&
           message.side == S_Side::Our_Team;
}

bool plays_in(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Play_On:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Our_Kick_In:
        case Play_Mode::Our_Free_Kick:
        case Play_Mode::Our_Corner_Kick:
        case Play_Mode::Our_Goal_Kick:
        case Play_Mode::Opponent_Kick_In:
        case Play_Mode::Opponent_Corner_Kick:
        case Play_Mode::Opponent_Goal_Kick:
            return true;
        default:
            return false;
    }
}

bool in_our_box(const D2_Vector& point) {
    return point.x() < -37.0 && std::fabs(point.y()) < 19.96;
}

Base_Point base_point(const Field_Recog_Interface& world, const std::string& role,
                      double x_rate, double y_rate, bool back_needs_wide_gap) {
    const SServer_Param& param = world.sserver_param();
    const Game_State_Reference game_state = world.game_state();
    const Play_Mode mode = game_state.play_mode();
    const Referee_Info referee_message = game_state.referee_message();

    long self_step = 0;
    long teammate_step = 0;
    long opponent_step = 0;
    world.ball_access_step(&self_step, &teammate_step, &opponent_step, nullptr, -1, -50);
    long ball_step = world.strict_ball_loose_step(20, -50);
    ball_step = std::max(ball_step, self_step);
    ball_step = std::min(ball_step, teammate_step);
    ball_step = std::min(ball_step, opponent_step);
    const D2_Vector ball_point = world.ball_predict_point(ball_step);
    const double bx = ball_point.x();
    const long our_step = std::min(self_step, teammate_step);
    const bool we_have_time = our_step + 10 < opponent_step;

    double front = world.our_team().offside_line();
    if (front > bx + 35.0) {
        front = bx + 35.0;
    }
    const double their_goal_x = world.opponent_team().goal_point().x();
    if (front > their_goal_x) {
        front = their_goal_x;
    }
    if (mode == Play_Mode::Our_Kick_Off) {
        if (front > 0.0) {
            front = 0.0;
        }
    } else if (mode == Play_Mode::Opponent_Goal_Kick ||
               (mode == Play_Mode::Opponent_Free_Kick &&
                referee_message.reason == Play_Mode_Reason::Goalie_Catch_Ball)) {
        front = world.opponent_team().penalty_line_x() - 10.0;
    }

    double back = -25.0;
    if (bx <= -42.5) {
        back = -42.5;
    } else if (bx <= -25.0) {
        back = bx - 5.0;
    }
    if (bx - 35.0 >= back) {
        back = bx - 35.0;
    }
    if ((!back_needs_wide_gap ||
         world.opponent_team().defense_line() - world.our_team().defense_line() >= 40.0) &&
        our_step < opponent_step && bx - 5.0 > back) {
        back = bx - 5.0;
    }
    if (mode == Play_Mode::Our_Goal_Kick ||
        (mode == Play_Mode::Our_Free_Kick && after_our_goalie_catch(referee_message))) {
        back = -30.0;
    }
    if (back > 0.0) {
        back = 0.0;
    }
    if (back > front) {
        front = back;
    }
    if (mode == Play_Mode::Before_Kick_Off) {
        front = -1.0;
        back = -34.0;
    }

    if (we_have_time && bx > 20.0) {
        x_rate = std::min(x_rate + 0.3, 1.0);
    } else if (!we_have_time && bx < -10.0) {
        x_rate = std::max(x_rate - 0.3, 0.0);
    }

    double x = back + (front - back) * x_rate;
    // The side and centre backs follow the ball across more than the others.
    const double ball_factor =
        is_one_of(role, {"-SB", "-SB-Sweeper", "+SB", "+SB-Sweeper", "-CB", "+CB"}) ? 0.55 : 0.25;
    const double half_width = param.pitch_half_width();
    double y = half_width * y_rate + ball_factor * ball_point.y();
    const double deepest_x = world.our_team().offside_line() - offside_line_margin;
    if (x > deepest_x) {
        x = deepest_x;
    }
    const double widest_y = half_width - touch_line_margin;
    if (y >= widest_y) {
        y = widest_y;
    } else if (y <= -widest_y) {
        y = -widest_y;
    }
    // Out of the way of the kick-in or corner kick taken near us.
    if ((mode == Play_Mode::Opponent_Kick_In || mode == Play_Mode::Opponent_Corner_Kick) &&
        std::fabs(x - world.ball().coordinate().vector.x()) <= 10.0) {
        y = std::max(std::min(y, 24.0), -24.0);
    }
    return Base_Point{D2_Vector(D2_Vector::XY, x, y), ball_point, we_have_time};
}

}  // namespace test_strategy

using test_strategy::after_our_goalie_catch;
using test_strategy::in_our_box;
using test_strategy::is_one_of;
using test_strategy::offside_line_margin;
using test_strategy::plays_in;
using test_strategy::touch_line_margin;

Soccer_Composite_Command look_or_move_to_target(const Field_Recog_Interface& world,
                                                Command_Queue& main_queue, bool look_due,
                                                const D2_Vector& target, double power) {
    const SServer_Param& param = world.sserver_param();
    const double stamina = world.self().stamina();
    if (look_due) {
        main_queue.push(new Act_Get_Info(world));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    const double ball_distance =
        world.self().coordinate().vector.distance(world.ball().coordinate().vector);
    const double near_power =
        stamina > param.stamina_max() - power ? power : param.stamina_inc_max();
    if (ball_distance >= 30.0) {
        main_queue.push(new Act_Move_To_Fragment(world, target, 2.0, false, power, false));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    } else if (ball_distance >= 5.0) {
        main_queue.push(new Act_Move_To_Fragment(world, target, 1.5, false, power, false));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
        main_queue.push(new Act_Move_To_Fragment(world, target, 1.0, false, near_power, false));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    } else {
        main_queue.push(new Act_Move_To_Fragment(world, target, 1.0, true, near_power, false));
        if (main_queue.has_next()) {
            return main_queue.pop();
        }
    }

    main_queue.push(new Act_Get_Info(world));
    if (main_queue.has_next()) {
        return main_queue.pop();
    }
    return Soccer_Composite_Command();
}

void test_position_rate(const std::string& role, int player_number, double* x_rate,
                        double* y_rate) {
    if (role.empty()) {
        assert(1 <= player_number && player_number <= MAX_PLAYER);
        *x_rate = number_rates[player_number - 1].x_rate;
        *y_rate = number_rates[player_number - 1].y_rate;
        return;
    }
    for (const Role_Rate& rate : role_rates) {
        if (role == rate.role) {
            *x_rate = rate.x_rate;
            *y_rate = rate.y_rate;
            return;
        }
    }
    *x_rate = 0.0;
    *y_rate = 0.0;
}

Act_Test::Act_Test(const Field_Recog_Interface& field_recog, const std::string& role)
    : Soccer_Action(field_recog), role(role) {}

Soccer_Composite_Command Act_Test::action() {
    if (debug_stream.good()) {
        debug_stream << "Act_Test::action()" << std::endl;
    }
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Test::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Test(*this));
}

bool Act_Test::finished() { return false; }

Soccer_Composite_Command Act_Test::with_neck_command(const Soccer_Composite_Command& body) {
    if (!neck_queue.has_next()) {
        neck_queue.push(
            new Act_Option_Turn_Neck_Face_To_Ball_And_Around(field_recog_interface(), body));
    }
    if (neck_queue.has_next()) {
        return body.merged(neck_queue.pop());
    }
    return body;
}

Soccer_Composite_Command Act_Test::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    const SServer_Param& param = world.sserver_param();
    const Player_Reference& self = world.self();
    const Ball_Reference& ball = world.ball();
    const Game_State_Reference game_state = world.game_state();
    const Play_Mode mode = game_state.play_mode();
    const D2_Vector ball_point = world.ball_predict_point(SMALLEST_LONG);
    const D2_Vector self_at = self.coordinate().vector;

    // Our defenders sweep in front of our goal while the ball is deep in our half on their
    // side; an episode under way runs on while the ball stays deep.
    bool sweeping = false;
    if (mode == Play_Mode::Play_On && ball_point.x() < -30.0) {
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

    if (dribble_queue.has_next()) {
        return dribble_queue.pop();
    }
    const Referee_Info referee_message = game_state.referee_message();
    // Our goalkeeper's restarts are his to take.
    if (self.ball_kickable_with_margin(0.0) && mode != Play_Mode::Our_Goal_Kick &&
        !(mode == Play_Mode::Our_Free_Kick && after_our_goalie_catch(referee_message))) {
        dribble_queue.push(
            new Act_Test_Dribble_To_Fragment(world, world.opponent_team().goal_point(), 1.0));
        if (dribble_queue.has_next()) {
            return dribble_queue.pop();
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
        long self_step = 0;
        long teammate_step = 0;
        long opponent_step = 0;
        if (in_our_box(ball_point)) {
            // In our box the keeper's catch is no reason to leave the ball alone.
            const std::vector<Player_Reference> racers =
                world.players(ref_count_ptr<const Player_Predicate_Entity>(
                    new Not_Player_Predicate(ref_count_ptr<const Player_Predicate_Entity>(
                        new Our_Team_Goalie_Predicate()))));
            world.player_set_ball_access_step(racers, &self_step, &teammate_step, &opponent_step,
                                              nullptr, -1, -50);
        } else {
            std::vector<Player_Reference> fastest_teammate;
            world.ball_access_step_with_players(&self_step, &teammate_step, &fastest_teammate,
                                                &opponent_step, nullptr, nullptr, nullptr, -1, -50);
            if (!fastest_teammate.empty() && fastest_teammate.front().player_number() <= 4 &&
                !fastest_teammate.front().is_goalie()) {
                support = true;
            }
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
                             self_at.distance(ball.coordinate().vector) < 15.0);
    if (look_due) {
        last_look_time = world.time();
    }
    return look_or_move_to_target(world, main_queue, look_due, target, power);
}

void Act_Test::base_position_rate(double* x_rate, double* y_rate) const {
    const Field_Recog_Interface& f = field_recog_interface();
    assert(f.self().player_number() >= 1);
    test_position_rate(role, f.self().player_number(), x_rate, y_rate);
}

D2_Vector Act_Test::positioning_target() const {
    const Field_Recog_Interface& world = field_recog_interface();
    double x_rate = 0.0;
    double y_rate = 0.0;
    base_position_rate(&x_rate, &y_rate);
    const test_strategy::Base_Point base =
        test_strategy::base_point(world, role, x_rate, y_rate, false);
    const D2_Vector& base_point = base.point;
    const D2_Vector& ball_point = base.ball_point;
    const bool we_have_time = base.we_have_time;

    // The points around the base point are scored for the trace; any score that is a number
    // keeps the base point as the target.
    constexpr double lowest = std::numeric_limits<double>::lowest();
    D2_Vector target = base_point;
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
    const D2_Vector result(D2_Vector::XY, target.x(), target.y());
    debug_stream << "position = [" << result << "]" << std::endl;
    return result;
}

double Act_Test::positioning_eval(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                                  bool we_have_time, const D2_Vector& ball_point) {
    const double pi = Math_Extention::PI;
    if (field_recog.our_team().defense_line() > point.x() ||
        point.x() >= field_recog.our_team().offside_line() - offside_line_margin ||
        std::fabs(point.y()) >=
            field_recog.sserver_param().pitch_half_width() - touch_line_margin) {
        return 0.0;
    }
    double value = nearest_teammate_distance(field_recog, point);
    if (we_have_time) {
        value += nearest_opponent_distance(field_recog, point);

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
        value += 1000.0 * opponents_on_course_count(field_recog, point, ball_point);
    }
    debug_stream << "positioning eval[" << point << "] = " << value << std::endl;
    return value;
}
