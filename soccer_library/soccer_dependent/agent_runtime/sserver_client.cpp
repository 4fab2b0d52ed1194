/*
 * Connects an agent's world models to the soccer server for one cycle at a time. Registration goes
 * through init or reconnect, which retry the connection's handshake until the reply carries a
 * usable number. wait_for_next_cycle sends last cycle's debug items and reads datagrams until the
 * view-mode synchronizer reports the cycle's sensory information complete. Each message goes to
 * every world model, which are then updated and the interfaces stepped. send_command sends the
 * body part first, passes on what arrived meanwhile, then sends the optional neck, view,
 * sense-body, say, point-to and attention parts.
 */
#include "agent_runtime/sserver_client.h"

#include "debug_stream/debug_stream.h"
#include "error_line/error_line.h"
#include "field_recog/estimate_records.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

namespace {

// The kinds that make a cycle's body command.
bool is_body_command(Command_Type kind) {
    // Illegal_Command counts as a body command, so send_command still routes it through
    // send_single_command and the world models hear of it, while the connection refuses to send
    // it.
    switch (kind) {
        case Move_Command:
        case Dash_Command:
        case Kick_Command:
        case Turn_Command:
        case Tackle_Command:
        case Catch_Ball_Command:
        case Wait_Command:
        case No_Command:
        case Change_Player_Type_Command:
        case Bye_Command:
        case Illegal_Command:
            return true;
        default:
            return false;
    }
}

// 0 (the online coach) to 11; an unread reply leaves -1.
bool registered_number(int number) {
    // The unsigned cast turns -1 and every other negative number into a huge value, so one
    // comparison rejects both negatives and numbers above MAX_PLAYER.
    return static_cast<unsigned>(number) <= static_cast<unsigned>(MAX_PLAYER);
}

}  // namespace

// One debug view exists from the start, so send_debug_view has a view to fill even before the
// first cycle ends.
SServer_Client::SServer_Client(const ref_count_ptr<SServer_Param>& params,
                               SServer_Player_Connection* connection, bool true_view)
    : params(params),
      connection(connection),
      debug_view(new Client_Debug_View(*params)),
      synchronizer(true_view) {}

// Called twice with main true, the later model becomes the main one; both stay in the list that
// receives messages.
void SServer_Client::add_field_recog(Field_Recog_Abstract* world_model, bool main) {
    world_models.push_back(world_model);
    if (main) {
        main_world_model = world_model;
    }
}

void SServer_Client::add_field_recog_interface(Field_Recog_Interface* interface) {
    interfaces.push_back(interface);
}

void SServer_Client::set_debug_connection(Debug_Client_Connection* connection) {
    debug_connection = connection;
}

// False while there is no main model or it has no snapshot yet.
bool SServer_Client::game_over() const {
    if (main_world_model == nullptr) {
        return false;
    }
    const ref_count_ptr<const Field_Recog_Abstract::Field_Recog_Snapshot> snapshot =
        main_world_model->snapshot();
    return !snapshot.is_null() && snapshot->game_state.game_over;
}

bool SServer_Client::connected() const { return connection->udp_connection().is_connected(); }

bool SServer_Client::no_server_response() const { return !connected(); }

void SServer_Client::set_target_teammate(int number) { pending_items.set_target_teammate(number); }

void SServer_Client::set_target_point(const D2_Vector& point) {
    pending_items.set_target_point(point);
}

void SServer_Client::set_message(const std::string& text) { pending_items.set_message(text); }

void SServer_Client::add_line(const D2_Vector& from, const D2_Vector& to) {
    pending_items.add_line(from, to);
}

