#pragma once

#include "d2_vector/d2_vector.h"
#include "s_expression/s_expression.h"

#include <map>
#include <string>
#include <vector>

// A fixed object of the field under one of its names, at its absolute server position
// (x toward the right goal, y negative toward the top touch line).
struct Landmark_Entry {
    std::string name;
    double x;
    double y;
};

// The 55 goals and flags under their long names, then the same 55 under their short names.
const std::vector<Landmark_Entry>& landmark_table();

// Turns the name of a seen goal or flag into its position in the agent's own frame, in which
// its own goal lies at negative x whichever side it plays from.
class Fixed_SObject_Location_Translator {
public:
    Fixed_SObject_Location_Translator();

    // side: 1 left, 2 right, anything else unknown. An unknown name or side gives false and
    // (0, 0).
    bool translate(D2_Vector& position, unsigned count, const char* const* atoms,
                   const int& side) const;
    bool translate(D2_Vector& position, const S_Expression& name, const int& side) const;
    bool translate(D2_Vector& position, const std::string& name, const int& side) const;

    // Position of the table entry nearest to point, in absolute coordinates.
    bool nearest_location(const D2_Vector& point, D2_Vector& position) const;

private:
    // Atoms of a name, ordered by their count and then from the last atom to the first.
    struct Atom_Key {
        std::vector<std::string> atoms;
        bool operator<(const Atom_Key& other) const;
    };

    static bool place(D2_Vector& position, const D2_Vector* found, const int& side);

    std::map<S_Expression, D2_Vector> by_expression;
    std::map<std::string, D2_Vector> by_name;
    std::map<Atom_Key, D2_Vector> by_atoms;
};
