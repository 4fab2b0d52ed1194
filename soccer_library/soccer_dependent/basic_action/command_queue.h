#pragma once

#include "basic_action/field_predicate.h"
#include "basic_action/soccer_action.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <deque>

// One entry of a command queue: a ready-made command or a sub-action.
struct Command_Queue_Element {
    explicit Command_Queue_Element(const Soccer_Composite_Command& command)
        : is_command(true), command(command) {}
    explicit Command_Queue_Element(const ref_count_ptr<Soccer_Action>& sub_action)
        : is_command(false), sub_action(sub_action) {}

    bool is_command;
    Soccer_Composite_Command command;
    // Null in a command element.
    ref_count_ptr<Soccer_Action> sub_action;
};

// An action that runs its queued commands and sub-actions in order, one command per cycle.
// Copies hold clones of the queued sub-actions.
class Command_Queue : public Soccer_Action {
public:
    // Thrown by pop when nothing is left to run; only the run loop catches it.
    class Empty_Queue_Pop_Exception {};

    Command_Queue();
    Command_Queue(const Command_Queue& other);
    explicit Command_Queue(const Soccer_Composite_Command& command);
    explicit Command_Queue(const ref_count_ptr<Soccer_Action>& action);
    explicit Command_Queue(Soccer_Action* action);
    ~Command_Queue() override;
    Command_Queue& operator=(const Command_Queue& other);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;
    bool finished() override;
    bool enabled() const override;

    // Commands of every kind are queued; No_Command and Illegal_Command bodies are dropped
    // unrun when they reach the front.
    virtual Command_Queue& push(const Soccer_Composite_Command& command);
    // Shares the action with the caller; a null pointer adds nothing.
    virtual Command_Queue& push(const ref_count_ptr<Soccer_Action>& action);
    // Takes ownership; a null pointer adds nothing.
    virtual Command_Queue& push(Soccer_Action* action);
    // Queues first merged with second. Never throws: on any failure the queue stays as it was.
    virtual Command_Queue& push(const Soccer_Composite_Command& first,
                                const Soccer_Composite_Command& second);
    virtual Soccer_Composite_Command pop();
    virtual bool empty();
    virtual void clear();
    virtual bool has_next();

protected:
    // For the variants that read the world.
    explicit Command_Queue(const Field_Recog_Interface& field_recog);

    // Removes the front elements that have nothing left to do.
    void drop_finished_front();

    // Front first.
    std::deque<Command_Queue_Element> elements;
};

// A queue that expires when the simulation time reaches its deadline; its elements stay.
class Time_Limit_Queue : public Command_Queue {
public:
    Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit);
    Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit,
                     const Soccer_Composite_Command& command);
    Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit,
                     const ref_count_ptr<Soccer_Action>& action);
    Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit, Soccer_Action* action);

    ref_count_ptr<Soccer_Action> clone() const override;
    // Throws Empty_Queue_Pop_Exception once the deadline has come.
    Soccer_Composite_Command pop() override;
    bool empty() override;

    // The deadline becomes the current simulation time plus cycles.
    virtual void set_time_limit(int cycles);
    // Cycles left before the deadline, at least 0.
    virtual int remaining_time() const;

private:
    bool expired() const;

    // Simulation time only: stopped cycles do not bring it nearer.
    long deadline = 0;
};

// A queue that runs while its condition holds and drops its elements for good once it fails.
class Condition_Queue : public Command_Queue {
public:
    Condition_Queue(const Field_Recog_Interface& field_recog,
                    const ref_count_ptr<Field_Predicate>& condition);
    Condition_Queue(const Field_Recog_Interface& field_recog,
                    const ref_count_ptr<Field_Predicate>& condition,
                    const Soccer_Composite_Command& command);
    Condition_Queue(const Field_Recog_Interface& field_recog,
                    const ref_count_ptr<Field_Predicate>& condition,
                    const ref_count_ptr<Soccer_Action>& action);
    Condition_Queue(const Field_Recog_Interface& field_recog,
                    const ref_count_ptr<Field_Predicate>& condition, Soccer_Action* action);

    ref_count_ptr<Soccer_Action> clone() const override;
    // True when the condition fails, which also clears the queue.
    bool empty() override;

    // False without a condition. A failing condition removes every element.
    virtual bool check_condition(const Field_Recog_Interface& field_recog);

private:
    // Shared by the copies of the queue.
    ref_count_ptr<Field_Predicate> condition;
};

// A queue that replays its whole sequence from pristine copies each time it has run out.
class Continual_Queue : public Command_Queue {
public:
    Continual_Queue();
    Continual_Queue(const Continual_Queue& other);
    explicit Continual_Queue(const Soccer_Composite_Command& command);
    explicit Continual_Queue(const ref_count_ptr<Soccer_Action>& action);
    explicit Continual_Queue(Soccer_Action* action);
    Continual_Queue& operator=(const Continual_Queue& other);

    ref_count_ptr<Soccer_Action> clone() const override;
    // Each goes to the running sequence, and a copy (an action's clone) to the master.
    Continual_Queue& push(const Soccer_Composite_Command& command) override;
    Continual_Queue& push(const ref_count_ptr<Soccer_Action>& action) override;
    Continual_Queue& push(Soccer_Action* action) override;
    Continual_Queue& push(const Soccer_Composite_Command& first,
                          const Soccer_Composite_Command& second) override;
    Soccer_Composite_Command pop() override;
    // Refills the running sequence from the master when it has run out.
    bool empty() override;
    void clear() override;

protected:
    // Marks a pop of this queue for as long as it lives; nested pops of the fall-through
    // share the outermost one's single refill.
    class Pop_Scope {
    public:
        explicit Pop_Scope(Continual_Queue& queue);
        ~Pop_Scope();
        Pop_Scope(const Pop_Scope&) = delete;
        Pop_Scope& operator=(const Pop_Scope&) = delete;

    private:
        Continual_Queue& queue;
    };

    // Appends a clone of the master to the running sequence, unless the pop under way has had
    // its refill already: replayed sub-actions that all end at once would otherwise refill
    // and fall through without end within one cycle. Returns whether it refilled.
    bool refill();

private:
    // One copy of every element pushed, in push order; sub-actions as clones taken at push time.
    Command_Queue master;
    int pop_depth = 0;
    bool refilled_in_pop = false;
};

// A replaying queue that never finishes: when it has nothing to run it answers a No_Command
// body.
class Endless_Queue : public Continual_Queue {
public:
    Endless_Queue();
    Endless_Queue(const Endless_Queue& other) = default;
    explicit Endless_Queue(const Soccer_Composite_Command& command);
    explicit Endless_Queue(const ref_count_ptr<Soccer_Action>& action);
    explicit Endless_Queue(Soccer_Action* action);
    Endless_Queue& operator=(const Endless_Queue& other) = default;

    ref_count_ptr<Soccer_Action> clone() const override;
    Soccer_Composite_Command pop() override;
    bool empty() override;
};
