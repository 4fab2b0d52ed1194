/*
 * Tests the break-line decision of Act_Tolvane_Break_Line_Devel. Each test builds a Test_World and
 * gives the action two Scripted_Simulator instances, one answering the candidate simulations and
 * one the corner put. It then reads back the command text, the trace and each simulator's recorded
 * calls. decide_once runs one decision with the trace captured, and traced_candidates and has_line
 * read the ordered candidates and single lines out of that trace. Scripted access steps for self,
 * teammates, opponents and unknown players choose which candidate the action takes.
 */
#include "skills/act_tolvane_break_line_devel.h"

#include "basic_action/act_single_hard_kick_to.h"
#include "basic_action/act_single_put_to.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"
#include "skills/act_put_to_corner.h"
#include "skills/act_test_dribble_to_fragment.h"
#include "skills/simulator.h"
#include "soccer_basic_lib/command_message.h"
#include "stream_capture.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The access steps one simulation reports, copied out through simulate's four step pointers; our
// side is self and teammate, theirs opponent and unknown.
struct Steps {
    long self;
    long teammate;
    long opponent;
    long unknown;
};

// Neither side clearly first: a tie at the margin.
const Steps tie = {10, 12, 13, 3001};

// Answers each simulation with the next scripted steps (tie once they run out) and notes what
// it was asked.
class Scripted_Simulator : public Simulator {
public:
    // Answers are used in the order given; an empty list makes every call answer tie.
    explicit Scripted_Simulator(std::vector<Steps> answers) : answers(std::move(answers)) {}

    // Ignores the world and keeps only the count of players passed, not the players themselves;
    // the answer index is the number of earlier calls, so with two scripted answers the third and
    // later calls all get tie.
    void simulate(const Field_Recog_Interface&, const std::vector<Player_Reference>& players,
                  const D2_Vector& ball_coordinate, const D2_Vector& ball_velocity,
                  long ball_velocity_change_step, long self_penalty_step, long* self_step,
                  long* teammate_step, long* opponent_step, long* unknown_step, long max_step,
                  int min_accuracy) const override {
        const Steps steps = calls.size() < answers.size() ? answers[calls.size()] : tie;
        // Recorded after the answer is picked, since the pick reads calls.size() as the index of
        // this call.
        calls.push_back(Call{players.size(), ball_coordinate, ball_velocity,
                             ball_velocity_change_step, self_penalty_step, max_step, min_accuracy});
        *self_step = steps.self;
        *teammate_step = steps.teammate;
        *opponent_step = steps.opponent;
        *unknown_step = steps.unknown;
    }

    // The arguments of one simulate call, compared by the tests against the kick velocity and the
    // fixed settings the action passes.
    struct Call {
        std::size_t players;
        D2_Vector ball_coordinate;
        D2_Vector ball_velocity;
        long ball_velocity_change_step;
        long self_penalty_step;
        long max_step;
        int min_accuracy;
    };
    // Mutable because simulate is const and the action holds the simulator as const; tests read it
    // through the shared pointer after the decision.
    mutable std::vector<Call> calls;

private:
    std::vector<Steps> answers;
};

// Renders the base command as server message text, so commands built by different actions can be
// compared as strings.
std::string text_of(const Soccer_Composite_Command& command) {
    return make_command_message(command.base_command());
}

// Takes a temporary action so an expected command can be built and rendered in one expression.
std::string text_of(Soccer_Action&& action) { return text_of(action.command()); }

// Us on the left side in play, the ball at our feet.
void carrier_world(Test_World& world, const D2_Vector& self_at) {
    // Player 7 on side 1 with the ball 0.5 ahead along x; self at (20, 5) puts the ball at (20.5,
    // 5).
    world.play_mode(Play_Mode::Play_On).side(1).self(7, self_at).ball(self_at + xy(0.5, 0));
}

