/*
 * Exercises a parser that turns text into trees of atoms and lists, and the ordering on those
 * trees. Each tree is printed back through a compact renderer so that whole trees can be compared
 * as strings. The parser can be fed single characters, strings or streams, and it can also be
 * driven through constructors. Its result is a root node whose children are the top-level items.
 * An unmatched close bracket turns the root into Error and makes every later feed fail. The
 * ordering is checked for the edge cases the server texts produce, for strict weak order over
 * every triple, for use as a std::map key, and on trees 30000 levels deep that are copied,
 * compared and cut.
 */
#include "s_expression/s_expression.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Closed lists as "(...)", open ones as "<...>", bytes outside the printable range as \xHH;
// the root is prefixed with "!" when it is Error.
std::string render(const S_Expression& node) {
    // Atoms print byte by byte. Other nodes print their children separated by single spaces,
    // wrapped according to their type.
    std::string text;
    if (node.is(S_Expression::Atom)) {
        // Taking each byte as unsigned char keeps it in 0..255, so a byte such as 0xe9 prints as
        // \xe9 in two hex digits and fits the 8-byte buffer.
        for (unsigned char c : node.atom) {
            // Space and control bytes are escaped as well, so an atom holding a carriage return
            // shows as a\x0db instead of looking like two atoms.
            if (c > ' ' && c < 0x7f) {
                text += static_cast<char>(c);
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                text += escaped;
            }
        }
        return text;
    }
    for (const S_Expression& child : node.children) {
        text += (text.empty() ? "" : " ") + render(child);
    }
    if (node.is(S_Expression::List)) {
        return node.closed ? "(" + text + ")" : "<" + text + ">";
    }
    // An Empty root prints its items bare. An Error root gets "!", so the text ")" renders as "!"
    // and "abc)" renders as "!abc".
    return node.is(S_Expression::Error) ? "!" + text : text;
}

// Ignores whether feeding failed, so the tests can also get Error roots from this helper.
S_Expression parsed(const std::string& text) {
    S_Expression_Parser parser;
    parser.feed(text);
    return parser.result();
}

// Deeper than a datagram can carry, and deep enough to overflow the stack of a walk that
// recursed per level.
std::string nested(std::size_t depth, bool closed) {
    // With depth 3 this gives "(((x)))" when closed and "(((x" when open.
    return std::string(depth, '(') + "x" + std::string(closed ? depth : 0, ')');
}

}  // namespace

TEST(S_Expression_Parser, BuildsTreesOfServerTexts) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Space, tab and newline separate items. A carriage return or NUL byte becomes part of an
    // atom, and quotes and backslashes are ordinary bytes. An unclosed list stays open and renders
    // in angle brackets.
    const Case cases[] = {
        {"", ""},
        {"(a (b c) d)", "(a (b c) d)"},
        {"(a(b))", "(a (b))"},
        {"()", "()"},
        {"(a) (b)", "(a) (b)"},
        {"((a)", "<(a)>"},
        {" \t\n(g l)\n", "(g l)"},
        {"(f r t 30)", "(f r t 30)"},
        {"a\rb", "a\\x0db"},
        {"(error unknown_command)\0"s, "(error unknown_command) \\x00"},
        {"(ok compression 1)", "(ok compression 1)"},
        {"(warning message_not_null_terminated", "<warning message_not_null_terminated>"},
        {"(see 0 ((f c) 12.2 -3) ((b", "<see 0 ((f c) 12.2 -3) <<b>>>"},
        {"(a\"b\\ c)d", "(a\"b\\ c) d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        S_Expression_Parser parser;
        // Feeding keeps succeeding even when lists are left open, and the root stays Empty in that
        // case.
        EXPECT_TRUE(parser.feed(c.text));
        const S_Expression root = parser.result();
        EXPECT_TRUE(root.is(S_Expression::Empty));
        EXPECT_EQ(render(root), c.expected);
        // Building an S_Expression directly from the text must give the same tree as the parser.
        EXPECT_EQ(render(S_Expression(c.text)), c.expected);
    }
}

