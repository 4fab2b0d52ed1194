#pragma once

#include "field_recog/soccer_object_reference.h"

// The ball as the interface's snapshot describes it, cached when made or refreshed.
class Ball_Reference : public Soccer_Object_Reference {
public:
    explicit Ball_Reference(const Field_Recog_Interface& interface);

    const D2_Vector_with_Accuracy& coordinate() const override { return cached_coordinate; }
    const D2_Region_with_Accuracy& coordinate_region() const override {
        return cached_coordinate_region;
    }
    const D2_Vector_with_Accuracy& velocity() const override { return cached_velocity; }
    const D2_Region_with_Accuracy& velocity_region() const override {
        return cached_velocity_region;
    }

    // Takes the ball of the interface's current snapshot.
    void update_cache();

private:
    D2_Vector_with_Accuracy cached_coordinate;
    D2_Region_with_Accuracy cached_coordinate_region;
    D2_Vector_with_Accuracy cached_velocity;
    D2_Region_with_Accuracy cached_velocity_region;
};
