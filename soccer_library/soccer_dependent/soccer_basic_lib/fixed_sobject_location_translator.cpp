/*
 * Maps the names of goals and flags to field positions. One shared table lists each landmark under
 * its long name and a derived short name. The constructor parses every name and fills three maps
 * keyed by the parsed expression, the raw text and the atom list, so callers can look up whichever
 * form they hold. Each translate hands its hit to place, which turns the table's absolute position
 * into the agent's frame. A table entry that fails to parse ends the process.
 */
#include "soccer_basic_lib/fixed_sobject_location_translator.h"

#include "error_line/error_line.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Names of fixed objects have at most four atoms of at most four characters.
constexpr std::size_t max_atoms = 4;
constexpr std::size_t max_atom_length = 4;

std::vector<Landmark_Entry> make_landmark_table() {
    const std::vector<Landmark_Entry> long_form = {
        {"(goal l)", -52.5, 0},
        {"(goal r)", 52.5, 0},
        {"(flag c)", 0, 0},
        {"(flag c t)", 0, -34},
        {"(flag c b)", 0, 34},
        {"(flag l t)", -52.5, -34},
        {"(flag l b)", -52.5, 34},
        {"(flag r t)", 52.5, -34},
        {"(flag r b)", 52.5, 34},
        {"(flag p l t)", -36, -20.16},
        {"(flag p l c)", -36, 0},
        {"(flag p l b)", -36, 20.16},
        {"(flag p r t)", 36, -20.16},
        {"(flag p r c)", 36, 0},
        {"(flag p r b)", 36, 20.16},
        {"(flag g l t)", -52.5, -7.01},
        {"(flag g l b)", -52.5, 7.01},
        {"(flag g r t)", 52.5, -7.01},
        {"(flag g r b)", 52.5, 7.01},
        {"(flag t l 50)", -50, -39},
        {"(flag t l 40)", -40, -39},
        {"(flag t l 30)", -30, -39},
        {"(flag t l 20)", -20, -39},
        {"(flag t l 10)", -10, -39},
        {"(flag t 0)", 0, -39},
        {"(flag t r 10)", 10, -39},
        {"(flag t r 20)", 20, -39},
        {"(flag t r 30)", 30, -39},
        {"(flag t r 40)", 40, -39},
        {"(flag t r 50)", 50, -39},
        {"(flag b l 50)", -50, 39},
        {"(flag b l 40)", -40, 39},
        {"(flag b l 30)", -30, 39},
        {"(flag b l 20)", -20, 39},
        {"(flag b l 10)", -10, 39},
        {"(flag b 0)", 0, 39},
        {"(flag b r 10)", 10, 39},
        {"(flag b r 20)", 20, 39},
        {"(flag b r 30)", 30, 39},
        {"(flag b r 40)", 40, 39},
        {"(flag b r 50)", 50, 39},
        {"(flag l t 30)", -57.5, -30},
        {"(flag l t 20)", -57.5, -20},
        {"(flag l t 10)", -57.5, -10},
        {"(flag l 0)", -57.5, 0},
        {"(flag l b 10)", -57.5, 10},
        {"(flag l b 20)", -57.5, 20},
        {"(flag l b 30)", -57.5, 30},
        {"(flag r t 30)", 57.5, -30},
        {"(flag r t 20)", 57.5, -20},
        {"(flag r t 10)", 57.5, -10},
        {"(flag r 0)", 57.5, 0},
        {"(flag r b 10)", 57.5, 10},
        {"(flag r b 20)", 57.5, 20},
        {"(flag r b 30)", 57.5, 30},
    };
    std::vector<Landmark_Entry> table = long_form;
    for (const Landmark_Entry& entry : long_form) {
        // "(goal l)" -> "(g l)", "(flag c)" -> "(f c)".
        const std::string::size_type blank = entry.name.find(' ');
        // The short name keeps the first letter of the kind and everything from the first blank,
        // at the same position: "(flag p l t)" becomes "(f p l t)". The table ends with 110
        // entries.
        table.push_back(
            {"(" + entry.name.substr(1, 1) + entry.name.substr(blank), entry.x, entry.y});
    }
    return table;
}

// Ends the process with status 1 after logging, so no translator runs with a partly filled map.
[[noreturn]] void malformed_table() {
    write_error_line("Internal Error in Fixed_SObject_Location_Translator");
    std::exit(1);
}

}  // namespace

// Built on the first call, once per process, and shared by every translator and by
// nearest_location.
const std::vector<Landmark_Entry>& landmark_table() {
    static const std::vector<Landmark_Entry> table = make_landmark_table();
    return table;
}

