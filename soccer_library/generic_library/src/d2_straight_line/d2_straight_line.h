#pragma once

#include "d2_region/d2_region.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

// The infinite line a x + b y + c = 0 as a region; the normal (a, b) points to the left
// of the line's direction. Lines built from points and directions have a unit normal.
class D2_Straight_Line : public D2_Region_Entity {
public:
    D2_Straight_Line(const D2_Vector& point, const Angle& direction);
    // The line from p1 toward p2; the horizontal line through p1 when they coincide.
    D2_Straight_Line(const D2_Vector& p1, const D2_Vector& p2);
    D2_Straight_Line(double a, double b, double c);
    D2_Straight_Line(const D2_Straight_Line& other) = default;

    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;
    double area() const override;

    // Throws D2_Region::No_Region_Error when the lines are parallel or the same.
    virtual D2_Vector cross_point(const D2_Straight_Line& other) const;
    virtual bool is_cross(const D2_Straight_Line& other) const;
    virtual double signed_distance(const D2_Vector& point) const;
    // In [-pi, pi).
    virtual Angle direction() const;
    virtual double distance(const D2_Vector& point) const;
    // A point of the line on a coordinate axis.
    virtual D2_Vector point_on_line() const;
    virtual D2_Vector projection(const D2_Vector& point) const;

    double a() const { return a_value; }
    double b() const { return b_value; }
    double c() const { return c_value; }

private:
    double a_value;
    double b_value;
    double c_value;
};
