#pragma once

#include "field_recog/field_recog_abstract.h"

class Field_Recog_Interface;

// A small value that names one moving object of the field and answers for it from the
// interface's current snapshot.
class Soccer_Object_Reference {
public:
    // A direction together with whether it is known.
    class Angle_with_Validity : public Angle {
    public:
        Angle_with_Validity() = default;
        Angle_with_Validity(const Angle& angle, bool valid) : Angle(angle), validity(valid) {}

        bool valid() const { return validity; }

    private:
        bool validity = false;
    };

    explicit Soccer_Object_Reference(const Field_Recog_Interface& interface)
        : recog_interface(interface) {}
    Soccer_Object_Reference(const Soccer_Object_Reference&) = default;
    // A reference stays bound to the interface it was made for.
    Soccer_Object_Reference& operator=(const Soccer_Object_Reference&) { return *this; }
    virtual ~Soccer_Object_Reference() = default;

    // The base hands out the zero vector and the empty region, both never estimated.
    virtual const D2_Vector_with_Accuracy& coordinate() const;
    virtual const D2_Region_with_Accuracy& coordinate_region() const;
    virtual const D2_Vector_with_Accuracy& velocity() const;
    virtual const D2_Region_with_Accuracy& velocity_region() const;

    const Field_Recog_Abstract::Field_Recog_Snapshot& snapshot() const;

protected:
    const Field_Recog_Interface& recog_interface;
};

// An estimate with both levels taken from one level; a value never set is never estimated.
D2_Vector_with_Accuracy vector_with_accuracy(const D2_Vector_with_Region& estimate, int level);
D2_Region_with_Accuracy region_with_accuracy(const D2_Vector_with_Region& estimate, int level);

// A reference that keeps the coordinate and velocity it last took from the snapshot.
class Cached_Object_Reference : public Soccer_Object_Reference {
public:
    using Soccer_Object_Reference::Soccer_Object_Reference;

    const D2_Vector_with_Accuracy& coordinate() const override { return cached_coordinate; }
    const D2_Region_with_Accuracy& coordinate_region() const override {
        return cached_coordinate_region;
    }
    const D2_Vector_with_Accuracy& velocity() const override { return cached_velocity; }
    const D2_Region_with_Accuracy& velocity_region() const override {
        return cached_velocity_region;
    }

protected:
    void cache_motion(const D2_Vector_with_Region& coordinate_estimate, int coordinate_level,
                      const D2_Vector_with_Region& velocity_estimate, int velocity_level) {
        cached_coordinate = vector_with_accuracy(coordinate_estimate, coordinate_level);
        cached_coordinate_region = region_with_accuracy(coordinate_estimate, coordinate_level);
        cached_velocity = vector_with_accuracy(velocity_estimate, velocity_level);
        cached_velocity_region = region_with_accuracy(velocity_estimate, velocity_level);
    }

    D2_Vector_with_Accuracy cached_coordinate;
    D2_Region_with_Accuracy cached_coordinate_region;
    D2_Vector_with_Accuracy cached_velocity;
    D2_Region_with_Accuracy cached_velocity_region;
};
