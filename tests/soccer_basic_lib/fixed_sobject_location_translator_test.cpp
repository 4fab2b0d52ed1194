/*
 * Tests the landmark table and Fixed_SObject_Location_Translator, which turns a landmark name into
 * field coordinates for a side. The name can be a string, a parsed S_Expression or a list of
 * atoms. Side 1 gets the table values and side 2 gets both coordinates negated. An unknown name or
 * a side other than 1 or 2 returns false, and nearest_location maps a point to a landmark position
 * without regard to side.
 */
#include "soccer_basic_lib/fixed_sobject_location_translator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Passes the vector's pointers and size to the count-and-array form of translate, so the vector
// must stay alive during the call.
bool translate_atoms(const Fixed_SObject_Location_Translator& translator,
                     const std::vector<const char*>& atoms, int side, D2_Vector& position) {
    return translator.translate(position, static_cast<unsigned>(atoms.size()), atoms.data(), side);
}

}  // namespace

TEST(Landmark_Table, ShortNamesFollowTheLongOnesWithTheSamePlaces) {
    const std::vector<Landmark_Entry>& table = landmark_table();
    // The 110 entries are 55 long names followed by the same 55 places under short names, so
    // entries i and i + 55 share coordinates.
    ASSERT_EQ(table.size(), 110u);
    EXPECT_EQ(table[0].name, "(goal l)");
    EXPECT_EQ(table[55].name, "(g l)");
    EXPECT_EQ(table[109].name, "(f r b 30)");
    for (std::size_t i = 0; i < 55; ++i) {
        EXPECT_EQ(table[i].x, table[i + 55].x);
        EXPECT_EQ(table[i].y, table[i + 55].y);
    }
}

TEST(Fixed_SObject_Location_Translator, MirrorsForTheRightSide) {
    const Fixed_SObject_Location_Translator translator;
    struct Case {
        std::vector<const char*> atoms;
        int side;
        double x, y;
    };
    // Traced cases: (f c t) lies at (0, -34), so side 2 gets (0, 34), and (goal l), at (-52.5, 0)
    // in the table, becomes (52.5, 0) for side 2.
    const Case cases[] = {
        {{"f", "c", "t"}, 1, 0, -34},
        {{"f", "c", "t"}, 2, 0, 34},
        {{"goal", "l"}, 2, 52.5, 0},
        {{"flag", "p", "r", "b"}, 1, 36, 20.16},
        {{"f", "r", "b", "30"}, 2, -57.5, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atoms[0]) + c.atoms[1]);
        D2_Vector position;
        ASSERT_TRUE(translate_atoms(translator, c.atoms, c.side, position));
        EXPECT_EQ(position.x(), c.x);
        EXPECT_EQ(position.y(), c.y);
    }
    // Negating 0 yields -0.0, which compares equal to 0, so the sign bit needs its own check.
    D2_Vector top;
    translate_atoms(translator, {"f", "c", "t"}, 2, top);
    EXPECT_TRUE(std::signbit(top.x()));  // the mirrored zero keeps its sign
}

TEST(Fixed_SObject_Location_Translator, UnknownNamesAndSidesGiveFalseAndZero) {
    const Fixed_SObject_Location_Translator translator;
    const std::string long_atom(5000, 'f');
    struct Case {
        std::vector<const char*> atoms;
        int side;
    };
    // Failures: an unknown atom, sides 0 and 3, a surplus trailing atom, a 5000-character atom and
    // a number with letters after it.
    const Case cases[] = {
        {{"f", "x"}, 1},
        {{"f", "c", "t"}, 0},
        {{"f", "c", "t"}, 3},
        {{"f", "r", "b", "30", "x"}, 1},
        {{long_atom.c_str(), "c"}, 1},
        {{"f", "t", "l", "50x"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atoms.size());
        D2_Vector position(D2_Vector::XY, 9, 9);
        EXPECT_FALSE(translate_atoms(translator, c.atoms, c.side, position));
        // Each of these failures also resets the output to (0, 0), replacing the 9, 9 it held.
        EXPECT_EQ(position.x(), 0);
        EXPECT_EQ(position.y(), 0);
    }
    D2_Vector untouched(D2_Vector::XY, 9, 9);
    // A single atom fails without writing to the output at all.
    EXPECT_FALSE(translate_atoms(translator, {"b"}, 1, untouched));
    EXPECT_EQ(untouched.x(), 9);
}

TEST(Fixed_SObject_Location_Translator, NameAndExpressionLookupsAgree) {
    const Fixed_SObject_Location_Translator translator;
    for (const Landmark_Entry& entry : landmark_table()) {
        SCOPED_TRACE(entry.name);
        D2_Vector by_name;
        D2_Vector by_expression;
        // Each table name must resolve the same way as a plain string and as the first child of
        // its parsed expression.
        ASSERT_TRUE(translator.translate(by_name, entry.name, 1));
        const S_Expression parsed(entry.name);
        ASSERT_TRUE(translator.translate(by_expression, parsed.children.at(0), 1));
        EXPECT_EQ(by_name.x(), entry.x);
        EXPECT_EQ(by_name.y(), entry.y);
        EXPECT_EQ(by_expression.x(), entry.x);
        EXPECT_EQ(by_expression.y(), entry.y);
    }
    D2_Vector position;
    // A doubled space makes the string lookup fail, while the parsed form of the same text is
    // found.
    EXPECT_FALSE(translator.translate(position, std::string("(flag  c)"), 1));
    EXPECT_TRUE(translator.translate(position, S_Expression("(flag  c)").children.at(0), 1));
}

TEST(Fixed_SObject_Location_Translator, NearestLocationIsAbsolute) {
    const Fixed_SObject_Location_Translator translator;
    struct Case {
        double x, y, nx, ny;
    };
    // Each point is mapped to a table position with no side argument, e.g. (56, 29) goes to (57.5,
    // 30).
    const Case cases[] = {{-51, -33, -52.5, -34}, {0, 0, 0, 0}, {56, 29, 57.5, 30}};
    for (const Case& c : cases) {
        D2_Vector nearest;
        EXPECT_TRUE(translator.nearest_location(D2_Vector(D2_Vector::XY, c.x, c.y), nearest));
        EXPECT_EQ(nearest.x(), c.nx);
        EXPECT_EQ(nearest.y(), c.ny);
    }
}
