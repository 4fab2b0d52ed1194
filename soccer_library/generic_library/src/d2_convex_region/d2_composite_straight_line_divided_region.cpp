#include "d2_convex_region/d2_composite_straight_line_divided_region.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using Cross_Point = D2_Composite_Straight_Line_Divided_Region::Cross_Point;
using Half_Plane = D2_Composite_Straight_Line_Divided_Region::Half_Plane;

double side_sign(const D2_Straight_Line_Divided_Region& h) {
    return h.positive_side() ? 1.0 : -1.0;
}

D2_Straight_Line with_unit_normal(const D2_Straight_Line& line) {
    const double length = std::hypot(line.a(), line.b());
    return D2_Straight_Line(line.a() / length, line.b() / length, line.c() / length);
}

// Directions closer than this to a boundary's direction count as parallel to it, as lines
// whose unit normals give a determinant below the parallel threshold do.
constexpr double parallel_threshold = 1e-15;

// Corners closer than this, relative to the size of the numbers involved, to a boundary
// count as lying on it, so that rounding cannot put a corner that was built on one line on
// either side of a coincident line.
constexpr double relative_on_line = 1e-12;

double on_line_tolerance(const D2_Vector& point, const D2_Straight_Line& unit_line) {
    return relative_on_line *
           (1.0 + std::fabs(point.x()) + std::fabs(point.y()) + std::fabs(unit_line.c()));
}

// How far inside h a corner lies, measured with h's unit normal: positive inside, negative
// outside, exactly 0 on the boundary. For a corner at infinity, how steeply its direction
// leads into h; 0 along the boundary, where the region still reaches infinity.
double inward_value(const D2_Straight_Line_Divided_Region& h, const Cross_Point& corner) {
    const D2_Straight_Line unit_line = with_unit_normal(h.line());
    const D2_Vector& p = corner.point;
    double value = side_sign(h) * (unit_line.a() * p.x() + unit_line.b() * p.y());
    double tolerance = parallel_threshold;
    if (!corner.at_infinity) {
        value += side_sign(h) * unit_line.c();
        tolerance = on_line_tolerance(p, unit_line);
    }
    return std::fabs(value) <= tolerance ? 0.0 : value;
}

// A line with a = b = 0, or with a non-finite coefficient, holds every point or none.
bool is_degenerate(const D2_Straight_Line& line) {
    return (line.a() == 0.0 && line.b() == 0.0) || !std::isfinite(line.a()) ||
           !std::isfinite(line.b()) || !std::isfinite(line.c());
}

// Unit vector along the line.
D2_Vector unit_direction(const D2_Straight_Line& line) {
    const double length = std::hypot(line.a(), line.b());
    return D2_Vector(D2_Vector::XY, line.b() / length, -line.a() / length);
}

