#include "player/formation_play.h"

#include "basic_action/act_get_info.h"
#include "basic_action/act_move_to_fragment.h"
#include "basic_action/act_recover_stamina.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "player/act_harnel_sweeper.h"
#include "player/formation_lines.h"
#include "player/formation_rates.h"
#include "skills/act_avoid_offside.h"
#include "skills/get_ball_fragment.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace formation_play {

namespace {

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

// The plus-side forwards are not the mirror image of the minus side.
const formation_rates::Role_Rate role_rates[] = {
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

// By uniform number, for the empty role.
const formation_rates::Number_Rate number_rates[MAX_PLAYER] = {
    {0, 0},      {0, -0.45},     {0, 0},        {0, 0.45},     {0.5, 0},     {0.5, -0.55},
    {0.5, 0.55}, {0.95, -0.325}, {0.95, 0.325}, {0.95, -0.75}, {0.95, 0.75},
};

bool is_one_of(const std::string& role, std::initializer_list<const char*> roles) {
    for (const char* name : roles) {
        if (role == name) {
            return true;
        }
    }
    return false;
}

// The side and centre backs, who follow the ball across more than the others.
bool follows_the_ball_across(const std::string& role) {
    return is_one_of(role, {"-SB", "-SB-Sweeper", "+SB", "+SB-Sweeper", "-CB", "+CB"});
}

// The backs who give the others a step in the race for the ball.
bool gives_a_step(const std::string& role) {
    return is_one_of(role, {"-DF", "+DF", "-SB", "+SB", "-SB-Sweeper", "+SB-Sweeper"});
}

// Who sweeps while the ball is deep in our half: a back on the other side from the ball, and
// the sweepers wherever it is.
bool sweeps_for(const std::string& role, const D2_Vector& ball_point) {
    return (is_one_of(role, {"+DF", "+SB"}) && ball_point.y() < 0.0) ||
           (is_one_of(role, {"-DF", "-SB"}) && ball_point.y() > 0.0) ||
           is_one_of(role, {"-SB-Sweeper", "+SB-Sweeper"});
}

// The sweeper's side: 2 for the minus side's, 1 for the plus side's, 0 for the others.
int sweeper_side_mode(const std::string& role) {
    return role == "-SB-Sweeper" ? 2 : role == "+SB-Sweeper" ? 1 : 0;
}

// Their kick-ins and corner kicks, taken near a touch line.
bool their_kick_from_the_touch_line(Play_Mode mode) {
    return mode == Play_Mode::Opponent_Kick_In || mode == Play_Mode::Opponent_Corner_Kick;
}

// No race for the ball at our goal kick, at their kick from the touch line, or at our free kick
// inside our box, which is our goalkeeper's.
bool races_for_the_ball_in(Play_Mode mode, const D2_Vector& ball_point) {
    return mode != Play_Mode::Our_Goal_Kick && !their_kick_from_the_touch_line(mode) &&
           !(mode == Play_Mode::Our_Free_Kick && ball_point.x() >= -52.5 &&
             team_rules::inside_our_penalty_box(ball_point));
}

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

// Rests when tired outside our third, or when caught offside beyond their line and short of
// effort.
std::optional<Soccer_Composite_Command> rest(const Field_Recog_Interface& world,
                                             const D2_Vector& ball_point, bool offside,
                                             Command_Queue& main_queue) {
    const Player_Reference& self = world.self();
    if ((ball_point.x() >= -30.0 && self.stamina() <= 1000.0) ||
        (offside && self.coordinate().vector.x() > world.opponent_team().defense_line() &&
         self.effort() < 0.999)) {
        return team_rules::run(main_queue, new Act_Recover_Stamina(world, -1.0));
    }
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> leave_offside(const Field_Recog_Interface& world,
                                                      bool offside, Command_Queue& main_queue) {
    if (offside) {
        return team_rules::run(main_queue, new Act_Avoid_Offside(world));
    }
    return std::nullopt;
}

// The race for the ball: our steps to it and theirs, and whether a defender of ours is the
// first of our side to it.
struct Race {
    long self_step = 0;
    long teammate_step = 0;
    long opponent_step = 0;
    bool defender_first = false;
};

Race race_for_ball(const Field_Recog_Interface& world, const D2_Vector& ball_point,
                   const Settings& settings) {
    Race race;
    long* self_step = &race.self_step;
    if (settings.own_step_from_interception_search) {
        race.self_step = get_ball_fragment_devel_step(world, -1.0, false, true);
        self_step = nullptr;
    }
    if (team_rules::inside_our_penalty_box(ball_point)) {
        // In our box the keeper's catch is no reason to leave the ball alone.
        const std::vector<Player_Reference> racers = world.players(
            Predicate(new Not_Player_Predicate(Predicate(new Our_Team_Goalie_Predicate()))));
        world.player_set_ball_access_step(racers, self_step, &race.teammate_step,
                                          &race.opponent_step, nullptr, -1, -50);
    } else {
        std::vector<Player_Reference> fastest_teammate;
        world.ball_access_step_with_players(self_step, &race.teammate_step, &fastest_teammate,
                                            &race.opponent_step, nullptr, nullptr, nullptr, -1,
                                            -50);
        const bool known_number = !fastest_teammate.empty() &&
                                  fastest_teammate.front().player_number() >= 1 &&
                                  fastest_teammate.front().player_number() <= 4;
        race.defender_first = known_number && !fastest_teammate.front().is_goalie();
    }
    return race;
}

// Goes for the ball when he is the first of his side to it, the backs giving the others a
// step, unless an opponent is there as early at a point far ahead.
std::optional<Soccer_Composite_Command> go_for_ball(const Field_Recog_Interface& world,
                                                    const std::string& role, const Race& race,
                                                    Command_Queue& main_queue) {
    const long handicap = gives_a_step(role) ? 1 : 0;
    if (debug_stream.good()) {
        debug_stream << "self_access_step = " << race.self_step << std::endl;
        debug_stream << "teammate_access_step = " << race.teammate_step << std::endl;
        debug_stream << "get_ball_handicap = " << handicap << std::endl;
    }
    if (race.self_step + handicap > race.teammate_step) {
        return std::nullopt;
    }
    const D2_Vector gettable = get_ball_fragment_devel_point(world, -1.0, false, true);
    const bool forward = gettable.x() - world.self().coordinate().vector.x() > 10.0;
    debug_stream << "gettable_at_forward_point = " << forward << std::endl;
    if (forward && race.opponent_step <= race.self_step + 2) {
        debug_stream << "don't push 'get ball'" << std::endl;
        return std::nullopt;
    }
    return team_rules::run(main_queue, new Act_Get_Ball_Fragment_Devel(world, -1.0, false, true));
}

// Behind a defender who goes for the ball, though not beyond the halfway area.
D2_Vector behind_defender(const Field_Recog_Interface& world, const D2_Vector& target) {
    const double ball_x = world.ball().coordinate().vector.x();
    return D2_Vector(D2_Vector::XY, std::max(target.x(), std::min(-10.0, ball_x - 5.0)),
                     target.y());
}

// Full power behind a defender who goes for the ball, three quarters otherwise; paced by
// stamina.
double dash_power(const Field_Recog_Interface& world, bool defender_first, const D2_Vector& target,
                  const D2_Vector& ball_point) {
    const SServer_Param& param = world.sserver_param();
    const double power = defender_first ? param.max_power() : 0.75 * param.max_power();
    return team_rules::stamina_paced_power(power, world.self().stamina(), param.max_power(),
                                           param.stamina_inc_max(),
                                           world.self().coordinate().vector, target, ball_point);
}

// Eleven cycles after the last look, or from seven on while a teammate is about to play a
// stale ball at most 15 m from us.
bool look_due(const Field_Recog_Interface& world, const Game_Time& last_look_time) {
    long teammate_step = 0;
    world.ball_access_step(nullptr, &teammate_step, nullptr, nullptr, -1, -50);
    const Ball_Reference& ball = world.ball();
    const bool ball_near =
        world.self().coordinate().vector.distance(ball.coordinate().vector) <= 15.0;
    const long since_look = world.time().time - last_look_time.time;
    return since_look >= 11 || (since_look >= 7 && since_look <= 10 && teammate_step <= 1 &&
                                ball.coordinate().accuracy_level < -5 && ball_near);
}

// The nearer the ball, the closer to the target he goes; near it he may dash backward, and
// short of stamina he keeps what a cycle brings back.
std::optional<Soccer_Composite_Command> move_to_target(const Field_Recog_Interface& world,
                                                       Command_Queue& main_queue,
                                                       const D2_Vector& target, double power) {
    const SServer_Param& param = world.sserver_param();
    const double ball_distance =
        world.self().coordinate().vector.distance(world.ball().coordinate().vector);
    const double near_power =
        world.self().stamina() > param.stamina_max() - power ? power : param.stamina_inc_max();
    if (ball_distance >= 30.0) {
        return team_rules::run(main_queue,
                               new Act_Move_To_Fragment(world, target, 2.0, false, power, false));
    }
    if (ball_distance >= 5.0) {
        if (auto command = team_rules::run(
                main_queue, new Act_Move_To_Fragment(world, target, 1.5, false, power, false))) {
            return command;
        }
        return team_rules::run(
            main_queue, new Act_Move_To_Fragment(world, target, 1.0, false, near_power, false));
    }
    return team_rules::run(main_queue,
                           new Act_Move_To_Fragment(world, target, 1.0, true, near_power, false));
}

}  // namespace

void position_rate(const std::string& role, int player_number, double* x_rate, double* y_rate) {
    formation_rates::rate(role_rates, number_rates, role, player_number, x_rate, y_rate);
}

Base_Point base_point(const Field_Recog_Interface& world, const std::string& role, double x_rate,
                      double y_rate, const Settings& settings) {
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
    } else if (their_keepers_restart(mode, referee_message)) {
        front = world.opponent_team().penalty_line_x() - 10.0;
    }

    double back = ball_back_line(bx);
    if ((!settings.back_line_steps_up_only_with_wide_gap ||
         world.opponent_team().defense_line() - world.our_team().defense_line() >= 40.0) &&
        our_step < opponent_step && bx - 5.0 > back) {
        back = bx - 5.0;
    }
    if (our_keepers_restart(mode, referee_message)) {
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

    const double x = back + (front - back) * x_rate;
    const double ball_factor = follows_the_ball_across(role) ? 0.55 : 0.25;
    const double half_width = param.pitch_half_width();
    const D2_Vector point = kept_on_side(
        world, x, half_width * y_rate + ball_factor * ball_point.y(), offside_line_margin);
    double y = point.y();
    // Out of the way of the kick-in or corner kick taken near us.
    if (their_kick_from_the_touch_line(mode) &&
        std::fabs(point.x() - world.ball().coordinate().vector.x()) <= 10.0) {
        y = std::max(std::min(y, 24.0), -24.0);
    }
    return Base_Point{D2_Vector(D2_Vector::XY, point.x(), y), ball_point, we_have_time};
}

bool takes_part_in(Play_Mode mode) {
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

bool ball_at_feet_is_his(const Field_Recog_Interface& world) {
    const Game_State_Reference game_state = world.game_state();
    return world.self().ball_kickable_with_margin(0.0) &&
           !our_keepers_restart(game_state.play_mode(), game_state.referee_message());
}

std::optional<Soccer_Composite_Command> sweep_deep_ball(const Field_Recog_Interface& world,
                                                        const std::string& role,
                                                        const D2_Vector& ball_point,
                                                        const Settings& settings,
                                                        Command_Queue& sweeper_queue) {
    bool sweeping = false;
    if (world.game_state().play_mode() == Play_Mode::Play_On && ball_point.x() < -30.0 &&
        (!settings.sweeper_only_for_an_unguarded_goal_mouth || !goal_mouth_guarded(world))) {
        sweeping = sweeps_for(role, ball_point) || !sweeper_queue.empty();
    }
    if (!sweeping) {
        sweeper_queue.clear();
        return std::nullopt;
    }
    if (auto command = team_rules::next_of(sweeper_queue)) {
        return command;
    }
    return team_rules::run(
        sweeper_queue,
        new Time_Limit_Queue(world, 75, new Act_Harnel_Sweeper(world, sweeper_side_mode(role))));
}

Soccer_Composite_Command play_off_the_ball(const Field_Recog_Interface& world,
                                           const std::string& role, const D2_Vector& ball_point,
                                           const D2_Vector& target, const Settings& settings,
                                           Command_Queue& main_queue, Game_Time& last_look_time) {
    if (auto command = team_rules::next_of(main_queue)) {
        return *command;
    }
    const bool offside = world.self().in_offside_position();
    if (auto command = rest(world, ball_point, offside, main_queue)) {
        return *command;
    }
    if (auto command = leave_offside(world, offside, main_queue)) {
        return *command;
    }
    bool defender_first = false;
    if (!offside && races_for_the_ball_in(world.game_state().play_mode(), ball_point)) {
        const Race race = race_for_ball(world, ball_point, settings);
        if (auto command = go_for_ball(world, role, race, main_queue)) {
            return *command;
        }
        defender_first = race.defender_first;
    }
    const D2_Vector point = defender_first ? behind_defender(world, target) : target;
    const double power = dash_power(world, defender_first, point, ball_point);
    if (look_due(world, last_look_time)) {
        last_look_time = world.time();
        if (auto command = team_rules::run(main_queue, new Act_Get_Info(world))) {
            return *command;
        }
    }
    if (auto command = move_to_target(world, main_queue, point, power)) {
        return *command;
    }
    if (auto command = team_rules::run(main_queue, new Act_Get_Info(world))) {
        return *command;
    }
    return team_rules::no_command();
}

Soccer_Composite_Command with_neck_turn(const Field_Recog_Interface& world,
                                        Command_Queue& neck_queue,
                                        const Soccer_Composite_Command& body) {
    if (!neck_queue.has_next()) {
        neck_queue.push(new Act_Option_Turn_Neck_Face_To_Ball_And_Around(world, body));
    }
    if (auto neck = team_rules::next_of(neck_queue)) {
        return body.merged(*neck);
    }
    return body;
}

}  // namespace formation_play
