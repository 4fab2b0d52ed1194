/*
 * Tests Exclusive_Queue_Controler, which keeps its registered Command_Queues exclusive. A push
 * through it into one queue empties every other registered queue, and clear_all empties only
 * registered ones. Misuse is reported on standard error and the push still goes ahead;
 * Cerr_Capture and Write_Capture catch that output. Plans holds a controller beside its queues to
 * check what a member-wise copy's controller acts on.
 */
#include "basic_action/exclusive_queue_controler.h"

#include "stream_capture.h"
#include "write_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

Soccer_Composite_Command dash(double power) { return Soccer_Command::dash(power); }

// Captures the standard error stream while it lives.
class Cerr_Capture : public Stream_Capture {
public:
    Cerr_Capture() : Stream_Capture(std::cerr) {}
};

// Pops the front command and reads its dash power, so the queue must not be empty.
double next_dash(Command_Queue& queue) { return queue.pop().base_command().dash_power(); }

// Alternative plans beside their controller, as an action holds them, copied member-wise.
struct Plans {
    Plans() {
        controller.register_queue(&first);
        controller.register_queue(&second);
    }

    Exclusive_Queue_Controler controller;
    Command_Queue first;
    Command_Queue second;
};

}  // namespace

TEST(Exclusive_Queue_Controler, PushEmptiesTheOtherRegisteredQueues) {
    Command_Queue first, second, third;
    Exclusive_Queue_Controler controller;
    controller.register_queue(&first);
    controller.register_queue(&second);
    controller.register_queue(&third);
    Cerr_Capture errors;

    // push returns the queue it filled, which is what lets dash 7 be chained onto dash 6 below.
    EXPECT_EQ(controller.push(&first, dash(1)), &first);
    controller.push(&first, Soccer_Composite_Command(), dash(2));
    // A push into second clears first, whatever form the pushed element takes.
    controller.push(&second, ref_count_ptr<Soccer_Action>(new Command_Queue(dash(3))));
    EXPECT_TRUE(first.empty());
    // Pushing again into the same queue appends to it, so second holds dash 3 and then dash 4.
    controller.push(&second, new Command_Queue(dash(4)));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(third.empty());
    EXPECT_EQ(next_dash(second), 3);
    EXPECT_EQ(next_dash(second), 4);

    controller.push(&third, dash(5));
    controller.push(&first, dash(6))->push(dash(7));
    EXPECT_TRUE(third.empty());
    EXPECT_EQ(next_dash(first), 6);
    EXPECT_EQ(next_dash(first), 7);

    Command_Queue unregistered(dash(8));
    first.push(dash(9));
    controller.clear_all();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(unregistered.has_next());
    // Every queue used here was registered once, so nothing reached standard error.
    EXPECT_EQ(errors.text(), "");
}

TEST(Exclusive_Queue_Controler, ReportsAnUnregisteredQueueAndASecondRegistration) {
    Command_Queue registered(dash(1)), unregistered;
    Exclusive_Queue_Controler controller;
    controller.register_queue(&registered);
    {
        Cerr_Capture errors;
        // A second registration still returns the queue and writes a single complaint.
        EXPECT_EQ(controller.register_queue(&registered), &registered);
        EXPECT_EQ(errors.text(), "Exclusive queue registered\n");
    }
    Write_Capture errors(std::cerr);
    controller.push(&unregistered, dash(2));
    // Both lines in one write, so that another agent's line cannot come between them.
    EXPECT_EQ(errors.writes(),
              std::vector<std::string>{"internal error:\n"
                                       "  Exclusive_Queue_Controler: no such queue\n"});
    // The unregistered target still gets its dash, and the registered queue is cleared all the
    // same.
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(next_dash(unregistered), 2);
}

TEST(Exclusive_Queue_Controler, TheCopyOfItsOwnerManagesTheCopysOwnQueues) {
    Plans original;
    original.controller.push(&original.first, dash(1));
    Plans copy(original);
    Cerr_Capture errors;

    // Pushes through the copy's controller must clear copy.first and leave the original's queues
    // alone.
    copy.controller.push(&copy.second, dash(2));
    EXPECT_TRUE(copy.first.empty());
    EXPECT_TRUE(original.second.empty());
    original.controller.push(&original.second, dash(3));
    EXPECT_TRUE(original.first.empty());

    EXPECT_EQ(next_dash(copy.second), 2);
    EXPECT_TRUE(copy.second.empty());
    EXPECT_EQ(next_dash(original.second), 3);
    EXPECT_EQ(errors.text(), "");
}
