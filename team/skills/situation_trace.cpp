/*
 * Writes to the debug stream, once per call, what the field recognition holds at that moment: the
 * play mode with its referee reason, the places and velocities of the ball and of the agent with
 * their accuracy levels, and the body and neck angles. When a full state has been received, it
 * then writes the true places and velocities of the ball, the agent and each teammate and
 * opponent. trace_motion gives every velocity line the same layout, and trace_situation is the
 * only entry.
 */
#include "skills/situation_trace.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <ostream>

namespace situation_trace {
namespace {

// The velocity is shown twice, as x and y and as length and direction in degrees, followed by its
// accuracy level in parentheses.
void trace_motion(const char* name, const D2_Vector_with_Accuracy& velocity) {
    debug_stream << name << "[" << velocity.vector << "]"
                 << " [r = " << velocity.vector.r() << ", "
                 << "theta = " << velocity.vector.theta().degree() << "]"
                 << " (" << velocity.accuracy_level << ")" << std::endl;
}

}  // namespace

void trace_situation(const Field_Recog_Interface& field_recog) {
    // Checked before anything is read from the world model, so a call with the trace off costs
    // only this test.
    if (!debug_stream.good()) {
        return;
    }
    const Game_State_Reference game_state = field_recog.game_state();
    debug_stream << "Play_Mode = " << play_mode_name(game_state.play_mode()) << " ["
                 << play_mode_reason_name(game_state.referee_message().reason) << "]" << std::endl;
    const Ball_Reference& ball = field_recog.ball();
    const Player_Reference& self = field_recog.self();
    debug_stream << "ball.coordinate = [" << ball.coordinate().vector << "]"
                 << " (" << ball.coordinate().accuracy_level << ")" << std::endl;
    trace_motion("ball.velocity   = ", ball.velocity());
    debug_stream << "self.coordinate = [" << self.coordinate().vector << "]"
                 << " (" << self.coordinate().accuracy_level << ")" << std::endl;
    trace_motion("self.velocity   = ", self.velocity());
    debug_stream << "self.body_angle = " << self.body_angle().degree() << std::endl;
    debug_stream << "self.neck_angle = " << self.neck_angle().degree() << std::endl;

    // A null info means no full state was received, so the estimated part stays in the trace and
    // the true part is skipped.
    const ref_count_ptr<const Fullstate_Info>& truth = field_recog.fullstate_info().info;
    if (truth.is_null()) {
        return;
    }
    debug_stream << "true ball: [" << truth->ball_coordinate << "]"
                 << "[" << truth->ball_velocity << "]" << std::endl;
    debug_stream << "true self: [" << truth->self.coordinate << "]"
                 << "[" << truth->self.velocity << "]" << std::endl;
    // Teammates and opponents are written in the order of the full state's lists, one line each.
    for (const Fullstate_Player& player : truth->teammate) {
        debug_stream << "true teammate: [" << player.coordinate << "]"
                     << "[" << player.velocity << "]" << std::endl;
    }
    for (const Fullstate_Player& player : truth->opponent) {
        debug_stream << "true opponent: [" << player.coordinate << "]"
                     << "[" << player.velocity << "]" << std::endl;
    }
}

}  // namespace situation_trace
