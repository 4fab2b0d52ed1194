#pragma once

#include "field_recog/registered_action.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_composite_command.h"

class Field_Recog_Interface;

// The base of every behaviour of the agent: once per cycle its owner asks whether it has
// finished and, while it has not, asks it for the cycle's command.
class Soccer_Action : public Registered_Action {
public:
    // The interface is kept, not owned: it outlives every action built over it.
    explicit Soccer_Action(const Field_Recog_Interface& field_recog) : field_recog(&field_recog) {}

protected:
    // Runs once, before the first command() or base finished(), whichever comes first.
    virtual void prepare() {}

public:
    virtual ~Soccer_Action() = default;

    // This cycle's command.
    virtual Soccer_Composite_Command action() = 0;
    // A heap copy of the most derived object, carrying on from the same state.
    virtual ref_count_ptr<Soccer_Action> clone() const = 0;

    // What owners call, and only while finished() is false.
    virtual Soccer_Composite_Command command() {
        prepare_once();
        return action();
    }
    virtual bool finished() {
        prepare_once();
        return finished_flag;
    }
    virtual bool enabled() const { return enabled_flag; }
    // True when the action may be dropped from the interface's registered actions.
    bool evaluate() override { return true; }

    void set_finished() { finished_flag = true; }
    void reset_finished() { finished_flag = false; }
    void enable() { enabled_flag = true; }
    void disable() { enabled_flag = false; }

protected:
    Soccer_Action(const Soccer_Action&) = default;
    Soccer_Action& operator=(const Soccer_Action&) = default;

    const Field_Recog_Interface& field_recog_interface() const { return *field_recog; }

private:
    void prepare_once() {
        if (!prepared_flag) {
            prepared_flag = true;
            prepare();
        }
    }

    bool finished_flag = false;
    bool enabled_flag = true;
    bool prepared_flag = false;
    // A pointer rather than a reference, so that actions stay assignable.
    const Field_Recog_Interface* field_recog;
};
