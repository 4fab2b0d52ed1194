#pragma once

class Field_Recog_Interface;

// A test on the state of the world; a condition queue keeps its elements only while it holds.
class Field_Predicate {
public:
    virtual ~Field_Predicate() = default;

    // True while the condition holds in the interface's current world.
    virtual bool check(const Field_Recog_Interface&) const { return false; }
};