bool is_finite(const D2_Vector& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// The crossing of two lines, unless they are parallel. Parallel is judged with unit
// normals, so that lines of tiny or huge coefficients are judged by their directions; the
// crossing itself comes from the coefficients as given whenever they allow it.
bool find_crossing(const D2_Straight_Line& first, const D2_Straight_Line& second,
                   D2_Vector& crossing) {
    const D2_Straight_Line unit_first = with_unit_normal(first);
    const D2_Straight_Line unit_second = with_unit_normal(second);
    if (!unit_first.is_cross(unit_second)) {
        return false;
    }
    if (first.is_cross(second)) {
        crossing = first.cross_point(second);
        if (is_finite(crossing)) {
            return true;
        }
    }
    crossing = unit_first.cross_point(unit_second);
    return is_finite(crossing);
}

// The direction along the line of `along` that leads into h.
D2_Vector direction_into(const D2_Straight_Line& along, const D2_Straight_Line_Divided_Region& h) {
    Cross_Point corner;
    corner.point = unit_direction(along);
    corner.at_infinity = true;
    if (inward_value(h, corner) < 0.0) {
        corner.point = -corner.point;
    }
    return corner.point;
}

Cross_Point corner_at(const D2_Vector& point, bool at_infinity) {
    Cross_Point corner;
    corner.point = point;
    corner.at_infinity = at_infinity;
    return corner;
}

// The point where the edge between an inside and an outside corner meets h's boundary.
Cross_Point edge_crossing(const D2_Straight_Line_Divided_Region& h, const Cross_Point& inside,
                          const Cross_Point& outside, const Half_Plane& edge) {
    const double inside_value = inward_value(h, inside);
    const double outside_value = inward_value(h, outside);
    if (inside_value == 0.0) {
        return corner_at(inside.point, inside.at_infinity);
    }
    if (edge) {
        D2_Vector crossing;
        if (find_crossing(h.line(), edge->line(), crossing)) {
            return corner_at(crossing, false);
        }
    }
    // The edge at infinity, or an edge (almost) parallel to h: weigh the two corners in
    // homogeneous coordinates, where a corner at infinity has weight 0.
    const double inside_weight = -outside_value;
    const double outside_weight = inside_value;
    const double x = outside_weight * outside.point.x() + inside_weight * inside.point.x();
    const double y = outside_weight * outside.point.y() + inside_weight * inside.point.y();
    const double w =
        (outside.at_infinity ? 0.0 : outside_weight) + (inside.at_infinity ? 0.0 : inside_weight);
    if (w > 0.0) {
        const D2_Vector crossing(D2_Vector::XY, x / w, y / w);
        if (is_finite(crossing)) {
            return corner_at(crossing, false);
        }
    } else if (inside.at_infinity && outside.at_infinity) {
        // Exactly along h's boundary, on the side the weighted direction points to.
        D2_Vector along = unit_direction(h.line());
        if (along.x() * x + along.y() * y < 0.0) {
            along = -along;
        }
        return corner_at(along, true);
    }
    return corner_at(inside.point, inside.at_infinity);
}

bool same_place(const Cross_Point& first, const Cross_Point& second) {
    return first.at_infinity == second.at_infinity && first.point.x() == second.point.x() &&
           first.point.y() == second.point.y();
}

// Merges neighbours of the ring that lie on the same place into one corner, which keeps
// the edge arriving at the first of them and the edge leaving the last.
void remove_repeated_corners(std::vector<Cross_Point>& ring) {
    std::vector<Cross_Point> merged;
    merged.reserve(ring.size());
    for (const Cross_Point& corner : ring) {
        if (!merged.empty() && same_place(merged.back(), corner)) {
            merged.back().next_line = corner.next_line;
        } else {
            merged.push_back(corner);
        }
    }
    while (merged.size() > 1 && same_place(merged.back(), merged.front())) {
        merged.front().previous_line = merged.back().previous_line;
        merged.pop_back();
    }
    ring.swap(merged);
}

}  // namespace

D2_Composite_Straight_Line_Divided_Region::D2_Composite_Straight_Line_Divided_Region()
    : closed(false), empty(false) {}

D2_Composite_Straight_Line_Divided_Region::D2_Composite_Straight_Line_Divided_Region(
    const D2_Composite_Straight_Line_Divided_Region& base, const Half_Plane& h)
    : D2_Composite_Straight_Line_Divided_Region(base) {
    add(h);
}

void D2_Composite_Straight_Line_Divided_Region::add(const Half_Plane& h) {
    half_plane_set.push_back(h);
    if (empty) {
        return;
    }
    if (is_degenerate(h->line())) {
        if (!h->contains(D2_Vector())) {
            make_empty();
        }
        return;
    }
    if (!cross_point_set.empty()) {
        add_constructor_closed_cut_off(h);
    } else if (parallel_boundary_set.empty()) {
        parallel_boundary_set.push_back(h);
    } else if (parallel_boundary_set.size() == 1) {
        add_to_half_plane(h);
    } else {
        add_to_strip(h);
    }
}

void D2_Composite_Straight_Line_Divided_Region::add_to_half_plane(const Half_Plane& h) {
    const Half_Plane first = parallel_boundary_set.front();
    D2_Vector corner;
    if (find_crossing(first->line(), h->line(), corner)) {
        open_wedge(first, h, corner);
        return;
    }
    switch (parallel_relation(*first, *h)) {
        case Keep_Old:
            break;
        case Keep_New:
            parallel_boundary_set.front() = h;
            break;
        case Keep_Both:
            parallel_boundary_set.push_back(h);
            break;
        case Keep_None:
            make_empty();
            break;
    }
}

void D2_Composite_Straight_Line_Divided_Region::add_to_strip(const Half_Plane& h) {
    D2_Vector first_corner;
    D2_Vector second_corner;
    if (find_crossing(h->line(), parallel_boundary_set[0]->line(), first_corner) &&
        find_crossing(h->line(), parallel_boundary_set[1]->line(), second_corner)) {
        open_half_strip(h, first_corner, second_corner);
        return;
    }
    const Parallel_Relation first = parallel_relation(*parallel_boundary_set[0], *h);
    const Parallel_Relation second = parallel_relation(*parallel_boundary_set[1], *h);
    if (first == Keep_None || second == Keep_None) {
        make_empty();
    } else if (first == Keep_New) {
        parallel_boundary_set[0] = h;
    } else if (second == Keep_New) {
        parallel_boundary_set[1] = h;
    }
}

