/*
 * Picks one command per cycle for a player who keeps goal wherever he stands. decide tries its
 * steps in order and takes the first that answers: the stoppage stance, finding self and ball, a
 * kick of a ball at his feet, stamina recovery, a walk to his cover position, and finally facing
 * the ball. The search, kick, move, reserve and face queues share one exclusive controller, while
 * the self-position and recovery queues are served on their own. action wraps each decision with
 * the goalkeeper's neck turn. best_position is static, and cover_position may call it twice in a
 * cycle.
 */
#include "player/act_eleven_goalies.h"

#include "basic_action/act_recover_stamina.h"
#include "basic_action/act_shoot.h"
#include "d2_region/d2_region.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/act_defensive_kick.h"
#include "skills/goalie_best_position.h"
#include "skills/goalkeeping_steps.h"
#include "skills/opening_steps.h"
#include "skills/team_rules.h"
#include "soccer_basic_lib/sserver_param.h"

namespace {

// The depth of player 1, and how much nearer than his depth a point must be before he stops
// a step short of it instead.
constexpr double first_depth = 15.5;
constexpr double near_margin = 1.8;

// Writes only through a given pointer, so callers that do not need near can pass nullptr.
void set_flag(bool* flag, bool value) {
    if (flag != nullptr) {
        *flag = value;
    }
}

}  // namespace

Act_Eleven_Goalies::Act_Eleven_Goalies(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    // Only these five queues go through the controller; self_position_queue and recovery_queue are
    // kept out of it.
    queue_controler.register_queue(&find_ball_queue);
    queue_controler.register_queue(&kick_queue);
    queue_controler.register_queue(&move_queue);
    queue_controler.register_queue(&reserve_queue);
    queue_controler.register_queue(&face_queue);
}

Soccer_Composite_Command Act_Eleven_Goalies::action() {
    trace_line("Act_Eleven_Goalies::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Eleven_Goalies::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Eleven_Goalies(*this));
}

bool Act_Eleven_Goalies::finished() { return false; }

Soccer_Composite_Command Act_Eleven_Goalies::with_neck_command(
    const Soccer_Composite_Command& body) {
    return goalkeeping_steps::with_goalkeeper_neck(field_recog_interface(), body);
}

D2_Vector Act_Eleven_Goalies::best_position(const Field_Recog_Interface& field_recog,
                                            const D2_Vector& point, bool* near) {
    const Team_Reference our_team = field_recog.our_team();
    // Worked example of the depth below: if the opponents' defense line lies 37.5 beyond our goal
    // line, each number adds (37.5 - 15.5) / 11 = 2, so player 1 stands 15.5 out and player 6
    // stands 25.5 out.
    const D2_Vector goal = our_team.goal_point();
    // Each number stands one eleventh further out toward the opponents' defense line.
    const double depth =
        first_depth + (field_recog.self().player_number() - 1) *
                          (field_recog.opponent_team().defense_line() - goal.x() - first_depth) /
                          11.0;

    // Assumed near first, so the inside-goal answer reports near.
    set_flag(near, true);
    if (inside_our_goal(field_recog, point)) {
        return D2_Vector(D2_Vector::XY, goalie_deepest_x, point.y());
    }

    try {
        const D2_Vector mouth_point = goal_mouth_bisector(our_team, point).mouth_point;

        // Cleared only once the bisector exists; it becomes true again below when the point is
        // close.
        set_flag(near, false);
        double distance = depth;
        const double point_distance = (point - mouth_point).r();
        // A point nearer than our depth is covered from a step closer to the goal than it.
        if (depth - near_margin > point_distance) {
            distance = point_distance - 1.0;
            set_flag(near, true);
        }
        return along_bisector(mouth_point, point, distance);
    } catch (const D2_Region::No_Region_Error&) {
        set_flag(near, true);
        return goal_line_fallback(our_team, point, goalie_deepest_x);
    }
}

Soccer_Composite_Command Act_Eleven_Goalies::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    // Worked out in every cycle, whatever the play mode.
    const D2_Vector kick_off_position =
        best_position(world, world.ball().coordinate().vector, nullptr);
    // Each step returns a command when it decides, so an earlier step shadows every later one.
    if (auto command =
            opening_steps::stoppage_stance(world, kick_off_position, team_rules::ball_in_play)) {
        return *command;
    }
    if (auto command = goalkeeping_steps::find_self_and_ball(world, self_position_queue,
                                                             queue_controler, find_ball_queue)) {
        return *command;
    }
    if (auto command = kick_ball()) {
        return *command;
    }
    if (auto command = recover_stamina()) {
        return *command;
    }
    const D2_Vector best = cover_position();
    position_flag = false;
    const goalkeeping_steps::Walk walk{best, 0.7, true, world.sserver_param().max_power()};
    if (auto command =
            goalkeeping_steps::walk_to_best_position(world, queue_controler, move_queue, walk)) {
        return *command;
    }
    // This last step always yields a command, so decide never comes back empty.
    return goalkeeping_steps::face_ball(world, queue_controler, face_queue);
}

std::optional<Soccer_Composite_Command> Act_Eleven_Goalies::kick_ball() {
    const Field_Recog_Interface& world = field_recog_interface();
    // A new kick is chosen only when none is queued, so a kick under way is not replaced;
    // can_shoot with -20 decides between a shot and a defensive kick.
    if (!kick_queue.has_next() && world.self().ball_kickable_with_margin(0.0)) {
        if (can_shoot(world, -20)) {
            queue_controler.push(&kick_queue, new Act_Shoot(world));
        } else {
            queue_controler.push(&kick_queue, new Act_Defensive_Kick(world));
        }
    }
    // The queue is asked even when nothing was chosen in this cycle, so a kick queued earlier
    // keeps being served.
    return team_rules::next_of(kick_queue);
}

std::optional<Soccer_Composite_Command> Act_Eleven_Goalies::recover_stamina() {
    const Field_Recog_Interface& world = field_recog_interface();
    const Player_Reference& self = world.self();
    const D2_Vector my = self.coordinate().vector;
    const double stamina = self.stamina();
    // For example, stamina 1100 with the ball 8 away, or stamina 1400 at x 20, calls for recovery.
    const bool recovery_needed =
        (stamina <= 1200.0 && (world.ball().coordinate().vector - my).r() < 10.0) ||
        (my.x() <= 25.0 && stamina <= 1500.0) ||
        (self.in_offside_position() && my.x() > world.opponent_team().defense_line() &&
         self.effort() < 0.999);
    if (!recovery_needed) {
        return std::nullopt;
    }
    // One recovery at a time: the next would finish on the same stamina.
    if (!recovery_queue.has_next()) {
        recovery_queue.push(new Act_Recover_Stamina(world, -1.0));
    }
    return team_rules::next_of(recovery_queue);
}

D2_Vector Act_Eleven_Goalies::cover_position() const {
    const Field_Recog_Interface& world = field_recog_interface();
    const goalkeeping_steps::Covered_Ball covered = goalkeeping_steps::covered_ball(world);
    bool near = false;
    D2_Vector best = best_position(world, covered.point, &near);
    // A ball that will come close is better covered, at our own depth, where it is now.
    if (covered.loose_step > 0 && near) {
        bool now_near = false;
        const D2_Vector now_best =
            best_position(world, world.ball().coordinate().vector, &now_near);
        if (!now_near) {
            best = now_best;
        }
    }
    goalkeeping_steps::trace_best_position(best);
    return best;
}
