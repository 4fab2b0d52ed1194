#include "goalie/act_harnel.h"

#include "action_cycle.h"
#include "field_recog/field_recog_interface.h"
#include "skill_caches.h"
#include "soccer_basic_lib/command_message.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The per-cycle answers (interception, pass courses) and the look tour are kept by the whole
// process: every test starts with them forgotten, at this time.
long fresh_time() {
    reset_skill_caches();
    return 40000;
}

// Us as the known goalkeeper, number 1, in a play mode that began in cycle since.
void in_mode(Test_World& world, Play_Mode mode, long since) {
    world.play_mode(mode).side(1).goalies(1, -1).defense_lines(-20, 10);
    world.snapshot().game_state.play_mode_time = since;
}

// The keeper away from his goal, his body across the field and his neck turned, the ball up
// the field: every queue has work.
void away_from_goal(Test_World& world) {
    world.self(1, xy(-40, 10), Degree(90)).self_neck(Degree(30)).ball(xy(-20, 0));
}

// The keeper holds the ball he has just caught, half a metre ahead of him, and the referee has
// given us the free kick for it in this cycle.
void after_our_catch(Test_World& world) {
    const long now = world.snapshot().game_state.time.time;
    in_mode(world, Play_Mode::Our_Free_Kick, now);
    Game_State& state = world.snapshot().game_state;
    state.referee_message.reason = Play_Mode_Reason::Goalie_Catch_Ball;
    state.referee_message.side = S_Side::Our_Team;
    state.referee_time = now;
    world.self(1, xy(-45, 0), Degree(0)).ball(xy(-44.5, 0));
}

// The queue that answered, by the first action below the top one that traced its name: "-"
// when none did.
std::string answering(const std::string& trace) {
    const struct {
        const char* line;
        const char* queue;
    } queues[] = {
        {"Act_Harnel_Before_Kick_Off::action()\n", "before kick-off"},
        {"Act_Face_To_Ball::action()\n", "kick-off"},
        {"Act_Harnel_Free_Kick_Mode::action()\n", "free kick"},
        {"Act_Harnel_Play_On::action()\n", "play on"},
    };
    std::string::size_type first = std::string::npos;
    std::string queue = "-";
    for (const auto& q : queues) {
        const std::string::size_type at = trace.find(q.line);
        if (at < first) {
            first = at;
            queue = q.queue;
        }
    }
    return queue;
}

struct Cycle : action_cycle::Cycle {
    std::string queue() const { return answering(trace); }
};

// One decision in the current cycle.
Cycle decide(Act_Harnel& keeper) {
    reset_skill_caches();
    return {action_cycle::run(keeper)};
}

// Before Kick Off since now, away from his goal: every cycle of it has work for the keeper's
// preparation, whose first step is first_move.
void preparing_since(Test_World& world, long now) {
    in_mode(world, Play_Mode::Before_Kick_Off, now);
    away_from_goal(world);
}

const char* const first_move = "(move -42.5 7.5)\n";

double neck_degrees(const Soccer_Composite_Command& command) {
    const ref_count_ptr<Soccer_Command> neck = command.turn_neck_command();
    return neck ? neck->turn_neck_direction().degree() : std::nan("");
}

const Play_Mode every_mode[] = {
    Play_Mode::Unknown,
    Play_Mode::Before_Kick_Off,
    Play_Mode::Play_On,
    Play_Mode::Time_Over,
    Play_Mode::Our_Kick_Off,
    Play_Mode::Our_Kick_In,
    Play_Mode::Our_Free_Kick,
    Play_Mode::Our_Corner_Kick,
    Play_Mode::Our_Goal_Kick,
    Play_Mode::Our_Goal,
    Play_Mode::Our_Catch,
    Play_Mode::Opponent_Kick_Off,
    Play_Mode::Opponent_Kick_In,
    Play_Mode::Opponent_Free_Kick,
    Play_Mode::Opponent_Corner_Kick,
    Play_Mode::Opponent_Goal_Kick,
    Play_Mode::Opponent_Goal,
    Play_Mode::Opponent_Catch,
};

}  // namespace

