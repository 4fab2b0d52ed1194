#include "skills/act_tolvane_get_info.h"

#include "basic_action/act_face_body_and_neck_to.h"
#include "basic_action/act_face_to.h"
#include "basic_action/act_get_info.h"
#include "skill_caches.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

using Kind = Pass_Cource_Kind;

std::pair<Kind, int> next_pass(Test_World& world) { return fresh_next_pass(world.interface()); }

// We are 9 near the opponents' goal with the ball at our feet and nobody in the way: we
// shoot. Their goalkeeper, 1, stands off the goal at the level given, straight ahead of us.
void shooting_world(Test_World& world, int goalie_level) {
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(9, xy(40, 0), Degree(0))
        .ball(xy(40.5, 0))
        .defense_lines(-30, 45)
        .goalies(1, 1)
        .opponent(1, xy(50, 20), goalie_level, Degree(0), xy(0, -1));
}

// We are 9 at the origin with the ball; 3, ahead on the left at the level given, is the only
// teammate to pass to.
void passing_world(Test_World& world, int receiver_level) {
    world.play_mode(Play_Mode::Play_On)
        .side(1)
        .self(9, xy(0, 0), Degree(0))
        .ball(xy(0.3, 0))
        .defense_lines(0, 30)
        .teammate(3, xy(10, 10), receiver_level);
}

// The body and neck moments of a command in degrees; nan for a part it does not hold.
struct Moments {
    double body;
    double neck;
};

Moments moments_of(const Soccer_Composite_Command& command) {
    Moments m{std::nan(""), std::nan("")};
    if (command.command_type() == Turn_Command) {
        m.body = command.base_command().turn_moment().degree();
    }
    if (command.turn_neck_command()) {
        m.neck = command.turn_neck_command()->turn_neck_direction().degree();
    }
    return m;
}

// The first count lines of text, each with its line end.
std::string first_lines(const std::string& text, int count) {
    std::string::size_type end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find('\n', end);
        if (end != std::string::npos) {
            ++end;
        }
    }
    return text.substr(0, end);
}

std::string first_line(const std::string& text) {
    const std::string line = first_lines(text, 1);
    return line.substr(0, line.find('\n'));
}

// choose_look_target with its trace; the table is made first, so its own lines stay out.
std::string traced_choice(Test_World& world, Soccer_Composite_Command& command) {
    fresh_next_pass(world.interface());
    Trace_Capture trace;
    command = choose_look_target(world.interface());
    return trace.text();
}

class Look_Target : public Fresh_Skill_Caches {};

}  // namespace

