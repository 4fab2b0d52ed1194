/*
 * Checks ref_count_ptr, a shared-ownership pointer whose lone owner made from a raw pointer has no
 * counter and reports use_count 1, while its first copy creates a counter at 2. Handles of
 * derived, base and const types share one counter. Assigning a raw pointer leaves the old sharers
 * and owns the new object alone. The last handle to let go destroys the object exactly once, and
 * char buffers are freed as arrays.
 */
#include "ref_count_ptr/ref_count_ptr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Counts how often objects of the test were destroyed.
struct Tracked {
    // destroyed points to a counter the test owns, so destructions stay visible after the object
    // is gone.
    explicit Tracked(int* destroyed_count) : destroyed(destroyed_count) {}
    // Virtual so that deleting through a Tracked handle also runs the Derived_Tracked destructor,
    // which the derived test counts.
    virtual ~Tracked() { ++*destroyed; }
    int* destroyed;
};

struct Derived_Tracked : Tracked {
    Derived_Tracked(int* destroyed_count, int* derived_count)
        : Tracked(destroyed_count), derived_destroyed(derived_count) {}
    ~Derived_Tracked() override { ++*derived_destroyed; }
    int* derived_destroyed;
};

}  // namespace

TEST(Ref_Count_Ptr, CopyOfEmptyHandleStaysEmpty) {
    ref_count_ptr<Tracked> empty;
    ref_count_ptr<Tracked> copy(empty);
    EXPECT_TRUE(copy.is_null());
    EXPECT_FALSE(copy.has_counter());
    EXPECT_FALSE(empty.has_counter());
    ref_count_ptr<const Tracked> converted(empty);
    // An empty handle converted to const Tracked is still false in a boolean context.
    EXPECT_FALSE(converted);
}

TEST(Ref_Count_Ptr, SharedObjectIsDestroyedExactlyOnceByTheLastHandle) {
    int destroyed = 0;
    {
        ref_count_ptr<Tracked> first(new Tracked(&destroyed));
        EXPECT_FALSE(first.has_counter());
        EXPECT_EQ(first.use_count(), 1);
        {
            ref_count_ptr<Tracked> second(first);
            EXPECT_TRUE(first.has_counter());
            EXPECT_EQ(first.use_count(), 2);
            EXPECT_EQ(second.get(), first.get());
        }
        // Destroying the copy brings the count back to 1 without destroying the object.
        EXPECT_EQ(first.use_count(), 1);
        EXPECT_EQ(destroyed, 0);
        // A counter that went back to 1 counts up again.
        ref_count_ptr<Tracked> third(first);
        EXPECT_EQ(third.use_count(), 2);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref_Count_Ptr, AssignmentBetweenSharersChangesNothing) {
    int destroyed = 0;
    ref_count_ptr<Tracked> first(new Tracked(&destroyed));
    ref_count_ptr<Tracked> second(first);
    // Self-assignment, and assignment from a handle sharing the same counter, must leave the count
    // at 2 and destroy nothing.
    first = first;  // NOLINT: self-assignment is the case under test
    second = first;
    EXPECT_EQ(first.use_count(), 2);
    EXPECT_EQ(destroyed, 0);

    ref_count_ptr<Tracked> empty;
    ref_count_ptr<Tracked> other_empty;
    empty = other_empty;
    EXPECT_FALSE(empty.has_counter());
}

TEST(Ref_Count_Ptr, AssigningEmptyToSoleOwnerDestroys) {
    int destroyed = 0;
    ref_count_ptr<Tracked> owner(new Tracked(&destroyed));
    owner = ref_count_ptr<Tracked>();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(owner.is_null());
}

TEST(Ref_Count_Ptr, RawAssignmentLeavesSharersAndOwnsAlone) {
    int old_destroyed = 0;
    int new_destroyed = 0;
    ref_count_ptr<Tracked> first(new Tracked(&old_destroyed));
    ref_count_ptr<Tracked> second(first);
    second = new Tracked(&new_destroyed);
    // Raw assignment takes second out of the shared counter, so first is the sole owner with count
    // 1 and the new object starts without a counter.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_FALSE(second.has_counter());
    EXPECT_EQ(old_destroyed, 0);
    // Handing back the pointer it already holds must not free it.
    second = second.get();
    EXPECT_EQ(new_destroyed, 0);
    // Assigning nullptr to the sole owner frees its object.
    second = nullptr;
    EXPECT_EQ(new_destroyed, 1);
    first = nullptr;
    EXPECT_EQ(old_destroyed, 1);
}

TEST(Ref_Count_Ptr, DerivedAndBaseShareOneCounter) {
    int destroyed = 0;
    int derived_destroyed = 0;
    {
        ref_count_ptr<Derived_Tracked> derived(new Derived_Tracked(&destroyed, &derived_destroyed));
        ref_count_ptr<Tracked> base(derived);
        ref_count_ptr<const Tracked> const_base;
        const_base = base;
        EXPECT_EQ(derived.use_count(), 3);
        EXPECT_EQ(base.get(), derived.get());
        EXPECT_TRUE(const_base == derived);
        // With derived and base reset, const_base alone keeps the object alive, and both
        // destructors run once at the end of the scope.
        derived = nullptr;
        base = nullptr;
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(const_base.use_count(), 1);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(derived_destroyed, 1);
}

TEST(Ref_Count_Ptr, ByteBufferIsFreedAsArray) {
    // The sanitizer reports a mismatched delete should the array be freed as one char.
    ref_count_ptr<char> buffer(new char[16]);
    std::strcpy(buffer.get(), "datagram");
    ref_count_ptr<char> copy(buffer);
    // Replacing the array held by buffer leaves copy as the only holder of the 16-byte one, whose
    // text stays intact.
    buffer = new char[4];
    EXPECT_EQ(std::string(copy.get()), "datagram");
    // Converting to const char joins the counter of copy, so the count is 2.
    ref_count_ptr<const char> shared(copy);
    EXPECT_EQ(shared.use_count(), 2);
}
