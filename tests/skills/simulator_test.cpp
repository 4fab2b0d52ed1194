#include "skills/simulator.h"

#include "field_recog/field_recog_interface.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Us at the origin facing +x in play, nobody offside, the ball resting far away unless a test
// puts it elsewhere.
void plain_world(Test_World& world) {
    world.play_mode(Play_Mode::Play_On).self(7, xy(0, 0), Degree(0)).ball(xy(0, 30));
    world.snapshot().opponent_defense_line = 52.5;
    world.snapshot().our_defense_line = -52.5;
}

void lose_body_direction(Test_World::Snapshot& snapshot, const S_Side& side, int number) {
    auto& players = side == S_Side::Our_Team ? snapshot.teammate : snapshot.opponent;
    players[number - 1].body_angle.valid = false;
}

// Margins large enough to show in any count, to see that the counts ask for them.
class Marked_Simulator : public Simulator {
public:
    long teammate_step_margin(long accuracy_level) const override { return 100 - accuracy_level; }
    long opponent_step_margin(long accuracy_level) const override { return 1000 + accuracy_level; }
};

// A player nobody can count on: every count lies beyond any search.
class Never_Simulator : public Simulator {
public:
    long opponent_step_margin(long) const override { return 100000; }
};

long dashes(const Field_Recog_Interface& interface, double distance) {
    return default_server_param().n_step_to_reach(distance -
                                                  interface.self().ball_control_distance());
}

}  // namespace

