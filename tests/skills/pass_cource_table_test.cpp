/*
 * Checks how the pass course table judges passes: how wide the open course between two teammates
 * is, when a player can shoot or push, how far the nearest opponent is, and how each row's
 * evaluation is scored. Every check lays a case's setup over a common base world, reads it through
 * a Field_Recog_Interface, asks a fresh Pass_Cource_Table and compares the answer with the
 * expected value and with the text caught by Trace_Capture. Table-driven cases loop under
 * SCOPED_TRACE so a failure names its case. A subclass with fixed flags lets the evaluation be
 * checked apart from the geometry, and the last checks show the table is built once and then kept.
 */
#include "skills/pass_cource_table.h"

#include "basic_action/act_shoot.h"
#include "soccer_basic_lib/sserver_param.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {

const double pi = Math_Extention::PI;

// A point at that distance and direction in degrees from the origin point whose direction
// from there, as a difference of coordinates, is exactly degrees × pi / 180, so that a
// clearance can sit exactly on a threshold.
D2_Vector exactly_at_direction(const D2_Vector& origin, double distance, double degrees) {
    // Target direction in radians. x is fixed from here on, and only y is nudged until atan2 lands
    // on exactly this double.
    const double wanted = degrees * pi / 180.0;
    const double x = origin.x() + distance * std::cos(wanted);
    double y = origin.y() + distance * std::sin(wanted);
    const auto direction = [&] { return std::atan2(y - origin.y(), x - origin.x()); };
    // Each step moves y by one representable double. The 1000 cap makes the loop end even if atan2
    // never hits the value exactly. For the small positive angles used below, a larger y gives a
    // larger direction, so the step goes up while the direction is short and down while it is
    // over.
    for (int i = 0; i < 1000 && direction() != wanted; ++i) {
        y = std::nextafter(y, direction() < wanted ? 1e9 : -1e9);
    }
    // Fails the enclosing test if the cap ran out before the direction matched, since a threshold
    // case is meaningless unless the obstacle sits exactly on it.
    EXPECT_EQ(direction(), wanted);
    return xy(x, y);
}

// Polar angle of v in degrees. For example, xy(10, 5) gives atan2(5, 10) ≈ 26.57, which is where
// obstacle_at_26_57 gets its name.
double degrees_of(const D2_Vector& v) { return std::atan2(v.y(), v.x()) * 180.0 / pi; }

// Builds the exact trace line logged when a course is rejected as too narrow. ostringstream's
// default precision prints 14.5 as "14.5" and 0 as "0", so the expected text must be built the
// same way.
std::string narrow(double degrees) {
    std::ostringstream text;
    text << "pass cource too narrow: " << degrees << "\n";
    return text.str();
}

// Play on, we are 11 far from everything with the ball at our feet, our defenders hold
// x = -30 and the opponents' x = 30.
void base(Test_World& world) {
    // Self is number 11 at (-10, -30), exactly 20 ahead of our line at -30, with the ball 0.5
    // ahead of him. Several expectations below, such as self not being able to push, depend on
    // these numbers.
    world.play_mode(Play_Mode::Play_On)
        .self(11, xy(-10, -30))
        .ball(xy(-9.5, -30))
        .defense_lines(-30, 30);
}

// What a question of the table answers about teammate number in the base world with the
// case's setup on top; teammate 7 stands at the origin first when seven_at_origin.
template <class Answer>
Answer answer_of(Answer (Pass_Cource_Table::*question)(const Field_Recog_Interface&,
                                                       const Player_Reference&),
                 int number, const std::function<void(Test_World&)>& setup, bool seven_at_origin) {
    Test_World world(100);
    base(world);
    // Placed before setup so that a case can still move teammate 7 or add others around him.
    if (seven_at_origin) {
        world.teammate(7, xy(0, 0));
    }
    // Runs after base, so a case may override the play mode, the defense lines or self.
    setup(world);
    const Field_Recog_Interface& interface = world.interface();
    Pass_Cource_Table table;
    // Calls the chosen member through a pointer-to-member on a plain Pass_Cource_Table. Answer is
    // deduced from that member's return type, bool or double.
    return (table.*question)(interface, interface.teammate(number));
}

