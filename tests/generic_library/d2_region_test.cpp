/*
 * Unit tests for the two-dimensional region library, written with GoogleTest. They check that the
 * default and universal regions are shared single objects, and that set operations on them either
 * return an operand's own shape or a fresh empty or universal shape. They also check that a point
 * region matches only its exact coordinates, and that composite regions ask their operands lazily
 * and keep them alive through reference counting. A counting test shape records each contains call
 * and each destruction in integers owned by the test, so evaluation order and lifetimes can be
 * observed.
 */
#include "d2_region/d2_region.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tells which concrete shape an operation produced by checking the dynamic type of the region's
// entity, without relying on what the shape contains.
template <typename Shape>
bool holds(const D2_Region& region) {
    return dynamic_cast<const Shape*>(region.entity().get()) != nullptr;
}

// A shape that counts how often it is asked and how often it is destroyed.
class Counting_Region : public D2_Region_Entity {
public:
    // The counters belong to the caller and must outlive every copy, because both contains and the
    // destructor write through these pointers.
    Counting_Region(bool answer, int* asked, int* destroyed)
        : answer(answer), asked(asked), destroyed(destroyed) {}
    // The defaulted copy shares the same counters, so a clone's destruction is also counted in
    // destroyed.
    Counting_Region(const Counting_Region& other) = default;
    ~Counting_Region() override { ++*destroyed; }
    bool contains(const D2_Vector&) const override {
        ++*asked;
        return answer;
    }
    // Each clone is a new object, so a test that counts destructions sees one extra destruction
    // per clone taken.
    ref_count_ptr<const D2_Region_Entity> clone() const override {
        return ref_count_ptr<const D2_Region_Entity>(new Counting_Region(*this));
    }

private:
    bool answer;
    int* asked;
    int* destroyed;
};

// Wraps a fresh counting shape in a region; the region's reference count then decides when the
// shape is destroyed.
D2_Region counting(bool answer, int* asked, int* destroyed) {
    return D2_Region(
        ref_count_ptr<const D2_Region_Entity>(new Counting_Region(answer, asked, destroyed)));
}

}  // namespace

TEST(D2_Region, DefaultRegionIsTheSharedEmptyShape) {
    const D2_Region region;
    EXPECT_EQ(region.entity().get(), D2_Region::empty_region().entity().get());
    EXPECT_TRUE(holds<D2_Empty_Region>(region));
    EXPECT_FALSE(region.contains(0, 0));
    EXPECT_FALSE(region.contains(xy(1e300, -5)));
    EXPECT_THROW(region.area(), D2_Region::Cannot_Calculate);
    EXPECT_THROW(region.center_of_gravity(), D2_Region::Cannot_Calculate);
}

TEST(D2_Region, UniversalContainsEveryPointAndItsComplementNone) {
    const D2_Region universal = D2_Region::universal_region();
    EXPECT_EQ(universal.entity().get(), D2_Region::universal_region().entity().get());
    const D2_Region complement = universal.complement();
    for (const D2_Vector& p : {xy(0, 0), xy(-1e9, 3.5), xy(1e-300, 7)}) {
        EXPECT_TRUE(universal.contains(p));
        EXPECT_FALSE(complement.contains(p));
    }
    EXPECT_THROW(universal.area(), D2_Region::Cannot_Calculate);
}

TEST(D2_Region, SetOperationsOfEmptyAndUniversal) {
    const D2_Region empty = D2_Region::empty_region();
    const D2_Region universal = D2_Region::universal_region();
    const D2_Region other(xy(1, 2));
    const D2_Region_Entity* other_shape = other.entity().get();
    struct Case {
        std::string name;
        D2_Region result;
        // Null when the result is a fresh shape of the kind below.
        const D2_Region_Entity* shared_shape;
        bool fresh_empty;
    };
    // A non-null shared_shape means the result must be that exact object, as with empty or other
    // giving back other's own entity. Otherwise fresh_empty picks which kind of new shape is
    // expected.
    const Case cases[] = {
        {"empty and other", empty.intersection(other), nullptr, true},
        {"empty or other", empty.union_region(other), other_shape, false},
        {"not empty", empty.complement(), nullptr, false},
        {"universal and other", universal.intersection(other), other_shape, false},
        {"universal or other", universal.union_region(other), nullptr, false},
        {"not universal", universal.complement(), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shared_shape != nullptr) {
            EXPECT_EQ(c.result.entity().get(), c.shared_shape);
            continue;
        }
        // Fresh results must be new objects, not the shared empty or universal singletons.
        EXPECT_NE(c.result.entity().get(), empty.entity().get());
        EXPECT_NE(c.result.entity().get(), universal.entity().get());
        if (c.fresh_empty) {
            EXPECT_TRUE(holds<D2_Empty_Region>(c.result));
            EXPECT_FALSE(c.result.contains(1, 2));
        } else {
            EXPECT_TRUE(holds<D2_Universal_Region>(c.result));
            EXPECT_TRUE(c.result.contains(1, 2));
        }
    }
}

TEST(D2_Point, ContainsOnlyItsExactCoordinates) {
    const D2_Vector p = xy(3.25, -1.5);
    const D2_Region region(p);
    EXPECT_TRUE(region.contains(p));
    EXPECT_FALSE(region.contains(3.25 + 1e-12, -1.5));
    EXPECT_FALSE(region.contains(3.25, -1.5 - 1e-12));
    EXPECT_EQ(region.area(), 0.0);
    const D2_Vector centre = region.center_of_gravity();
    EXPECT_EQ(centre.x(), 3.25);
    EXPECT_EQ(centre.y(), -1.5);
}

