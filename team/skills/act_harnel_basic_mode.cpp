/*
 * Keeps the goalkeeper placed in open play, one decision per cycle. Before kick-off decide sends
 * nothing. Otherwise the self-position and ball-search step goes first, then the walk to the best
 * position, then facing the ball. The best position is computed by goalie_best_position for the
 * point where someone else can first play the ball, and its flags set how loose and how hard the
 * walk is. The controller lets only one of its three registered queues hold work, while the
 * self-position queue is passed beside it, and every body command gets the goalkeeper's neck
 * command laid over it.
 */
#include "skills/act_harnel_basic_mode.h"

#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/goalie_best_position.h"
#include "skills/goalkeeping_steps.h"
#include "soccer_basic_lib/sserver_param.h"

namespace {

// A best position with the flags that shaped it.
struct Cover {
    D2_Vector best;
    bool fallback_used = false;
    bool off_bisector = false;
    bool advanced = false;
};

Cover cover_of(const Field_Recog_Interface& world, const D2_Vector& point) {
    Cover cover;
    cover.best = goalie_best_position(world, point, world.self().coordinate().vector,
                                      &cover.fallback_used, &cover.off_bisector, &cover.advanced);
    return cover;
}

// Covers the ball where it will be when someone else can first play it.
Cover cover_of_ball(const Field_Recog_Interface& world) {
    const goalkeeping_steps::Covered_Ball covered = goalkeeping_steps::covered_ball(world);
    Cover cover = cover_of(world, covered.point);
    // A ball that would roll into the goal is better covered where it is now.
    if (covered.loose_step != 0 && cover.fallback_used) {
        // The current ball spot replaces the predicted cover only when it avoids the fallback;
        // otherwise the predicted one stands even though it used the fallback.
        const Cover now = cover_of(world, world.ball().coordinate().vector);
        if (!now.fallback_used) {
            cover = now;
        }
    }
    goalkeeping_steps::trace_best_position(cover.best);
    return cover;
}

goalkeeping_steps::Walk walk_to(const Field_Recog_Interface& world, const Cover& cover) {
    const SServer_Param& param = world.sserver_param();
    const D2_Vector my = world.self().coordinate().vector;
    // The walk starts with a 0.7 tolerance, back dashing allowed and full power, and only the
    // cover flags change these.
    goalkeeping_steps::Walk walk{cover.best, 0.7, true, param.max_power()};
    const double way = (cover.best - my).r();
    if (cover.advanced) {
        // Far from a ball out in the field the exact spot matters less, and a long way out is
        // walked to save stamina.
        if ((world.ball().coordinate().vector - my).r() >= 30.0) {
            walk.tolerance = 2.0;
        }
        if (way > 15.0) {
            walk.max_dash_power = param.stamina_inc_max();
            walk.back_dash_when_near = false;
        }
    }
    // Off the bisector the tolerance becomes 1.9 whenever the way left is at least the current
    // tolerance: a 1.2 way against 0.7 gives 1.9, and an earlier 2.0 with a 2.5 way drops to 1.9.
    if (cover.off_bisector && way >= walk.tolerance) {
        walk.tolerance = 1.9;
    }
    return walk;
}

}  // namespace

Act_Harnel_Basic_Mode::Act_Harnel_Basic_Mode(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {
    queue_controler.register_queue(&find_ball_queue);
    queue_controler.register_queue(&move_queue);
    queue_controler.register_queue(&face_queue);
}

Soccer_Composite_Command Act_Harnel_Basic_Mode::action() {
    trace_line("Act_Harnel_Basic_Mode::action()");
    return with_neck_command(decide());
}

ref_count_ptr<Soccer_Action> Act_Harnel_Basic_Mode::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Harnel_Basic_Mode(*this));
}

// Never finishes, so the owner has to replace it to leave this mode.
bool Act_Harnel_Basic_Mode::finished() { return false; }

Soccer_Composite_Command Act_Harnel_Basic_Mode::with_neck_command(
    const Soccer_Composite_Command& body) {
    return goalkeeping_steps::with_goalkeeper_neck(field_recog_interface(), body);
}

Soccer_Composite_Command Act_Harnel_Basic_Mode::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    if (world.game_state().is_play_mode(Play_Mode::Before_Kick_Off)) {
        return Soccer_Command::no_command();
    }
    trace_line("Act Basic Mode");
    // While the position or the ball still has to be found, that step's command takes the whole
    // cycle.
    if (auto command = goalkeeping_steps::find_self_and_ball(world, self_position_queue,
                                                             queue_controler, find_ball_queue)) {
        return *command;
    }
    const goalkeeping_steps::Walk walk = walk_to(world, cover_of_ball(world));
    // When the walk gives no command, facing the ball takes the cycle.
    if (auto command =
            goalkeeping_steps::walk_to_best_position(world, queue_controler, move_queue, walk)) {
        return *command;
    }
    return goalkeeping_steps::face_ball(world, queue_controler, face_queue);
}
