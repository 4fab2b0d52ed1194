#pragma once

#include "agent_runtime/client_debug_view.h"
#include "agent_runtime/debug_client_connection.h"
#include "agent_runtime/sserver_player_connection.h"
#include "agent_runtime/view_mode_synchronizer.h"

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_interface.h"

#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/soccer_composite_command.h"
#include "soccer_basic_lib/sserver_message.h"
#include "soccer_basic_lib/sserver_param.h"
#include "time_stamp/time_stamp.h"

#include <functional>
#include <string>
#include <vector>

// Between the server connection and the world models: registers with the server, completes
// each cycle's sensory information, sends a cycle's command part by part and sends the debug
// view once a cycle. It owns none of the objects it points to.
class SServer_Client {
public:
    SServer_Client(const ref_count_ptr<SServer_Param>& params,
                   SServer_Player_Connection* connection, bool true_view);

    SServer_Client(const SServer_Client&) = delete;
    SServer_Client& operator=(const SServer_Client&) = delete;

    // The main world model answers game_over() and gives the debug view its snapshot.
    void add_field_recog(Field_Recog_Abstract* world_model, bool main);
    void add_field_recog_interface(Field_Recog_Interface* interface);
    void set_debug_connection(Debug_Client_Connection* connection);

    bool game_over() const;
    // Nothing has arrived for the connection's time-out.
    bool no_server_response() const;

    // Debug items for the view that goes out at the start of the next cycle.
    void set_target_teammate(int number);
    void set_target_point(const D2_Vector& point);
    void set_message(const std::string& text);
    void add_line(const D2_Vector& from, const D2_Vector& to);

    // Sends the debug view, receives until the cycle's sensory information is complete or the
    // server falls silent, then updates the world models and steps the interfaces.
    void wait_for_next_cycle();
    bool cycle_information_complete() const;
    // Receives and hands on at most one message, waiting up to the connection's time-out.
    void receive_message(bool wait);
    void send_debug_view();
    void dispatch_message(const SServer_Message& message, const Time_Stamp& receipt);

    // The wait between two handshake attempts; a second unless set.
    void set_retry_pause(long usec) { retry_pause_usec = usec; }

    // The connection's result, or -1 once every attempt failed; attempts are a retry pause
    // apart.
    int init(const std::string& team, bool goalie, int& side, int& number, Play_Mode& play_mode,
             int version_major, int version_minor, int attempts);
    int reconnect(const std::string& team, int number, int& side, Play_Mode& play_mode,
                  int attempts);
    int bye(long interval_usec);

    // The world models are told of body commands and neck turns whether or not they were sent.
    int send_single_command(const Soccer_Command& command, long interval_usec);
    // Body first, then what arrived meanwhile (up to max_drained_messages) goes to the world
    // models, then the other parts; an illegal body ends the sending. The body command's result.
    int send_command(const Soccer_Composite_Command& command, long interval_usec);
    // Far more than one cycle brings: body state, sight, full state and the cycle's talk.
    static constexpr int max_drained_messages = 32;

    int send_message(const std::string& text, long interval_usec);
    int bye_paced(bool paced);
    int send_command_paced(const Soccer_Command& command, bool paced);
    int send_command_paced(const Soccer_Composite_Command& command, bool paced);

private:
    // Sleeps 0 to 299 milliseconds, taken from the clock, so that agents started together
    // do not all register at once.
    static void start_delay();
    // Runs attempt_once up to attempts times, a retry pause apart, until it gives a result
    // other than -1; reports each failure on the standard error stream.
    int with_retries(int attempts, const std::function<int()>& attempt_once) const;
    bool connected() const;

    ref_count_ptr<SServer_Param> params;
    SServer_Player_Connection* connection;
    std::vector<Field_Recog_Abstract*> world_models;
    Field_Recog_Abstract* main_world_model = nullptr;
    std::vector<Field_Recog_Interface*> interfaces;
    Debug_Client_Connection* debug_connection = nullptr;
    ref_count_ptr<Client_Debug_View> debug_view;
    View_Mode_Synchronizer synchronizer;
    long retry_pause_usec = 1000000;
    // The items of the previous cycle, for the next debug view.
    Debug_Items pending_items;
};