TEST(Simulator_Accessable_Step, CountsTurnsDashesAndMargins) {
    const SServer_Param& param = default_server_param();
    const Simulator plain;
    const Optimistic_Simulator optimistic;
    const Marked_Simulator marked;
    // The ball rests at (10, 0); the player stands at (0, 0) or next to it at (10.5, 0).
    struct Case {
        const char* name;
        const Simulator* simulator;
        S_Side side;
        D2_Vector at;
        Angle body;
        bool body_known;
        int level;
        long turns;
        bool far;
        long margin;
    };
    const double half_turn = Math_Extention::PI;
    const long turns_half_way = param.n_step_to_turn(Radian(half_turn), 0.0);
    const Case cases[] = {
        {"facing teammate", &plain, S_Side::Our_Team, xy(0, 0), Degree(0), true, 0, 0, true, 0},
        {"teammate facing away", &plain, S_Side::Our_Team, xy(0, 0), Degree(180), true, 0,
         turns_half_way, true, 0},
        {"turn within the tolerance", &plain, S_Side::Opponent_Team, xy(0, 0), Degree(1.9), true, 0,
         0, true, 0},
        {"no turn beside the ball", &plain, S_Side::Opponent_Team, xy(10.5, 0), Degree(0), true, 0,
         0, false, 0},
        {"teammate without body direction", &plain, S_Side::Our_Team, xy(0, 0), Degree(0), false, 0,
         2, true, 0},
        {"teammate without body direction beside the ball", &plain, S_Side::Our_Team, xy(10.5, 0),
         Degree(0), false, 0, 2, false, 0},
        {"opponent without body direction", &plain, S_Side::Opponent_Team, xy(0, 0), Degree(90),
         false, 0, 0, true, 0},
        {"old teammate is slower", &plain, S_Side::Our_Team, xy(0, 0), Degree(0), true, -3, 0, true,
         3},
        {"old opponent is faster", &plain, S_Side::Opponent_Team, xy(0, 0), Degree(0), true, -3, 0,
         true, -3},
        {"optimistic teammate", &optimistic, S_Side::Our_Team, xy(0, 0), Degree(0), true, -3, 0,
         true, 0},
        {"optimistic opponent", &optimistic, S_Side::Opponent_Team, xy(0, 0), Degree(0), true, -3,
         0, true, -1},
        {"derived teammate margin", &marked, S_Side::Our_Team, xy(0, 0), Degree(0), true, -2, 0,
         true, 102},
        {"derived opponent margin", &marked, S_Side::Opponent_Team, xy(0, 0), Degree(0), true, -2,
         0, true, 998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        world.play_mode(Play_Mode::Play_On).self(7, xy(-20, -20)).ball(xy(10, 0));
        if (c.side == S_Side::Our_Team) {
            world.teammate(9, c.at, c.level, c.body);
        } else {
            world.opponent(9, c.at, c.level, c.body);
        }
        if (!c.body_known) {
            lose_body_direction(world.snapshot(), c.side, 9);
        }
        const Field_Recog_Interface& interface = world.interface();
        const Player_Reference& player =
            c.side == S_Side::Our_Team ? interface.teammate(9) : interface.opponent(9);
        const long expected = c.turns + (c.far ? dashes(interface, 10.0) : 0) + c.margin;
        EXPECT_EQ(
            c.simulator->player_ball_accessable_step(interface, xy(10, 0), xy(0, 0), 0, player, 3),
            expected);
    }
}

TEST(Simulator_Accessable_Step, OpponentCountRaisedToZero) {
    // Two dashes, seen 3 cycles ago: 2 - 3 is not a count.
    Test_World world(10);
    world.play_mode(Play_Mode::Play_On).self(7, xy(-20, -20)).ball(xy(2.4, 0));
    world.opponent(4, xy(0, 0), -3);
    const Field_Recog_Interface& interface = world.interface();
    ASSERT_EQ(dashes(interface, 2.4), 2);
    EXPECT_EQ(Simulator().player_ball_accessable_step(interface, xy(2.4, 0), D2_Vector(), 0,
                                                      interface.opponent(4), 0),
              0);
}

TEST(Simulator_Accessable_Step, NeverEstimatedLevelNegatesWithoutOverflow) {
    Test_World world(10);
    world.play_mode(Play_Mode::Play_On).self(7, xy(-20, -20)).ball(xy(10, 0));
    world.teammate(9, xy(0, 0), NEVER_ESTIMATED);
    const Field_Recog_Interface& interface = world.interface();
    const long count = Simulator().player_ball_accessable_step(interface, xy(10, 0), D2_Vector(), 0,
                                                               interface.teammate(9), 0);
    EXPECT_EQ(count, dashes(interface, 10.0) - static_cast<long>(NEVER_ESTIMATED));
}

TEST(Simulator_Accessable_Step, BallGoesStraightToTheGivenStateThenRolls) {
    // Now at (0, 30); at (10, 30) after 4 steps, rolling on at 2 per cycle from there. An
    // opponent with his back to everything stands on each place in turn.
    const SServer_Param& param = default_server_param();
    const D2_Vector given = xy(10, 30);
    const D2_Vector velocity = xy(2, 0);
    struct Case {
        long step;
        D2_Vector ball;
    };
    const Case cases[] = {{0, xy(0, 30)},
                          {1, xy(2.5, 30)},
                          {2, xy(5, 30)},
                          {4, xy(10, 30)},
                          {5, param.ball_future_point(given, velocity, 1)},
                          {7, param.ball_future_point(given, velocity, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Test_World world(10);
        plain_world(world);
        world.ball(xy(0, 30), xy(-1, 0));
        world.opponent(2, c.ball, 0, Degree(90));
        const Field_Recog_Interface& interface = world.interface();
        const Simulator simulator;
        EXPECT_EQ(simulator.player_ball_accessable_step(interface, given, velocity, 4,
                                                        interface.opponent(2), c.step),
                  0);
        // A second away the ball is not where it is said to be.
        world.opponent(2, c.ball + xy(0, 2), 0, Degree(90)).step();
        EXPECT_GT(simulator.player_ball_accessable_step(interface, given, velocity, 4,
                                                        interface.opponent(2), c.step),
                  0);
    }
}

TEST(Simulator_Access_Step, PenaltySearchesStepByStep) {
    // Two dashes to the resting ball from the start: the count stays 2 at every step.
    Test_World world(10);
    plain_world(world);
    world.ball(xy(2.4, 0));
    const Field_Recog_Interface& interface = world.interface();
    const Simulator simulator;
    ASSERT_EQ(simulator.player_ball_accessable_step(interface, xy(2.4, 0), D2_Vector(), 0,
                                                    interface.self(), 0),
              2);
    struct Case {
        long penalty;
        long max_step;
        long expected;
    };
    // Past the bound the answer is one beyond it.
    const Case cases[] = {{0, -1, 2}, {2, -1, 4}, {2, 3, 4}, {9, -1, 11}, {9, 20, 11}, {9, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.penalty) + " " + std::to_string(c.max_step));
        EXPECT_EQ(simulator.player_ball_access_step(interface, xy(2.4, 0), D2_Vector(), 0,
                                                    c.penalty, interface.self(), c.max_step),
                  c.expected);
    }
}

TEST(Simulator_Access_Step, BoundedSearchesReportOnePastTheBound) {
    Test_World world(10);
    plain_world(world);
    world.ball(xy(40, 0)).opponent(5, xy(0, 10));
    const Field_Recog_Interface& interface = world.interface();
    const Simulator simulator;
    const Never_Simulator never;
    const Player_Reference& opponent = interface.opponent(5);
    // Far beyond what 3 cycles of running and rolling close.
    EXPECT_EQ(
        simulator.player_ball_access_step(interface, xy(40, 0), D2_Vector(), 0, 0, opponent, 3), 4);
    // With a penalty the steps are tried one by one up to the bound, -1 meaning half a game.
    EXPECT_EQ(never.player_ball_access_step(interface, xy(40, 0), D2_Vector(), 0, 2, opponent, 50),
              51);
    EXPECT_EQ(never.player_ball_access_step(interface, xy(40, 0), D2_Vector(), 0, 2, opponent, -1),
              3001);
}

TEST(Simulator_Access_Step, WithoutPenaltyTheEstimateMayPassTheBound) {
    // Some 7 m from a resting ball: out of reach by step 3, but near enough for the estimating
    // search, which answers the step he gets there rather than the bound.
    Test_World world(10);
    plain_world(world);
    world.ball(xy(8, 0)).opponent(5, xy(0, 1));
    const Field_Recog_Interface& interface = world.interface();
    const Simulator simulator;
    const Player_Reference& opponent = interface.opponent(5);
    long first = 0;
    while (simulator.player_ball_accessable_step(interface, xy(8, 0), D2_Vector(), 0, opponent,
                                                 first) > first) {
        ++first;
    }
    ASSERT_GE(first, 6);
    EXPECT_EQ(
        simulator.player_ball_access_step(interface, xy(8, 0), D2_Vector(), 0, 0, opponent, 3),
        first);
}

TEST(Simulator_Access_Step, UnboundedEstimateStaysWithinHalfAGame) {
    // The ball rolls away from us, past a player nobody can count on: the search toward it
    // is bounded too.
    Test_World world(10);
    plain_world(world);
    world.ball(xy(-5, 0), xy(-2, 0)).opponent(5, xy(-20, 3));
    const Field_Recog_Interface& interface = world.interface();
    const long step = Never_Simulator().player_ball_access_step(interface, xy(-5, 0), xy(-2, 0), 0,
                                                                0, interface.opponent(5), -1);
    EXPECT_EQ(step, 3001);
}

TEST(Simulator_Access_Step, EstimatedSearchFindsTheFirstReachingStep) {
    // The ball rolls at 1.5 along the line y = 0 from (10, 0); the opponent faces -x. Each
    // answer is checked against a plain one-by-one search.
    struct Case {
        const char* name;
        D2_Vector opponent;
        D2_Vector velocity;
    };
    const Case cases[] = {{"beside the line", xy(20, 6), xy(1.5, 0)},
                          {"behind the ball", xy(-15, 2), xy(1.5, 0)},
                          {"rolling toward us", xy(25, 0), xy(-1.5, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(10);
        plain_world(world);
        world.ball(xy(10, 0), c.velocity).opponent(3, c.opponent, 0, Degree(180));
        const Field_Recog_Interface& interface = world.interface();
        const Simulator simulator;
        const Player_Reference& opponent = interface.opponent(3);
        long first = 0;
        while (simulator.player_ball_accessable_step(interface, xy(10, 0), c.velocity, 0, opponent,
                                                     first) > first) {
            ++first;
        }
        EXPECT_EQ(
            simulator.player_ball_access_step(interface, xy(10, 0), c.velocity, 0, 0, opponent, -1),
            first);
    }
}

TEST(Simulator_Access_Step, CountAtThePassingStepBoundsTheSearch) {
    // The ball rolls at 1.5 from (10, 0) toward an opponent at (25, 0) who faces it; it passes
    // him at step 14, where he needs no more than 6 cycles. The search between 6 and that
    // count tests neither end first, so it answers 6 though he gets there a cycle later.
    Test_World world(10);
    plain_world(world);
    world.ball(xy(10, 0), xy(1.5, 0)).opponent(3, xy(25, 0), 0, Degree(180));
    const Field_Recog_Interface& interface = world.interface();
    const Simulator simulator;
    const Player_Reference& opponent = interface.opponent(3);
    const auto count = [&](long step) {
        return simulator.player_ball_accessable_step(interface, xy(10, 0), xy(1.5, 0), 0, opponent,
                                                     step);
    };
    ASSERT_LE(count(14), 6);
    ASSERT_GT(count(6), 6);
    ASSERT_LE(count(7), 7);
    EXPECT_EQ(
        simulator.player_ball_access_step(interface, xy(10, 0), xy(1.5, 0), 0, 0, opponent, -1), 6);
}

TEST(Simulator_Simulate, AllOutputsNullOnlyTraces) {
    Test_World world(10);
    plain_world(world);
    world.teammate(9, xy(5, 5));
    const Field_Recog_Interface& interface = world.interface();
    Trace_Capture trace;
    Simulator().simulate(interface, {interface.self(), interface.teammate(9)}, xy(3, 4), xy(0, 2),
                         1, 2, nullptr, nullptr, nullptr, nullptr, -1, -50);
    EXPECT_EQ(trace.text(),
              "simulate()\n"
              "ball_coordinate(x,y) = [3,4]\n"
              "ball_velocity(x,y) = [0,2]\n"
              "ball_velocity(r,theta) = [2,90]\n"
              "ball_velocity_change_step = 1\n"
              "self_penalty_step = 2\n");
}

TEST(Simulator_Simulate, GroupSearchesStopBelowTheBestSoFar) {
    // The ball rests at (10, 10). Teammate 2 is on it; 3, behind him in the list, is not
    // searched. Opponent 4 needs a few cycles, opponent 6 farther off is searched only below
    // that and answers the bound. A player of no side and one too old to count close the list.
    Test_World world(10);
    plain_world(world);
    world.ball(xy(10, 10))
        .teammate(2, xy(10.5, 10))
        .teammate(3, xy(10, 10.2))
        .opponent(4, xy(13, 10), 0, Degree(180))
        .opponent(6, xy(30, 30))
        .opponent(8, xy(10, 10.5), -60);
    world.snapshot().unknown_player.push_back(test_world::player_at(xy(8.5, 10)));
    const Field_Recog_Interface& interface = world.interface();
    std::vector<Player_Reference> players = {interface.self(),           interface.teammate(2),
                                             interface.teammate(3),      interface.opponent(4),
                                             interface.opponent(6),      interface.opponent(8),
                                             interface.unknown_player(0)};
    long self_step = -7;
    long teammate_step = -7;
    long opponent_step = -7;
    long unknown_step = -7;
    std::string text;
    {
        Trace_Capture trace;
        Simulator().simulate(interface, players, xy(10, 10), D2_Vector(), 0, 0, &self_step,
                             &teammate_step, &opponent_step, &unknown_step, -1, -50);
        text = trace.text();
    }
    const Simulator simulator;
    const long opponent_4 = simulator.player_ball_access_step(interface, xy(10, 10), D2_Vector(), 0,
                                                              0, interface.opponent(4), -1);
    ASSERT_GT(opponent_4, 0);
    EXPECT_EQ(self_step, simulator.player_ball_access_step(interface, xy(10, 10), D2_Vector(), 0, 0,
                                                           interface.self(), -1));
    EXPECT_EQ(teammate_step, 0);
    EXPECT_EQ(opponent_step, opponent_4);
    EXPECT_EQ(unknown_step, 1);
    const std::string searches = text.substr(text.find("self "));
    EXPECT_EQ(searches, "self " + std::to_string(self_step) +
                            "\n"
                            "teammate 2 0\n"
                            "opponent 4 " +
                            std::to_string(opponent_4) +
                            "\n"
                            "opponent 6 " +
                            std::to_string(opponent_4) +
                            "\n"
                            "unknown -1 1\n");
}

TEST(Simulator_Simulate, NobodyInTimeLeavesOnePastTheBound) {
    Test_World world(10);
    plain_world(world);
    world.ball(xy(40, 0)).teammate(2, xy(-30, 0)).opponent(4, xy(-30, 5));
    const Field_Recog_Interface& interface = world.interface();
    struct Case {
        long max_step;
        long expected;
    };
    const Case cases[] = {{3, 4}, {-1, 3001}, {-5, 3001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_step);
        long teammate_step = 0;
        long opponent_step = 0;
        long unknown_step = 0;
        const std::vector<Player_Reference> players = {interface.teammate(2),
                                                       interface.opponent(4)};
        Simulator().simulate(interface, c.max_step < 0 ? std::vector<Player_Reference>() : players,
                             xy(40, 0), D2_Vector(), 0, 0, nullptr, &teammate_step, &opponent_step,
                             &unknown_step, c.max_step, -50);
        EXPECT_EQ(teammate_step, c.expected);
        EXPECT_EQ(opponent_step, c.expected);
        EXPECT_EQ(unknown_step, c.expected);
    }
}

TEST(Simulator_Simulate, OffsidePlayersAreLeftOutButNotPlayersOfNoSide) {
    // Their defence line at 5: our teammate at 8 and we ourselves at 6 are offside.
    Test_World world(10);
    plain_world(world);
    world.self(7, xy(6, 0)).ball(xy(8, 0.5)).teammate(2, xy(8, 0));
    world.snapshot().opponent_defense_line = 5.0;
    world.snapshot().unknown_player.push_back(test_world::player_at(xy(8, 1)));
    const Field_Recog_Interface& interface = world.interface();
    long self_step = 0;
    long teammate_step = 0;
    long unknown_step = 5;
    Simulator().simulate(
        interface, {interface.self(), interface.teammate(2), interface.unknown_player(0)},
        xy(8, 0.5), D2_Vector(), 0, 0, &self_step, &teammate_step, nullptr, &unknown_step, 10, -50);
    EXPECT_EQ(self_step, 11);
    EXPECT_EQ(teammate_step, 11);
    EXPECT_EQ(unknown_step, 0);
}