// One row of the width table: the passer and receiver numbers, the expected width in degrees and
// the exact trace text. The trace is empty when no rule logs a reason.
struct Width_Case {
    const char* name;
    std::function<void(Test_World&)> setup;
    int from;
    int to;
    double width;
    std::string trace;
};

}  // namespace

TEST(Pass_Cource_Width, CasesInOrderOfTheirTests) {
    // Sits off the course from 7 at the origin to 8 at (20, 0). The expected width equals this
    // point's direction, about 26.57 degrees, so width is the angle from the course to the nearest
    // obstacle.
    const D2_Vector obstacle_at_26_57 = xy(10, 5);
    // For self passes the angle is taken from the ball and reduced by asin(1.085 / r). Here r =
    // √125 ≈ 11.18, which gives 26.57 − 5.57 ≈ 21.0 degrees.
    const double self_obstacle =
        degrees_of(xy(10, 5)) - std::asin(1.085 / xy(10, 5).r()) * 180.0 / pi;
    // At kick-off or free kick a pass to himself is 0, while in play it is 360. Ages of −41 reject
    // the passer or receiver, while −40 still passes. The cases then cover, in turn, distance of
    // 45 or more (checked before offside), offside at 3 beyond their line, the penalty area, the
    // field's boundary lines, and obstacles.
    const Width_Case cases[] = {
        {"kick off to himself",
         [](Test_World& w) { w.play_mode(Play_Mode::Our_Kick_Off).teammate(7, xy(0, 0)); }, 7, 7, 0,
         ""},
        {"free kick to himself",
         [](Test_World& w) { w.play_mode(Play_Mode::Our_Free_Kick).teammate(7, xy(0, 0)); }, 7, 7,
         0, ""},
        {"to himself in play", [](Test_World& w) { w.teammate(7, xy(0, 0)); }, 7, 7, 360, ""},
        {"kick off to another",
         [](Test_World& w) {
             w.play_mode(Play_Mode::Our_Kick_Off).teammate(7, xy(0, 0)).teammate(8, xy(10, 0));
         },
         7, 8, 360, ""},
        {"passer too old",
         [](Test_World& w) { w.teammate(7, xy(0, 0), -41).teammate(8, xy(10, 0)); }, 7, 8, 0, ""},
        {"receiver too old",
         [](Test_World& w) { w.teammate(7, xy(0, 0)).teammate(8, xy(10, 0), -41); }, 7, 8, 0, ""},
        {"both at -40",
         [](Test_World& w) { w.teammate(7, xy(0, 0), -40).teammate(8, xy(10, 0), -40); }, 7, 8, 360,
         ""},
        {"too far by the receiver's run",
         [](Test_World& w) {
             // The last argument is the receiver's run. His place is √(40² + 20²) ≈ 44.7 from the
             // passer, under 45, so only the run pushes the course to "too far".
             w.teammate(7, xy(-20, 0)).teammate(8, xy(20, 20), 0, Degree(0), xy(0.2, 0));
         },
         7, 8, 0, "too far\n"},
        {"too far at exactly 45",
         [](Test_World& w) { w.teammate(7, xy(-20, 0)).teammate(8, xy(25, 0)); }, 7, 8, 0,
         "too far\n"},
        {"offside at exactly 3 beyond",
         [](Test_World& w) { w.teammate(7, xy(10, 0)).teammate(8, xy(33, 0)); }, 7, 8, 0,
         "offside\n"},
        {"just onside", [](Test_World& w) { w.teammate(7, xy(10, 0)).teammate(8, xy(32.9, 0)); }, 7,
         8, 360, ""},
        {"too far before offside",
         [](Test_World& w) { w.teammate(7, xy(-12, 0)).teammate(8, xy(33, 0)); }, 7, 8, 0,
         "too far\n"},
        {"in penalty area at its corner",
         [](Test_World& w) { w.teammate(7, xy(-20, 0)).teammate(8, xy(-26, 25.16)); }, 7, 8, 0,
         "in penalty area\n"},
        {"to the goalkeeper in front of goal",
         [](Test_World& w) { w.goalies(1, -1).teammate(7, xy(-20, 0)).teammate(1, xy(-50, 0)); }, 7,
         1, 0, "in penalty area\n"},
        {"in front of the area",
         [](Test_World& w) { w.teammate(7, xy(-20, 0)).teammate(8, xy(-25.9, 0)); }, 7, 8, 360, ""},
        {"out of field on the touch line",
         [](Test_World& w) { w.teammate(7, xy(10, 20)).teammate(8, xy(20, 34)); }, 7, 8, 0,
         "out of field\n"},
        {"out of field behind our goal line",
         [](Test_World& w) { w.teammate(7, xy(-40, 30)).teammate(8, xy(-52.5, 30)); }, 7, 8, 0,
         "out of field\n"},
        {"obstacle beside the course",
         [obstacle_at_26_57](Test_World& w) {
             // Numbered opponents, unknown opponents and players of no side all count as
             // obstacles, giving the same width.
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, obstacle_at_26_57);
         },
         7, 8, degrees_of(obstacle_at_26_57), ""},
        {"unknown opponent beside the course",
         [obstacle_at_26_57](Test_World& w) {
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).unknown_opponent(obstacle_at_26_57);
         },
         7, 8, degrees_of(obstacle_at_26_57), ""},
        {"player of no side beside the course",
         [obstacle_at_26_57](Test_World& w) {
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).unknown_player(obstacle_at_26_57);
         },
         7, 8, degrees_of(obstacle_at_26_57), ""},
        {"obstacle behind the passer counts",
         [](Test_World& w) {
             // The obstacle at (−3, 0) lies 180 degrees from the course, so obstacles behind the
             // passer still bound the width.
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(-3, 0));
         },
         7, 8, 180, ""},
        {"obstacle at -51 is skipped",
         [](Test_World& w) {
             // At age −51 the obstacle is ignored and the course is fully open. At −50 it blocks
             // the course, giving width 0.
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(10, 0), -51);
         },
         7, 8, 360, ""},
        {"obstacle at -50 counts",
         [](Test_World& w) {
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(10, 0), -50);
         },
         7, 8, 0, narrow(0)},
        {"obstacle exactly at the course length plus 5",
         [](Test_World& w) {
             // The course is 20 long, and an obstacle exactly at 20 + 5 still counts, while one at
             // 25.01 does not.
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(25, 0));
         },
         7, 8, 0, narrow(0)},
        {"obstacle beyond the course length plus 5",
         [](Test_World& w) {
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(25.01, 0));
         },
         7, 8, 360, ""},
        {"depth margin 2 for a receiver at x 25",
         [](Test_World& w) {
             // Their line is moved to 45 so offside never fires. With the receiver at x 25 the
             // depth limit is 25 + 2, so 27.01 is outside it. At 24.99 the margin is 5, so 27.01
             // falls inside it.
             w.defense_lines(-30, 45)
                 .teammate(7, xy(20, 0))
                 .teammate(8, xy(25, 0))
                 .opponent(3, xy(27.01, 0));
         },
         7, 8, 360, ""},
        {"depth margin 5 for a receiver short of x 25",
         [](Test_World& w) {
             w.defense_lines(-30, 45)
                 .teammate(7, xy(20, 0))
                 .teammate(8, xy(24.99, 0))
                 .opponent(3, xy(27.01, 0));
         },
         7, 8, 0, narrow(0)},
        {"margin from the receiver's place, not his receiving point",
         [](Test_World& w) {
             // The receiver runs from 24.5, but the margin is still 5, taken from his place. 24.5
             // + 5 = 29.5 covers the obstacle at 28.
             w.defense_lines(-30, 45)
                 .teammate(7, xy(20, 0))
                 .teammate(8, xy(24.5, 0), 0, Degree(0), xy(0.4, 0))
                 .opponent(3, xy(28, 0));
         },
         7, 8, 0, narrow(0)},
        {"self passes from the ball, narrowed by the obstacle's reach",
         [](Test_World& w) {
             // Self stands 0.5 behind the ball at the origin, and the width is measured from the
             // ball.
             w.self(11, xy(-0.5, 0)).ball(xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(10, 5));
         },
         11, 8, self_obstacle, ""},
        {"self passes with an obstacle on the ball",
         [](Test_World& w) {
             // An obstacle on the ball closes every self pass, whatever its direction.
             w.self(11, xy(-0.5, 0)).ball(xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(0, 0));
         },
         11, 8, 0, narrow(0)},
        {"self passes with an obstacle within reach of the ball",
         [](Test_World& w) {
             w.self(11, xy(-0.5, 0)).ball(xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(0, -1));
         },
         11, 8, 0, narrow(0)},
        {"another passer with the same obstacle is not narrowed",
         [](Test_World& w) {
             // The same obstacle at (0, −1) seen by teammate 7 is simply 90 degrees off, with no
             // reach subtracted.
             w.teammate(7, xy(0, 0)).teammate(8, xy(20, 0)).opponent(3, xy(0, -1));
         },
         7, 8, 90, ""},
    };
    // A fresh world, table and capture for each case keep built rows and trace text from leaking
    // between cases.
    for (const Width_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        base(world);
        c.setup(world);
        const Field_Recog_Interface& interface = world.interface();
        Pass_Cource_Table table;
        Trace_Capture trace;
        // Created after the setup, so the capture holds only what this one call logs.
        const double width = table.pass_cource_width(interface, interface.teammate(c.from),
                                                     interface.teammate(c.to));
        EXPECT_NEAR(width, c.width, 1e-9);
        EXPECT_EQ(trace.text(), c.trace);
    }
}

