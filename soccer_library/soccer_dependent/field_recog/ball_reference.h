#pragma once

#include "field_recog/soccer_object_reference.h"

// The ball as the interface's snapshot describes it, cached when made or refreshed.
class Ball_Reference : public Cached_Object_Reference {
public:
    explicit Ball_Reference(const Field_Recog_Interface& interface);

    // Takes the ball of the interface's current snapshot.
    void update_cache();
};