TEST(S_Expression_Parser, UnmatchedCloseIsAnErrorThatStays) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The items before the stray ")" are kept, and everything after it is ignored, so "(b)" in the
    // fourth case never appears.
    const Case cases[] = {
        {")", "!"},
        {"abc)", "!abc"},
        {"(a))", "!(a)"},
        {"(ok compression 1)) (b)", "!(ok compression 1)"},
        {"(a)\0)"s, "!(a) \\x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        S_Expression_Parser parser;
        EXPECT_FALSE(parser.feed(c.text));
        // Once the parser is in error, every form of feed returns false and leaves the result
        // unchanged.
        EXPECT_FALSE(parser.feed('('));
        EXPECT_FALSE(parser.feed(std::string("(b)")));
        std::istringstream more("x");
        EXPECT_FALSE(parser.feed(more));
        EXPECT_EQ(render(parser.result()), c.expected);
        EXPECT_TRUE(parser.result().is(S_Expression::Error));
    }
}

TEST(S_Expression_Parser, FeedsAlikeByCharacterStringAndStream) {
    const std::string text = "(hear 12 referee kick_off_l)";
    S_Expression_Parser by_character;
    for (char c : text) {
        EXPECT_TRUE(by_character.feed(c));
    }
    std::istringstream stream(text);
    S_Expression_Parser by_stream;
    EXPECT_TRUE(by_stream.feed(stream));
    std::istringstream constructor_stream(text);
    const std::string expected = "(hear 12 referee kick_off_l)";
    EXPECT_EQ(render(by_character.result()), expected);
    EXPECT_EQ(render(by_stream.result()), expected);
    EXPECT_EQ(render(S_Expression_Parser(text).result()), expected);
    EXPECT_EQ(render(S_Expression(constructor_stream)), expected);

    std::istringstream empty_stream("");
    // Feeding nothing, whether from a stream or a string, counts as success.
    EXPECT_TRUE(S_Expression_Parser().feed(empty_stream));
    EXPECT_TRUE(S_Expression_Parser().feed(std::string()));
}

TEST(S_Expression, DeepNestingIsParsedCopiedComparedAndFreed) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        S_Expression_Parser parser;
        EXPECT_TRUE(parser.feed(nested(30000, closed)));
        S_Expression tree = parser.result();
        S_Expression copy = tree;
        // A copy compares equal to its original: neither is less than the other.
        EXPECT_FALSE(tree < copy);
        EXPECT_FALSE(copy < tree);
        // Walks down the first children in a loop to the single atom at the bottom.
        S_Expression* leaf = &copy;
        while (!leaf->children.empty()) {
            leaf = &leaf->children[0];
        }
        leaf->atom = "y";
        // Only the deepest atom differs, and "x" < "y", so the order is decided at the bottom
        // level.
        EXPECT_TRUE(tree < copy);
        copy = tree;
        EXPECT_FALSE(copy < tree);
        // Assigning a node its own descendant frees the rest of the tree.
        tree = tree.children[0].children[0];
        // Moving from a node's own grandchild must also leave a valid tree, which is the same
        // shape as the one assigned above.
        copy = std::move(copy.children[0].children[0]);
        EXPECT_TRUE(tree.is(S_Expression::List));
        EXPECT_FALSE(tree < copy);
        EXPECT_FALSE(copy < tree);
    }
}