// With extra 0, an obstacle exactly on a threshold closes the course. With 0.01 more, the width
// equals its angle. So a course passes only when it is strictly wider than the threshold.
TEST(Pass_Cource_Width, ThresholdIsStrictAndEachLaterRuleOverrides) {
    // The receiver's course runs along +x and one opponent stands at the given clearance.
    struct Case {
        const char* name;
        D2_Vector from;
        D2_Vector to;
        bool goalie;
        double threshold;
    };
    // The threshold is 14.5 for a receiver well ahead and 17.5 for one at most 2 ahead. It is 5
    // when both stand at x 25 or beyond, even for a level receiver. It is 17.5 when the goalkeeper
    // passes, even beyond x 25, so the goalkeeper rule wins over the depth rule.
    const Case cases[] = {
        {"receiver ahead", xy(0, 0), xy(20, 0), false, 14.5},
        {"receiver at most 2 ahead", xy(0, 0), xy(2, 0), false, 17.5},
        {"receiver 1 ahead", xy(0, 0), xy(1, 0), false, 17.5},
        {"both at x 25 or more", xy(25, 0), xy(40, 0), false, 5.0},
        {"both at x 25, receiver level", xy(25, 0), xy(26, 0), false, 5.0},
        {"goalkeeper passing", xy(-20, 0), xy(0, 0), true, 17.5},
        {"goalkeeper passing at x 25", xy(25, 0), xy(40, 0), true, 17.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double extra : {0.0, 0.01}) {
            SCOPED_TRACE(extra);
            Test_World world(100);
            base(world);
            // Their line at 45 keeps every receiver onside. Passer 7 is named our goalkeeper only
            // in the goalie cases.
            world.defense_lines(-30, 45).teammate(7, c.from).teammate(8, c.to).goalies(
                c.goalie ? 7 : -1, -1);
            // One away from the passer, at exactly the threshold angle above the +x course.
            world.opponent(3, exactly_at_direction(c.from, 1.0, c.threshold + extra));
            const Field_Recog_Interface& interface = world.interface();
            Pass_Cource_Table table;
            Trace_Capture trace;
            const double width =
                table.pass_cource_width(interface, interface.teammate(7), interface.teammate(8));
            if (extra == 0.0) {
                EXPECT_EQ(width, 0.0);
                EXPECT_EQ(trace.text(), narrow(c.threshold));
            } else {
                EXPECT_NEAR(width, c.threshold + extra, 1e-9);
                EXPECT_EQ(trace.text(), "");
            }
        }
    }
}