// The candidates traced by a decision, one "type point" string each.
std::vector<std::string> traced_candidates(const std::string& trace_text) {
    std::vector<std::string> candidates;
    // Walks indices from 0 and stops at the first one missing its type or point line, so a gap
    // ends the list. Each entry joins the two bracketed texts, e.g. "target[0].type = [0]" and
    // "target[0].point = [49.5,-31]" give "0 49.5,-31". The key's closing "]." keeps target[1]
    // from matching target[10].
    for (std::size_t i = 0;; ++i) {
        const std::string type_key = "target[" + std::to_string(i) + "].type = [";
        const std::string point_key = "target[" + std::to_string(i) + "].point = [";
        const std::size_t type_at = trace_text.find(type_key);
        const std::size_t point_at = trace_text.find(point_key);
        if (type_at == std::string::npos || point_at == std::string::npos) {
            return candidates;
        }
        const std::size_t type_start = type_at + type_key.size();
        const std::size_t point_start = point_at + point_key.size();
        candidates.push_back(
            trace_text.substr(type_start, trace_text.find(']', type_start) - type_start) + " " +
            trace_text.substr(point_start, trace_text.find(']', point_start) - point_start));
    }
}

// Holds the simulators beyond the action's lifetime so their recorded calls can be checked after
// decide_once returns.
struct Decision {
    std::string command;
    std::string trace;
    ref_count_ptr<const Scripted_Simulator> candidates;
    ref_count_ptr<const Scripted_Simulator> corner;
};

// Corner answers default to none, so any corner simulation answers tie.
Decision decide_once(const Field_Recog_Interface& interface, std::vector<Steps> candidate_answers,
                     std::vector<Steps> corner_answers = {}) {
    Decision decision;
    decision.candidates = ref_count_ptr<const Scripted_Simulator>(
        new Scripted_Simulator(std::move(candidate_answers)));
    decision.corner =
        ref_count_ptr<const Scripted_Simulator>(new Scripted_Simulator(std::move(corner_answers)));
    Act_Tolvane_Break_Line_Devel breaking(interface, decision.candidates, decision.corner);
    // Capture starts after the action is built, so only lines written while producing the command
    // reach decision.trace.
    Trace_Capture trace;
    decision.command = text_of(breaking.command());
    decision.trace = trace.text();
    return decision;
}

