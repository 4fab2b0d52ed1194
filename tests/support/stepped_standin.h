#pragma once

// What the tests of a program run against the stand-in server share: the stand-in stepped at
// the test's call, and how long a test waits for the program before it gives up on it.

#include "standin_server.h"

#include <chrono>

constexpr Standin_Server::Milliseconds program_patience = std::chrono::seconds(10);

inline Standin_Server::Options stepped() {
    Standin_Server::Options options;
    options.stepped = true;
    return options;
}
