/*
 * Parses parenthesised lists and whitespace-separated atoms into an S_Expression tree, and orders
 * such trees so they can key maps. The parser keeps a stack of pointers to the open nodes; each
 * character opens a child under the top node, grows the top atom or pops the top. Copying,
 * destroying and ordering use an explicit vector of pending nodes instead of recursion.
 */
#include "s_expression/s_expression.h"

#include <cstddef>
#include <utility>

namespace {

// Kind, text, child count and closed flag: everything that orders a node before its children.
int compare_own(const S_Expression& a, const S_Expression& b) {
    // A larger kind value sorts first: Empty (2) is less than Atom (1), which is less than List
    // (0).
    if (a.kind != b.kind) {
        return a.kind > b.kind ? -1 : 1;
    }
    switch (a.kind) {
        case S_Expression::Atom:
            // std::string compares bytes as unsigned.
            return a.atom.compare(b.atom);
        // Fewer children sort first, then a closed list before an unclosed one; e.g. "(a)" is less
        // than "(a b)".
        case S_Expression::List:
        case S_Expression::Empty:
            if (a.children.size() != b.children.size()) {
                return a.children.size() < b.children.size() ? -1 : 1;
            }
            if (a.closed != b.closed) {
                return a.closed ? -1 : 1;
            }
            return 0;
        // Error nodes compare equal here, and their children are never visited.
        default:
            return 0;
    }
}

bool has_ordered_children(const S_Expression& node) {
    return node.kind == S_Expression::List || node.kind == S_Expression::Empty;
}

// Copies a node without its children.
S_Expression shallow_copy(const S_Expression& node) {
    S_Expression copy;
    copy.kind = node.kind;
    copy.closed = node.closed;
    copy.atom = node.atom;
    return copy;
}

}  // namespace

S_Expression::S_Expression(const std::string& text) { *this = S_Expression_Parser(text).result(); }

S_Expression::S_Expression(std::istream& in) { *this = S_Expression_Parser(in).result(); }

// Each pending pair is a source node and its shallow-copied target. Popping a pair copies the
// source's children one level down and queues them.
S_Expression::S_Expression(const S_Expression& other)
    : kind(other.kind), closed(other.closed), atom(other.atom) {
    std::vector<std::pair<const S_Expression*, S_Expression*>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        // Reserved up front, so the targets queued below stay where they are.
        target->children.reserve(source->children.size());
        for (const S_Expression& child : source->children) {
            target->children.push_back(shallow_copy(child));
            pending.emplace_back(&child, &target->children.back());
        }
    }
}

S_Expression& S_Expression::operator=(const S_Expression& other) {
    // other may lie inside this tree; it is copied whole before anything here changes.
    S_Expression copy(other);
    return *this = std::move(copy);
}

// Taking other into a local first detaches it from this tree. taken then holds the old contents
// and frees them when it goes out of scope. A self-move leaves the node unchanged.
S_Expression& S_Expression::operator=(S_Expression&& other) noexcept {
    // other may be one of this node's descendants, which the assignment frees.
    S_Expression taken(std::move(other));
    std::swap(kind, taken.kind);
    std::swap(closed, taken.closed);
    children.swap(taken.children);
    atom.swap(taken.atom);
    return *this;
}

S_Expression::~S_Expression() {
    // Flattens the tree so that each node is destroyed childless.
    std::vector<S_Expression> pending = std::move(children);
    while (!pending.empty()) {
        S_Expression node = std::move(pending.back());
        pending.pop_back();
        for (S_Expression& child : node.children) {
            pending.push_back(std::move(child));
        }
        // node is now childless, so its own destructor has nothing to recurse into.
        node.children.clear();
    }
}

bool S_Expression::operator<(const S_Expression& other) const {
    // Both trees are walked in step, depth first; equal nodes have equal child counts.
    std::vector<std::pair<const S_Expression*, const S_Expression*>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        const int own = compare_own(*a, *b);
        if (own != 0) {
            return own < 0;
        }
        if (has_ordered_children(*a)) {
            // Children are pushed last to first so the first child pops first, which makes the
            // order lexicographic. Equal own fields mean b has as many children as a.
            for (std::size_t i = a->children.size(); i > 0; --i) {
                pending.emplace_back(&a->children[i - 1], &b->children[i - 1]);
            }
        }
    }
    return false;
}

// The root stays at the bottom of the stack, because only List and Atom nodes are ever popped.
S_Expression_Parser::S_Expression_Parser() { open_nodes.push_back(&root); }

S_Expression_Parser::S_Expression_Parser(const std::string& text) : S_Expression_Parser() {
    feed(text);
}

S_Expression_Parser::S_Expression_Parser(std::istream& in) : S_Expression_Parser() { feed(in); }

void S_Expression_Parser::open(int kind) {
    S_Expression& parent = *open_nodes.back();
    parent.children.emplace_back();
    parent.children.back().kind = kind;
    open_nodes.push_back(&parent.children.back());
}

bool S_Expression_Parser::feed(char c) {
    // Any other byte, a carriage return included, becomes part of an atom.
    const bool separator = c == '\t' || c == '\n' || c == ' ';
    S_Expression& top = *open_nodes.back();
    switch (top.kind) {
        case S_Expression::Empty:
        case S_Expression::List:
            if (separator) {
                return true;
            }
            if (c == '(') {
                open(S_Expression::List);
                return true;
            }
            if (c == ')') {
                // Only the root is ever Empty, so this ")" closes nothing; e.g. "a)" ends here
                // once the atom is popped.
                if (top.kind == S_Expression::Empty) {
                    top.kind = S_Expression::Error;
                    return false;
                }
                top.closed = true;
                open_nodes.pop_back();
                return true;
            }
            open(S_Expression::Atom);
            open_nodes.back()->atom.push_back(c);
            return true;
        case S_Expression::Atom:
            if (separator) {
                open_nodes.pop_back();
                return true;
            }
            // So "a(b)" gives two siblings, the atom a and the list (b).
            if (c == '(') {
                open_nodes.pop_back();
                open(S_Expression::List);
                return true;
            }
            if (c == ')') {
                // The ")" that ends an atom also closes the list around it.
                open_nodes.pop_back();
                return feed(c);
            }
            top.atom.push_back(c);
            return true;
        // Only an Error root gets here, so every later character is refused.
        default:
            return false;
    }
}

bool S_Expression_Parser::feed(const std::string& text) {
    bool fed = true;
    // An error is sticky, so a false anywhere also makes the last result false.
    for (char c : text) {
        fed = feed(c);
    }
    return fed;
}

bool S_Expression_Parser::feed(std::istream& in) {
    bool fed = true;
    char c;
    while (in.good()) {
        if (in.get(c)) {
            fed = feed(c);
        }
    }
    return fed;
}

// Returns a copy; lists that are still open keep closed false.
S_Expression S_Expression_Parser::result() const { return root; }