bool has_line(const std::string& trace_text, const std::string& line) {
    // The leading newline lets the first line match. The trailing one requires the whole line, so
    // "self_access_step = 4" does not match a line holding 40.
    return ("\n" + trace_text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(Act_Tolvane_Break_Line_Devel, TriesTheCandidatesInOrder) {
    Test_World world(10);
    carrier_world(world, xy(20, 5));
    // 9 and 11 share their x, so only 9 counts; 6 stands on the window's back edge, 5 behind
    // it; 9 on the first window's front edge gets a point on the goal line.
    world.teammate(9, xy(23.5, 10))
        .teammate(11, xy(23.5, -3))
        .teammate(10, xy(30, -10), -20)
        .teammate(6, xy(10, 20))
        .teammate(5, xy(9.9, 0))
        .opponent(4, xy(40, 0));
    // No scripted answers, so every simulation ties and none is taken, which makes the action
    // simulate and trace its whole list.
    const Decision decision = decide_once(world.interface(), {});
    // The corner area; advances 29 (to the goal line), 20, 10 and 5, kicks before puts; the
    // points before the goal.
    const std::vector<std::string> expected = {
        "0 49.5,-31",                                                                  //
        "1 52.5,10",  "1 39,20",    "0 52.5,10",  "0 39,20",                           //
        "1 50,-10",   "1 43.5,10",  "1 30,20",    "0 50,-10", "0 43.5,10", "0 30,20",  //
        "1 40,-10",   "1 33.5,10",  "1 20,20",    "0 40,-10", "0 33.5,10", "0 20,20",  //
        "1 35,-10",   "1 28.5,10",  "1 15,20",    "0 35,-10", "0 28.5,10", "0 15,20",  //
        "0 51,6.01",  "0 49.5,-24", "0 49.5,-31",
    };
    EXPECT_EQ(traced_candidates(decision.trace), expected);
    // One simulation per traced candidate, in the same order.
    ASSERT_EQ(decision.candidates->calls.size(), expected.size());
}

// Each kick is simulated from the ball one cycle on: coordinate is the current ball plus the kick
// velocity, the velocity changes after step 1, self gets a 2-step penalty, max step -1 and min
// accuracy -50, and every player is passed.
TEST(Act_Tolvane_Break_Line_Devel, SimulatesEachKickFromOneCycleAfterIt) {
    Test_World world(10);
    carrier_world(world, xy(20, -5));
    world.teammate(9, xy(23.5, -10)).opponent(4, xy(40, 0)).unknown_player(xy(30, 30));
    const Field_Recog_Interface& interface = world.interface();
    const Decision decision = decide_once(interface, {});
    ASSERT_GE(decision.candidates->calls.size(), 2u);
    const D2_Vector ball = interface.ball().coordinate().vector;
    // Counts all players, the unknown one at (30, 30) included, to match the players the action
    // passed.
    const std::size_t every_player =
        interface.players(ref_count_ptr<const Player_Predicate_Entity>(new All_Player_Predicate()))
            .size();
    // With self at negative y the corner put goes to y 31, first; second is the hard kick to
    // teammate 9's goal-line point.
    const D2_Vector velocities[] = {single_put_velocity(interface, xy(49.5, 31)),
                                    single_hard_kick_velocity(interface, xy(52.5, -10))};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Scripted_Simulator::Call& call = decision.candidates->calls[i];
        EXPECT_EQ(call.players, every_player);
        EXPECT_DOUBLE_EQ(call.ball_coordinate.x(), (ball + velocities[i]).x());
        EXPECT_DOUBLE_EQ(call.ball_coordinate.y(), (ball + velocities[i]).y());
        EXPECT_DOUBLE_EQ(call.ball_velocity.x(), velocities[i].x());
        EXPECT_DOUBLE_EQ(call.ball_velocity.y(), velocities[i].y());
        EXPECT_EQ(call.ball_velocity_change_step, 1);
        EXPECT_EQ(call.self_penalty_step, 2);
        EXPECT_EQ(call.max_step, -1);
        EXPECT_EQ(call.min_accuracy, -50);
    }
    // The corner put is simulated the same way.
    ASSERT_EQ(decision.corner->calls.size(), 1u);
    // corner_put_velocity with 0 is the same argument Act_Put_To_Corner gets in a later test.
    const D2_Vector corner = corner_put_velocity(interface, 0);
    EXPECT_DOUBLE_EQ(decision.corner->calls[0].ball_coordinate.x(), (ball + corner).x());
    EXPECT_DOUBLE_EQ(decision.corner->calls[0].ball_velocity.y(), corner.y());
    EXPECT_EQ(decision.corner->calls[0].self_penalty_step, 2);
}

TEST(Act_Tolvane_Break_Line_Devel, TakesTheFirstCandidateOurSideReachesMoreThanThreeCyclesFirst) {
    struct Case {
        std::vector<Steps> answers;
        std::size_t simulations;
        // 0 the corner-area put, 1 the hard kick to 9's goal-line point.
        int chosen;
    };
    // Case one: ours 4 against theirs 8 is four cycles first, taken after one simulation. Case
    // two: 5 against 8 is only three and rejected; then teammate 4 against unknown 8 is taken.
    // Case three: every scripted answer is exactly three ahead (5/8, 9/12, 3/6, 7/10) and the rest
    // tie, so all 12 are simulated before the corner.
    const Case cases[] = {
        {{{4, 3001, 8, 3001}}, 1, 0},
        {{{5, 9, 8, 3001}, {3001, 4, 3001, 8}}, 2, 1},
        {{{5, 9, 3001, 8}, {9, 3001, 3001, 12}, {3, 3001, 6, 7}, {7, 7, 10, 3001}}, 12, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulations);
        Test_World world(10);
        carrier_world(world, xy(20, 5));
        world.teammate(9, xy(23.5, 10));
        const Field_Recog_Interface& interface = world.interface();
        std::string expected;
        if (c.chosen == 0) {
            expected = text_of(Act_Single_Put_To(interface, xy(49.5, -31)));
        } else if (c.chosen == 1) {
            expected = text_of(Act_Single_Hard_Kick_To(interface, xy(52.5, 10)));
        }
        // Nothing taken: the rest are tried too, then the corner put.
        Decision decision = decide_once(interface, c.answers, {{1, 3001, 3001, 3001}});
        // With no candidate taken, the message names the corner put and no target point is set.
        if (c.chosen < 0) {
            EXPECT_EQ(decision.candidates->calls.size(), c.simulations);
            EXPECT_EQ(interface.message(), "Break: Put to Corner");
            EXPECT_FALSE(interface.has_target_point());
            continue;
        }
        EXPECT_EQ(decision.command, expected);
        EXPECT_EQ(decision.candidates->calls.size(), c.simulations);
        EXPECT_TRUE(decision.corner->calls.empty());
        ASSERT_TRUE(interface.has_target_point());
        EXPECT_DOUBLE_EQ(interface.target_point().x(), c.chosen == 0 ? 49.5 : 52.5);
        // The traced access steps checked are those of the last simulation, the taken one.
        const std::size_t last = c.simulations - 1;
        EXPECT_TRUE(
            has_line(decision.trace, "self_access_step = " + std::to_string(c.answers[last].self)));
        EXPECT_TRUE(has_line(decision.trace,
                             "teammate_access_step = " + std::to_string(c.answers[last].teammate)));
        EXPECT_TRUE(has_line(decision.trace,
                             "opponent_access_step = " + std::to_string(c.answers[last].opponent)));
        // The extra newline, with the one has_line adds, demands the blank line that ends each
        // candidate's block.
        EXPECT_TRUE(has_line(decision.trace, "unknown_access_step = " +
                                                 std::to_string(c.answers[last].unknown) + "\n"));
    }
}

TEST(Act_Tolvane_Break_Line_Devel, TracesEachCandidate) {
    Test_World world(10);
    carrier_world(world, xy(20, 5));
    // 4 against 7 is only three ahead, so the second answer, 1 against 9, is taken and exactly two
    // blocks are traced.
    const Decision decision = decide_once(world.interface(), {{4, 6, 7, 8}, {1, 1, 9, 9}});
    EXPECT_NE(decision.trace.find("target[0].type = [0]\n"
                                  "target[0].point = [49.5,-31]\n"
                                  "target[0].angle = [0]\n"
                                  "self_access_step = 4\n"
                                  "teammate_access_step = 6\n"
                                  "opponent_access_step = 7\n"
                                  "unknown_access_step = 8\n"
                                  "\n"),
              std::string::npos)
        << decision.trace;
    EXPECT_NE(decision.trace.find("target[1].type = [0]\n"
                                  "target[1].point = [51,6.01]\n"
                                  "target[1].angle = [0]\n"),
              std::string::npos);
}

TEST(Act_Tolvane_Break_Line_Devel, SkipsThePointsBeforeTheGoalFromTheWing) {
    struct Case {
        D2_Vector self_at;
        std::size_t candidates;
    };
    // The ball lies half a metre ahead of us.
    const Case cases[] = {{xy(35.5, 12.5), 1},
                          {xy(35.5, -12.5), 1},
                          {xy(35.4, 20), 4},
                          {xy(40, 12.4), 4},
                          {xy(40, -12.4), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.self_at.x());
        Test_World world(10);
        carrier_world(world, c.self_at);
        const Decision decision = decide_once(world.interface(), {});
        const std::vector<std::string> traced = traced_candidates(decision.trace);
        ASSERT_EQ(traced.size(), c.candidates);
        EXPECT_EQ(traced[0], c.self_at.y() >= 0 ? "0 49.5,-31" : "0 49.5,31");
    }
}

TEST(Act_Tolvane_Break_Line_Devel, WithoutACandidateDribblesOrPutsTowardTheCorner) {
    struct Case {
        double self_x;
        Steps corner;
        const char* message;
        // 0 put to the corner, 1 dribble straight ahead, 2 dribble before the goal.
        int chosen;
    };
    // With no teammates, no candidate exists. Ours 10 against 4 for opponent or unknown gives a
    // dribble straight ahead. Ours min(10, 6) = 6 against 5, or 4 against 4, gives the corner put.
    // At x 35.5 the corner is not simulated and the dribble heads to (51, 6.01).
    const Case cases[] = {
        {35, {10, 3001, 4, 3001}, "Break: Dribble", 1},
        {35, {10, 3001, 3001, 4}, "Break: Dribble", 1},
        {35, {10, 6, 5, 3001}, "Break: Put to Corner", 0},
        {35, {4, 3001, 4, 3001}, "Break: Put to Corner", 0},
        {35.5, {10, 3001, 4, 3001}, "Break: Dribble", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.self_x) + " " + c.message);
        Test_World world(10);
        carrier_world(world, xy(c.self_x, 5));
        const Field_Recog_Interface& interface = world.interface();
        std::string expected;
        if (c.chosen == 0) {
            expected = text_of(Act_Put_To_Corner(interface, 0));
        } else if (c.chosen == 1) {
            expected = text_of(Act_Test_Dribble_To_Fragment(interface, Degree(0)));
        } else {
            expected = text_of(Act_Test_Dribble_To_Fragment(interface, xy(51, 6.01), 1.0));
        }
        const Decision decision = decide_once(interface, {}, {c.corner});
        EXPECT_EQ(decision.command, expected);
        EXPECT_EQ(interface.message(), c.message);
        // The corner is simulated once unless the dribble before the goal is chosen.
        EXPECT_EQ(decision.corner->calls.size(), c.chosen == 2 ? 0u : 1u);
        if (c.chosen != 2) {
            // The trace gives each side's access as the smaller of its two steps, e.g. min(10, 6)
            // = 6 for ours.
            EXPECT_TRUE(has_line(decision.trace,
                                 "our_team_access_step = " +
                                     std::to_string(std::min(c.corner.self, c.corner.teammate))));
            EXPECT_TRUE(has_line(
                decision.trace, "opp_team_access_step = " +
                                    std::to_string(std::min(c.corner.opponent, c.corner.unknown))));
        }
    }
}

