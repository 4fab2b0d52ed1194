/*
 * Checks the keeper's preparation before kick-off, where Act_Harnel_Before_Kick_Off hands over to
 * Act_Harnel_Prepare. That action walks to (-50, 0) through Act_Gradual_Move and then turns to
 * face the opponents' goal. The tests play the server's part by writing each move and turn back
 * into the Test_World, and they check the trace line each layer writes. They also cover finishing
 * at once when already in place, the two-degree facing tolerance, a lost keeper and clones.
 */
#include "goalie/act_harnel_before_kick_off.h"

#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Act_Harnel_Before_Kick_Off, MovesToTheGoalInFourStepsThenFacesTheOpponentsGoal) {
    Test_World world(0);
    world.play_mode(Play_Mode::Before_Kick_Off).self(1, xy(-40, 10), Degree(90));
    Act_Harnel_Before_Kick_Off preparation(world.interface());
    std::vector<std::string> texts;
    // Each move or turn is written into the world as the server would carry it out, so the next
    // decision sees the keeper where the command put him; the 10-cycle cap stops a run that never
    // finishes.
    for (int cycle = 0; cycle < 10 && !preparation.finished(); ++cycle) {
        const Soccer_Composite_Command command = preparation.command();
        if (command.command_type() == Move_Command) {
            const Soccer_Command& move = command.base_command();
            world.self(1, xy(move.move_x(), move.move_y()), Degree(90));
        } else if (command.command_type() == Turn_Command) {
            // Body 90 plus the turn moment of -90 gives 0, facing along +x, which ends the action.
            world.self(1, xy(-50, 0), Degree(90) + command.base_command().turn_moment());
        }
        texts.push_back(make_command_message(command.base_command()));
        world.next_cycle();
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"(move -42.5 7.5)\n", "(move -45 5)\n",
                                        "(move -47.5 2.5)\n", "(move -50 0)\n", "(turn -90)\n"}));
    EXPECT_TRUE(preparation.finished());
}

TEST(Act_Harnel_Before_Kick_Off, EachLayerTracesItsName) {
    Test_World world;
    world.self(1, xy(-40, 10));
    Act_Harnel_Before_Kick_Off preparation(world.interface());
    Trace_Capture trace;
    preparation.command();
    EXPECT_EQ(trace.text(),
              "Act_Harnel_Before_Kick_Off::action()\nAct_Harnel_Prepare::action()\n"
              "Act_Gradual_Move::action()\n");
}

TEST(Act_Harnel_Before_Kick_Off, InPlaceAndFacingItGivesNoCommandAndIsFinished) {
    Test_World world;
    // (-50.3, 0.2) is about 0.36 m from the target, under the half metre at which the move sends
    // nothing, and -1.9 degrees is within two degrees of the goal direction.
    world.self(1, xy(-50.3, 0.2), Degree(-1.9));
    Act_Harnel_Before_Kick_Off preparation(world.interface());
    EXPECT_FALSE(preparation.finished());
    EXPECT_EQ(preparation.command().command_type(), No_Command);
    EXPECT_TRUE(preparation.finished());
}

TEST(Act_Harnel_Prepare, TurnsUntilWithinTwoDegreesOfTheOpponentsGoal) {
    struct Case {
        double body;
        bool turns;
    };
    // 1.9 stays within two degrees; 2.5 either way and 180 are outside, so only those turn and
    // stay unfinished.
    const Case cases[] = {{2.5, true}, {-2.5, true}, {1.9, false}, {180, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Test_World world;
        world.self(1, xy(-50, 0), Degree(c.body));
        Act_Harnel_Prepare preparation(world.interface(), 4);
        EXPECT_EQ(preparation.command().command_type(), c.turns ? Turn_Command : No_Command);
        EXPECT_EQ(preparation.finished(), !c.turns);
    }
}

TEST(Act_Harnel_Prepare, ALostGoalkeeperMovesOnceAndThenFindsItself) {
    Test_World world;
    // Lost, the keeper moves straight to (-50, 0) in one command, and the next cycle brings a turn
    // instead of further moves.
    world.self(1, xy(-20, 0), Degree(0)).self_certainty(-1, false);
    Act_Harnel_Prepare preparation(world.interface(), 4);
    EXPECT_EQ(make_command_message(preparation.command().base_command()), "(move -50 0)\n");
    world.next_cycle();
    EXPECT_EQ(make_command_message(preparation.command().base_command()), "(turn 180)\n");
    EXPECT_FALSE(preparation.finished());
}

TEST(Act_Harnel_Before_Kick_Off, ACloneCarriesOnFromTheSameStep) {
    Test_World world;
    world.self(1, xy(-40, 10));
    Act_Harnel_Before_Kick_Off preparation(world.interface());
    preparation.command();
    // The clone is made after the first move, so it and the original each send the second step
    // (-45, 5).
    const ref_count_ptr<Soccer_Action> copy = preparation.clone();
    EXPECT_EQ(make_command_message(copy->command().base_command()), "(move -45 5)\n");
    EXPECT_EQ(make_command_message(preparation.command().base_command()), "(move -45 5)\n");
}
