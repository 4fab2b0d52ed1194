/*
 * Declares player tests that share one virtual evaluate. Combinators hold their operands through
 * reference-counted handles to const predicates. Leaf tests hold only fixed parameters and, where
 * they need the ball or the agent, a pointer to the interface they were built with. A tree is
 * built once, then evaluated for any number of Player_Reference values; nothing in a predicate
 * changes after construction. Only the interface's address is kept, so it must outlive every
 * predicate built on it.
 */
#pragma once

#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <vector>

class Field_Recog_Interface;
class Player_Reference;

// A test of one player, composed with and, or and not into trees that are shared through
// handles and never change; the answer depends only on the reference and what it reads.
class Player_Predicate_Entity {
public:
    Player_Predicate_Entity() = default;
    // Virtual, since predicates are held and released through handles typed as the base class.
    virtual ~Player_Predicate_Entity() = default;

    // Returns false here; every derived test declared below overrides it.
    virtual bool evaluate(const Player_Reference& player) const;
};

// True when every operand is; stops at the first false one.
class And_Player_Predicate : public Player_Predicate_Entity {
public:
    // Takes two to four operands, evaluated in the order passed; longer conjunctions are built by
    // nesting one And inside another.
    And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                         const ref_count_ptr<const Player_Predicate_Entity>& p2);
    And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                         const ref_count_ptr<const Player_Predicate_Entity>& p2,
                         const ref_count_ptr<const Player_Predicate_Entity>& p3);
    And_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                         const ref_count_ptr<const Player_Predicate_Entity>& p2,
                         const ref_count_ptr<const Player_Predicate_Entity>& p3,
                         const ref_count_ptr<const Player_Predicate_Entity>& p4);
    bool evaluate(const Player_Reference& player) const override;

private:
    // Fixed at construction with two to four entries, so it is never empty.
    std::vector<ref_count_ptr<const Player_Predicate_Entity>> operands;
};

// True when some operand is; stops at the first true one.
class Or_Player_Predicate : public Player_Predicate_Entity {
public:
    // Same arities as the And; nest one Or in another for more operands.
    Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                        const ref_count_ptr<const Player_Predicate_Entity>& p2);
    Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                        const ref_count_ptr<const Player_Predicate_Entity>& p2,
                        const ref_count_ptr<const Player_Predicate_Entity>& p3);
    Or_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p1,
                        const ref_count_ptr<const Player_Predicate_Entity>& p2,
                        const ref_count_ptr<const Player_Predicate_Entity>& p3,
                        const ref_count_ptr<const Player_Predicate_Entity>& p4);
    bool evaluate(const Player_Reference& player) const override;

private:
    std::vector<ref_count_ptr<const Player_Predicate_Entity>> operands;
};

// Inverts its single operand; nothing is cached, so the operand is evaluated afresh at each call.
class Not_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Not_Player_Predicate(const ref_count_ptr<const Player_Predicate_Entity>& p)
        : operand(p) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    // A shared handle: the same operand may sit in several trees at once.
    ref_count_ptr<const Player_Predicate_Entity> operand;
};

// Matches every player, which makes it a neutral operand of an And.
class All_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

// Matches every player but the agent.
class All_Player_Except_Self_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Teammate_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

// Matches teammates other than the agent; both tests must hold.
class Teammate_Except_Self_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Opponent_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Unknown_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

// Passes players known to be opponents as well as those whose side is unknown.
class Opponent_Or_Unknown_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Self_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Goalie_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Field_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Our_Team_Goalie_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Our_Team_Field_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Opponent_Team_Goalie_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

class Opponent_Team_Field_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

// Decided by the reference's own offside-position test; no parameters are kept here.
class Offside_Position_Player_Predicate : public Player_Predicate_Entity {
public:
    bool evaluate(const Player_Reference& player) const override;
};

// Coordinate accuracy_level at least threshold.
class Coordinate_Accurate_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Coordinate_Accurate_Player_Predicate(int threshold) : threshold(threshold) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    // Stored as given; no range is checked.
    int threshold;
};

// Velocity accuracy_level at least threshold.
class Velocity_Accurate_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Velocity_Accurate_Player_Predicate(int threshold) : threshold(threshold) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    int threshold;
};

// The ball within the player's kickable distance.
class Ball_Kickable_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Ball_Kickable_Player_Predicate(const Field_Recog_Interface& interface)
        : recog_interface(&interface) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    // Only the address is kept; the ball is read through it at each evaluation.
    const Field_Recog_Interface* recog_interface;
};

// The ball within the player's control distance plus margin.
class Ball_Controllable_Player_Predicate : public Player_Predicate_Entity {
public:
    Ball_Controllable_Player_Predicate(const Field_Recog_Interface& interface, double margin)
        : recog_interface(&interface), margin(margin) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    const Field_Recog_Interface* recog_interface;
    // Added to the player's ball control distance; may be negative.
    double margin;
};

// Matches players within distance of a fixed point, bound included.
class Point_Close_Player_Predicate : public Player_Predicate_Entity {
public:
    Point_Close_Player_Predicate(const Field_Recog_Interface& interface, const D2_Vector& point,
                                 double distance)
        : recog_interface(&interface), point(point), distance(distance) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    const Field_Recog_Interface* recog_interface;
    // Copied at construction, so later changes to the caller's vector do not move the test.
    D2_Vector point;
    double distance;
};

// Matches players within distance of the ball's current estimated position, bound included.
class Ball_Close_Player_Predicate : public Player_Predicate_Entity {
public:
    Ball_Close_Player_Predicate(const Field_Recog_Interface& interface, double distance)
        : recog_interface(&interface), distance(distance) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    const Field_Recog_Interface* recog_interface;
    double distance;
};

// Another player close to the agent.
class Self_Close_Player_Predicate : public Player_Predicate_Entity {
public:
    Self_Close_Player_Predicate(const Field_Recog_Interface& interface, double distance)
        : recog_interface(&interface), distance(distance) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    const Field_Recog_Interface* recog_interface;
    double distance;
};

// Matches players at or beyond x along the x axis.
class X_Coordinate_Forward_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit X_Coordinate_Forward_Player_Predicate(double x) : x(x) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    double x;
};

// Matches players at or behind x; the bound is shared with the forward test.
class X_Coordinate_Backward_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit X_Coordinate_Backward_Player_Predicate(double x) : x(x) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    double x;
};

// Matches players whose y is at least y, bound included.
class Y_Coordinate_Plus_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Y_Coordinate_Plus_Player_Predicate(double y) : y(y) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    double y;
};

// Matches players whose y is at most y, bound included.
class Y_Coordinate_Minus_Player_Predicate : public Player_Predicate_Entity {
public:
    explicit Y_Coordinate_Minus_Player_Predicate(double y) : y(y) {}
    bool evaluate(const Player_Reference& player) const override;

private:
    double y;
};
