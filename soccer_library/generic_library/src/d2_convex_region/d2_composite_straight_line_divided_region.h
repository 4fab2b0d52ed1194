#pragma once

#include <vector>

#include "d2_convex_region/d2_straight_line_divided_region.h"
#include "d2_region/d2_region.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

// The intersection of half-planes, built one half-plane at a time. Containment asks every
// half-plane added; the ring of corners gives the shape, its area and centre of gravity.
// Every addition builds a new object, so a polygon that was handed out never changes.
class D2_Composite_Straight_Line_Divided_Region : public D2_Region_Entity {
public:
    using Half_Plane = ref_count_ptr<const D2_Straight_Line_Divided_Region>;

    // One corner of the boundary ring; the following corner is the next element of the ring,
    // the last one's is the first. While the region is unbounded, the ring also runs through
    // corners at infinity: their point is the unit direction in which the boundary leaves,
    // and the edge between two such corners lies at infinity and has no half-plane.
    struct Cross_Point {
        D2_Vector point;
        bool at_infinity = false;
        // The half-plane whose boundary carries the edge to the following corner.
        Half_Plane next_line;
        // The half-plane whose boundary carries the edge from the preceding corner.
        Half_Plane previous_line;
    };

    // Open, without corners or half-planes; it contains no point.
    D2_Composite_Straight_Line_Divided_Region();
    // A copy of base narrowed by h; base stays as it is.
    D2_Composite_Straight_Line_Divided_Region(const D2_Composite_Straight_Line_Divided_Region& base,
                                              const Half_Plane& h);
    D2_Composite_Straight_Line_Divided_Region(
        const D2_Composite_Straight_Line_Divided_Region& other) = default;

    // With a half-plane: the polygon narrowed by a copy of it.
    D2_Region intersection(const D2_Region& other) const override;
    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;
    // Throw D2_Region::Cannot_Calculate unless the polygon is closed.
    D2_Vector center_of_gravity() const override;
    double area() const override;
    // Bounded and not empty.
    virtual bool is_closed() const;

    // The corners that are points of the plane, in ring order.
    std::vector<D2_Vector> corner_points() const;
    const std::vector<Cross_Point>& cross_points() const { return cross_point_set; }

private:
    enum Parallel_Relation { Keep_Old, Keep_New, Keep_Both, Keep_None };

    void add(const Half_Plane& h);
    // Cuts the ring of corners with h.
    void add_constructor_closed_cut_off(const Half_Plane& h);
    void add_to_half_plane(const Half_Plane& h);
    void add_to_strip(const Half_Plane& h);
    void open_wedge(const Half_Plane& first, const Half_Plane& second, const D2_Vector& corner);
    void open_half_strip(const Half_Plane& h, const D2_Vector& first_corner,
                         const D2_Vector& second_corner);
    void make_empty();
    static Parallel_Relation parallel_relation(const D2_Straight_Line_Divided_Region& old_half,
                                               const D2_Straight_Line_Divided_Region& new_half);

    bool closed;
    std::vector<Cross_Point> cross_point_set;
    // Every half-plane added, so that containment is exact whatever the corners say.
    std::vector<Half_Plane> half_plane_set;
    // The boundaries of a region without corners: one half-plane, or two parallel ones
    // facing each other (a strip).
    std::vector<Half_Plane> parallel_boundary_set;
    // Once the half-planes leave no common point, no further half-plane brings one back.
    bool empty;
};