// Shorter keys sort first. Equal counts compare atom by atom from the last, so {"f","c"} <
// {"g","l"} because "c" < "l". Two keys with the same atoms are neither less than the other, which
// lets find match exactly.
bool Fixed_SObject_Location_Translator::Atom_Key::operator<(const Atom_Key& other) const {
    if (atoms.size() != other.atoms.size()) {
        return atoms.size() < other.atoms.size();
    }
    for (std::size_t i = atoms.size(); i-- > 0;) {
        const int order = std::strcmp(atoms[i].c_str(), other.atoms[i].c_str());
        if (order != 0) {
            return order < 0;
        }
    }
    return false;
}

Fixed_SObject_Location_Translator::Fixed_SObject_Location_Translator() {
    for (const Landmark_Entry& entry : landmark_table()) {
        S_Expression_Parser parser;
        if (!parser.feed(entry.name)) {
            malformed_table();
        }
        // The parser's result holds each top-level expression as a child. A table name must be
        // exactly one closed list of at most four atoms, each of at most four characters.
        const S_Expression root = parser.result();
        if (root.children.size() != 1) {
            malformed_table();
        }
        const S_Expression& name = root.children.front();
        if (!name.is(S_Expression::List) || !name.closed || name.children.size() > max_atoms) {
            malformed_table();
        }
        Atom_Key key;
        for (const S_Expression& atom : name.children) {
            if (!atom.is(S_Expression::Atom) || atom.atom.size() > max_atom_length) {
                malformed_table();
            }
            key.atoms.push_back(atom.atom);
        }
        const D2_Vector position(D2_Vector::XY, entry.x, entry.y);
        by_expression.emplace(name, position);
        by_name.emplace(entry.name, position);
        by_atoms.emplace(key, position);
    }
}

bool Fixed_SObject_Location_Translator::place(D2_Vector& position, const D2_Vector* found,
                                              const int& side) {
    if ((side != 1 && side != 2) || found == nullptr) {
        position = D2_Vector(D2_Vector::XY, 0.0, 0.0);
        return false;
    }
    // Side 2 turns the field half a turn by negating both coordinates. "(goal r)" at (52.5, 0)
    // becomes (-52.5, 0), the right-side agent's own goal, and "(flag r t)" at (52.5, -34) becomes
    // (-52.5, 34).
    position = side == 2 ? D2_Vector(D2_Vector::XY, -found->x(), -found->y()) : *found;
    return true;
}

bool Fixed_SObject_Location_Translator::translate(D2_Vector& position, unsigned count,
                                                  const char* const* atoms, const int& side) const {
    // Fewer than two atoms returns false at once and leaves position as the caller had it.
    if (count < 2) {
        return false;
    }
    // A name no landmark has; it is not copied, whatever its size.
    if (count > max_atoms) {
        return place(position, nullptr, side);
    }
    Atom_Key key;
    for (unsigned i = 0; i < count; ++i) {
        // Each of the count entries must be a NUL-terminated string. An atom too long for any
        // landmark ends the search before it is copied.
        if (std::strlen(atoms[i]) > max_atom_length) {
            return place(position, nullptr, side);
        }
        // The key holds the bare atoms, as parsed from the table, so {"g","r"} finds "(g r)".
        key.atoms.emplace_back(atoms[i]);
    }
    const auto found = by_atoms.find(key);
    return place(position, found == by_atoms.end() ? nullptr : &found->second, side);
}

bool Fixed_SObject_Location_Translator::translate(D2_Vector& position, const S_Expression& name,
                                                  const int& side) const {
    const auto found = by_expression.find(name);
    return place(position, found == by_expression.end() ? nullptr : &found->second, side);
}

bool Fixed_SObject_Location_Translator::translate(D2_Vector& position, const std::string& name,
                                                  const int& side) const {
    // The text must match a table name character for character: "(flag c)" is found, but "( flag
    // c)" is not.
    const auto found = by_name.find(name);
    return place(position, found == by_name.end() ? nullptr : &found->second, side);
}

bool Fixed_SObject_Location_Translator::nearest_location(const D2_Vector& point,
                                                         D2_Vector& position) const {
    // Scans all 110 entries in absolute coordinates with no side flip. The strict < keeps the
    // first of equal distances, so a landmark's long-name entry wins over its short twin. The
    // function returns true whatever the point.
    double best = std::numeric_limits<double>::max();
    for (const Landmark_Entry& entry : landmark_table()) {
        const D2_Vector candidate(D2_Vector::XY, entry.x, entry.y);
        const double distance = point.distance(candidate);
        if (distance < best) {
            best = distance;
            position = candidate;
        }
    }
    return true;
}