TEST(Act_Tolvane_Break_Line_Devel, DecidesOnceThenRunsItsChoiceToTheEnd) {
    Test_World world(10);
    carrier_world(world, xy(20, 5));
    const Field_Recog_Interface& interface = world.interface();
    const ref_count_ptr<const Scripted_Simulator> candidates(
        new Scripted_Simulator({{1, 1, 9, 9}}));
    const ref_count_ptr<const Scripted_Simulator> corner(new Scripted_Simulator({}));
    Act_Tolvane_Break_Line_Devel breaking(interface, candidates, corner);
    EXPECT_FALSE(breaking.finished());
    // Cloned before any decision, so the copy still has to decide on its own.
    const ref_count_ptr<Soccer_Action> fresh = breaking.clone();
    const std::string put = text_of(Act_Single_Put_To(interface, xy(49.5, -31)));
    Trace_Capture trace;
    EXPECT_EQ(text_of(breaking.command()), put);
    // The first traced line names the action.
    EXPECT_EQ(trace.text().substr(0, trace.text().find('\n') + 1),
              "Act_Tolvane_Break_Line_Devel::action()\n");
    EXPECT_TRUE(breaking.finished());

    world.next_cycle();
    // A second command after the decision sends nothing and runs no new simulation, so the count
    // stays 1.
    EXPECT_EQ(breaking.command().command_type(), No_Command);
    EXPECT_EQ(candidates->calls.size(), 1u);
    // The copy made before the decision still has it to take: its four candidates all tie.
    EXPECT_FALSE(fresh->finished());
    fresh->command();
    // One call from the first decision plus four from the copy's tied candidates.
    EXPECT_EQ(candidates->calls.size(), 5u);
}

