#pragma once

#include "d2_region/d2_region.h"
#include "d2_straight_line/d2_straight_line.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

// The half-plane on one side of a line, with or without the line itself.
class D2_Straight_Line_Divided_Region : public D2_Region_Entity {
public:
    // side true: where the line's signed distance is positive; false: where it is negative.
    D2_Straight_Line_Divided_Region(const D2_Straight_Line& line, bool side, bool include_boundary);
    // The side of inside_point; a point on the line (or a NaN distance) gives side false.
    D2_Straight_Line_Divided_Region(const D2_Straight_Line& line, const D2_Vector& inside_point,
                                    bool include_boundary);
    D2_Straight_Line_Divided_Region(const D2_Straight_Line_Divided_Region& other) = default;

    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;

    virtual const D2_Straight_Line& line() const;
    // The crossing of the two boundaries; throws D2_Region::No_Region_Error when parallel.
    virtual D2_Vector cross_point(const D2_Straight_Line_Divided_Region& other) const;
    virtual bool is_cross(const D2_Straight_Line_Divided_Region& other) const;

    bool positive_side() const { return side; }
    bool boundary_included() const { return include_boundary; }

private:
    D2_Straight_Line boundary_line;
    bool side;
    bool include_boundary;
};
