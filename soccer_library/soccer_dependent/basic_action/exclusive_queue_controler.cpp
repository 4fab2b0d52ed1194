/*
 * Stores each sibling queue as a byte offset from the controller and turns it back into a pointer
 * against the controller's current address. Every push through the controller first clears all
 * other registered queues and then forwards the push to the chosen one. A queue must be registered
 * before clear_others or the push overloads can find it.
 */
#include "basic_action/exclusive_queue_controler.h"

#include "error_line/error_line.h"

#include <algorithm>
#include <cstdint>

std::ptrdiff_t Exclusive_Queue_Controler::offset_of(const Command_Queue* queue) const {
    // Integer arithmetic: the queue and the controller are separate objects.
    return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(queue) -
                                       reinterpret_cast<std::uintptr_t>(this));
}

// Example: a controller at address A and a queue at A plus 64 give offset 64; in a member-wise
// copy at B, this yields B plus 64, which is the copy's own queue.
Command_Queue* Exclusive_Queue_Controler::queue_at(std::ptrdiff_t offset) const {
    return reinterpret_cast<Command_Queue*>(reinterpret_cast<std::uintptr_t>(this) +
                                            static_cast<std::uintptr_t>(offset));
}

Command_Queue* Exclusive_Queue_Controler::register_queue(Command_Queue* queue) {
    const std::ptrdiff_t offset = offset_of(queue);
    // A duplicate is reported but still appended, so that queue then stands twice in offsets.
    if (std::find(offsets.begin(), offsets.end(), offset) != offsets.end()) {
        write_error_line("Exclusive queue registered");
    }
    offsets.push_back(offset);
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::clear_others(Command_Queue* queue) {
    const std::ptrdiff_t kept = offset_of(queue);
    bool found = false;
    // The other queues are cleared even when the kept one turns out not to be registered.
    for (const std::ptrdiff_t offset : offsets) {
        if (offset == kept) {
            found = true;
        } else {
            queue_at(offset)->clear();
        }
    }
    if (!found) {
        write_error_line("internal error:\n  Exclusive_Queue_Controler: no such queue");
    }
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::push(Command_Queue* queue,
                                               const Soccer_Composite_Command& command) {
    // Clearing comes first and skips the kept queue, so the new work is never wiped. The push is a
    // virtual call, so an override in the queue's class runs.
    clear_others(queue)->push(command);
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::push(Command_Queue* queue,
                                               const Soccer_Composite_Command& first,
                                               const Soccer_Composite_Command& second) {
    clear_others(queue)->push(first, second);
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::push(Command_Queue* queue,
                                               const ref_count_ptr<Soccer_Action>& action) {
    clear_others(queue)->push(action);
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::push(Command_Queue* queue, Soccer_Action* action) {
    clear_others(queue)->push(action);
    return queue;
}

void Exclusive_Queue_Controler::clear_all() {
    // Unlike clear_others, no queue is spared.
    for (const std::ptrdiff_t offset : offsets) {
        queue_at(offset)->clear();
    }
}
