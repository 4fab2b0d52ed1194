#pragma once

// The base of every behaviour of the agent. The world model's query interface keeps actions
// registered with it and asks each once per cycle whether it may be dropped.
class Soccer_Action {
public:
    virtual ~Soccer_Action() = default;

    // True when the action may be dropped from the interface's registered actions.
    virtual bool evaluate() { return true; }
};
