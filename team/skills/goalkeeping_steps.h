#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/exclusive_queue_controler.h"
#include "d2_vector/d2_vector.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <optional>

class Field_Recog_Interface;

// The steps that keeping our goal shares, whoever keeps it: the goalkeeper's basic mode, the
// eleven goalkeepers, the goalkeeper in open play and the sweeper on our goal line.
namespace goalkeeping_steps {

// The body command with a neck turn added: near our goal (x below -30) the ball alone matters,
// further out he also looks around.
Soccer_Composite_Command with_goalkeeper_neck(const Field_Recog_Interface& world,
                                              const Soccer_Composite_Command& body);

// The accuracy level from which the ball counts as known: seen within two cycles near our
// goal (x below -30); further out an older estimate will do, the older the longer nobody else
// can play the ball, and 6 cycles in any case.
int required_ball_level(const Field_Recog_Interface& world);

// Keeps our own position known: a new search whenever none is under way, and its command
// while it has one.
std::optional<Soccer_Composite_Command> keep_position_known(const Field_Recog_Interface& world,
                                                            Command_Queue& self_position_queue);

// Traces where we stand and where the body points.
void trace_own_place(const Field_Recog_Interface& world);

// Searches for a lost ball, going on with the search under way; through the controller, so
// that the other plans are dropped. An illegal command when the search has nothing to do.
Soccer_Composite_Command search_lost_ball(const Field_Recog_Interface& world,
                                          Exclusive_Queue_Controler& queue_controler,
                                          Command_Queue& find_ball_queue);

// Traces the ball that counts as known.
void trace_ball_found(const Field_Recog_Interface& world);

// Knows where we stand and where the ball is before anything else: the command of the search
// for either while one goes on, and nothing once both are known (each traced then).
std::optional<Soccer_Composite_Command> find_self_and_ball(
    const Field_Recog_Interface& world, Command_Queue& self_position_queue,
    Exclusive_Queue_Controler& queue_controler, Command_Queue& find_ball_queue);

// The point to cover: where the ball will be when someone else can first play it.
struct Covered_Ball {
    D2_Vector point;
    // The cycles until then; 0 when the ball's velocity is too old to tell or someone can play
    // it at once (then the point is 0.8 of a cycle's roll ahead of the ball).
    long loose_step = 0;
};
Covered_Ball covered_ball(const Field_Recog_Interface& world);

void trace_best_position(const D2_Vector& best);

// A walk to the best position: taken when it lies tolerance or more away.
struct Walk {
    D2_Vector best;
    double tolerance;
    bool back_dash_when_near;
    double max_dash_power;
};
// A walk under way goes on to its own target until it finishes; a new one goes through the
// controller. Nothing when no walk is due or the new one finished at once.
std::optional<Soccer_Composite_Command> walk_to_best_position(
    const Field_Recog_Interface& world, Exclusive_Queue_Controler& queue_controler,
    Command_Queue& move_queue, const Walk& walk);

// Where the ball's path crosses the line across the field through line_point, to meet the
// ball there; fallback when the ball rolls along that line.
D2_Vector where_ball_path_crosses(const Field_Recog_Interface& world, const D2_Vector& line_point,
                                  const D2_Vector& fallback);

// Faces the ball, through the controller; nothing to do when he faces it already.
Soccer_Composite_Command face_ball(const Field_Recog_Interface& world,
                                   Exclusive_Queue_Controler& queue_controler,
                                   Command_Queue& face_queue);

}  // namespace goalkeeping_steps
