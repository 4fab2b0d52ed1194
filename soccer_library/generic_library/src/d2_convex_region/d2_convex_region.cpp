/*
 * Keeps a convex region as a shared, reference-counted polygon and narrows it by one half-plane
 * per call. Every add_half_plane overload turns its arguments into a boundary line and a side, and
 * all of them end in add, which wraps the new half-plane and replaces the held polygon with a
 * fresh one built from the old polygon plus it. Queries forward to whichever polygon is current.
 * The old polygon is never changed, so a D2_Region taken from region() before an addition keeps
 * the shape it had then.
 */
#include "d2_convex_region/d2_convex_region.h"

// Starts from a polygon with no half-plane, which contains no point and is not closed, so area and
// center_of_gravity throw until half-planes bound it.
D2_Convex_Region::D2_Convex_Region() : composite(new D2_Composite_Straight_Line_Divided_Region()) {}

D2_Convex_Region::~D2_Convex_Region() = default;

void D2_Convex_Region::add(const D2_Straight_Line_Divided_Region* h) {
    // Wraps the newly allocated half-plane that every overload passes in a reference-counted
    // pointer, which the new polygon then shares.
    const D2_Composite_Straight_Line_Divided_Region::Half_Plane half_plane(h);
    // Builds a narrowed copy instead of changing the current polygon, so copies of this object
    // (the default copy shares composite) and regions from region() keep the old shape.
    composite = new D2_Composite_Straight_Line_Divided_Region(*composite, half_plane);
}

void D2_Convex_Region::add_half_plane(const D2_Straight_Line& line, bool side,
                                      bool include_boundary) {
    add(new D2_Straight_Line_Divided_Region(line, side, include_boundary));
}

void D2_Convex_Region::add_half_plane(const D2_Vector& point, const Angle& direction, bool side,
                                      bool include_boundary) {
    add_half_plane(D2_Straight_Line(point, direction), side, include_boundary);
}

void D2_Convex_Region::add_half_plane(const D2_Vector& p1, const D2_Vector& p2, bool side,
                                      bool include_boundary) {
    add_half_plane(D2_Straight_Line(p1, p2), side, include_boundary);
}

void D2_Convex_Region::add_half_plane(double a, double b, double c, bool side,
                                      bool include_boundary) {
    add_half_plane(D2_Straight_Line(a, b, c), side, include_boundary);
}

void D2_Convex_Region::add_half_plane(const D2_Straight_Line& line, const D2_Vector& inside_point,
                                      bool include_boundary) {
    add(new D2_Straight_Line_Divided_Region(line, inside_point, include_boundary));
}

void D2_Convex_Region::add_half_plane(const D2_Vector& point, const Angle& direction,
                                      const D2_Vector& inside_point, bool include_boundary) {
    add_half_plane(D2_Straight_Line(point, direction), inside_point, include_boundary);
}

void D2_Convex_Region::add_half_plane(const D2_Vector& p1, const D2_Vector& p2,
                                      const D2_Vector& inside_point, bool include_boundary) {
    add_half_plane(D2_Straight_Line(p1, p2), inside_point, include_boundary);
}

void D2_Convex_Region::add_half_plane(double a, double b, double c, const D2_Vector& inside_point,
                                      bool include_boundary) {
    add_half_plane(D2_Straight_Line(a, b, c), inside_point, include_boundary);
}

bool D2_Convex_Region::contains(const D2_Vector& point) const { return composite->contains(point); }

bool D2_Convex_Region::is_closed() const { return composite->is_closed(); }

double D2_Convex_Region::area() const { return composite->area(); }

D2_Vector D2_Convex_Region::center_of_gravity() const { return composite->center_of_gravity(); }

D2_Region D2_Convex_Region::region() const {
    // Shares the current polygon rather than copying it; a later addition replaces composite and
    // leaves this region as it was.
    return D2_Region(ref_count_ptr<const D2_Region_Entity>(composite));
}

std::vector<D2_Vector> D2_Convex_Region::corner_points() const {
    return composite->corner_points();
}
