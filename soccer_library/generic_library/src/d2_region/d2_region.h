#pragma once

#include <exception>
#include <vector>

#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

class D2_Region_Entity;

// Value handle over an immutable shape of the plane; copies share the shape.
class D2_Region {
public:
    // The region has no centre of gravity or area that can be computed.
    class Cannot_Calculate : public std::exception {};
    // Two lines have no single crossing point.
    class No_Region_Error : public std::exception {};

    D2_Region();
    D2_Region(const D2_Region& other);
    explicit D2_Region(const ref_count_ptr<const D2_Region_Entity>& shape);
    // Holds a clone of the shape.
    explicit D2_Region(const D2_Region_Entity& shape);
    // Holds a new point region.
    explicit D2_Region(const D2_Vector& point);
    D2_Region& operator=(const D2_Region& other);
    ~D2_Region();

    static D2_Region empty_region();
    static D2_Region universal_region();

    D2_Region intersection(const D2_Region& other) const;
    D2_Region union_region(const D2_Region& other) const;
    D2_Region complement() const;
    bool contains(const D2_Vector& point) const;
    bool contains(double x, double y) const;
    D2_Vector center_of_gravity() const;
    double area() const;

    const ref_count_ptr<const D2_Region_Entity>& entity() const { return shape; }

private:
    ref_count_ptr<const D2_Region_Entity> shape;
};

// A shape of the plane. Set operations never change a shape; they build a new region.
class D2_Region_Entity {
public:
    D2_Region_Entity() = default;
    D2_Region_Entity(const D2_Region_Entity&) = default;

    virtual D2_Region composite_intersection(const D2_Region& other) const;
    virtual D2_Region composite_union(const D2_Region& other) const;
    virtual D2_Region composite_complement() const;
    virtual ~D2_Region_Entity() = default;
    virtual D2_Region intersection(const D2_Region& other) const;
    virtual D2_Region union_region(const D2_Region& other) const;
    virtual D2_Region complement() const;
    virtual bool contains(const D2_Vector& point) const = 0;
    virtual ref_count_ptr<const D2_Region_Entity> clone() const = 0;
    virtual D2_Vector center_of_gravity() const;
    virtual double area() const;

protected:
    // Only whole shapes of one kind are assigned, never through the base.
    D2_Region_Entity& operator=(const D2_Region_Entity&) = default;
};

// The set without points.
class D2_Empty_Region : public D2_Region_Entity {
public:
    D2_Region intersection(const D2_Region& other) const override;
    D2_Region union_region(const D2_Region& other) const override;
    D2_Region complement() const override;
    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;
};

// The whole plane.
class D2_Universal_Region : public D2_Region_Entity {
public:
    D2_Region intersection(const D2_Region& other) const override;
    D2_Region union_region(const D2_Region& other) const override;
    D2_Region complement() const override;
    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;
};

// Intersection, union or complement of other regions, whose shapes it keeps alive.
class D2_Composite_Region : public D2_Region_Entity {
public:
    enum Operation { Intersection = 0, Union = 1, Complement = 2 };

    D2_Composite_Region(int operation, const D2_Region& a);
    D2_Composite_Region(int operation, const D2_Region& a, const D2_Region& b);

    D2_Region intersection(const D2_Region& other) const override;
    D2_Region union_region(const D2_Region& other) const override;
    D2_Region complement() const override;
    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;

private:
    int operation;
    std::vector<D2_Region> operands;
};

// A single point; it contains only points with exactly its coordinates.
class D2_Point : public D2_Region_Entity {
public:
    explicit D2_Point(const D2_Vector& point);

    bool contains(const D2_Vector& point) const override;
    ref_count_ptr<const D2_Region_Entity> clone() const override;
    D2_Vector center_of_gravity() const override;
    double area() const override;
    virtual D2_Vector point() const;

private:
    D2_Vector position;
};