TEST_F(Look_Target, ShotLooksAtAGoalieSeenThreeCyclesAgoEvenWhenFaced) {
    Test_World world;
    shooting_world(world, -3);
    // Face him already: his look point is where he will be next cycle.
    world.self(9, xy(40, 0), Radian(std::atan2(19.0, 10.0))).unknown_player(xy(40, -5));
    ASSERT_EQ(next_pass(world).first, Kind::Shoot);
    Soccer_Composite_Command command;
    EXPECT_EQ(first_line(traced_choice(world, command)), "Tolvane_Get_Info opponent goalie");
    Act_Face_Body_And_Neck_To look(world.interface(), xy(50, 19), false,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    ASSERT_TRUE(look.finished());
    // The look's own answer when done: nothing to turn; the player seen without side near by
    // gets no look.
    EXPECT_EQ(command.command_type(), No_Command);
    EXPECT_FALSE(command.turn_neck_command());
}

TEST_F(Look_Target, ShotLooksAtTheGoalieOnlyWhenHeIsOlderThanTwoCycles) {
    struct Case {
        int level;
        const char* trace;
    };
    const Case cases[] = {{-3, "Tolvane_Get_Info opponent goalie"},
                          {-2, "Tolvane_Get_Info default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        reset_skill_caches();
        Test_World world;
        shooting_world(world, c.level);
        // Turned away from both him and the first direction of the tour.
        world.self(9, xy(40, 0), Degree(-90));
        ASSERT_EQ(next_pass(world).first, Kind::Shoot);
        Soccer_Composite_Command command;
        EXPECT_EQ(first_line(traced_choice(world, command)), c.trace);
        // To him at (50, 19), or to 0 degrees.
        const double wanted = c.level == -3 ? std::atan2(19.0, 10.0) * 180 / M_PI + 90 : 90;
        EXPECT_NEAR(moments_of(command).body, wanted, 1e-9);
    }
}

TEST_F(Look_Target, ShotLooksAtAnUnknownGoalieWhereNobodyIs) {
    Test_World world;
    shooting_world(world, 0);
    world.goalies(1, -1).self(9, xy(40, 0), Degree(90));
    ASSERT_EQ(next_pass(world).first, Kind::Shoot);
    Soccer_Composite_Command command;
    EXPECT_EQ(first_line(traced_choice(world, command)), "Tolvane_Get_Info opponent goalie");
    // Nobody is at the origin, behind us.
    EXPECT_NEAR(moments_of(command).body, 90, 1e-9);
}

TEST_F(Look_Target, NearOldGoalieIsLookedAtShortOfTheirLineWithoutAShot) {
    struct Case {
        double defense_line;
        int level;
        const char* trace;
    };
    // We stand at x 0, him 20 away; no shot from here. Not looked at as the goalkeeper, he may
    // still be an uncertain player.
    const Case cases[] = {{20, -6, "Tolvane_Get_Info opponent goalie"},
                          {10, -6, "Tolvane_Get_Info uncertain player"},
                          {20, -5, "Tolvane_Get_Info no command"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.defense_line << " " << c.level);
        reset_skill_caches();
        Test_World world;
        world.play_mode(Play_Mode::Play_On)
            .side(1)
            .self(9, xy(0, 0), Degree(0))
            .ball(xy(0.3, 0))
            .defense_lines(-30, c.defense_line)
            .goalies(1, 1)
            .opponent(1, xy(0, 20), c.level);
        Soccer_Composite_Command command;
        EXPECT_EQ(first_line(traced_choice(world, command)), c.trace);
        if (c.level == -6) {
            EXPECT_NEAR(moments_of(command).body, 90, 1e-9);
        }
    }
}

TEST_F(Look_Target, ReceiverToFindIsLookedForWhenHisPlaceOrVelocityIsOld) {
    struct Case {
        int coordinate_level;
        int velocity_level;
        bool looks;
    };
    const Case cases[] = {{-4, -4, true}, {-2, -3, false}, {-2, -5, true}, {-3, -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate_level << " " << c.velocity_level);
        reset_skill_caches();
        Test_World world;
        passing_world(world, c.coordinate_level);
        world.self_neck(Degree(30));
        world.snapshot().teammate[2].velocity_accuracy_level = c.velocity_level;
        ASSERT_EQ(next_pass(world), std::make_pair(Kind::Find_Pass_Receiver, 3));
        Soccer_Composite_Command command;
        const std::string trace = first_line(traced_choice(world, command));
        const Moments m = moments_of(command);
        if (c.looks) {
            EXPECT_EQ(trace, "Tolvane_Get_Info pass recever");
            EXPECT_NEAR(m.body, 45, 1e-9);
            // The face comes back along the body.
            EXPECT_NEAR(m.neck, -30, 1e-9);
        } else {
            // The tour's first look, at 0 degrees, judges the body alone.
            EXPECT_EQ(trace, "Tolvane_Get_Info no command");
        }
    }
}

TEST_F(Look_Target, ReceiverSeenNowEndsTheSearchAtOnce) {
    Test_World world;
    passing_world(world, 0);
    world.snapshot().teammate[2].velocity_accuracy_level = -5;
    ASSERT_EQ(next_pass(world).first, Kind::Pass);
    Soccer_Composite_Command command;
    EXPECT_EQ(first_line(traced_choice(world, command)), "Tolvane_Get_Info no command");
}

TEST_F(Look_Target, BallLookComesFirstAndStraightensTheNeck) {
    Test_World world;
    passing_world(world, -4);
    world.self_neck(Degree(30)).ball(xy(0, 10), xy(0, 0), -1);
    Soccer_Composite_Command command;
    EXPECT_EQ(first_line(traced_choice(world, command)), "Tolvane_Get_Info ball");
    EXPECT_NEAR(moments_of(command).body, 90, 1e-9);
    EXPECT_NEAR(moments_of(command).neck, -30, 1e-9);
}

TEST_F(Look_Target, NearBallWithAnOldVelocityIsLookedAt) {
    struct Case {
        double distance;
        int velocity_level;
        bool looks;
    };
    const Case cases[] = {{10, -9, true}, {20, -9, true}, {20.01, -9, false}, {10, -8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.velocity_level);
        reset_skill_caches();
        Test_World world;
        world.play_mode(Play_Mode::Play_On).side(1).self(9, xy(0, 0), Degree(0));
        world.ball(xy(0, c.distance));
        world.snapshot().ball.velocity_accuracy_level = c.velocity_level;
        Soccer_Composite_Command command;
        EXPECT_EQ(first_line(traced_choice(world, command)),
                  c.looks ? "Tolvane_Get_Info ball" : "Tolvane_Get_Info no command");
    }
}

TEST_F(Look_Target, TheLooksOfGetInfoFollowInItsOrderUnderTheirOwnNames) {
    struct Case {
        const char* name;
        void (*setup)(Test_World&);
        const char* trace;
        double turn;
    };
    const Case cases[] = {
        {"player seen without side",
         [](Test_World& w) { w.unknown_player(xy(0, 19.9)).unknown_teammate(xy(0, -5)); },
         "Tolvane_Get_Info unknown player", 90},
        {"near uncertain player",
         [](Test_World& w) { w.opponent(4, xy(0, -8), -10).opponent(5, xy(-5, 0), -6); },
         "Tolvane_Get_Info near uncertain player", -180},
        {"uncertain player",
         [](Test_World& w) { w.opponent(4, xy(0, 30), -10).opponent(5, xy(0, -30), -30); },
         "Tolvane_Get_Info uncertain player", -90},
        {"teammate seen without number",
         [](Test_World& w) { w.unknown_teammate(xy(0, -5)).unknown_opponent(xy(0, 5)); },
         "Tolvane_Get_Info unknown teammate", -90},
        {"opponent seen without number",
         [](Test_World& w) { w.unknown_opponent(xy(0, 5)).unknown_teammate(xy(0, 20)); },
         "Tolvane_Get_Info unknown opponent", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world;
        world.play_mode(Play_Mode::Play_On).side(1).self(9, xy(0, 0), Degree(0)).ball(xy(0.3, 0));
        c.setup(world);
        Soccer_Composite_Command command;
        EXPECT_EQ(first_line(traced_choice(world, command)), c.trace);
        EXPECT_NEAR(moments_of(command).body, c.turn, 1e-9);
    }
}

TEST_F(Look_Target, TourOfItsOwnAndNoCommandWhenItsLookIsDone) {
    Test_World world;
    world.play_mode(Play_Mode::Play_On).side(1).self(9, xy(0, 0), Degree(0)).ball(xy(0.3, 0));
    // Facing 0 degrees already: the tour's first look is done.
    Soccer_Composite_Command command;
    EXPECT_EQ(traced_choice(world, command), "Tolvane_Get_Info no command\n");
    EXPECT_EQ(command.command_type(), No_Command);
    EXPECT_FALSE(command.turn_neck_command());

    // get_info_command's tour is its own: its first look is done as well.
    EXPECT_EQ(get_info_command(world.interface()).command_type(), No_Command);

    // Then -180, 45, -135, 90, -90, 135, -45, 180 and 0 again.
    const double turns[] = {-180, 45, -135, 90, -90, 135, -45, -180};
    for (double turn : turns) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(first_line(traced_choice(world, command)), "Tolvane_Get_Info default");
        EXPECT_NEAR(moments_of(command).body, turn, 1e-9);
    }
    EXPECT_EQ(choose_look_target(world.interface()).command_type(), No_Command);
}

TEST_F(Look_Target, ActionSendsTheLookOnceAndNamesItself) {
    Test_World world;
    world.play_mode(Play_Mode::Play_On).side(1).self(9, xy(0, 0), Degree(90)).ball(xy(0, 0.3));
    fresh_next_pass(world.interface());
    Act_Tolvane_Get_Info action(world.interface());
    EXPECT_FALSE(action.finished());
    Trace_Capture trace;
    const Soccer_Composite_Command command = action.command();
    EXPECT_EQ(first_lines(trace.text(), 2),
              "Act_Tolvane_Get_Info::action()\nTolvane_Get_Info default\n");
    EXPECT_NEAR(moments_of(command).body, -90, 1e-9);
    EXPECT_TRUE(action.finished());
    const ref_count_ptr<Soccer_Action> copy = action.clone();
    EXPECT_TRUE(copy->finished());
}