TEST(Act_Harnel, EachPlayModeIsAnsweredByItsQueue) {
    struct Row {
        const char* queue;
        // The command's kind, where the row itself decides it; Illegal and No_Command come
        // from the dispatch alone.
        Command_Type kind;
        const char* error;
    };
    const auto row_of = [](Play_Mode mode) -> Row {
        switch (mode) {
            case Play_Mode::Before_Kick_Off:
                return {"before kick-off", Move_Command, ""};
            case Play_Mode::Time_Over:
                return {"-", No_Command, ""};
            case Play_Mode::Our_Kick_Off:
            case Play_Mode::Opponent_Kick_Off:
                return {"kick-off", Turn_Command, ""};
            case Play_Mode::Our_Free_Kick:
            case Play_Mode::Our_Goal_Kick:
                return {"free kick", Illegal_Command, ""};
            case Play_Mode::Unknown:
            case Play_Mode::Our_Catch:
            case Play_Mode::Opponent_Catch:
                return {"-", Illegal_Command, "Unknown Mode!!\n"};
            default:
                return {"play on", Illegal_Command, ""};
        }
    };
    for (const Play_Mode mode : every_mode) {
        SCOPED_TRACE(play_mode_name(mode));
        const Row row = row_of(mode);
        const long now = fresh_time();
        Test_World world(now);
        in_mode(world, mode, now);
        away_from_goal(world);
        Act_Harnel keeper(world.interface());
        const Cycle cycle = decide(keeper);
        EXPECT_EQ(cycle.queue(), row.queue);
        EXPECT_EQ(cycle.error, row.error);
        const bool answered = std::string(row.queue) != "-";
        if (!answered || row.kind != Illegal_Command) {
            EXPECT_EQ(cycle.command.command_type(), row.kind);
        } else {
            EXPECT_NE(cycle.command.command_type(), Illegal_Command);
        }
        // Only the kick-off brings the neck back along the body.
        if (row.kind == Turn_Command) {
            EXPECT_DOUBLE_EQ(neck_degrees(cycle.command), -30.0);
        } else if (row.queue != std::string("play on") && row.queue != std::string("free kick")) {
            EXPECT_FALSE(cycle.command.turn_neck_command());
        }
        EXPECT_FALSE(keeper.finished());
    }
}

// The modes that leave the preparation before kick-off alone.
bool keeps_preparation(Play_Mode mode) {
    switch (mode) {
        case Play_Mode::Before_Kick_Off:
        case Play_Mode::Time_Over:
        case Play_Mode::Our_Kick_Off:
        case Play_Mode::Opponent_Kick_Off:
        case Play_Mode::Unknown:
        case Play_Mode::Our_Catch:
        case Play_Mode::Opponent_Catch:
            return true;
        default:
            return false;
    }
}

TEST(Act_Harnel, OnlyTheSetPlaysAndTheOpenPlayModesDropAPreparationUnderWay) {
    // The preparation is under way when the play mode changes for a cycle; back in the same
    // Before Kick Off it goes on, unless that mode dropped it: then nothing new is queued for
    // a start already handled.
    for (const Play_Mode mode : every_mode) {
        SCOPED_TRACE(play_mode_name(mode));
        const long now = fresh_time();
        Test_World world(now);
        preparing_since(world, now);
        Act_Harnel keeper(world.interface());
        ASSERT_EQ(decide(keeper).body(), first_move);

        in_mode(world, mode, mode == Play_Mode::Before_Kick_Off ? now : now + 1);
        world.next_cycle();
        decide(keeper);

        in_mode(world, Play_Mode::Before_Kick_Off, now);
        world.next_cycle();
        const Cycle back = decide(keeper);
        if (keeps_preparation(mode)) {
            EXPECT_EQ(back.queue(), "before kick-off");
            EXPECT_EQ(back.command.command_type(), Move_Command);
        } else {
            EXPECT_EQ(back.queue(), "-");
            EXPECT_EQ(back.command.command_type(), No_Command);
        }
    }
}

TEST(Act_Harnel, AFeedAfterOurCatchGoesOnThroughEveryPlayModeButBeforeKickOff) {
    // The feed is under way when the play mode changes for a cycle; in the open play after it
    // the feed still answers, unless that mode dropped it.
    for (const Play_Mode mode : every_mode) {
        SCOPED_TRACE(play_mode_name(mode));
        const long now = fresh_time();
        Test_World world(now);
        after_our_catch(world);
        Act_Harnel keeper(world.interface());
        ASSERT_TRUE(decide(keeper).traced("Act_Harnel_Feed_Kick_Mode::action()\n"));

        in_mode(world, mode, now + 1);
        world.next_cycle();
        decide(keeper);

        in_mode(world, Play_Mode::Play_On, now + 2);
        world.next_cycle();
        const Cycle later = decide(keeper);
        if (mode == Play_Mode::Before_Kick_Off) {
            EXPECT_EQ(later.queue(), "play on");
        } else {
            EXPECT_EQ(later.queue(), "free kick");
            EXPECT_TRUE(later.traced("Act_Harnel_Feed_Kick_Mode::action()\n"));
        }
    }
}

