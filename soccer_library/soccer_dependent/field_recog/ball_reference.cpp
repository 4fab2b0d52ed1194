/*
 * Caches the snapshot ball's coordinate, velocity and their accuracy levels, once on construction
 * and again whenever update_cache is called.
 */
#include "field_recog/ball_reference.h"

Ball_Reference::Ball_Reference(const Field_Recog_Interface& interface)
    : Cached_Object_Reference(interface) {
    update_cache();
}

void Ball_Reference::update_cache() {
    const Ball_Info& ball = snapshot().ball;
    cache_motion(ball.coordinate, ball.coordinate_accuracy_level, ball.velocity,
                 ball.velocity_accuracy_level);
}
