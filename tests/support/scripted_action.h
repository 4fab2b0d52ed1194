#pragma once

#include "basic_action/field_predicate.h"
#include "basic_action/soccer_action.h"
#include "field_recog/field_recog_interface.h"
#include "test_world.h"

#include <string>
#include <utility>
#include <vector>

// Gives the commands of its script one per call and finishes with the last, the way every
// action does; its preparation and each call are written to a shared log.
class Scripted_Action : public Soccer_Action {
public:
    Scripted_Action(const Field_Recog_Interface& field_recog, std::string name,
                    std::vector<Soccer_Composite_Command> script,
                    std::vector<std::string>* log = nullptr)
        : Soccer_Action(field_recog), name(std::move(name)), script(std::move(script)), log(log) {}

    Soccer_Composite_Command action() override {
        write(name + " acts");
        const Soccer_Composite_Command command = script.at(next);
        if (++next == script.size()) {
            set_finished();
        }
        return command;
    }
    ref_count_ptr<Soccer_Action> clone() const override {
        return ref_count_ptr<Soccer_Action>(new Scripted_Action(*this));
    }

protected:
    void prepare() override { write(name + " prepares"); }

private:
    void write(const std::string& entry) {
        if (log != nullptr) {
            log->push_back(entry);
        }
    }

    std::string name;
    std::vector<Soccer_Composite_Command> script;
    std::size_t next = 0;
    std::vector<std::string>* log;
};

// A condition that holds while the test says so.
class Switch_Predicate : public Field_Predicate {
public:
    explicit Switch_Predicate(const bool* holds) : holds(holds) {}
    bool check(const Field_Recog_Interface&) const override { return *holds; }

private:
    const bool* holds;
};
