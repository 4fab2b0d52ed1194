/*
 * Exercises Command_Queue and its variants Time_Limit_Queue, Condition_Queue, Continual_Queue and
 * Endless_Queue by driving each one through run(), which turns every cycle's result into short
 * text via describe(). Table cases build a fresh queue per row with a fill function. The function
 * gets the world's interface so it can make Scripted_Action elements. Other tests cover copies and
 * clones, deadlines, failing conditions, and replay from clones of the pushed sequence.
 */
#include "basic_action/command_queue.h"

#include "scripted_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Commands = std::vector<Soccer_Composite_Command>;

Soccer_Composite_Command dash(double power) { return Soccer_Command::dash(power); }
Soccer_Composite_Command none() { return Soccer_Composite_Command(); }
// A step with no body action but a neck turn of 30, to tell apart from a plain none() and to show
// what happens to sub-commands.
Soccer_Composite_Command none_with_neck() {
    return Soccer_Composite_Command().add_turn_neck(Degree(30));
}

std::string describe(const Soccer_Composite_Command& command) {
    std::string text;
    switch (command.command_type()) {
        case Dash_Command:
            // The power is cut to an int, so a dash of 1.5 would read "dash 1"; any other body
            // type prints as its enum number.
            text = "dash " + std::to_string(static_cast<int>(command.base_command().dash_power()));
            break;
        case No_Command:
            text = "none";
            break;
        default:
            text = "kind " + std::to_string(command.command_type());
    }
    // "+neck" marks an attached neck turn whatever the body type is.
    return command.turn_neck_command().is_null() ? text : text + "+neck";
}

// Plays the owner for up to a number of cycles: finished() first, command() only while it is
// false. A pop of an empty queue ends the run as "thrown".
std::string run(Soccer_Action& action, int cycles) {
    std::string text;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!text.empty()) {
            text += ", ";
        }
        if (action.finished()) {
            return text + "finished";
        }
        try {
            text += describe(action.command());
        } catch (const Command_Queue::Empty_Queue_Pop_Exception&) {
            return text + "thrown";
        }
    }
    // Running out of cycles returns what was gathered with no end marker, as "dash 1" for a single
    // cycle.
    return text;
}

// One table row: a label for SCOPED_TRACE, a step that loads the queue, and the text run() must
// produce.
struct Queue_Case {
    const char* name;
    std::function<void(Command_Queue&, const Field_Recog_Interface&)> fill;
    const char* expected;
};

}  // namespace

