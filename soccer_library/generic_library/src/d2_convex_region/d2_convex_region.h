#pragma once

#include <vector>

#include "d2_convex_region/d2_composite_straight_line_divided_region.h"
#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

// Builds a convex region one half-plane at a time. Each addition makes a new polygon, so
// regions handed out before keep their shape.
class D2_Convex_Region {
public:
    // No half-plane yet: open, and it contains no point.
    D2_Convex_Region();
    D2_Convex_Region(const D2_Convex_Region& other) = default;
    D2_Convex_Region& operator=(const D2_Convex_Region& other) = default;
    ~D2_Convex_Region();

    // side true: where the line's signed distance is positive.
    void add_half_plane(const D2_Straight_Line& line, bool side, bool include_boundary);
    void add_half_plane(const D2_Vector& point, const Angle& direction, bool side,
                        bool include_boundary);
    // The line from p1 toward p2.
    void add_half_plane(const D2_Vector& p1, const D2_Vector& p2, bool side, bool include_boundary);
    void add_half_plane(double a, double b, double c, bool side, bool include_boundary);

    // The side is that of inside_point; a point on the line gives the negative side.
    void add_half_plane(const D2_Straight_Line& line, const D2_Vector& inside_point,
                        bool include_boundary);
    void add_half_plane(const D2_Vector& point, const Angle& direction,
                        const D2_Vector& inside_point, bool include_boundary);
    void add_half_plane(const D2_Vector& p1, const D2_Vector& p2, const D2_Vector& inside_point,
                        bool include_boundary);
    void add_half_plane(double a, double b, double c, const D2_Vector& inside_point,
                        bool include_boundary);

    bool contains(const D2_Vector& point) const;
    bool is_closed() const;
    // Throw D2_Region::Cannot_Calculate unless the region is closed.
    double area() const;
    D2_Vector center_of_gravity() const;
    // A region sharing the current polygon.
    D2_Region region() const;
    // The corners in ring order.
    std::vector<D2_Vector> corner_points() const;

private:
    void add(const D2_Straight_Line_Divided_Region* h);

    ref_count_ptr<D2_Composite_Straight_Line_Divided_Region> composite;
};