TEST(D2_Point, TinyDistinctOffsetIsStillOutside) {
    // The square of this offset underflows to zero.
    const D2_Region origin(xy(0, 0));
    // 1e-200 squared is 1e-400, far below the smallest double, so a check based only on squared
    // distance would wrongly report this point as inside.
    EXPECT_FALSE(origin.contains(1e-200, 0));
    EXPECT_FALSE(origin.contains(0, -1e-170));
    // Negative zero compares equal to zero, so this counts as the exact point.
    EXPECT_TRUE(origin.contains(-0.0, 0.0));
}

TEST(D2_Point, SetOperationsOfPoints) {
    const D2_Vector p = xy(1, 1);
    const D2_Vector q = xy(2, -1);
    const D2_Region point_p(p);
    const D2_Region point_q(q);

    const D2_Region disjoint = point_p.intersection(point_q);
    // Two distinct points do not collapse to the empty shape; their intersection stays a composite
    // that simply contains neither point.
    EXPECT_TRUE(holds<D2_Composite_Region>(disjoint));
    EXPECT_FALSE(disjoint.contains(p));
    EXPECT_FALSE(disjoint.contains(q));
    EXPECT_TRUE(point_p.intersection(D2_Region(p)).contains(p));

    const D2_Region both = point_p.union_region(point_q);
    EXPECT_TRUE(both.contains(p));
    EXPECT_TRUE(both.contains(q));
    EXPECT_FALSE(both.contains(1.5, 0));

    const D2_Region all_but_p = point_p.complement();
    EXPECT_FALSE(all_but_p.contains(p));
    EXPECT_TRUE(all_but_p.contains(q));
    EXPECT_THROW(all_but_p.area(), D2_Region::Cannot_Calculate);
}

TEST(D2_Composite_Region, AsksEachOperandOnceInOrder) {
    struct Case {
        std::string name;
        int operation;
        int operand_count;
        bool first_answer;
        bool second_answer;
        bool expected;
        int expected_asks;
    };
    // expected_asks records short-circuiting. Intersection stops at the first operand that
    // refuses, and union stops at the first that contains. A complement with two operands, or the
    // unknown operation 7, answers false without asking any operand.
    const Case cases[] = {
        {"both contain", D2_Composite_Region::Intersection, 2, true, true, true, 2},
        {"first refuses", D2_Composite_Region::Intersection, 2, false, true, false, 1},
        {"single operand intersection", D2_Composite_Region::Intersection, 1, true, true, true, 1},
        {"both refuse", D2_Composite_Region::Union, 2, false, false, false, 2},
        {"second contains", D2_Composite_Region::Union, 2, false, true, true, 2},
        {"first contains", D2_Composite_Region::Union, 2, true, false, true, 1},
        {"complement of one", D2_Composite_Region::Complement, 1, true, true, false, 1},
        {"complement of none", D2_Composite_Region::Complement, 1, false, false, true, 1},
        {"complement of two", D2_Composite_Region::Complement, 2, false, false, false, 0},
        {"unknown operation", 7, 2, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        int destroyed = 0;
        {
            const D2_Region first = counting(c.first_answer, &asked, &destroyed);
            const D2_Region second = counting(c.second_answer, &asked, &destroyed);
            const D2_Composite_Region composite =
                c.operand_count == 1 ? D2_Composite_Region(c.operation, first)
                                     : D2_Composite_Region(c.operation, first, second);
            EXPECT_EQ(composite.contains(xy(0, 0)), c.expected);
            EXPECT_EQ(asked, c.expected_asks);
        }
        // Exactly two destructions show that building the composite made no lasting extra copies
        // of the counting shapes.
        EXPECT_EQ(destroyed, 2);
    }
}

TEST(D2_Composite_Region, KeepsItsOperandsAlive) {
    int asked = 0;
    int destroyed = 0;
    D2_Region composite;
    {
        const D2_Region inside = counting(true, &asked, &destroyed);
        const D2_Region outside = counting(false, &asked, &destroyed);
        composite = inside.union_region(outside).intersection(D2_Region::universal_region());
    }
    // The left operand of the union was cloned; the right one is shared and still alive.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(composite.contains(0, 0));
    // Releasing the last handle frees the composite chain, destroying the clone and the shared
    // right operand, which takes the count from 1 to 3.
    composite = D2_Region();
    EXPECT_EQ(destroyed, 3);
}

TEST(D2_Composite_Region, CloneAnswersAfterTheOriginalIsGone) {
    D2_Region copy;
    {
        const D2_Region original = D2_Region(xy(1, 1)).union_region(D2_Region(xy(2, 2)));
        // The region is built from a reference to the entity, and the test expects a distinct
        // object that still answers correctly once the original is gone.
        copy = D2_Region(*original.entity());
        EXPECT_NE(copy.entity().get(), original.entity().get());
    }
    EXPECT_TRUE(copy.contains(1, 1));
    EXPECT_TRUE(copy.contains(2, 2));
    EXPECT_FALSE(copy.contains(1.5, 1.5));
}

TEST(D2_Region, AssignmentSharesAndReleases) {
    int asked = 0;
    int destroyed = 0;
    D2_Region held = counting(true, &asked, &destroyed);
    // Copying a region shares the entity, so both handles must point at the same object.
    D2_Region other = held;
    EXPECT_EQ(other.entity().get(), held.entity().get());
    // Self-assignment must not drop the only reference held by this handle, or the shape would be
    // destroyed here.
    held = held;  // NOLINT: self-assignment is the case under test
    held = D2_Region::universal_region();
    // Reassigning held leaves the shape alive, because other still refers to it.
    EXPECT_EQ(destroyed, 0);
    other = D2_Region();
    // Releasing the last handle destroys the shape exactly once.
    EXPECT_EQ(destroyed, 1);
}
