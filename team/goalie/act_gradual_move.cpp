#include "goalie/act_gradual_move.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/team_rules.h"

namespace {

// Nearer than this the agent stays where it is.
constexpr double least_way = 0.5;

Soccer_Command move_to(const D2_Vector& point) {
    return Soccer_Command::move(point.x(), point.y());
}

}  // namespace

Act_Gradual_Move::Act_Gradual_Move(const Field_Recog_Interface& field_recog,
                                   const D2_Vector& target, int steps)
    : Soccer_Action(field_recog), target(target), steps(steps <= 0 ? 1 : steps) {}

Soccer_Composite_Command Act_Gradual_Move::action() {
    trace_line("Act_Gradual_Move::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Gradual_Move::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Gradual_Move(*this));
}

bool Act_Gradual_Move::finished() { return started && queue.empty(); }

Soccer_Composite_Command Act_Gradual_Move::decide() {
    if (!started) {
        plan();
        started = true;
    }
    return team_rules::next_of(queue).value_or(Soccer_Command::no_command());
}

void Act_Gradual_Move::plan() {
    const D2_Vector_with_Accuracy& own = field_recog_interface().self().coordinate();
    // Lost, the agent cannot share out the way: it moves there at once.
    if (own.accuracy_level < 0) {
        queue.push(move_to(target));
        return;
    }
    if (own.vector.distance(target) < least_way) {
        return;
    }
    // Kept in its Cartesian form, so that the shares are exact where they can be.
    const D2_Vector way = target - own.vector;
    for (int i = 1; i < steps; ++i) {
        queue.push(move_to(own.vector + way * (static_cast<double>(i) / steps)));
    }
    queue.push(move_to(target));
}
