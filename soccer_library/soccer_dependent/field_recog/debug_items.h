#pragma once

#include "d2_vector/d2_vector.h"

#include <string>
#include <vector>

// A line that an action wants the debug view to show.
struct Debug_View_Line {
    D2_Vector from;
    D2_Vector to;
};

// What actions leave for the debug view during a cycle: a target teammate, a target point, a
// message and lines. Each setter may be called any number of times; the last value wins.
class Debug_Items {
public:
    void set_target_teammate(int number) {
        target_teammate_number = number;
        target_teammate_set = true;
    }
    bool has_target_teammate() const { return target_teammate_set; }
    int target_teammate() const { return target_teammate_number; }

    void set_target_point(const D2_Vector& point) {
        target_point_value = point;
        target_point_set = true;
    }
    bool has_target_point() const { return target_point_set; }
    D2_Vector target_point() const { return target_point_value; }

    void set_message(const std::string& text) {
        message_text = text;
        message_set = true;
    }
    bool has_message() const { return message_set; }
    std::string message() const { return message_text; }

    void add_line(const D2_Vector& from, const D2_Vector& to) {
        debug_lines.push_back(Debug_View_Line{from, to});
    }
    const std::vector<Debug_View_Line>& lines() const { return debug_lines; }

    // Forgets which items were set and drops the lines; the values stay, unreported.
    void clear() {
        target_teammate_set = false;
        target_point_set = false;
        message_set = false;
        debug_lines.clear();
    }

    // Sets in other every item that is set here, and adds the lines.
    void hand_to(Debug_Items& other) const {
        if (target_teammate_set) {
            other.set_target_teammate(target_teammate_number);
        }
        if (target_point_set) {
            other.set_target_point(target_point_value);
        }
        if (message_set) {
            other.set_message(message_text);
        }
        for (const Debug_View_Line& line : debug_lines) {
            other.add_line(line.from, line.to);
        }
    }

private:
    bool target_teammate_set = false;
    int target_teammate_number = -1;
    bool target_point_set = false;
    D2_Vector target_point_value;
    bool message_set = false;
    std::string message_text;
    std::vector<Debug_View_Line> debug_lines;
};