TEST(Command_Queue, RunsItsElementsInOrder) {
    const Queue_Case cases[] = {
        {"commands one per cycle",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             queue.push(dash(1)).push(dash(2));
         },
         "dash 1, dash 2, finished"},
        {"only No_Command and Illegal_Command bodies, even with sub-commands",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             // All three are skipped although one carries a neck turn, so the queue is finished
             // before its first command.
             queue.push(none_with_neck()).push(Soccer_Command::illegal()).push(none());
         },
         "finished"},
        {"a null action adds nothing",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             // The raw null pointer and the empty ref_count_ptr both leave the queue holding only
             // the dash.
             queue.push(static_cast<Soccer_Action*>(nullptr))
                 .push(ref_count_ptr<Soccer_Action>())
                 .push(dash(1));
         },
         "dash 1, finished"},
        {"a pair is merged into one command",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             // The first command gives the neck turn and the second the dash body, and both come
             // out in a single cycle.
             queue.push(none_with_neck(), dash(4));
         },
         "dash 4+neck, finished"},
        {"a finished action is dropped before the next command",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             Scripted_Action* done = new Scripted_Action(world, "A", {dash(1)});
             // done has already given its only command, so it is finished when pushed and never
             // appears in the output.
             done->command();
             queue.push(done).push(dash(2));
         },
         "dash 2, finished"},
        {"an action ending without a body hands over in the same cycle, losing its neck turn",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             // A's second step has no body, so in that cycle the queue moves on to B and returns
             // dash 2; none+neck never shows.
             queue.push(new Scripted_Action(world, "A", {dash(1), none_with_neck()}))
                 .push(new Scripted_Action(world, "B", {dash(2), dash(3)}));
         },
         "dash 1, dash 2, dash 3, finished"},
        {"an action ending with a body command hands over in the next cycle",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             queue.push(new Scripted_Action(world, "A", {dash(1)}))
                 .push(new Scripted_Action(world, "B", {dash(2)}));
         },
         "dash 1, dash 2, finished"},
        {"the last action ending without a body returns its own command",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             queue.push(new Scripted_Action(world, "A", {none_with_neck()}));
         },
         "none+neck, finished"},
        {"an unfinished action's No_Command body is returned as is",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             // A is still unfinished after its first step, so that body-less step is returned
             // unchanged instead of being skipped as a bare none() push is.
             queue.push(new Scripted_Action(world, "A", {none_with_neck(), dash(1)})).push(dash(2));
         },
         "none+neck, dash 1, dash 2, finished"},
        {"queues nest",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             // The inner queue is one element like any action: its dash 1 runs, and then the outer
             // queue continues.
             queue.push(new Command_Queue(dash(1))).push(dash(2));
         },
         "dash 1, dash 2, finished"},
    };
    Test_World world;
    for (const Queue_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command_Queue queue;
        c.fill(queue, world.interface());
        // Six cycles is more than any row needs, so every expected text ends in "finished".
        EXPECT_EQ(run(queue, 6), c.expected);
    }
}

TEST(Command_Queue, PopOfAnEmptyQueueThrows) {
    Command_Queue queue(none());
    queue.push(Soccer_Command::illegal());
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.has_next());
    // Neither pushed element counts, so the queue is empty from the start and has nothing to pop.
    EXPECT_THROW(queue.pop(), Command_Queue::Empty_Queue_Pop_Exception);
}

TEST(Command_Queue, SharedActionIsRunInPlaceAndCopiesRunIndependently) {
    Test_World world;
    const ref_count_ptr<Soccer_Action> shared(
        new Scripted_Action(world.interface(), "A", {dash(1), dash(2), dash(3)}));
    // original holds the caller's own action, so the dash 1 below advances shared itself.
    Command_Queue original(shared);
    original.push(dash(4));
    EXPECT_EQ(run(original, 1), "dash 1");

    // copy and assigned are taken after dash 1, so each resumes at dash 2.
    Command_Queue copy(original);
    Command_Queue assigned;
    assigned.push(dash(9));
    // Assignment replaces the dash 9 that assigned held with the original's elements.
    assigned = original;
    EXPECT_EQ(run(copy, 4), "dash 2, dash 3, dash 4, finished");
    EXPECT_EQ(run(assigned, 4), "dash 2, dash 3, dash 4, finished");
    // The caller's action is the one the original queue runs; the copies ran clones.
    EXPECT_FALSE(shared->finished());
    // The original resumes where it stopped, untouched by the runs of the copies.
    EXPECT_EQ(run(original, 4), "dash 2, dash 3, dash 4, finished");
    EXPECT_TRUE(shared->finished());

    // The clone of a queue made from a temporary stands on its own and still runs action B.
    const ref_count_ptr<Soccer_Action> clone =
        Command_Queue(new Scripted_Action(world.interface(), "B", {dash(5)})).clone();
    EXPECT_EQ(run(*clone, 2), "dash 5, finished");
}

