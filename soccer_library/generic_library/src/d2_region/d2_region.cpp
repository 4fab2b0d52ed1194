/*
 * Implements regions as values that share an immutable, reference-counted shape, with every
 * operation handed to the shape. The generic shape answers intersection, union and complement by
 * wrapping a clone of itself and the operand in a composite, which tests containment through its
 * operands. Empty and universal shapes short-circuit these operations, and area and centre of
 * gravity throw unless a shape overrides them. A default region shares one empty shape that is
 * built at program start.
 */
#include "d2_region/d2_region.h"

namespace {

// The shared empty and universal shapes, built before any region that uses them and
// released after it (universal first, since it was built last).
struct Static_Regions {
    D2_Region empty{ref_count_ptr<const D2_Region_Entity>(new D2_Empty_Region())};
    D2_Region universal{ref_count_ptr<const D2_Region_Entity>(new D2_Universal_Region())};
};

const Static_Regions& static_regions() {
    // A function-local static is built on its first call, so an object in another file that needs
    // these shapes during its own start-up still finds them built.
    static const Static_Regions regions;
    return regions;
}

// Builds them at program start rather than at the first use.
const Static_Regions& static_regions_at_start = static_regions();

// Takes over a newly allocated shape; each caller passes the result of new.
D2_Region region_of(const D2_Region_Entity* shape) {
    return D2_Region(ref_count_ptr<const D2_Region_Entity>(shape));
}

}  // namespace

// D2_Region

D2_Region::D2_Region() : shape(static_regions().empty.shape) {}

// Copies only the pointer, so both regions use the same shape.
D2_Region::D2_Region(const D2_Region& other) : shape(other.shape) {}

D2_Region::D2_Region(const ref_count_ptr<const D2_Region_Entity>& shape) : shape(shape) {}

// Holds a clone, so the region never shares the caller's shape object.
D2_Region::D2_Region(const D2_Region_Entity& shape) : shape(shape.clone()) {}

// A region of one point, whose area is 0.
D2_Region::D2_Region(const D2_Vector& point) : shape(new D2_Point(point)) {}

D2_Region& D2_Region::operator=(const D2_Region& other) {
    shape = other.shape;
    return *this;
}

D2_Region::~D2_Region() = default;

// Returns a region sharing the single empty shape rather than a new one.
D2_Region D2_Region::empty_region() { return static_regions().empty; }

D2_Region D2_Region::universal_region() { return static_regions().universal; }

D2_Region D2_Region::intersection(const D2_Region& other) const {
    // The left operand's shape chooses the result: a composite polygon given a half-plane narrows
    // itself, while shapes that do not override intersection build a composite.
    return shape->intersection(other);
}

D2_Region D2_Region::union_region(const D2_Region& other) const {
    return shape->union_region(other);
}

D2_Region D2_Region::complement() const { return shape->complement(); }

bool D2_Region::contains(const D2_Vector& point) const { return shape->contains(point); }

bool D2_Region::contains(double x, double y) const {
    return shape->contains(D2_Vector(D2_Vector::XY, x, y));
}

D2_Vector D2_Region::center_of_gravity() const { return shape->center_of_gravity(); }

double D2_Region::area() const { return shape->area(); }

// D2_Region_Entity

D2_Region D2_Region_Entity::composite_intersection(const D2_Region& other) const {
    // Clones this shape for the composite's first operand; other is kept as given and goes on
    // sharing its shape.
    return region_of(
        new D2_Composite_Region(D2_Composite_Region::Intersection, D2_Region(clone()), other));
}

D2_Region D2_Region_Entity::composite_union(const D2_Region& other) const {
    return region_of(
        new D2_Composite_Region(D2_Composite_Region::Union, D2_Region(clone()), other));
}

D2_Region D2_Region_Entity::composite_complement() const {
    return region_of(new D2_Composite_Region(D2_Composite_Region::Complement, D2_Region(clone())));
}

D2_Region D2_Region_Entity::intersection(const D2_Region& other) const {
    return composite_intersection(other);
}

