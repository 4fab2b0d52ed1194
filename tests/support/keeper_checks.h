#pragma once

// The checks that every keeper who covers the goal mouth from the ball's side passes alike.
// Each check takes how a test puts its keeper on the field, so that one set of steps serves
// every such strategy; the cases stay in the tests as their own tables.

#include "action_cycle.h"
#include "basic_action/turn_neck_face_to.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "contains.h"
#include "field_recog/field_recog_interface.h"
#include "soccer_basic_lib/command_message.h"
#include "soccer_basic_lib/sserver_param.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace keeper_checks {

// Our keeper in play at a point with a body direction, and whatever else his test needs.
using Placement = std::function<void(Test_World&, const D2_Vector&, const Angle&)>;

// Where the keeper stands to cover a point, as his strategy works it out.
using Best_Position = std::function<D2_Vector(const Field_Recog_Interface&, const D2_Vector&)>;

inline std::string point_text(const D2_Vector& point) {
    std::ostringstream text;
    text << point;
    return text.str();
}

// A keeper at (x, 0) and a still ball at the centre spot last seen at ball_level.
struct Freshness_Case {
    double x;
    int ball_level;
    bool found;
};

template <class Keeper>
void expect_ball_freshness(const Placement& place, const std::vector<Freshness_Case>& cases) {
    for (const Freshness_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.ball_level);
        Test_World world(100);
        place(world, xy(c.x, 0), Degree(0));
        world.ball(xy(0, 0), D2_Vector(), c.ball_level);
        Keeper keeper(world.interface());
        const action_cycle::Cycle cycle = action_cycle::run(keeper);
        EXPECT_EQ(contains(cycle.trace, "\nball found\nball coordinate = [0,0]\n"), c.found);
        EXPECT_EQ(contains(cycle.trace, "\nball not found\nFind_Ball\nnew Act_Find_Ball\n"),
                  !c.found);
    }
}

// A search for a lost ball is started once and then carried on.
template <class Keeper>
void expect_lost_ball_searched_until_found(const Placement& place) {
    Test_World world(100);
    place(world, xy(-45, 0), Degree(90));
    world.ball(xy(0, 0), D2_Vector(), -3);
    Keeper keeper(world.interface());
    const action_cycle::Cycle first = action_cycle::run(keeper);
    EXPECT_EQ(first.command.command_type(), Turn_Command);
    EXPECT_TRUE(contains(first.trace, "new Act_Find_Ball\nAct_Find_Ball::action()\n"));

    world.ball(xy(0, 0), D2_Vector(), -4).next_cycle();
    const action_cycle::Cycle second = action_cycle::run(keeper);
    EXPECT_EQ(second.command.command_type(), Turn_Command);
    EXPECT_TRUE(contains(second.trace, "ball not found\nFind_Ball\nContinue\n"));
}

// A keeper at (-50, 0) and a ball he should cover at covered.
struct Cover_Case {
    const char* name;
    D2_Vector ball;
    D2_Vector velocity;
    int velocity_level;
    bool opponent_at_ball;
    D2_Vector covered;
};

// The cases that every covering keeper shares: a ball out in the field at (-10, 5), rolling
// toward our goal.
inline std::vector<Cover_Case> field_ball_cover_cases() {
    const SServer_Param& param = default_server_param();
    return {
        {"old velocity: the ball now", xy(-10, 5), xy(-1, 0.5), -3, false, xy(-10, 5)},
        {"nobody near: after 16 cycles", xy(-10, 5), xy(-1, 0.5), 0, false,
         param.ball_future_point(xy(-10, 5), xy(-1, 0.5), 16)},
        {"someone at the ball: 0.8 of a cycle ahead", xy(-10, 5), xy(-1, 0.5), 0, true,
         xy(-10.8, 5.4)},
    };
}

template <class Keeper>
void expect_covers(const Placement& place, const Best_Position& best_for,
                   const std::vector<Cover_Case>& cases) {
    for (const Cover_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        place(world, xy(-50, 0), Degree(0));
        world.ball(c.ball, c.velocity);
        world.snapshot().ball.velocity_accuracy_level = c.velocity_level;
        if (c.opponent_at_ball) {
            world.opponent(9, c.ball + xy(0.5, 0));
        }
        const D2_Vector best = best_for(world.interface(), c.covered);
        Keeper keeper(world.interface());
        const action_cycle::Cycle cycle = action_cycle::run(keeper);
        EXPECT_TRUE(contains(cycle.trace, "\nbest_position = [" + point_text(best) + "]\n"))
            << cycle.trace;
    }
}