// The debug view goes out before pending_items is cleared, so the items set during the last
// decision are the ones shown.
void SServer_Client::wait_for_next_cycle() {
    if (debug_stream.good()) {
        debug_stream << std::endl << std::endl;
    }
    send_debug_view();
    pending_items.clear();

    // Ends either when the synchronizer and the connection agree the cycle is complete or when the
    // connection is lost, in which case the models are updated with whatever arrived.
    while (connected()) {
        if (cycle_information_complete()) {
            synchronizer.end_cycle();
            break;
        }
        receive_message(true);
    }

    // Also after a silent server: the environment notices the silence afterwards.
    for (Field_Recog_Abstract* world_model : world_models) {
        world_model->set_opponent_team_name(connection->opponent_team_name());
        world_model->update();
    }
    for (Field_Recog_Interface* interface : interfaces) {
        interface->step();
    }
    if (debug_connection != nullptr) {
        // A fresh view for each cycle keeps the previous cycle's items and snapshot from being
        // sent again.
        debug_view = new Client_Debug_View(*params);
        if (main_world_model != nullptr) {
            debug_view->set_snapshot(main_world_model->snapshot());
        }
    }
}

bool SServer_Client::cycle_information_complete() const {
    return synchronizer.cycle_information_complete() && connection->compression_settled();
}

// Returns without touching anything when nothing arrived. The synchronizer may mark the message as
// one to ignore and may ask for a view change, which is sent unpaced before dispatch.
void SServer_Client::receive_message(bool wait) {
    SServer_Message message;
    if (!connected() || !connection->receive_message(message, wait)) {
        return;
    }
    const Time_Stamp receipt(Time_Stamp::now);
    bool ignore = false;
    Soccer_Command view_command;
    synchronizer.on_message(message, receipt, ignore, view_command);
    if (view_command.command != No_Command) {
        // The new view must be in force for the next see, so it leaves at once.
        send_single_command(view_command, 0);
    }
    if (!ignore) {
        dispatch_message(message, receipt);
    }
    // The parameters are replaced after the world models have seen the message that carries them.
    if (message.type() == Server_Param_Message && !message.server_param().is_null()) {
        params->set_server_param(*message.server_param());
    } else if (message.type() == Player_Param_Message && !message.player_param().is_null()) {
        params->set_player_param(*message.player_param());
    }
}

void SServer_Client::send_debug_view() {
    if (debug_connection == nullptr) {
        return;
    }
    // The items move into the view's own list before it is serialised; when serialising fails
    // nothing is sent.
    pending_items.hand_to(debug_view->debug_items());
    std::string text;
    if (!debug_view->serialize(text)) {
        return;
    }
    // A missing debug server costs nothing but the datagram.
    debug_connection->udp_connection().send(text);
    if (debug_stream.good()) {
        debug_stream << "%% debug [" << text << "]" << std::endl;
    }
}

void SServer_Client::dispatch_message(const SServer_Message& message, const Time_Stamp& receipt) {
    for (Field_Recog_Abstract* world_model : world_models) {
        world_model->receive_message(message, receipt);
    }
}

void SServer_Client::start_delay() {
    // For example, a usec() value of 1234567 gives 1234567 % 300 = 67, so the agent sleeps 67
    // milliseconds.
    const long msec = Time_Stamp(Time_Stamp::now).usec() % 300;
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
}

// With attempts 3 and every attempt failing there are three error lines and two pauses; with
// attempts 0 or less nothing runs and -1 comes back.
int SServer_Client::with_retries(int attempts, const std::function<int()>& attempt_once) const {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const int result = attempt_once();
        if (result != -1) {
            return result;
        }
        if (attempt == attempts) {
            write_error_line("not registered.");
        } else {
            write_error_line("not registered. (Retrying)");
            std::this_thread::sleep_for(std::chrono::microseconds(retry_pause_usec));
        }
    }
    return -1;
}

int SServer_Client::init(const std::string& team, bool goalie, int& side, int& number,
                         Play_Mode& play_mode, int version_major, int version_minor, int attempts) {
    // Agents started together spread their requests; a goalkeeper's init goes at once.
    if (!goalie) {
        start_delay();
    }
    // A reply that leaves number outside 0 to MAX_PLAYER counts as a failed attempt, so the
    // handshake is retried.
    return with_retries(attempts, [&] {
        const int result =
            connection->init(team, goalie, side, number, play_mode, version_major, version_minor);
        return result != -1 && registered_number(number) ? result : -1;
    });
}

