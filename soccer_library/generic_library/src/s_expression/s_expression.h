#pragma once

#include <deque>
#include <istream>
#include <string>
#include <vector>

// One node of a parsed parenthesised expression, ordered so that it can key maps.
class S_Expression {
public:
    enum Kind {
        List = 0,
        Atom = 1,
        // A fresh node; the parser's root stays Empty and holds the top-level expressions.
        Empty = 2,
        // The root after a ")" that closed nothing.
        Error = 3,
    };

    S_Expression() = default;
    explicit S_Expression(const std::string& text);
    explicit S_Expression(std::istream& in);

    // Copying, destroying and comparing walk the tree without recursion, so that hostile
    // nesting cannot exhaust the call stack.
    S_Expression(const S_Expression& other);
    S_Expression(S_Expression&& other) noexcept = default;
    S_Expression& operator=(const S_Expression& other);
    S_Expression& operator=(S_Expression&& other) noexcept;
    ~S_Expression();

    bool is(int kind_value) const { return kind == kind_value; }

    bool operator<(const S_Expression& other) const;

    int kind = Empty;
    // A list has seen its ")"; false for every other node.
    bool closed = false;
    std::vector<S_Expression> children;
    std::string atom;
};

// Builds an expression tree from text fed one character at a time.
class S_Expression_Parser {
public:
    S_Expression_Parser();
    explicit S_Expression_Parser(const std::string& text);
    explicit S_Expression_Parser(std::istream& in);

    // The stack points into the tree.
    S_Expression_Parser(const S_Expression_Parser&) = delete;
    S_Expression_Parser& operator=(const S_Expression_Parser&) = delete;

    // False once a ")" has closed nothing; the parser then stays in that state.
    bool feed(char c);
    // The result of the last character fed; true when there was none.
    bool feed(const std::string& text);
    bool feed(std::istream& in);

    S_Expression result() const;

private:
    void open(int kind);

    S_Expression root;
    // The root at the bottom, the node that takes the next character on top. Only the top
    // node's children grow, so the nodes pointed to never move while they are here.
    std::deque<S_Expression*> open_nodes;
};