D2_Region D2_Region_Entity::union_region(const D2_Region& other) const {
    return composite_union(other);
}

D2_Region D2_Region_Entity::complement() const { return composite_complement(); }

// Shapes that do not override these two have neither a centre of gravity nor an area.
D2_Vector D2_Region_Entity::center_of_gravity() const { throw D2_Region::Cannot_Calculate(); }

double D2_Region_Entity::area() const { throw D2_Region::Cannot_Calculate(); }

// D2_Empty_Region

D2_Region D2_Empty_Region::intersection(const D2_Region&) const {
    // A new empty shape whatever the operand is.
    return region_of(new D2_Empty_Region());
}

// The union with nothing is the operand itself, sharing its shape.
D2_Region D2_Empty_Region::union_region(const D2_Region& other) const { return other; }

D2_Region D2_Empty_Region::complement() const { return region_of(new D2_Universal_Region()); }

bool D2_Empty_Region::contains(const D2_Vector&) const { return false; }

ref_count_ptr<const D2_Region_Entity> D2_Empty_Region::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(new D2_Empty_Region());
}

// D2_Universal_Region

D2_Region D2_Universal_Region::intersection(const D2_Region& other) const { return other; }

D2_Region D2_Universal_Region::union_region(const D2_Region&) const {
    return region_of(new D2_Universal_Region());
}

D2_Region D2_Universal_Region::complement() const { return region_of(new D2_Empty_Region()); }

bool D2_Universal_Region::contains(const D2_Vector&) const { return true; }

ref_count_ptr<const D2_Region_Entity> D2_Universal_Region::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(new D2_Universal_Region());
}

// D2_Composite_Region

D2_Composite_Region::D2_Composite_Region(int operation, const D2_Region& a)
    : operation(operation), operands{a} {}

D2_Composite_Region::D2_Composite_Region(int operation, const D2_Region& a, const D2_Region& b)
    : operation(operation), operands{a, b} {}

D2_Region D2_Composite_Region::intersection(const D2_Region& other) const {
    return composite_intersection(other);
}

D2_Region D2_Composite_Region::union_region(const D2_Region& other) const {
    return composite_union(other);
}

D2_Region D2_Composite_Region::complement() const { return composite_complement(); }

bool D2_Composite_Region::contains(const D2_Vector& point) const {
    switch (operation) {
        case Intersection:
            // An intersection with no operands contains no point rather than every point.
            if (operands.empty()) {
                return false;
            }
            for (const D2_Region& operand : operands) {
                if (!operand.contains(point)) {
                    return false;
                }
            }
            return true;
        case Union:
            for (const D2_Region& operand : operands) {
                if (operand.contains(point)) {
                    return true;
                }
            }
            return false;
        case Complement:
            // A complement with other than exactly one operand contains no point.
            return operands.size() == 1 && !operands.front().contains(point);
        default:
            // An operation value outside the three known ones contains no point.
            return false;
    }
}

ref_count_ptr<const D2_Region_Entity> D2_Composite_Region::clone() const {
    // Copies the operation and the operand regions, which keep sharing their shapes.
    D2_Composite_Region* copy = new D2_Composite_Region(*this);
    return ref_count_ptr<const D2_Region_Entity>(copy);
}

// D2_Point

D2_Point::D2_Point(const D2_Vector& point) : position(point) {}

bool D2_Point::contains(const D2_Vector& point) const {
    // Coordinates are compared rather than the length of the difference, whose square
    // underflows to 0 for distinct points closer than about 1e-154.
    const D2_Vector difference = point - position;
    return difference.x() == 0.0 && difference.y() == 0.0;
}

ref_count_ptr<const D2_Region_Entity> D2_Point::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(new D2_Point(position));
}

// A point is its own centre of gravity, and its area is 0.
D2_Vector D2_Point::center_of_gravity() const { return position; }

double D2_Point::area() const { return 0.0; }

D2_Vector D2_Point::point() const { return position; }
