#pragma once

#include "soccer_basic_lib/soccer_command.h"

#include "d2_vector/d2_vector.h"

#include <vector>

// What one seen item says of its object. Directions are radians relative to the agent's face.
struct Seen_Object {
    bool distance_known = false;
    bool direction_known = false;
    bool distance_change_known = false;
    bool direction_change_known = false;
    bool body_direction_known = false;
    bool face_direction_known = false;
    double distance = 0.0;
    Angle direction;
    double distance_change = 0.0;
    Angle direction_change;
    Angle body_direction;
    Angle face_direction;
    // False when the server gave the object's name in capitals ("B", "P", "F", "G").
    bool lower_case = true;
    // A seen player who points gives the direction of his arm, relative to the agent's face.
    bool pointing_direction_known = false;
    Angle pointing_direction;
    // A seen player whose item ends in "t" is tackling.
    bool tackling = false;
};

// One seen player.
struct Seen_Player {
    S_Side side = S_Side::Unknown;
    int number = -1;
    Seen_Object object;
    bool number_known = false;
    bool goalie = false;
};

// One seen flag or goal.
struct Seen_Landmark {
    enum Kind : unsigned char { Goal = 0, Flag = 1 };

    Kind kind = Goal;
    // The name was found in the landmark table.
    bool position_known = false;
    // Field position in our own coordinates; (0, 0) when not known.
    D2_Vector position;
    Seen_Object object;
};

// One seen field line.
struct Seen_Line {
    // The line by the direction of its outward side in quarter turns from our +x axis:
    // 0 opponents' goal line, 1 touch line at y = +34, 2 our goal line, 3 touch line at y = -34.
    int kind = 0;
    Seen_Object object;
};

// One visual message; each list in the order in which the message gives the objects.
struct Sight_Info {
    std::vector<Seen_Object> ball;
    std::vector<Seen_Player> player;
    std::vector<Seen_Landmark> landmark;
    std::vector<Seen_Line> line;
};
