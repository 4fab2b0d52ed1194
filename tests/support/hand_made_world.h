#pragma once

// Snapshots written by hand for world-model tests, and a world model that publishes whichever
// snapshot the test gives it, so that an interface can be stepped from one cycle to the next.

#include "field_recog/field_recog_abstract.h"

#include <utility>

namespace hand_made_world {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;
using Player_Info = Field_Recog_Abstract::Player_Info;

inline D2_Vector xy(double x, double y) { return D2_Vector(D2_Vector::XY, x, y); }

// A snapshot over the default parameters at the given time, with our uniform number.
inline Snapshot blank(long time = 0, int self_number = -1) {
    Snapshot snapshot(default_server_param());
    snapshot.game_state.time = Game_Time(time, 0);
    snapshot.game_state.self_player_number = self_number;
    return snapshot;
}

inline ref_count_ptr<const Snapshot> share(const Snapshot& snapshot) {
    return ref_count_ptr<const Snapshot>(new Snapshot(snapshot));
}

// A player estimate at the given place and level, standing still, body toward +x.
inline Player_Info player_at(const D2_Vector& at, int level = 0,
                             const D2_Vector& velocity = D2_Vector()) {
    Player_Info info;
    info.coordinate.valid = true;
    info.coordinate.region = D2_Region(at);
    info.coordinate.vector = at;
    info.coordinate_accuracy_level = level;
    info.velocity.valid = true;
    info.velocity.vector = velocity;
    info.velocity_accuracy_level = level;
    info.body_angle.valid = true;
    return info;
}

inline Player_Info facing(Player_Info info, const Angle& body) {
    info.body_angle.value = body;
    return info;
}

inline void put_ball(Snapshot& snapshot, const D2_Vector& at,
                     const D2_Vector& velocity = D2_Vector(), int level = 0) {
    snapshot.ball.coordinate.valid = true;
    snapshot.ball.coordinate.region = D2_Region(at);
    snapshot.ball.coordinate.vector = at;
    snapshot.ball.coordinate_accuracy_level = level;
    snapshot.ball.velocity.valid = true;
    snapshot.ball.velocity.vector = velocity;
    snapshot.ball.velocity_accuracy_level = level;
}

// Publishes what the test gives it; the interface takes it at its next step.
class Stub_World : public Field_Recog_Abstract {
public:
    explicit Stub_World(const Snapshot& first) : current(share(first)) {}
    void publish(const Snapshot& next) { current = share(next); }
    ref_count_ptr<const Snapshot> snapshot() const override { return current; }

private:
    ref_count_ptr<const Snapshot> current;
};

}  // namespace hand_made_world
