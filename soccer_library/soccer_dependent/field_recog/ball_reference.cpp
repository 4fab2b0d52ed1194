#include "field_recog/ball_reference.h"

Ball_Reference::Ball_Reference(const Field_Recog_Interface& interface)
    : Soccer_Object_Reference(interface) {
    update_cache();
}

void Ball_Reference::update_cache() {
    const Ball_Info& ball = snapshot().ball;
    cached_coordinate = vector_with_accuracy(ball.coordinate, ball.coordinate_accuracy_level);
    cached_coordinate_region =
        region_with_accuracy(ball.coordinate, ball.coordinate_accuracy_level);
    cached_velocity = vector_with_accuracy(ball.velocity, ball.velocity_accuracy_level);
    cached_velocity_region = region_with_accuracy(ball.velocity, ball.velocity_accuracy_level);
}