// The wedge at the crossing of the two boundaries: from the corner along the first
// boundary to infinity, round at infinity, and back along the second boundary.
void D2_Composite_Straight_Line_Divided_Region::open_wedge(const Half_Plane& first,
                                                           const Half_Plane& second,
                                                           const D2_Vector& corner) {
    Cross_Point apex = corner_at(corner, false);
    apex.next_line = first;
    apex.previous_line = second;
    Cross_Point along_first = corner_at(direction_into(first->line(), *second), true);
    along_first.previous_line = first;
    Cross_Point along_second = corner_at(direction_into(second->line(), *first), true);
    along_second.next_line = second;
    cross_point_set = {apex, along_first, along_second};
    parallel_boundary_set.clear();
}

// The strip cut by h: from h along the first boundary to infinity, back along the second
// boundary, and along h again.
void D2_Composite_Straight_Line_Divided_Region::open_half_strip(const Half_Plane& h,
                                                                const D2_Vector& first_corner,
                                                                const D2_Vector& second_corner) {
    const Half_Plane first = parallel_boundary_set[0];
    const Half_Plane second = parallel_boundary_set[1];
    Cross_Point on_first = corner_at(first_corner, false);
    on_first.previous_line = h;
    on_first.next_line = first;
    Cross_Point far_end = corner_at(direction_into(first->line(), *h), true);
    far_end.previous_line = first;
    far_end.next_line = second;
    Cross_Point on_second = corner_at(second_corner, false);
    on_second.previous_line = second;
    on_second.next_line = h;
    cross_point_set = {on_first, far_end, on_second};
    remove_repeated_corners(cross_point_set);
    parallel_boundary_set.clear();
}

void D2_Composite_Straight_Line_Divided_Region::add_constructor_closed_cut_off(
    const Half_Plane& h) {
    // Corners on the boundary count as inside: the corners outline the closure.
    const std::size_t count = cross_point_set.size();
    std::vector<bool> inside(count);
    std::size_t inside_count = 0;
    bool strictly_inside = false;
    bool point_on_boundary = false;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = inward_value(*h, cross_point_set[i]);
        inside[i] = value >= 0.0;
        if (inside[i]) {
            ++inside_count;
        }
        strictly_inside = strictly_inside || value > 0.0;
        point_on_boundary = point_on_boundary || (value == 0.0 && !cross_point_set[i].at_infinity);
    }
    if (!strictly_inside && !(h->boundary_included() && point_on_boundary)) {
        // At most the boundary is left, and h does not hold it.
        make_empty();
        return;
    }
    if (inside_count == count) {
        return;
    }
    // Keep the inside corners in ring order, with a new corner wherever an edge crosses
    // h's boundary. Starting at the first element keeps the vector in ring order.
    std::vector<Cross_Point> cut;
    cut.reserve(count + 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t following = (i + 1) % count;
        const Cross_Point& corner = cross_point_set[i];
        if (inside[i]) {
            cut.push_back(corner);
        }
        if (inside[i] == inside[following]) {
            continue;
        }
        if (inside[i]) {
            Cross_Point leaving =
                edge_crossing(*h, corner, cross_point_set[following], corner.next_line);
            leaving.previous_line = corner.next_line;
            leaving.next_line = h;
            cut.push_back(leaving);
        } else {
            Cross_Point entering =
                edge_crossing(*h, cross_point_set[following], corner, corner.next_line);
            entering.previous_line = h;
            entering.next_line = corner.next_line;
            cut.push_back(entering);
        }
    }
    remove_repeated_corners(cut);
    const bool has_point = std::any_of(
        cut.begin(), cut.end(), [](const Cross_Point& corner) { return !corner.at_infinity; });
    if (!has_point) {
        // A part of a region with corners that has none of its own has no point at all.
        make_empty();
        return;
    }
    cross_point_set.swap(cut);
    closed = std::none_of(cross_point_set.begin(), cross_point_set.end(),
                          [](const Cross_Point& corner) { return corner.at_infinity; });
}

void D2_Composite_Straight_Line_Divided_Region::make_empty() {
    empty = true;
    closed = false;
    cross_point_set.clear();
    parallel_boundary_set.clear();
}