int SServer_Client::reconnect(const std::string& team, int number, int& side, Play_Mode& play_mode,
                              int attempts) {
    start_delay();
    // Paced by the connection's default send interval, so the request waits out that interval
    // since the previous send.
    return with_retries(attempts, [&] {
        const int result = connection->reconnect_paced(team, number, side, play_mode, true);
        // A refusal is a reply too; it leaves the side unknown.
        return result != -1 && registered_number(number) && (side == 1 || side == 2) ? result : -1;
    });
}

int SServer_Client::bye(long interval_usec) { return connection->bye(interval_usec); }

// The send's result does not decide the notifications below: the models learn of the command even
// when it was refused or failed.
int SServer_Client::send_single_command(const Soccer_Command& command, long interval_usec) {
    const int result = connection->send_command(command, interval_usec);
    const Time_Stamp sent(Time_Stamp::now);
    // Turn-neck and view commands have their own bookkeeping, the four listed kinds are not
    // reported, and every other kind counts as the body action sent this cycle.
    switch (command.command) {
        case Turn_Neck_Command:
            for (Field_Recog_Abstract* world_model : world_models) {
                world_model->sent_turn_neck(command.turn_neck_direction(), sent);
            }
            break;
        case Change_View_Command:
            synchronizer.set_view_mode(command.change_view_view_width(),
                                       command.change_view_view_quality());
            break;
        case Sense_Body_Command:
        case Say_Command:
        case Point_To_Command:
        case Attention_To_Command:
            break;
        default:
            if (debug_stream.good()) {
                debug_stream << "%% command" << std::endl;
            }
            for (Field_Recog_Abstract* world_model : world_models) {
                world_model->sent_command(command);
            }
            break;
    }
    return result;
}

// Returns -1 when the composite has no body command.
int SServer_Client::send_command(const Soccer_Composite_Command& command, long interval_usec) {
    int result = -1;
    if (is_body_command(command.command_type())) {
        result = send_single_command(command.base_command(), interval_usec);
    }

    // What arrived while the agent was deciding goes to the world models before the cycle's
    // other parts leave; a flood must not keep the agent here, the rest waits for the next
    // cycle's receive loop.
    for (int drained = 0; drained < max_drained_messages && connected(); ++drained) {
        // Stops at the first empty receive, so the drain never blocks.
        SServer_Message message;
        if (!connection->receive_message(message, false)) {
            break;
        }
        dispatch_message(message, Time_Stamp(Time_Stamp::now));
    }

    // An illegal body command means none of the other parts are sent.
    if (command.command_type() == Illegal_Command) {
        return result;
    }
    // The time of sending is taken before the send, and the models are told even if the send
    // fails.
    if (const ref_count_ptr<Soccer_Command> turn_neck = command.turn_neck_command()) {
        const Time_Stamp sent(Time_Stamp::now);
        connection->send_command(*turn_neck, interval_usec);
        for (Field_Recog_Abstract* world_model : world_models) {
            world_model->sent_turn_neck(turn_neck->turn_neck_direction(), sent);
        }
    }
    if (const ref_count_ptr<Soccer_Command> change_view = command.change_view_command()) {
        connection->send_command(*change_view, interval_usec);
        synchronizer.set_view_mode(change_view->change_view_view_width(),
                                   change_view->change_view_view_quality());
    }
    // Sense-body, say, point-to and attention-to leave in this order, each paced by interval_usec,
    // and empty parts are skipped.
    for (const ref_count_ptr<Soccer_Command>& part :
         {command.sense_body_command(), command.say_command(), command.point_to_command(),
          command.attention_to_command()}) {
        if (!part.is_null()) {
            connection->send_command(*part, interval_usec);
        }
    }
    return result;
}

int SServer_Client::send_message(const std::string& text, long interval_usec) {
    return connection->send_message(text, interval_usec);
}

int SServer_Client::bye_paced(bool paced) { return connection->bye_paced(paced); }

int SServer_Client::send_command_paced(const Soccer_Command& command, bool paced) {
    return connection->send_command_paced(command, paced);
}

int SServer_Client::send_command_paced(const Soccer_Composite_Command& command, bool paced) {
    // Paced sends wait out the connection's default interval before each part, so a composite with
    // several parts spends several intervals here.
    return send_command(command, paced ? connection->default_send_interval() : 0);
}
