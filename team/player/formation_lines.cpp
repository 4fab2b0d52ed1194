/*
 * Works out where the default formation stands this cycle. formation_lines races our side against
 * the opponents for the ball and predicts the ball point where that race is decided. It takes the
 * back line from ball_back_line and the front line from our offside line, and bends both by play
 * mode. formation_point and kept_on_side then turn a line x and a lateral rate into a point kept
 * off the offside line and the touch lines.
 */
#include "player/formation_lines.h"

#include "field_recog/field_recog_interface.h"
#include "skills/get_ball_fragment.h"

#include <algorithm>

namespace {

// The forwards are not mirror images: "-SFW" is the outer one on the minus side, "+FW" on
// the plus side.
const formation_rates::Role_Rate role_rates[] = {
    {"-DF", 0, -0.45}, {"DF", 0, 0},        {"+DF", 0, 0.45},      {"-SB", 0, -0.45},
    {"-CB", 0, -0.15}, {"+CB", 0, 0.15},    {"+SB", 0, 0.45},      {"-MF", 0.5, -0.45},
    {"MF", 0.5, 0},    {"+MF", 0.5, 0.45},  {"-SFW", 0.95, -0.75}, {"-FW", 0.95, -0.325},
    {"FW", 0.95, 0},   {"+FW", 0.95, 0.75}, {"+SFW", 0.95, 0.325},
};

}  // namespace

void formation_role_rate(const std::string& role, double* x_rate, double* y_rate) {
    formation_rates::role_rate(role_rates, role, x_rate, y_rate);
}

void formation_rate(const std::string& role, int number,
                    const formation_rates::Number_Rate (&number_rates)[MAX_PLAYER], double* x_rate,
                    double* y_rate) {
    formation_rates::rate(role_rates, number_rates, role, number, x_rate, y_rate);
}

Formation_Lines formation_lines(const Field_Recog_Interface& field_recog) {
    const Game_State_Reference game_state = field_recog.game_state();
    const Play_Mode mode = game_state.play_mode();
    const Referee_Info referee_message = game_state.referee_message();
    const double ball_x = field_recog.ball().coordinate().vector.x();
    const double our_defense_line = field_recog.our_team().defense_line();
    const double their_defense_line = field_recog.opponent_team().defense_line();

    const long self_step = get_ball_fragment_devel_step(field_recog, -1.0, false, true);
    long teammate_step = 0;
    long opponent_step = 0;
    field_recog.ball_access_step(nullptr, &teammate_step, &opponent_step, nullptr, -1, -50);
    // Our side's step is the better of our own interception search and the fastest teammate's
    // step, so attacking holds as soon as either beats the opponents.
    const long our_step = std::min(self_step, teammate_step);

    Formation_Lines lines;
    lines.attacking = our_step < opponent_step || ball_x > 20.0 ||
                      field_recog.self().coordinate().vector.x() > their_defense_line - 20.0;

    // When attacking, the ball is taken where we reach it, otherwise at the loose-ball step, and a
    // negative step counts as now.
    const long ball_step =
        std::max(lines.attacking ? our_step : field_recog.strict_ball_loose_step(50, -50), 0L);
    const D2_Vector ball_point = field_recog.ball_predict_point(ball_step);
    const double bx = ball_point.x();
    lines.ball_point = ball_point;

    double back = ball_back_line(bx);
    // With a gap of at least 40 between the two defence lines and our side first, the back line
    // steps up to 5 behind the ball point.
    if (their_defense_line - our_defense_line >= 40.0 && our_step < opponent_step &&
        bx - 5.0 > back) {
        back = bx - 5.0;
    }
    if (our_keepers_restart(mode, referee_message)) {
        back = -30.0;
    }
    back = std::min(back, 0.0);

    double front = field_recog.our_team().offside_line();
    if (front > bx + 35.0) {
        front = bx + 35.0;
    }
    // With the ball point deep in our half, the front line stays within 30 of the back line; for
    // example, bx -30 gives back -35 and front at most -5.
    if (bx <= -20.0) {
        front = std::min(front, back + 30.0);
    }
    if (mode == Play_Mode::Opponent_Free_Kick) {
        front = ball_x - 6.0;
    }
    front = std::min(front, field_recog.opponent_team().goal_point().x());
    if (mode == Play_Mode::Our_Kick_Off) {
        front = std::min(front, 0.0);
    } else if (their_keepers_restart(mode, referee_message)) {
        // Their keeper's restart sets the front line outright after the goal cap, and a
        // goalkeeper's free kick takes this over the free-kick line above.
        front = field_recog.opponent_team().penalty_line_x() - 7.5;
    }
    // Front is never behind back, except before kick-off, which fixes both lines.
    front = std::max(front, back);
    if (mode == Play_Mode::Before_Kick_Off) {
        front = -1.0;
        back = -34.0;
    }
    lines.back_line = back;
    lines.front_line = front;

    lines.depth_margin = offside_depth_margin(field_recog);
    return lines;
}

double offside_depth_margin(const Field_Recog_Interface& field_recog) {
    return field_recog.ball_predict_point(SMALLEST_LONG).x() <= 30.0 ? 2.0 : 5.0;
}

double ball_back_line(double ball_point_x) {
    double back = -25.0;
    // For example, bx -30 gives -35, bx -45 gives -42.5, and bx 20 gives -25, which 20 - 35 = -15
    // then lifts to -15.
    if (ball_point_x <= -42.5) {
        back = -42.5;
    } else if (ball_point_x <= -25.0) {
        back = ball_point_x - 5.0;
    }
    if (ball_point_x - 35.0 >= back) {
        back = ball_point_x - 35.0;
    }
    return back;
}

bool our_keepers_restart(Play_Mode mode, const Referee_Info& referee_message) {
    return mode == Play_Mode::Our_Goal_Kick ||
           (mode == Play_Mode::Our_Free_Kick &&
            referee_message.reason == Play_Mode_Reason::Goalie_Catch_Ball &&
            referee_message.side == S_Side::Our_Team);
}

bool their_keepers_restart(Play_Mode mode, const Referee_Info& referee_message) {
    return mode == Play_Mode::Opponent_Goal_Kick ||
           (mode == Play_Mode::Opponent_Free_Kick &&
            referee_message.reason == Play_Mode_Reason::Goalie_Catch_Ball);
}

D2_Vector formation_point(const Field_Recog_Interface& field_recog, const Formation_Lines& lines,
                          double x, double y_rate) {
    const double half_width = field_recog.sserver_param().pitch_half_width();
    // With a half width of 34, y_rate 0.45 and ball y 10, y is 15.3 + 5 = 20.3 before the
    // touch-line clamp.
    return kept_on_side(field_recog, x, half_width * y_rate + 0.5 * lines.ball_point.y(),
                        lines.depth_margin);
}

D2_Vector kept_on_side(const Field_Recog_Interface& field_recog, double x, double y,
                       double depth_margin) {
    // Only a forward x is limited; a point behind the offside line keeps its x.
    const double deepest_x = field_recog.our_team().offside_line() - depth_margin;
    if (x > deepest_x) {
        x = deepest_x;
    }
    // y is clamped symmetrically, so a point beyond either touch line lands 2 inside it.
    const double widest_y = field_recog.sserver_param().pitch_half_width() - touch_line_margin;
    if (y >= widest_y) {
        y = widest_y;
    } else if (y <= -widest_y) {
        y = -widest_y;
    }
    return D2_Vector(D2_Vector::XY, x, y);
}
