/*
 * Runs an ordered list of elements, each either a composite command or a sub-action shared through
 * ref_count_ptr. pop first drops leading elements that are done: empty or illegal commands, and
 * finished sub-actions. It then returns the front command, or the front sub-action's command,
 * removing that sub-action once it finishes. Time_Limit_Queue and Condition_Queue look empty once
 * a deadline cycle arrives or a predicate fails, and the failing predicate also clears the
 * elements. Continual_Queue keeps a master copy of what is pushed and refills from a clone of it,
 * at most once per outermost pop. Endless_Queue never reports empty. Copies clone their
 * sub-actions, so two queues never share a running action.
 */
#include "basic_action/command_queue.h"

#include "field_recog/field_recog_interface.h"

namespace {

// A plain queue reads no world; its action part is bound to this inert interface.
const Field_Recog_Interface& placeholder_interface() {
    // A function-local static, so every default-built queue binds to one interface that outlives
    // them all.
    static const Field_Recog_Interface inert;
    return inert;
}

}  // namespace

Command_Queue::Command_Queue() : Soccer_Action(placeholder_interface()) {}

Command_Queue::Command_Queue(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

// The base is copied, then operator= rebuilds the elements with cloned sub-actions.
Command_Queue::Command_Queue(const Command_Queue& other) : Soccer_Action(other) { *this = other; }

Command_Queue::Command_Queue(const Soccer_Composite_Command& command) : Command_Queue() {
    push(command);
}

Command_Queue::Command_Queue(const ref_count_ptr<Soccer_Action>& action) : Command_Queue() {
    push(action);
}

Command_Queue::Command_Queue(Soccer_Action* action) : Command_Queue() { push(action); }

Command_Queue::~Command_Queue() = default;

// The self-check matters: clear() would otherwise wipe the elements before they are copied.
Command_Queue& Command_Queue::operator=(const Command_Queue& other) {
    if (this == &other) {
        return *this;
    }
    Soccer_Action::operator=(other);
    clear();
    for (const Command_Queue_Element& element : other.elements) {
        if (element.is_command) {
            elements.push_back(element);
        } else {
            elements.emplace_back(element.sub_action->clone());
        }
    }
    return *this;
}

Soccer_Composite_Command Command_Queue::action() { return pop(); }

ref_count_ptr<Soccer_Action> Command_Queue::clone() const {
    return ref_count_ptr<Soccer_Action>(new Command_Queue(*this));
}

bool Command_Queue::finished() { return empty(); }

bool Command_Queue::enabled() const { return true; }

// No filtering: an empty or illegal command is stored but dropped at the next pop or empty test.
Command_Queue& Command_Queue::push(const Soccer_Composite_Command& command) {
    elements.emplace_back(command);
    return *this;
}

// A null action is ignored, so it never becomes an element whose finished() would be called.
Command_Queue& Command_Queue::push(const ref_count_ptr<Soccer_Action>& action) {
    if (!action.is_null()) {
        elements.emplace_back(action);
    }
    return *this;
}

// Ownership of the raw pointer passes to the ref_count_ptr.
Command_Queue& Command_Queue::push(Soccer_Action* action) {
    if (action != nullptr) {
        push(ref_count_ptr<Soccer_Action>(action));
    }
    return *this;
}

// If merging throws, nothing is pushed and the exception goes no further.
Command_Queue& Command_Queue::push(const Soccer_Composite_Command& first,
                                   const Soccer_Composite_Command& second) {
    try {
        elements.emplace_back(first.merged(second));
    } catch (...) {
    }
    return *this;
}

// Stops at the first live element, so only done elements are ever removed here. Each call asks
// sub-actions finished() again, so their answer may change between cycles.
void Command_Queue::drop_finished_front() {
    while (!elements.empty()) {
        const Command_Queue_Element& front = elements.front();
        if (front.is_command) {
            const Command_Type kind = front.command.command_type();
            if (kind != No_Command && kind != Illegal_Command) {
                return;
            }
        } else if (!front.sub_action->finished()) {
            return;
        }
        elements.pop_front();
    }
}

// Throws Empty_Queue_Pop_Exception when nothing live remains, so callers test has_next or empty
// first.
Soccer_Composite_Command Command_Queue::pop() {
    drop_finished_front();
    if (elements.empty()) {
        throw Empty_Queue_Pop_Exception();
    }
    if (elements.front().is_command) {
        const Soccer_Composite_Command command = elements.front().command;
        elements.pop_front();
        return command;
    }
    // Our own share keeps the sub-action alive even if it clears this queue while it runs.
    const ref_count_ptr<Soccer_Action> sub_action = elements.front().sub_action;
    const Soccer_Composite_Command result = sub_action->command();
    if (!sub_action->finished()) {
        return result;
    }
    // Checked again because the sub-action's command() may have changed this queue: only the same
    // sub-action, if it is still at the front, is removed.
    if (!elements.empty() && !elements.front().is_command &&
        elements.front().sub_action == sub_action) {
        elements.pop_front();
    }
    // A sub-action that ends without a body command hands over within the same cycle.
    if (result.command_type() == No_Command && !empty()) {
        return pop();
    }
    return result;
}

// Not const, because it removes finished elements from the front before answering.
bool Command_Queue::empty() {
    drop_finished_front();
    return elements.empty();
}

void Command_Queue::clear() { elements.clear(); }

bool Command_Queue::has_next() { return !empty(); }

// The deadline counts from the time at construction. Example: at time 100 with a limit of 5, the
// deadline is 105.
Time_Limit_Queue::Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit)
    : Command_Queue(field_recog) {
    set_time_limit(limit);
}