TEST(Time_Limit_Queue, ExpiresAtTheDeadlineKeepingItsElements) {
    Test_World world(10);
    // A limit of 2 from cycle 10 puts the deadline at cycle 12, as the remaining times 1 at cycle
    // 11 and 0 at cycle 12 show.
    Time_Limit_Queue queue(world.interface(), 2, dash(1));
    queue.push(dash(2)).push(dash(3));
    EXPECT_EQ(queue.remaining_time(), 2);
    EXPECT_EQ(run(queue, 1), "dash 1");
    world.time(11).step();
    // Stopped cycles do not bring the deadline nearer.
    world.time(11, 5).step();
    // Only 11 - 10 = 1 cycle is used; the step at (11, 5) did not count.
    EXPECT_EQ(queue.remaining_time(), 1);
    EXPECT_EQ(run(queue, 1), "dash 2");
    world.time(12).step();
    EXPECT_EQ(queue.remaining_time(), 0);
    // At the deadline the queue is finished and pop throws, although dash 3 is still held.
    EXPECT_TRUE(queue.finished());
    EXPECT_THROW(queue.pop(), Command_Queue::Empty_Queue_Pop_Exception);

    const ref_count_ptr<Soccer_Action> expired_clone = queue.clone();
    queue.set_time_limit(1);
    // A new limit lets the kept dash 3 run, while the clone made while expired stays finished.
    EXPECT_EQ(run(queue, 3), "dash 3, finished");
    EXPECT_TRUE(expired_clone->finished());
}

TEST(Time_Limit_Queue, LimitZeroIsEmptyAtOnce) {
    Test_World world(7);
    Time_Limit_Queue queue(world.interface(), 0,
                           new Scripted_Action(world.interface(), "A", {dash(1)}));
    // With a limit of 0 the queue is empty at once, even though it holds an action that has not
    // started.
    EXPECT_TRUE(queue.empty());
    EXPECT_THROW(queue.pop(), Command_Queue::Empty_Queue_Pop_Exception);
}

TEST(Condition_Queue, FailingConditionDropsTheElementsForGood) {
    Test_World world;
    bool holds = true;
    // The predicate reads holds through the pointer, so assigning to the local flips the
    // condition.
    const ref_count_ptr<Field_Predicate> condition(new Switch_Predicate(&holds));
    Condition_Queue queue(world.interface(), condition, dash(1));
    queue.push(dash(2)).push(dash(3));
    // Cloned before any run, so the clone starts at dash 1.
    const ref_count_ptr<Soccer_Action> clone = queue.clone();
    EXPECT_EQ(run(queue, 1), "dash 1");

    holds = false;
    EXPECT_TRUE(queue.finished());
    holds = true;
    // Making the condition true again does not bring back the elements, because the failed check
    // dropped them.
    EXPECT_TRUE(queue.finished());
    EXPECT_THROW(queue.pop(), Command_Queue::Empty_Queue_Pop_Exception);
    // The clone keeps its own elements under the shared condition.
    EXPECT_EQ(run(*clone, 4), "dash 1, dash 2, dash 3, finished");
}

TEST(Condition_Queue, WithoutConditionIsAlwaysEmpty) {
    Test_World world;
    // With a null predicate the condition counts as failed.
    Condition_Queue queue(world.interface(), ref_count_ptr<Field_Predicate>(), dash(1));
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.check_condition(world.interface()));
}

TEST(Continual_Queue, ReplaysFreshClonesOfItsSequence) {
    Test_World world;
    const Queue_Case cases[] = {
        {"one action",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             // Each time A ends, a fresh clone of it starts, so five cycles show dash 1, dash 2
             // over and over.
             queue.push(new Scripted_Action(world, "A", {dash(1), dash(2)}));
         },
         "dash 1, dash 2, dash 1, dash 2, dash 1"},
        {"two actions and a command",
         [](Command_Queue& queue, const Field_Recog_Interface& world) {
             queue.push(new Scripted_Action(world, "A", {dash(1)}))
                 .push(dash(2))
                 .push(new Scripted_Action(world, "B", {dash(3)}));
         },
         "dash 1, dash 2, dash 3, dash 1, dash 2"},
        {"a pair",
         [](Command_Queue& queue, const Field_Recog_Interface&) {
             // The merged pair is replayed whole on every cycle.
             queue.push(none_with_neck(), dash(4));
         },
         "dash 4+neck, dash 4+neck, dash 4+neck, dash 4+neck, dash 4+neck"},
        {"nothing", [](Command_Queue&, const Field_Recog_Interface&) {}, "finished"},
        {"only No_Command bodies",
         [](Command_Queue& queue, const Field_Recog_Interface&) { queue.push(none()); },
         "finished"},
    };
    for (const Queue_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Continual_Queue queue;
        c.fill(queue, world.interface());
        // Five cycles with no end marker show that a queue with something to replay never
        // finishes; the last two rows have nothing to replay.
        EXPECT_EQ(run(queue, 5), c.expected);
    }
}

