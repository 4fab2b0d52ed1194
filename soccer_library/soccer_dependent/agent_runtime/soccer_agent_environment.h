#pragma once

#include "agent_runtime/debug_client_connection.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "agent_runtime/sserver_client.h"
#include "agent_runtime/sserver_player_connection.h"

#include "basic_action/soccer_action.h"
#include "field_recog/field_recog.h"
#include "field_recog/field_recog_interface.h"

#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"
#include "soccer_basic_lib/sserver_param.h"

#include <vector>

// The run-time frame of an agent program: it registers with the server, owns the connections,
// the world model, its interface and the top action for the whole run, and drives the cycles.
class Soccer_Agent_Environment {
public:
    // Never throws: a failed set-up is reported on the standard error stream and leaves
    // alive() false.
    explicit Soccer_Agent_Environment(const Soccer_Option_Analyzer& options);

    Soccer_Agent_Environment(const Soccer_Agent_Environment&) = delete;
    Soccer_Agent_Environment& operator=(const Soccer_Agent_Environment&) = delete;

    // Announces the end of the game or of the server once, on the standard output stream.
    virtual bool alive();
    // The open sockets of the server connection and of the debug connection, in that order.
    virtual std::vector<int> socket_descriptors() const;
    virtual bool cycle_information_complete() const;
    virtual void receive_message(bool wait);
    // Hands the actions' debug items to the client, then completes the next cycle.
    virtual void wait_for_next_cycle();
    // The body command's result, or -1 without a client.
    virtual int send_command(const Soccer_Composite_Command& command);
    // Says goodbye to the server when a client was made.
    virtual ~Soccer_Agent_Environment();
    // A placeholder interface, which only stores and destroys, when set-up made none.
    virtual Field_Recog_Interface& field_recog_interface();
    virtual void set_action(const ref_count_ptr<Soccer_Action>& action);
    // Runs cycles until alive() is false. An empty queue popped by the top action aborts the
    // process without a goodbye.
    virtual void run();

    // Installed for hang-up, interrupt and quit: sends "(bye)" on every registered server
    // connection and ends the process with status 0. Async-signal-safe.
    static void bye_signal_handler(int signal);

private:
    // Steps of the constructor; false stops the set-up.
    bool set_up(const Soccer_Option_Analyzer& options);
    bool register_with_server(const Soccer_Option_Analyzer& options, int& side, int& number,
                              Play_Mode& play_mode);

    // The members are released in the reverse order of this list, the order the set-up needs.
    bool running = true;
    ref_count_ptr<SServer_Param> params;
    ref_count_ptr<SServer_Player_Connection> connection;
    ref_count_ptr<SServer_Client> client;
    ref_count_ptr<Debug_Client_Connection> debug_connection;
    ref_count_ptr<Field_Recog> world_model;
    ref_count_ptr<Field_Recog_Interface> interface;
    ref_count_ptr<Soccer_Action> top_action;
};