TEST(Act_Harnel, ANewSetPlayStartIsTakenUpOnceTheRunningSetPlayHasEnded) {
    // Our goal kick follows our free kick at once, while the keeper still holds the ball:
    // the feed goes on. Once the ball has left his hands (still in our penalty area) the feed
    // is over, and the goal kick's start, not handled yet, queues the goal kick; the free
    // kick's own start does not queue another.
    const struct {
        Play_Mode next_mode;
        const char* queue;
        bool goal_kick;
    } cases[] = {
        {Play_Mode::Our_Goal_Kick, "free kick", true},
        {Play_Mode::Our_Free_Kick, "play on", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(play_mode_name(c.next_mode));
        const long now = fresh_time();
        Test_World world(now);
        after_our_catch(world);
        Act_Harnel keeper(world.interface());
        ASSERT_TRUE(decide(keeper).traced("Act_Harnel_Feed_Kick_Mode::action()\n"));

        const long next_start = c.next_mode == Play_Mode::Our_Goal_Kick ? now + 1 : now;
        in_mode(world, c.next_mode, next_start);
        world.next_cycle();
        const Cycle holding = decide(keeper);
        EXPECT_TRUE(holding.traced("Act_Harnel_Feed_Kick_Mode::action()\n"));
        EXPECT_FALSE(holding.traced("Act_Harnel_Goal_Kick_Mode::action()\n"));

        world.ball(xy(-42, 5)).next_cycle();
        const Cycle after = decide(keeper);
        EXPECT_EQ(after.queue(), c.queue);
        EXPECT_FALSE(after.traced("Act_Harnel_Feed_Kick_Mode::action()\n"));
        EXPECT_EQ(after.traced("Act_Harnel_Goal_Kick_Mode::action()\n"), c.goal_kick);
    }
}

TEST(Act_Harnel, APreparationIsQueuedOnceForEachStartOfBeforeKickOff) {
    // The clock stands still before kick-off. The keeper walks to his goal; once there, he is
    // put elsewhere: he walks again only when the start he remembers is not the mode's.
    const struct {
        long started_before;
        bool walks_again;
    } cases[] = {{0, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started_before);
        const long now = fresh_time();
        Test_World world(now);
        in_mode(world, Play_Mode::Before_Kick_Off, now - c.started_before);
        world.self(1, xy(-40, 10), Degree(0)).ball(xy(0, 0));
        Act_Harnel keeper(world.interface());
        std::vector<std::string> bodies;
        for (int cycle = 0; cycle < 6; ++cycle) {
            const Cycle answer = decide(keeper);
            if (answer.command.command_type() == Move_Command) {
                const Soccer_Command& move = answer.command.base_command();
                world.self(1, xy(move.move_x(), move.move_y()), Degree(0));
            }
            bodies.push_back(answer.command.command_type() == No_Command ? "-" : answer.body());
            world.step();
        }
        EXPECT_EQ(bodies,
                  (std::vector<std::string>{"(move -42.5 7.5)\n", "(move -45 5)\n",
                                            "(move -47.5 2.5)\n", "(move -50 0)\n", "-", "-"}));

        world.self(1, xy(-30, 5), Degree(0)).step();
        const Cycle displaced = decide(keeper);
        EXPECT_EQ(displaced.command.command_type(), c.walks_again ? Move_Command : No_Command);
    }
}

TEST(Act_Harnel, AtAKickOffHeTurnsToTheBallWithHisNeckAlongTheBodyThenWaits) {
    const long now = fresh_time();
    Test_World world(now);
    in_mode(world, Play_Mode::Opponent_Kick_Off, now);
    world.self(1, xy(-50, 0), Degree(90)).self_neck(Degree(30)).ball(xy(0, 0));
    Act_Harnel keeper(world.interface());
    const Cycle turning = decide(keeper);
    EXPECT_EQ(turning.queue(), "kick-off");
    EXPECT_EQ(turning.command.command_type(), Turn_Command);
    EXPECT_DOUBLE_EQ(neck_degrees(turning.command), -30.0);

    world.self(1, xy(-50, 0), Degree(0.5)).next_cycle();
    const Cycle facing = decide(keeper);
    EXPECT_EQ(facing.queue(), "-");
    EXPECT_EQ(facing.command.command_type(), No_Command);
    EXPECT_FALSE(facing.command.turn_neck_command());
}

TEST(Act_Harnel, TracesThePlayModeItsReasonAndTheEstimatesEachCycle) {
    const long now = fresh_time();
    Test_World world(now);
    after_our_catch(world);
    world.ball(xy(-44.5, 0.25), xy(0.5, 0), -2);
    Act_Harnel keeper(world.interface());
    const Cycle cycle = decide(keeper);
    EXPECT_EQ(cycle.trace.substr(0, cycle.trace.find("Act_Harnel_Free_Kick_Mode")),
              "Act_Harnel::action()\n"
              "Our Free Kick[Goalie_Catch_Ball]\n"
              "self coordinate = [-45,0] (0)\n"
              "self velocity = [0,0] (0)\n"
              "ball coordinate = [-44.5,0.25] (-2)\n"
              "ball velocity = [0.5,0] (-2)\n");
}

TEST(Act_Harnel, ACloneGoesOnWithTheSamePreparation) {
    const long now = fresh_time();
    Test_World world(now);
    preparing_since(world, now);
    Act_Harnel keeper(world.interface());
    ASSERT_EQ(decide(keeper).body(), first_move);
    const ref_count_ptr<Soccer_Action> copy = keeper.clone();
    world.next_cycle();
    EXPECT_EQ(make_command_message(copy->command().base_command()), "(move -45 5)\n");
    EXPECT_EQ(decide(keeper).body(), "(move -45 5)\n");
    EXPECT_FALSE(copy->finished());
}