Time_Limit_Queue::Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit,
                                   const Soccer_Composite_Command& command)
    : Time_Limit_Queue(field_recog, limit) {
    push(command);
}

Time_Limit_Queue::Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit,
                                   const ref_count_ptr<Soccer_Action>& action)
    : Time_Limit_Queue(field_recog, limit) {
    push(action);
}

Time_Limit_Queue::Time_Limit_Queue(const Field_Recog_Interface& field_recog, int limit,
                                   Soccer_Action* action)
    : Time_Limit_Queue(field_recog, limit) {
    push(action);
}

ref_count_ptr<Soccer_Action> Time_Limit_Queue::clone() const {
    return ref_count_ptr<Soccer_Action>(new Time_Limit_Queue(*this));
}

// Past the deadline it throws even while elements remain, just as an empty queue does.
Soccer_Composite_Command Time_Limit_Queue::pop() {
    if (expired()) {
        throw Empty_Queue_Pop_Exception();
    }
    return Command_Queue::pop();
}

bool Time_Limit_Queue::empty() { return expired() || Command_Queue::empty(); }

void Time_Limit_Queue::set_time_limit(int cycles) {
    deadline = field_recog_interface().time().time + cycles;
}

// Clamped at 0. Example: a deadline of 105 at time 102 gives 3, and at time 107 gives 0.
int Time_Limit_Queue::remaining_time() const {
    const long remaining = deadline - field_recog_interface().time().time;
    return remaining > 0 ? static_cast<int>(remaining) : 0;
}

bool Time_Limit_Queue::expired() const { return field_recog_interface().time().time >= deadline; }

Condition_Queue::Condition_Queue(const Field_Recog_Interface& field_recog,
                                 const ref_count_ptr<Field_Predicate>& condition)
    : Command_Queue(field_recog), condition(condition) {}

Condition_Queue::Condition_Queue(const Field_Recog_Interface& field_recog,
                                 const ref_count_ptr<Field_Predicate>& condition,
                                 const Soccer_Composite_Command& command)
    : Condition_Queue(field_recog, condition) {
    push(command);
}

Condition_Queue::Condition_Queue(const Field_Recog_Interface& field_recog,
                                 const ref_count_ptr<Field_Predicate>& condition,
                                 const ref_count_ptr<Soccer_Action>& action)
    : Condition_Queue(field_recog, condition) {
    push(action);
}

Condition_Queue::Condition_Queue(const Field_Recog_Interface& field_recog,
                                 const ref_count_ptr<Field_Predicate>& condition,
                                 Soccer_Action* action)
    : Condition_Queue(field_recog, condition) {
    push(action);
}

ref_count_ptr<Soccer_Action> Condition_Queue::clone() const {
    return ref_count_ptr<Soccer_Action>(new Condition_Queue(*this));
}

// The condition is tested first, so a failed predicate clears the elements before the base test
// runs.
bool Condition_Queue::empty() {
    return !check_condition(field_recog_interface()) || Command_Queue::empty();
}

// With no predicate the queue always looks empty, but nothing is cleared.
bool Condition_Queue::check_condition(const Field_Recog_Interface& field_recog) {
    if (condition.is_null()) {
        return false;
    }
    if (condition->check(field_recog)) {
        return true;
    }
    elements.clear();
    return false;
}

