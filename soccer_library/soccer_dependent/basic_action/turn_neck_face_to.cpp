#include "basic_action/turn_neck_face_to.h"

#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/sserver_param.h"

#include <algorithm>

namespace {

// 0.1 degree: a smaller neck turn is not worth sending.
const Angle minimum_neck_turn = Radian(0.0017453292519943296);

// The neck turn that sets the neck to relative_angle from the body. The server stops the neck
// at its limits, so a wanted angle beyond them is taken as the nearer limit; from a neck within
// them the turn then stays within [-180, 180].
Angle neck_turn_to(const Field_Recog_Interface& field_recog, const Angle& relative_angle) {
    const Angle normalized = Radian(normalize_angle(relative_angle.radian(), true));
    const Angle wanted =
        std::clamp(normalized, SServer_Param::min_neck_angle(), SServer_Param::max_neck_angle());
    return wanted - field_recog.self().neck_angle();
}

// The neck turn that points the face along direction, or as near to it as the neck reaches,
// once the body points along body_direction.
Soccer_Composite_Command neck_turn_toward(const Field_Recog_Interface& field_recog,
                                          const Angle& body_direction, const Angle& direction) {
    const Angle moment = neck_turn_to(field_recog, direction - body_direction);
    if (moment.abs() >= minimum_neck_turn) {
        return Soccer_Command::turn_neck(moment);
    }
    return Soccer_Command::no_command();
}

}  // namespace

D2_Vector look_point(const Soccer_Object_Reference& object) {
    return object.coordinate().vector + object.velocity().vector * 0.5;
}

void predict_self_after_command(const Field_Recog_Interface& field_recog,
                                const Soccer_Composite_Command& body, D2_Vector& position,
                                Angle& body_direction) {
    const Player_Reference& self = field_recog.self();
    const SServer_Param& param = field_recog.sserver_param();
    const D2_Vector& velocity = self.velocity().vector;
    Angle turn;
    D2_Vector movement;
    if (body.command_type() == Turn_Command) {
        turn = param.turn_angle_of_moment(body.base_command().turn_moment(), velocity.r());
    } else if (body.command_type() == Dash_Command) {
        movement = D2_Vector(D2_Vector::Pole, param.dash_accel(body.base_command().dash_power()),
                             self.body_angle());
    }
    position = self.coordinate().vector + velocity + movement;
    body_direction = self.body_angle() + turn;
}

Soccer_Composite_Command turn_neck_face_to(const Field_Recog_Interface& field_recog,
                                           const Soccer_Composite_Command& body,
                                           const D2_Vector& point) {
    D2_Vector position;
    Angle body_direction;
    predict_self_after_command(field_recog, body, position, body_direction);
    return neck_turn_toward(field_recog, body_direction, (point - position).theta());
}

Soccer_Composite_Command turn_neck_face_to(const Field_Recog_Interface& field_recog,
                                           const Soccer_Composite_Command& body,
                                           const Angle& direction) {
    D2_Vector position;
    Angle body_direction;
    predict_self_after_command(field_recog, body, position, body_direction);
    return neck_turn_toward(field_recog, body_direction, direction);
}

Soccer_Composite_Command turn_neck_face_to_ball(const Field_Recog_Interface& field_recog,
                                                const Soccer_Composite_Command& body) {
    return turn_neck_face_to(field_recog, body, look_point(field_recog.ball()));
}

Soccer_Composite_Command turn_neck_to_relative_angle(const Field_Recog_Interface& field_recog,
                                                     const Angle& relative_angle) {
    return Soccer_Command::turn_neck(neck_turn_to(field_recog, relative_angle));
}

Soccer_Command straightening_neck_turn(const Field_Recog_Interface& field_recog) {
    return Soccer_Command::turn_neck(-field_recog.self().neck_angle());
}
