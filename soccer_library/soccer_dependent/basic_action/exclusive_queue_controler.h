#pragma once

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <cstddef>
#include <vector>

// Keeps at most one of an action's alternative plan queues holding work: every push made
// through it first empties the other registered queues.
//
// The queues are the controller's siblings, members of the same action. Each is held by where
// it stands relative to the controller, so that the member-wise copy of that action (its
// defaulted copy constructor) gives a controller that manages the copy's own queues: no copy
// constructor has to list the queues again.
class Exclusive_Queue_Controler {
public:
    Exclusive_Queue_Controler() = default;

    // The queue is not owned; it must outlive the controller and, for copies to work, stand in
    // the same object as the controller.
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
    // Where a queue stands from this controller, in bytes, and back.
    std::ptrdiff_t offset_of(const Command_Queue* queue) const;
    Command_Queue* queue_at(std::ptrdiff_t offset) const;

    // In order of registration; a queue is known by its place.
    std::vector<std::ptrdiff_t> offsets;
};
