#pragma once

// What the query interface needs of an action registered with it. Actions derive from it, so
// that the world model holds them without depending on the action layer.
class Registered_Action {
public:
    virtual ~Registered_Action() = default;

    // True when the action may be dropped from the interface's registered actions.
    virtual bool evaluate() = 0;

protected:
    Registered_Action() = default;
    Registered_Action(const Registered_Action&) = default;
    Registered_Action& operator=(const Registered_Action&) = default;
};
