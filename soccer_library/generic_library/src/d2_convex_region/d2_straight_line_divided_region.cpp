/*
 * Represents a half-plane as a boundary line, the sign of the line's signed distance that counts
 * as inside, and whether points on the line belong to it. Crossing and parallel queries are
 * answered by the boundary lines.
 */
#include "d2_convex_region/d2_straight_line_divided_region.h"

D2_Straight_Line_Divided_Region::D2_Straight_Line_Divided_Region(const D2_Straight_Line& line,
                                                                 bool side, bool include_boundary)
    : boundary_line(line), side(side), include_boundary(include_boundary) {}

// The side is true only where inside_point's signed distance is strictly positive, so a distance
// of exactly 0 gives side false, the negative side.
D2_Straight_Line_Divided_Region::D2_Straight_Line_Divided_Region(const D2_Straight_Line& line,
                                                                 const D2_Vector& inside_point,
                                                                 bool include_boundary)
    : boundary_line(line),
      side(line.signed_distance(inside_point) > 0.0),
      include_boundary(include_boundary) {}

bool D2_Straight_Line_Divided_Region::contains(const D2_Vector& point) const {
    // Every comparison with a NaN distance fails, so such a point is outside.
    const double distance = boundary_line.signed_distance(point);
    if (side) {
        // With the boundary included, a distance of exactly 0 passes; without it, that point fails
        // on either side.
        return include_boundary ? distance >= 0.0 : distance > 0.0;
    }
    return include_boundary ? distance <= 0.0 : distance < 0.0;
}

ref_count_ptr<const D2_Region_Entity> D2_Straight_Line_Divided_Region::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(new D2_Straight_Line_Divided_Region(*this));
}

const D2_Straight_Line& D2_Straight_Line_Divided_Region::line() const { return boundary_line; }

D2_Vector D2_Straight_Line_Divided_Region::cross_point(
    const D2_Straight_Line_Divided_Region& other) const {
    return boundary_line.cross_point(other.boundary_line);
}

bool D2_Straight_Line_Divided_Region::is_cross(const D2_Straight_Line_Divided_Region& other) const {
    return boundary_line.is_cross(other.boundary_line);
}
