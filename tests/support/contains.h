#pragma once

#include <string>

// Whether part stands anywhere in text: the check of a trace or message that holds more than
// the one line a test is about.
inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
