#pragma once

// A world written by hand for the tests of the world model and of whatever reads it: a
// snapshot set up in a few lines and served through an interface that steps from one cycle to
// the next, as the runtime's does.
//
//     Test_World world(120);
//     world.play_mode(Play_Mode::Play_On).self(7, xy(-10, 0), Degree(90), 4000)
//         .ball(xy(-8, 1), xy(0.5, 0)).teammate(9, xy(5, 5)).opponent(3, xy(0, 2), -2);
//     const Field_Recog_Interface& interface = world.interface();
//     ...
//     world.ball(xy(-7.5, 1), xy(0.47, 0), -1).next_cycle();

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_interface.h"
#include "xy.h"

#include <cassert>
#include <memory>

namespace test_world {

using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;
using Player_Info = Field_Recog_Abstract::Player_Info;

// A snapshot over the default parameters at the given time, with our uniform number; nothing
// is known of the field.
inline Snapshot blank(long time = 0, int self_number = -1) {
    Snapshot snapshot(default_server_param());
    snapshot.game_state.time = Game_Time(time, 0);
    snapshot.game_state.self_player_number = self_number;
    return snapshot;
}

inline ref_count_ptr<const Snapshot> share(const Snapshot& snapshot) {
    return ref_count_ptr<const Snapshot>(new Snapshot(snapshot));
}

// A player estimate at the given place and level, moving with velocity, body toward +x.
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

}  // namespace test_world

// A world for a test in a few lines: the setters write the snapshot of the next step, and the
// interface, made at its first use from what is written by then, serves the one published
// last.
class Test_World {
public:
    using Snapshot = test_world::Snapshot;

    // At the given time (0 is a real cycle), before the handshake: no uniform number, no side,
    // play mode unknown.
    explicit Test_World(long cycle = 0, long stopped = 0) : written(test_world::blank()) {
        time(cycle, stopped);
    }
    explicit Test_World(const Snapshot& first) : written(first) {}
    Test_World(const Test_World&) = delete;
    Test_World& operator=(const Test_World&) = delete;

    Test_World& time(long cycle, long stopped = 0) {
        written.game_state.time = Game_Time(cycle, stopped);
        return *this;
    }
    Test_World& play_mode(Play_Mode mode) {
        written.game_state.play_mode = mode;
        return *this;
    }
    // 1 left, 2 right.
    Test_World& side(int side) {
        written.game_state.side = side;
        return *this;
    }
    // Our uniform number, place, body direction and stamina, seen now and standing still,
    // neck straight; our entry among the teammates says the same.
    Test_World& self(int number, const D2_Vector& at, const Angle& body = Degree(0),
                     double stamina = default_server_param().stamina_max()) {
        assert(1 <= number && number <= MAX_PLAYER);
        written.game_state.self_player_number = number;
        Self_Info& own = written.self;
        own.view_width = Self_Info::View_Width_Value{true, View_Width::Normal};
        own.view_quality = Self_Info::View_Quality_Value{true, View_Quality::High};
        own.stamina = Ranged_Double{true, stamina, stamina, stamina};
        own.effort = Ranged_Double{true, 1.0, 1.0, 1.0};
        own.speed = Ranged_Double{true, 0.0, 0.0, 0.0};
        own.neck_angle = Ranged_Angle{true, Angle_Range(), Angle()};
        own.body_angle = Ranged_Angle{true, Angle_Range(), body};
        own.coordinate = D2_Vector_with_Region{true, D2_Region(at), at};
        own.velocity = D2_Vector_with_Region{true, D2_Region(D2_Vector()), D2_Vector()};
        written.teammate[number - 1] = test_world::facing(test_world::player_at(at), body);
        return *this;
    }
    // Our velocity at its accuracy level (below 0: not observed in this cycle); after self().
    Test_World& self_velocity(const D2_Vector& velocity, int level = 0) {
        const double speed = velocity.r();
        written.self.velocity = D2_Vector_with_Region{true, D2_Region(velocity), velocity};
        written.self.speed = Ranged_Double{true, speed, speed, speed};
        Player_Info& own = own_entry();
        own.velocity.vector = velocity;
        own.velocity_accuracy_level = level;
        return *this;
    }
    // Our neck angle, relative to the body; after self().
    Test_World& self_neck(const Angle& neck) {
        written.self.neck_angle = Ranged_Angle{true, Angle_Range(), neck};
        own_entry().face_angle = Ranged_Angle{true, Angle_Range(), neck};
        return *this;
    }
    // The accuracy level of our coordinate and whether our body direction is known; a lost
    // agent has neither. After self().
    Test_World& self_certainty(int coordinate_level, bool body_known) {
        written.self.body_angle.valid = body_known;
        Player_Info& own = own_entry();
        own.coordinate_accuracy_level = coordinate_level;
        own.body_angle.valid = body_known;
        return *this;
    }
    // Coordinate and velocity both at the accuracy level.
    Test_World& ball(const D2_Vector& at, const D2_Vector& velocity = D2_Vector(), int level = 0) {
        test_world::put_ball(written, at, velocity, level);
        return *this;
    }
    Test_World& teammate(int number, const D2_Vector& at, int level = 0,
                         const Angle& body = Degree(0), const D2_Vector& velocity = D2_Vector()) {
        assert(1 <= number && number <= MAX_PLAYER);
        written.teammate[number - 1] =
            test_world::facing(test_world::player_at(at, level, velocity), body);
        return *this;
    }
    Test_World& opponent(int number, const D2_Vector& at, int level = 0,
                         const Angle& body = Degree(0), const D2_Vector& velocity = D2_Vector()) {
        assert(1 <= number && number <= MAX_PLAYER);
        written.opponent[number - 1] =
            test_world::facing(test_world::player_at(at, level, velocity), body);
        return *this;
    }
    // The snapshot being written, for what the setters leave out.
    Snapshot& snapshot() { return written; }