TEST(Break_Lines, AddsNothingWithoutTeammatesInTheWindow) {
    Test_World world(10);
    carrier_world(world, xy(20, 5));
    world.teammate(9, xy(9.9, 10)).teammate(10, xy(33, 0)).opponent(3, xy(25, 0));
    std::vector<Break_Target> candidates;
    // Advance 20 gives no targets here; teammate 9 at x 9.9 and 10 at x 33 with opponent 3 at x 25
    // are the world it sees.
    break_lines(world.interface(), candidates, 20);
    EXPECT_TRUE(candidates.empty());
    // A negative advance puts the targets behind their teammates.
    break_lines(world.interface(), candidates, -2);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].type, Break_Target::Hard_Kick_To_Point);
    EXPECT_DOUBLE_EQ(candidates[0].point.x(), 31);
    EXPECT_EQ(candidates[1].type, Break_Target::Put);
    EXPECT_DOUBLE_EQ(candidates[1].point.x(), 31);
    EXPECT_DOUBLE_EQ(candidates[1].point.y(), 0);
}

TEST(Act_Tolvane_Break_Line_Devel, OnAnOpenFieldPutsTheBallToTheFarCornerArea) {
    Test_World world(10);
    carrier_world(world, xy(20, 5));
    // Nobody of ours offside.
    world.teammate(9, xy(15, 10)).defense_lines(-30, 45);
    const Field_Recog_Interface& interface = world.interface();
    const std::string put = text_of(Act_Single_Put_To(interface, xy(49.5, -31)));
    // Built without simulators, so it decides with the action's own defaults.
    Act_Tolvane_Break_Line_Devel breaking(interface);
    EXPECT_EQ(text_of(breaking.command()), put);
    ASSERT_TRUE(interface.has_target_point());
    EXPECT_DOUBLE_EQ(interface.target_point().y(), -31);
}