TEST(S_Expression, OrdersAsTheServerTextsNeed) {
    // children[0] takes the single top-level item out of the Empty root.
    const S_Expression atom = parsed("a").children[0];
    const S_Expression list = parsed("(a)").children[0];
    // Every atom sorts before every list.
    EXPECT_TRUE(atom < list);
    EXPECT_FALSE(list < atom);
    // Atoms compare byte by byte as strings do, and a proper prefix comes first.
    EXPECT_TRUE(parsed("ab").children[0] < parsed("b").children[0]);
    EXPECT_TRUE(parsed("a").children[0] < parsed("ab").children[0]);
    // Bytes compare unsigned.
    EXPECT_TRUE(parsed("a").children[0] < parsed("\xe9").children[0]);
    // A list with fewer children sorts first even when its first child is larger, so "(b)" comes
    // before "(a b)". With equal children, the closed list comes before the open one.
    EXPECT_TRUE(parsed("(a)") < parsed("(a b)"));
    EXPECT_TRUE(parsed("(a)") < parsed("(a"));
    EXPECT_TRUE(parsed("(b)") < parsed("(a b)"));
    EXPECT_TRUE(parsed("(f l b 10)") < parsed("(f r b 10)"));
    // Two Error roots compare equal whatever they hold. An Error root sorts before a
    // default-constructed node, which sorts before an atom.
    const S_Expression error_a = parsed("(a))");
    const S_Expression error_b = parsed(")");
    EXPECT_FALSE(error_a < error_b);
    EXPECT_FALSE(error_b < error_a);
    EXPECT_TRUE(error_b < S_Expression());
    EXPECT_TRUE(S_Expression() < atom);
}

TEST(S_Expression, OrderIsAStrictWeakOrder) {
    std::vector<S_Expression> items;
    // Covers lists that differ only in openness, length, case or one element, as well as roots of
    // every type.
    for (const char* text : {"(f r t 30)",
                             "(f r t 30",
                             "(f r t 3)",
                             "(f c)",
                             "(f c t)",
                             "(g l)",
                             "(g r)",
                             "(l r)",
                             "(b)",
                             "(B)",
                             "(p \"team\" 3)",
                             "(f p l c)",
                             "()",
                             "(",
                             "((a))",
                             "((a)",
                             "(a) (b)",
                             "(a)\n",
                             "a",
                             "",
                             ")",
                             "a)",
                             "((a) b)",
                             "(error unknown_command)",
                             "(ok compression 1)",
                             "(warning message_not_null_terminated)"}) {
        items.push_back(parsed(text));
        // Adds each root and also its first item, or a default node when it has none, so that
        // inner nodes and roots are mixed in the triples.
        items.push_back(parsed(text).children.empty() ? S_Expression() : items.back().children[0]);
    }
    // Checks irreflexivity, asymmetry, transitivity and transitivity of incomparability over every
    // pair and triple.
    for (const S_Expression& a : items) {
        EXPECT_FALSE(a < a) << render(a);
        for (const S_Expression& b : items) {
            EXPECT_FALSE(a < b && b < a) << render(a) << " | " << render(b);
            for (const S_Expression& c : items) {
                const bool a_eq_b = !(a < b) && !(b < a);
                const bool b_eq_c = !(b < c) && !(c < b);
                const bool a_eq_c = !(a < c) && !(c < a);
                EXPECT_FALSE(a < b && b < c && !(a < c))
                    << render(a) << " | " << render(b) << " | " << render(c);
                EXPECT_FALSE(a_eq_b && b_eq_c && !a_eq_c)
                    << render(a) << " | " << render(b) << " | " << render(c);
            }
        }
    }
}

TEST(S_Expression, KeysAMapOfLandmarkNames) {
    const char* names[] = {"(f r t 30)", "(f r t 20)", "(f c)", "(f c t)", "(g l)",
                           "(g r)",      "(f p l c)",  "(l t)", "(b)",     "(f l 0)"};
    std::map<S_Expression, int> by_name;
    int index = 0;
    for (const char* name : names) {
        by_name[parsed(name).children[0]] = index++;
    }
    ASSERT_EQ(by_name.size(), std::size(names));
    index = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(by_name.at(parsed(name).children[0]), index++);
    }
    // Extra whitespace does not change the key. An open list or a shorter list is a distinct key.
    EXPECT_EQ(by_name.at(parsed("( f  r\tt 30 )").children[0]), 0);
    EXPECT_EQ(by_name.count(parsed("(f r t 30").children[0]), 0u);
    EXPECT_EQ(by_name.count(parsed("(f r t)").children[0]), 0u);
}