    Field_Recog_Interface& interface() {
        if (!served) {
            model.published = test_world::share(written);
            served = std::make_unique<Field_Recog_Interface>(model);
        }
        return *served;
    }
    // Publishes what is written (a new snapshot, even when nothing changed) and steps the
    // interface to it.
    Test_World& step() {
        model.published = test_world::share(written);
        if (served) {
            served->step();
        }
        return *this;
    }
    // The next cycle of a running clock: time + 1, then a step.
    Test_World& next_cycle() {
        time(written.game_state.time.time + 1);
        return step();
    }
    // x of the lines held by our defenders and by the opponents'.
    Test_World& defense_lines(double ours, double theirs) {
        written.our_defense_line = ours;
        written.opponent_defense_line = theirs;
        return *this;
    }
    // Uniform numbers of the goalkeepers, -1 when not known.
    Test_World& goalies(int ours, int theirs) {
        written.our_goalie_number = ours;
        written.opponent_goalie_number = theirs;
        return *this;
    }
    // A player seen without number or side, a teammate or an opponent seen without number:
    // appended to its list at the accuracy level, moving with velocity.
    Test_World& unknown_player(const D2_Vector& at, int level = 0,
                               const D2_Vector& velocity = D2_Vector()) {
        written.unknown_player.push_back(test_world::player_at(at, level, velocity));
        return *this;
    }
    Test_World& unknown_teammate(const D2_Vector& at, int level = 0,
                                 const D2_Vector& velocity = D2_Vector()) {
        written.unknown_teammate.push_back(test_world::player_at(at, level, velocity));
        return *this;
    }
    Test_World& unknown_opponent(const D2_Vector& at, int level = 0,
                                 const D2_Vector& velocity = D2_Vector()) {
        written.unknown_opponent.push_back(test_world::player_at(at, level, velocity));
        return *this;
    }

private:
    using Player_Info = test_world::Player_Info;

    Player_Info& own_entry() {
        const int number = written.game_state.self_player_number;
        assert(1 <= number && number <= MAX_PLAYER);
        return written.teammate[number - 1];
    }

    // A world model that publishes whatever the builder gives it.
    class Published_World : public Field_Recog_Abstract {
    public:
        ref_count_ptr<const Snapshot> snapshot() const override { return published; }
        ref_count_ptr<const Snapshot> published;
    };

    Snapshot written;
    Published_World model;
    std::unique_ptr<Field_Recog_Interface> served;
};
