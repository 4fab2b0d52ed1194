#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <vector>

// Keeps at most one of an action's alternative plan queues holding work: every push made
// through it first empties the other registered queues.
class Exclusive_Queue_Controler {
public:
    Exclusive_Queue_Controler() = default;

    // The queues are not owned; they must outlive the controller.
    Command_Queue* register_queue(Command_Queue* queue);
    // Clears every registered queue except this one.
    Command_Queue* clear_others(Command_Queue* queue);

    Command_Queue* push(Command_Queue* queue, const Soccer_Composite_Command& command);
    Command_Queue* push(Command_Queue* queue, const Soccer_Composite_Command& first,
                        const Soccer_Composite_Command& second);
    Command_Queue* push(Command_Queue* queue, const ref_count_ptr<Soccer_Action>& action);
    // The queue takes ownership of the action.
    Command_Queue* push(Command_Queue* queue, Soccer_Action* action);

    void clear_all();

private:
    // In order of registration; identified by address.
    std::vector<Command_Queue*> queues;
};