Continual_Queue::Continual_Queue() = default;

// The master is copied as well, and its copy clones its own sub-actions, so replays stay
// independent.
Continual_Queue::Continual_Queue(const Continual_Queue& other)
    : Command_Queue(other), master(other.master) {}

Continual_Queue::Continual_Queue(const Soccer_Composite_Command& command) { push(command); }

Continual_Queue::Continual_Queue(const ref_count_ptr<Soccer_Action>& action) { push(action); }

Continual_Queue::Continual_Queue(Soccer_Action* action) { push(action); }

Continual_Queue& Continual_Queue::operator=(const Continual_Queue& other) {
    if (this != &other) {
        Command_Queue::operator=(other);
        master = other.master;
    }
    return *this;
}

ref_count_ptr<Soccer_Action> Continual_Queue::clone() const {
    return ref_count_ptr<Soccer_Action>(new Continual_Queue(*this));
}

// Every push goes to both lists, so the master always mirrors what was pushed.
Continual_Queue& Continual_Queue::push(const Soccer_Composite_Command& command) {
    Command_Queue::push(command);
    master.push(command);
    return *this;
}

Continual_Queue& Continual_Queue::push(const ref_count_ptr<Soccer_Action>& action) {
    if (!action.is_null()) {
        // Cloned before the action has run, so that every replay starts pristine.
        master.push(action->clone());
        Command_Queue::push(action);
    }
    return *this;
}

Continual_Queue& Continual_Queue::push(Soccer_Action* action) {
    if (action != nullptr) {
        push(ref_count_ptr<Soccer_Action>(action));
    }
    return *this;
}

// If the master push throws, the live element is taken back so both lists stay in step. Any
// exception then goes no further.
Continual_Queue& Continual_Queue::push(const Soccer_Composite_Command& first,
                                       const Soccer_Composite_Command& second) {
    try {
        const Soccer_Composite_Command command = first.merged(second);
        elements.emplace_back(command);
        try {
            master.push(command);
        } catch (...) {
            elements.pop_back();
            throw;
        }
    } catch (...) {
    }
    return *this;
}

Soccer_Composite_Command Continual_Queue::pop() {
    const Pop_Scope scope(*this);
    return Command_Queue::pop();
}

// When the live elements run out, it refills. It counts as empty only if the refill was refused or
// the master gives nothing live.
bool Continual_Queue::empty() {
    if (!Command_Queue::empty()) {
        return false;
    }
    return !refill() || Command_Queue::empty();
}

void Continual_Queue::clear() {
    Command_Queue::clear();
    master.clear();
}

// pop_depth counts nested scopes, and only the outermost one resets the refill flag.
Continual_Queue::Pop_Scope::Pop_Scope(Continual_Queue& queue) : queue(queue) {
    if (queue.pop_depth++ == 0) {
        queue.refilled_in_pop = false;
    }
}

Continual_Queue::Pop_Scope::~Pop_Scope() { --queue.pop_depth; }

// Inside a pop it allows one refill, so a master whose elements are all dropped at once cannot
// refill forever. Outside a pop there is no such limit.
bool Continual_Queue::refill() {
    if (pop_depth > 0) {
        if (refilled_in_pop) {
            return false;
        }
        refilled_in_pop = true;
    }
    // The whole master is cloned into one sub-action element, so a replay runs in the master's
    // order and the master itself is never used up.
    Command_Queue::push(master.clone());
    return true;
}

Endless_Queue::Endless_Queue() = default;

Endless_Queue::Endless_Queue(const Soccer_Composite_Command& command) : Continual_Queue(command) {}

Endless_Queue::Endless_Queue(const ref_count_ptr<Soccer_Action>& action)
    : Continual_Queue(action) {}

Endless_Queue::Endless_Queue(Soccer_Action* action) : Continual_Queue(action) {}

ref_count_ptr<Soccer_Action> Endless_Queue::clone() const {
    return ref_count_ptr<Soccer_Action>(new Endless_Queue(*this));
}

// Unlike its base, it returns an empty composite command instead of throwing when even a refill
// leaves nothing, as with an empty master.
Soccer_Composite_Command Endless_Queue::pop() {
    const Pop_Scope scope(*this);
    if (Command_Queue::empty()) {
        refill();
    }
    if (Command_Queue::empty()) {
        return Soccer_Composite_Command();
    }
    return Command_Queue::pop();
}

// Never empty, so anything that treats an empty queue as finished never drops it.
bool Endless_Queue::empty() { return false; }