// A keeper at (x, 0) facing +x with the ball seen at (0, -10): the neck he adds to a dash
// follows the ball alone, or looks around as well.
struct Neck_Case {
    double x;
    bool around;
};

template <class Keeper>
void expect_neck_choice(const Placement& place, const std::vector<Neck_Case>& cases) {
    for (const Neck_Case& c : cases) {
        SCOPED_TRACE(c.x);
        Test_World world(100);
        place(world, xy(c.x, 0), Degree(0));
        world.ball(xy(0, -10));
        const Field_Recog_Interface& interface = world.interface();
        const Soccer_Composite_Command body = Soccer_Command::dash(50);
        // The two choices differ here: the ball is seen, so the wider one looks elsewhere.
        const Soccer_Composite_Command to_ball = turn_neck_face_to_ball(interface, body);
        reset_neck_scan_counter();
        const Soccer_Composite_Command around = turn_neck_face_to_ball_and_around(interface, body);
        ASSERT_TRUE(to_ball.turn_neck_command());
        ASSERT_TRUE(around.turn_neck_command());
        ASSERT_NE(make_command_message(*to_ball.turn_neck_command()),
                  make_command_message(*around.turn_neck_command()));
        const Soccer_Composite_Command& expected = c.around ? around : to_ball;
        reset_neck_scan_counter();
        Keeper keeper(interface);
        const Soccer_Composite_Command command = keeper.with_neck_command(body);
        EXPECT_EQ(make_command_message(command.base_command()), "(dash 50)\n");
        ASSERT_TRUE(command.turn_neck_command());
        EXPECT_EQ(make_command_message(*command.turn_neck_command()),
                  make_command_message(*expected.turn_neck_command()));
    }
}

// The keeper at (-50, 0) facing +y, the ball at the centre spot: he sets out for his place.
inline void set_out(const Placement& place, Test_World& world) {
    place(world, xy(-50, 0), Degree(90));
    world.ball(xy(0, 0)).step();
}

// With the ball moved on to (0, 15), a keeper walking to first_target traces his new best
// place but keeps to the walk under way.
inline void expect_walk_keeps_target(Test_World& world, Soccer_Action& keeper,
                                     const Best_Position& best_for, const D2_Vector& first_target) {
    world.ball(xy(0, 15)).next_cycle();
    const D2_Vector moved = best_for(world.interface(), xy(0, 15));
    const action_cycle::Cycle second = action_cycle::run(keeper);
    EXPECT_TRUE(contains(second.trace, "Move to Best Position [" + point_text(moved) + "]\n"));
    EXPECT_TRUE(contains(second.trace, "to = [" + point_text(first_target) + "]\n"));
}

// With the ball at stand_ball the keeper stands right and faces it, which drops his walk:
// with the ball at (0, 15) he sets out anew.
inline void expect_facing_drops_walk(Test_World& world, Soccer_Action& keeper,
                                     const D2_Vector& stand_ball, const Best_Position& best_for) {
    world.ball(stand_ball).next_cycle();
    EXPECT_TRUE(contains(action_cycle::run(keeper).trace, "Face_To_Ball\n"));

    world.ball(xy(0, 15)).next_cycle();
    const D2_Vector moved = best_for(world.interface(), xy(0, 15));
    EXPECT_TRUE(contains(action_cycle::run(keeper).trace, "to = [" + point_text(moved) + "]\n"));
}

// The keeper at (-50, 0) facing +y sets out for first_target with the ball at the centre
// spot; then only a copy faces the ball at stand_ball, which drops the copy's walk alone.
template <class Keeper>
void expect_clone_keeps_queues_of_its_own(const Placement& place, const D2_Vector& stand_ball,
                                          const Best_Position& best_for,
                                          const D2_Vector& first_target) {
    Test_World world(100);
    set_out(place, world);
    Keeper keeper(world.interface());
    action_cycle::run(keeper);
    const ref_count_ptr<Soccer_Action> copy = keeper.clone();
    expect_facing_drops_walk(world, *copy, stand_ball, best_for);
    EXPECT_TRUE(
        contains(action_cycle::run(keeper).trace, "to = [" + point_text(first_target) + "]\n"));
}

}  // namespace keeper_checks
