/*
 * Holds the ball at our feet through a queue of sub-actions. The constructor queues a ball stop
 * and a self stop, and decide drains the queue before choosing anew. If the nearest opponent is
 * within 5.0 and the play mode is not our kick-in or corner kick, it queues a shielding move.
 * Otherwise it pushes a ball stop, a self stop and a look in turn and sends the first that yields
 * a command. The action lasts while the ball is kickable.
 */
#include "basic_action/act_keep_ball.h"

#include "basic_action/act_get_info.h"
#include "basic_action/act_handle_ball_relative.h"
#include "basic_action/act_stop.h"
#include "basic_action/act_stop_ball.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <limits>
#include <optional>

namespace {

// The nearest of the opponents placed well enough and of every player seen without number or
// side; the first of equally near ones.
std::optional<Player_Reference> nearest_opponent(const Field_Recog_Interface& field_recog) {
    // Opponents count only at an accuracy level of -5 or above. Unknown players and unknown
    // opponents count with no accuracy test. The strict comparison keeps the first of equals, and
    // the result is empty when none is found.
    const D2_Vector& own = field_recog.self().coordinate().vector;
    std::optional<Player_Reference> nearest;
    double nearest_distance = std::numeric_limits<double>::max();
    const auto consider = [&](const Player_Reference& player) {
        const double distance = (player.coordinate().vector - own).r();
        if (distance < nearest_distance) {
            nearest = player;
            nearest_distance = distance;
        }
    };
    for (int number = 1; number <= MAX_PLAYER; ++number) {
        const Player_Reference& opponent = field_recog.opponent(number);
        // Numbered opponents are checked from 1 to MAX_PLAYER.
        if (opponent.coordinate().accuracy_level >= -5) {
            consider(opponent);
        }
    }
    for (int index = 0; index < field_recog.n_unknown_players(); ++index) {
        consider(field_recog.unknown_player(index));
    }
    for (int index = 0; index < field_recog.n_unknown_opponents(); ++index) {
        consider(field_recog.unknown_opponent(index));
    }
    return nearest;
}

}  // namespace

Act_Keep_Ball::Act_Keep_Ball(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    queue.push(new Act_Stop_Ball(field_recog, 0.01));
    queue.push(new Act_Stop(field_recog, 0.01));
}

Soccer_Composite_Command Act_Keep_Ball::action() {
    trace_line("Act_Keep_Ball::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Keep_Ball::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Keep_Ball(*this));
}

bool Act_Keep_Ball::finished() { return !field_recog_interface().self().ball_kickable(); }

Soccer_Composite_Command Act_Keep_Ball::decide() {
    const Field_Recog_Interface& field_recog = field_recog_interface();
    if (queue.has_next()) {
        return queue.pop();
    }

    const Player_Reference& self = field_recog.self();
    const std::optional<Player_Reference> opponent = nearest_opponent(field_recog);
    const bool set_play = field_recog.game_state().is_play_mode(Play_Mode::Our_Kick_In) ||
                          field_recog.game_state().is_play_mode(Play_Mode::Our_Corner_Kick);
    if (opponent && !set_play) {
        const double distance = (opponent->coordinate().vector - self.coordinate().vector).r();
        if (distance <= 5.0) {
            // Shield the ball on our far side from where he will be next cycle.
            const D2_Vector next = opponent->coordinate().vector + opponent->velocity().vector;
            // Take the bearing to the opponent's next place, relative to the body, and subtract
            // pi. An opponent straight ahead gives 0 minus pi, so the ball is placed 0.9 straight
            // behind us.
            const Angle away = Radian(normalize_angle(
                ((next - self.coordinate().vector).theta() - self.body_angle()).radian() -
                    Math_Extention::PI,
                true));
            const D2_Vector shielded(D2_Vector::Pole, 0.9, away);
            // Between 3.0 and 5.0 the ball must come within 0.3 and be at rest. Within 3.0 a
            // tolerance of 1.0 is enough, with no rest needed. Either move is wrapped in
            // Time_Limit_Queue with a limit of 2.
            if (distance > 3.0) {
                queue.push(new Time_Limit_Queue(
                    field_recog, 2,
                    new Act_Handle_Ball_Relative(field_recog, shielded, 0.3, true)));
            } else {
                queue.push(new Time_Limit_Queue(
                    field_recog, 2,
                    new Act_Handle_Ball_Relative(field_recog, shielded, 1.0, false)));
            }
            if (queue.has_next()) {
                return queue.pop();
            }
        }
    }

    // Each later push is reached only when the one before yields no command. An empty command goes
    // out if none does.
    queue.push(new Act_Stop_Ball(field_recog, 0.01));
    if (queue.has_next()) {
        return queue.pop();
    }
    queue.push(new Act_Stop(field_recog, 0.01));
    if (queue.has_next()) {
        return queue.pop();
    }
    queue.push(new Act_Get_Info(field_recog));
    if (queue.has_next()) {
        return queue.pop();
    }
    return Soccer_Composite_Command();
}