D2_Composite_Straight_Line_Divided_Region::Parallel_Relation
D2_Composite_Straight_Line_Divided_Region::parallel_relation(
    const D2_Straight_Line_Divided_Region& old_half,
    const D2_Straight_Line_Divided_Region& new_half) {
    const D2_Straight_Line old_line = with_unit_normal(old_half.line());
    const D2_Straight_Line new_line = with_unit_normal(new_half.line());
    const bool same_orientation = (old_line.a() * new_line.a() + old_line.b() * new_line.b()) *
                                      side_sign(old_half) * side_sign(new_half) >
                                  0.0;
    // How far the new boundary lies inside the old half-plane.
    const D2_Vector on_new_line = new_line.point_on_line();
    double offset = side_sign(old_half) * old_line.signed_distance(on_new_line);
    const bool coincident = std::fabs(offset) <= on_line_tolerance(on_new_line, old_line);
    if (coincident) {
        offset = 0.0;
    }
    if (same_orientation) {
        if (offset > 0.0) {
            return Keep_New;
        }
        if (coincident && old_half.boundary_included() && !new_half.boundary_included()) {
            return Keep_New;
        }
        return Keep_Old;
    }
    if (offset > 0.0) {
        return Keep_Both;
    }
    if (coincident && old_half.boundary_included() && new_half.boundary_included()) {
        // Both hold the common line and nothing else.
        return Keep_Both;
    }
    return Keep_None;
}

D2_Region D2_Composite_Straight_Line_Divided_Region::intersection(const D2_Region& other) const {
    const D2_Straight_Line_Divided_Region* half =
        dynamic_cast<const D2_Straight_Line_Divided_Region*>(other.entity().get());
    // A polygon without half-planes holds no point, and neither does its intersection.
    if (half == nullptr || half_plane_set.empty()) {
        return composite_intersection(other);
    }
    const Half_Plane copy(new D2_Straight_Line_Divided_Region(*half));
    return D2_Region(ref_count_ptr<const D2_Region_Entity>(
        new D2_Composite_Straight_Line_Divided_Region(*this, copy)));
}

bool D2_Composite_Straight_Line_Divided_Region::contains(const D2_Vector& point) const {
    if (half_plane_set.empty()) {
        return false;
    }
    for (const Half_Plane& h : half_plane_set) {
        if (!h->contains(point)) {
            return false;
        }
    }
    return true;
}

ref_count_ptr<const D2_Region_Entity> D2_Composite_Straight_Line_Divided_Region::clone() const {
    return ref_count_ptr<const D2_Region_Entity>(
        new D2_Composite_Straight_Line_Divided_Region(*this));
}

double D2_Composite_Straight_Line_Divided_Region::area() const {
    if (!closed) {
        throw D2_Region::Cannot_Calculate();
    }
    double lowest = 0.0;
    for (const Cross_Point& corner : cross_point_set) {
        lowest = std::min(lowest, corner.point.y());
    }
    // Lifted above the x axis, every trapezoid has a height of one sign.
    const double offset = -lowest;
    const std::size_t count = cross_point_set.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const D2_Vector& here = cross_point_set[k].point;
        const D2_Vector& next = cross_point_set[(k + 1) % count].point;
        sum += (next.x() - here.x()) * ((next.y() + offset) + (here.y() + offset)) * 0.5;
    }
    return std::fabs(sum);
}

D2_Vector D2_Composite_Straight_Line_Divided_Region::center_of_gravity() const {
    if (!closed || cross_point_set.empty()) {
        throw D2_Region::Cannot_Calculate();
    }
    const std::size_t count = cross_point_set.size();
    const D2_Vector& first = cross_point_set[0].point;
    double total = 0.0;
    D2_Vector weighted(D2_Vector::XY, 0.0, 0.0);
    for (std::size_t j = 1; j + 1 < count; ++j) {
        const D2_Vector& here = cross_point_set[j].point;
        const D2_Vector& next = cross_point_set[j + 1].point;
        const double offset = -std::min({0.0, first.y(), here.y(), next.y()});
        const double triangle_area =
            std::fabs(((first.x() - here.x()) * ((first.y() + offset) + (here.y() + offset)) +
                       (here.x() - next.x()) * ((here.y() + offset) + (next.y() + offset)) +
                       (next.x() - first.x()) * ((next.y() + offset) + (first.y() + offset))) *
                      0.5);
        const D2_Vector centre = (first + here + next) / 3.0;
        total += triangle_area;
        weighted = weighted + centre * triangle_area;
    }
    if (total > 2.0 * eps()) {
        return weighted / total;
    }
    // No area: the mean of the corners.
    D2_Vector sum(D2_Vector::XY, 0.0, 0.0);
    for (const Cross_Point& corner : cross_point_set) {
        sum = sum + corner.point;
    }
    return sum / static_cast<double>(count);
}

bool D2_Composite_Straight_Line_Divided_Region::is_closed() const { return closed; }

std::vector<D2_Vector> D2_Composite_Straight_Line_Divided_Region::corner_points() const {
    std::vector<D2_Vector> points;
    for (const Cross_Point& corner : cross_point_set) {
        if (!corner.at_infinity) {
            points.push_back(corner.point);
        }
    }
    return points;
}
