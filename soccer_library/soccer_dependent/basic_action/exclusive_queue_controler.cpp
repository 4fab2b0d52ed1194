#include "basic_action/exclusive_queue_controler.h"

#include <algorithm>
#include <iostream>

Command_Queue* Exclusive_Queue_Controler::register_queue(Command_Queue* queue) {
    if (std::find(queues.begin(), queues.end(), queue) != queues.end()) {
        std::cerr << "Exclusive queue registered" << std::endl;
    }
    queues.push_back(queue);
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::clear_others(Command_Queue* queue) {
    bool found = false;
    for (Command_Queue* registered : queues) {
        if (registered == queue) {
            found = true;
        } else {
            registered->clear();
        }
    }
    if (!found) {
        std::cerr << "internal error:" << std::endl
                  << "  Exclusive_Queue_Controler: no such queue" << std::endl;
    }
    return queue;
}

Command_Queue* Exclusive_Queue_Controler::push(Command_Queue* queue,
                                               const Soccer_Composite_Command& command) {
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
    for (Command_Queue* registered : queues) {
        registered->clear();
    }
}