TEST(Pass_Cource_Table, CanShootCases) {
    struct Case {
        const char* name;
        std::function<void(Test_World&)> setup;
        int player;
        bool expected;
    };
    // The goal line is at x 52.5, so x 25 is exactly 27.5 away and still shoots, while 24.99 does
    // not. Obstacles as old as −150 count up to x 30. Beyond x 30 an obstacle at −40 still counts.
    // Self shoots from the ball, where an obstacle counts at −20 but not at −21.
    const Case cases[] = {
        {"open, 27.5 from the goal", [](Test_World& w) { w.teammate(7, xy(25, 0)); }, 7, true},
        {"open, just beyond 27.5", [](Test_World& w) { w.teammate(7, xy(24.99, 0)); }, 7, false},
        {"too old at -41", [](Test_World& w) { w.teammate(7, xy(40, 0), -41); }, 7, false},
        {"an old obstacle counts up to x 30",
         [](Test_World& w) { w.teammate(7, xy(30, 0)).opponent(2, xy(30.5, 0), -150); }, 7, false},
        {"an old obstacle does not count beyond x 30",
         [](Test_World& w) { w.teammate(7, xy(30.01, 0)).opponent(2, xy(30.51, 0), -150); }, 7,
         true},
        {"beyond x 30 an obstacle at -40 counts",
         [](Test_World& w) { w.teammate(7, xy(31, 0)).opponent(2, xy(31.5, 0), -40); }, 7, false},
        {"self shoots from the ball",
         [](Test_World& w) { w.self(11, xy(40, 0)).ball(xy(40, 10)).opponent(2, xy(40.5, 0)); }, 11,
         true},
        {"self, obstacle at the ball",
         [](Test_World& w) {
             w.self(11, xy(40, 0)).ball(xy(40, 10)).opponent(2, xy(40.5, 10), -20);
         },
         11, false},
        {"self, obstacle at the ball older than -20",
         [](Test_World& w) {
             w.self(11, xy(40, 0)).ball(xy(40, 10)).opponent(2, xy(40.5, 10), -21);
         },
         11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases place teammate 7 themselves, so he is not put at the origin first.
        EXPECT_EQ(answer_of(&Pass_Cource_Table::can_shoot, c.player, c.setup, false), c.expected);
    }
}

TEST(Pass_Cource_Table, CanPushCases) {
    struct Case {
        const char* name;
        std::function<void(Test_World&)> setup;
        bool expected;
    };
    // From 7 at the origin, the lane shown by these cases is 0 < x < 5 with |y| < 3. Edges at x 0,
    // x 5 and |y| 3 are free, and teammates never block. Pushing also needs a set play to be
    // absent, an age of −50 or newer, more than 20 ahead of our line, and, with their line at 30,
    // being within 15 of it.
    const Case cases[] = {
        {"free lane", [](Test_World&) {}, true},
        {"kick off", [](Test_World& w) { w.play_mode(Play_Mode::Our_Kick_Off); }, false},
        {"free kick", [](Test_World& w) { w.play_mode(Play_Mode::Our_Free_Kick); }, false},
        {"at -50", [](Test_World& w) { w.teammate(7, xy(0, 0), -50); }, true},
        {"at -51", [](Test_World& w) { w.teammate(7, xy(0, 0), -51); }, false},
        {"exactly 20 before our line", [](Test_World& w) { w.teammate(7, xy(-10, 0)); }, false},
        {"more than 20 before our line", [](Test_World& w) { w.teammate(7, xy(-9.99, 0)); }, true},
        {"exactly 15 short of their line",
         [](Test_World& w) { w.defense_lines(0, 30).teammate(7, xy(15, 0)); }, false},
        {"within 15 of their line",
         [](Test_World& w) { w.defense_lines(0, 30).teammate(7, xy(15.01, 0)); }, true},
        {"opponent in the lane", [](Test_World& w) { w.opponent(2, xy(2.5, 2.99)); }, false},
        {"unknown opponent in the lane", [](Test_World& w) { w.unknown_opponent(xy(4.99, 0)); },
         false},
        {"player of no side in the lane", [](Test_World& w) { w.unknown_player(xy(0.01, 0)); },
         false},
        {"opponent 5 ahead", [](Test_World& w) { w.opponent(2, xy(5, 0)); }, true},
        {"opponent level", [](Test_World& w) { w.opponent(2, xy(0, 0)); }, true},
        {"opponent 3 aside", [](Test_World& w) { w.opponent(2, xy(2.5, -3)); }, true},
        {"opponent in the lane at -51", [](Test_World& w) { w.opponent(2, xy(2.5, 0), -51); },
         true},
        {"teammate in the lane", [](Test_World& w) { w.teammate(8, xy(2.5, 0)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Teammate 7 is placed at the origin so every lane coordinate above is relative to him.
        EXPECT_EQ(answer_of(&Pass_Cource_Table::can_push, 7, c.setup, true), c.expected);
    }
}

TEST(Pass_Cource_Table, OpponentDistanceCountsNumberedOpponentsOnly) {
    struct Case {
        const char* name;
        std::function<void(Test_World&)> setup;
        double expected;
    };
    // With nobody counted the answer is the pitch diagonal. The nearer of 5 and 6 is 5. Ages down
    // to −100 count. Unidentified players are ignored. A passer at −41 gets 0 even with an
    // opponent 5 away.
    const Case cases[] = {
        {"nobody", [](Test_World&) {}, SServer_Param::pitch_diagonal()},
        {"nearest of two", [](Test_World& w) { w.opponent(2, xy(3, 4)).opponent(5, xy(0, 6)); }, 5},
        {"at -100 counts", [](Test_World& w) { w.opponent(2, xy(3, 4), -100); }, 5},
        {"at -101 does not", [](Test_World& w) { w.opponent(2, xy(3, 4), -101); },
         SServer_Param::pitch_diagonal()},
        {"unidentified players do not",
         [](Test_World& w) { w.unknown_opponent(xy(1, 0)).unknown_player(xy(0, 1)); },
         SServer_Param::pitch_diagonal()},
        {"teammate too old",
         [](Test_World& w) { w.teammate(7, xy(0, 0), -41).opponent(2, xy(3, 4)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(answer_of(&Pass_Cource_Table::opponent_distance, 7, c.setup, true),
                         c.expected);
    }
}

namespace {

// A table whose flags and opponent distances are given, so that its evaluations can be read.
class Given_Flags_Table : public Pass_Cource_Table {
public:
    // Indexed by player number, 0 to 11. Unset entries read as false or 0, so table() builds every
    // row from these values instead of from the world.
    bool goal[12] = {};
    bool push[12] = {};
    double distance[12] = {};

    bool can_shoot(const Field_Recog_Interface&, const Player_Reference& p) override {
        return goal[p.player_number()];
    }
    bool can_push(const Field_Recog_Interface&, const Player_Reference& p) override {
        return push[p.player_number()];
    }
    double opponent_distance(const Field_Recog_Interface&, const Player_Reference& p) override {
        return distance[p.player_number()];
    }
};

}  // namespace

TEST(Pass_Cource_Table, EvaluationExamples) {
    struct Case {
        const char* name;
        std::function<void(Test_World&)> setup;
        D2_Vector at;
        bool goal;
        bool push;
        double distance;
        double expected;
    };
    // Each value is x twice plus 5 × opponent distance, with more terms on top. Push adds 500, as
    // in 30 + 500 + 30 + 20. Goal adds 1000 plus 10 × shot width instead, so push is then not
    // added. A shot narrower than 20 counts as 20. Within 15 of the goal, 10 × the shortfall is
    // added, so 7.5 away gives 75, while exactly 15 adds nothing.
    const Case cases[] = {
        {"push, x counted twice", [](Test_World&) {}, xy(30, 0), false, true, 4,
         30 + 500 + 30 + 20},
        {"neither", [](Test_World&) {}, xy(-20, 5), false, false, 2, -20 - 20 + 10},
        {"goal wins over push, open goal", [](Test_World&) {}, xy(20, 0), true, true, 0,
         20 + 1000 + 3600 + 20},
        {"goal with a shot narrower than 20 counts 20",
         [](Test_World& w) { w.opponent(2, xy(20.5, 0), -20); }, xy(20, 0), true, false, 0.5,
         20 + 1000 + 200 + 20 + 2.5},
        {"close to goal", [](Test_World&) {}, xy(45, 0), false, false, 0, 45 + 75 + 45},
        {"exactly 15 from goal", [](Test_World&) {}, xy(37.5, 0), false, false, 0, 75},
        {"free kick has no rule for the kicker",
         [](Test_World& w) { w.play_mode(Play_Mode::Our_Free_Kick); }, xy(-20, 5), false, false, 2,
         -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_World world(100);
        base(world);
        world.teammate(7, c.at);
        c.setup(world);
        Given_Flags_Table table;
        table.goal[7] = c.goal;
        table.push[7] = c.push;
        table.distance[7] = c.distance;
        // Rows are indexed by player number, so [7] is teammate 7's row.
        EXPECT_NEAR(table.table(world.interface())[7].evaluation, c.expected, 1e-9);
    }
}

TEST(Pass_Cource_Table, ShotWidthBetweenTwentyAndAFullTurnCountsAsItIs) {
    // One obstacle within reach of the point blocks everything within 90 degrees of it.
    Test_World world(100);
    base(world);
    // The opponent stands 0.5 below the shooting point at (40, 0).
    world.teammate(7, xy(40, 0)).opponent(2, xy(40, -0.5));
    // Computed from this world rather than fixed. The asserts below keep it strictly between the
    // floor of 20 and a full turn, so it enters the sum unchanged.
    const double shot = shoot_course_width_from(world.interface(), -20, xy(40, 0)).degree();
    ASSERT_GT(shot, 20);
    ASSERT_LT(shot, 360);
    Given_Flags_Table table;
    table.goal[7] = true;
    // From x 40 the goal is 12.5 away, so the bonus is (15 − 12.5) × 10 = 25. The opponent
    // distance is left at 0 and adds nothing.
    const double expected = 40 + 1000 + 10 * shot + (15 - 12.5) * 10 + 40;
    EXPECT_NEAR(table.table(world.interface())[7].evaluation, expected, 1e-9);
}

TEST(Pass_Cource_Table, KickerAtKickOffIsBelowEveryone) {
    Test_World world(100);
    base(world);
    world.play_mode(Play_Mode::Our_Kick_Off).self(11, xy(0, 0)).ball(xy(0, 0.3));
    Pass_Cource_Table table;
    // The kicker at kick-off gets −DBL_MAX / 2, which sorts below any finite evaluation built from
    // the terms above.
    EXPECT_EQ(table.table(world.interface())[11].evaluation, -DBL_MAX / 2);
    // Pins the value of −DBL_MAX / 2, so a change of that constant shows up here.
    EXPECT_EQ(-DBL_MAX / 2, -8.988465674311579e307);
}

TEST(Pass_Cource_Table, BuildTracesEachRowInOrderThenTheEvaluations) {
    // Only we are known, exactly 20 before our defense line: our own course to ourselves is
    // open, every other course is out, and we cannot push.
    Test_World world(100);
    base(world);
    const Field_Recog_Interface& interface = world.interface();
    Pass_Cource_Table table;
    // Captures the whole build, from the first row to the last evaluation.
    Trace_Capture trace;
    const std::vector<Pass_Cource_Record>& rows = table.table(interface);
    std::ostringstream expected;
    // Each row logs goal, then push, then players 1 to 11. Only self's course to himself is 360,
    // since only self is known. All evaluations follow, after every row.
    for (int i = 1; i <= 11; ++i) {
        expected << "table[" << i << "].goal = 0\n";
        expected << "table[" << i << "].push = 0\n";
        for (int j = 1; j <= 11; ++j) {
            expected << "table[" << i << "].player[" << j
                     << "] = " << (i == 11 && j == 11 ? 360 : 0) << "\n";
        }
    }
    for (int i = 1; i <= 11; ++i) {
        expected << "table[" << i << "].evaluation = " << rows[i].evaluation << "\n";
    }
    EXPECT_EQ(trace.text(), expected.str());
    // Self at x −10 counts twice. With no opponent his distance is the pitch diagonal, weighted by
    // 5.
    EXPECT_DOUBLE_EQ(rows[11].evaluation, -10 - 10 + 5 * SServer_Param::pitch_diagonal());
    // Row 0 and column 0 exist only so that player numbers index directly, and they stay zero.
    EXPECT_EQ(rows[0].player, std::vector<double>(12, 0.0));
    EXPECT_FALSE(rows[0].goal);
    for (const Pass_Cource_Record& row : rows) {
        EXPECT_EQ(row.player[0], 0.0);
    }
}

TEST(Pass_Cource_Table, BuildsOnceAndKeepsItsRows) {
    Test_World world(100);
    base(world);
    world.teammate(7, xy(0, 0)).teammate(8, xy(10, 0));
    Pass_Cource_Table table;
    // Nothing is computed before the first call to table().
    EXPECT_FALSE(table.is_built());
    EXPECT_EQ(table.table(world.interface())[7].player[8], 360);
    EXPECT_TRUE(table.is_built());
    // An opponent now stands on the course, but the second call returns the rows kept from the
    // first build unchanged.
    world.opponent(3, xy(5, 0)).step();
    EXPECT_EQ(table.table(world.interface())[7].player[8], 360);
}

TEST(Pass_Cource_Table, TeammateAtMinus41KeepsOnlyItsPushFlag) {
    Test_World world(100);
    base(world);
    // Teammate 7 is too old for courses, shooting and distance, yet young enough for the push
    // rule's −50 limit.
    world.teammate(7, xy(10, 0), -41).teammate(8, xy(15, 5)).opponent(2, xy(12, 8));
    Pass_Cource_Table table;
    const std::vector<Pass_Cource_Record>& rows = table.table(world.interface());
    EXPECT_FALSE(rows[7].goal);
    EXPECT_TRUE(rows[7].push);
    EXPECT_EQ(rows[7].opponent_distance, 0.0);
    EXPECT_EQ(rows[7].player, std::vector<double>(12, 0.0));
    // Teammate 7 is also dropped as a receiver, while teammate 8's course to himself stays open.
    EXPECT_EQ(rows[8].player[7], 0.0);
    EXPECT_GT(rows[8].player[8], 0.0);
}

TEST(Pass_Cource_Table, NarrowCourseFarUpfieldStaysInTheTableButNotInTheChain) {
    // Both beyond x 25 the course is kept from 5 degrees on; chains need 14.5. From the ball
    // an obstacle 10 away and 20 degrees off leaves 20 - asin(1.085 / 10) = 13.77 degrees.
    Test_World world(100);
    world.play_mode(Play_Mode::Play_On)
        .defense_lines(-30, 45)
        .self(9, xy(29.5, -20))
        .ball(xy(30, -20))
        .teammate(10, xy(40, -20))
        .opponent(2, xy(30, -20) + D2_Vector(D2_Vector::Pole, 10, Degree(20)));
    Pass_Cource_Table table;
    const std::vector<Pass_Cource_Record>& rows = table.table(world.interface());
    // From the ball the opponent is 20 degrees off and 10 away, which leaves about 13.77 degrees.
    // That is above the threshold of 5 for this depth, so the course is kept.
    EXPECT_NEAR(rows[9].player[10], 20 - std::asin(0.1085) * 180 / pi, 1e-9);
    ASSERT_GT(rows[10].evaluation, rows[9].evaluation);
    // Teammate 10 scores higher, yet next_pass still names 9, because the 13.77-degree course is
    // below the 14.5 the chain needs.
    EXPECT_EQ(table.next_pass(world.interface()).second, 9);
}