TEST(Continual_Queue, ReplaysFromClonesTakenBeforeTheActionRan) {
    Test_World world;
    const ref_count_ptr<Soccer_Action> shared(
        new Scripted_Action(world.interface(), "A", {dash(1), dash(2)}));
    Continual_Queue queue(shared);
    // The master for replay is cloned before shared runs, and the queue runs shared itself first,
    // so shared ends finished.
    EXPECT_EQ(run(queue, 2), "dash 1, dash 2");
    EXPECT_TRUE(shared->finished());

    // A copy taken mid-sequence carries on there and replays its own master.
    EXPECT_EQ(run(queue, 1), "dash 1");
    Continual_Queue copy(queue);
    EXPECT_EQ(run(copy, 3), "dash 2, dash 1, dash 2");
    EXPECT_EQ(run(queue, 3), "dash 2, dash 1, dash 2");

    queue.clear();
    EXPECT_TRUE(queue.finished());
    // clear() removes the replay sequence as well, so the queue finishes while the copy still has
    // its own master.
    EXPECT_EQ(run(copy, 1), "dash 1");
}

TEST(Endless_Queue, NeverFinishesAndAnswersNoCommandWhenIdle) {
    Test_World world;
    Endless_Queue idle;
    // An empty Endless_Queue never finishes and answers a No_Command every cycle.
    EXPECT_EQ(run(idle, 3), "none, none, none");

    Endless_Queue replaying(new Scripted_Action(world.interface(), "A", {dash(1), dash(2)}));
    EXPECT_EQ(run(replaying, 5), "dash 1, dash 2, dash 1, dash 2, dash 1");
    // After five cycles the replay stands past dash 1, so the clone goes on with dash 2 and then
    // dash 1.
    EXPECT_EQ(run(*replaying.clone(), 2), "dash 2, dash 1");
}

// Replayed sub-actions that all end at once without a body would refill and fall through
// without end; a pop refills at most once and then answers a No_Command body.
TEST(Continual_Queue, ReplayWithinOneCycleIsBounded) {
    Test_World world;
    for (bool endless : {false, true}) {
        SCOPED_TRACE(endless);
        std::vector<std::string> log;
        Continual_Queue continual;
        Endless_Queue endless_queue;
        // The Endless_Queue runs through a Continual_Queue reference, so both kinds go through the
        // same calls.
        Continual_Queue& queue = endless ? endless_queue : continual;
        queue.push(new Scripted_Action(world.interface(), "A", {none()}, &log))
            .push(new Scripted_Action(world.interface(), "B", {none()}, &log));
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            log.clear();
            EXPECT_FALSE(queue.finished());
            // Every cycle gives a No_Command, yet the queue is never finished.
            EXPECT_EQ(queue.command().command_type(), No_Command);
            // The pair at the front, then at most one replayed pair.
            const auto acts = std::count_if(log.begin(), log.end(), [](const std::string& entry) {
                return entry.find("acts") != std::string::npos;
            });
            // Each "acts" entry is one sub-action step taken in this cycle.
            EXPECT_GE(acts, 2);
            EXPECT_LE(acts, 4);
        }
    }
}
