/*
 * Checks the Team_Reference views that Field_Recog_Interface hands out for our team, the opponent
 * team and the unknown side. The views are tested against a snapshot whose scores, names, defense
 * lines and goalie numbers the test sets. A table gives the expected answer for each side, with
 * the opponent values mirrored from ours. Further tests cover an unknown field side and goalie
 * numbers that name nobody, show that a view taken earlier reports the data of the latest step,
 * and check that the offside area includes its line while player positions must lie strictly
 * beyond it.
 */
#include "field_recog/field_recog_interface.h"

#include "test_world.h"

#include <gtest/gtest.h>

using namespace test_world;

TEST(Team_Reference, AnswersForEachOfTheThreeSides) {
    Snapshot snapshot = blank(0, 5);
    snapshot.game_state.side = 2;
    snapshot.game_state.team_name = "ours";
    snapshot.game_state.opponent_team_name = "theirs";
    snapshot.game_state.our_score = 3;
    snapshot.game_state.opponent_score = 1;
    snapshot.our_defense_line = -20.5;
    snapshot.opponent_defense_line = 15.25;
    snapshot.our_goalie_number = -1;
    snapshot.opponent_goalie_number = 1;
    const Field_Recog_Interface interface(share(snapshot));

    struct Case {
        S_Side side;
        int absolute_side, goal_x_sign, score;
        std::string name;
        S_Side opponent;
        double defense_line, offside_line, goal_x, post_y, goal_line_x, penalty_line_x;
        const Player_Reference* goalie;
    };
    // With our absolute side 2, our goal is expected at x -52.5 with sign -1 and the opponent's at
    // +52.5. Each team's offside line is the other team's defense line. The unknown side answers
    // zeros, score -1, an empty name and no opponent side, and its goalie is compared with
    // teammate(0).
    const Case cases[] = {
        {S_Side::Our_Team, 2, -1, 3, "ours", S_Side::Opponent_Team, -20.5, 15.25, -52.5, 7.01,
         -52.5, -36.0, &interface.teammate(0)},
        {S_Side::Opponent_Team, 1, 1, 1, "theirs", S_Side::Our_Team, 15.25, -20.5, 52.5, 7.01, 52.5,
         36.0, &interface.opponent(1)},
        {S_Side::Unknown, 0, 0, -1, "", S_Side::Unknown, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
         &interface.teammate(0)},
    };
    for (const Case& c : cases) {
        // The side is printed as an int because S_Side is an enum.
        SCOPED_TRACE(static_cast<int>(c.side));
        const Team_Reference team = interface.team(c.side);
        EXPECT_EQ(team.side(), c.side);
        EXPECT_EQ(team.absolute_side(), c.absolute_side);
        EXPECT_EQ(team.goal_x_sign(), c.goal_x_sign);
        EXPECT_EQ(team.score(), c.score);
        EXPECT_EQ(team.team_name(), c.name);
        EXPECT_EQ(team.opponent_team().side(), c.opponent);
        EXPECT_EQ(team.defense_line(), c.defense_line);
        // defense_line_x must agree with defense_line, and penalty_area_x below with
        // penalty_line_x.
        EXPECT_EQ(team.defense_line_x(), c.defense_line);
        EXPECT_EQ(team.offside_line(), c.offside_line);
        EXPECT_EQ(team.goal_point().x(), c.goal_x);
        EXPECT_EQ(team.goal_point().y(), 0.0);
        EXPECT_EQ(team.goal_post_plus().x(), c.goal_x);
        EXPECT_EQ(team.goal_post_plus().y(), c.post_y);
        // The minus post mirrors the plus post in y.
        EXPECT_EQ(team.goal_post_minus().y(), -c.post_y);
        EXPECT_EQ(team.goal_line_x(), c.goal_line_x);
        EXPECT_EQ(team.penalty_line_x(), c.penalty_line_x);
        EXPECT_EQ(team.penalty_area_x(), c.penalty_line_x);
        // team.goalie() returns by value, so it is compared by validity, side and number rather
        // than by address.
        const Player_Reference goalie = team.goalie();
        EXPECT_EQ(goalie.is_valid(), c.goalie->is_valid());
        EXPECT_EQ(goalie.side(), c.goalie->side());
        EXPECT_EQ(goalie.player_number(), c.goalie->player_number());
    }
    EXPECT_EQ(interface.our_team().side(), S_Side::Our_Team);
    EXPECT_EQ(interface.opponent_team().side(), S_Side::Opponent_Team);
}

// blank() leaves the side at 0, and goalie numbers 12 and 0 name no player, so both goalies come
// out invalid.
TEST(Team_Reference, FieldSideNotYetKnownAndGoalieNumbersThatNameNobody) {
    Snapshot snapshot = blank();
    snapshot.our_goalie_number = 12;
    snapshot.opponent_goalie_number = 0;
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_EQ(interface.our_team().absolute_side(), 0);
    EXPECT_EQ(interface.opponent_team().absolute_side(), 0);
    EXPECT_FALSE(interface.our_team().goalie().is_valid());
    EXPECT_FALSE(interface.opponent_team().goalie().is_valid());
}

TEST(Team_Reference, ViewsAnswerForTheCurrentCycle) {
    Snapshot snapshot = blank(1);
    Test_World world(snapshot);
    Field_Recog_Interface& interface = world.interface();
    // The view is taken before the new score is stepped in; reading 4 afterwards shows it answers
    // from the interface's current cycle and not from a copy made when it was created.
    const Team_Reference ours = interface.our_team();
    snapshot.game_state.our_score = 4;
    world.snapshot() = snapshot;
    world.step();
    EXPECT_EQ(ours.score(), 4);
}

// teammate(n) answers for snapshot.teammate[n - 1]. Teammate 1 stands exactly on the opponent
// defense line at 10 and is not offside, while teammate 2 at 10.01 is. The opponents mirror this
// against our line at -10, and an unknown player at 50 is never offside.
TEST(Team_Reference, OffsideAreaIncludesTheLinePositionsLieBeyondIt) {
    Snapshot snapshot = blank();
    snapshot.opponent_defense_line = 10.0;
    snapshot.our_defense_line = -10.0;
    snapshot.teammate[0] = player_at(xy(10.0, 0));
    snapshot.teammate[1] = player_at(xy(10.01, 0));
    snapshot.opponent[0] = player_at(xy(-10.0, 0));
    snapshot.opponent[1] = player_at(xy(-10.01, 0));
    snapshot.unknown_player.push_back(player_at(xy(50, 0)));
    const Field_Recog_Interface interface(share(snapshot));
    EXPECT_TRUE(interface.in_offside_area(xy(10.0, 5)));
    EXPECT_FALSE(interface.in_offside_area(xy(9.99, 5)));
    EXPECT_FALSE(interface.teammate(1).in_offside_position());
    EXPECT_TRUE(interface.teammate(2).in_offside_position());
    EXPECT_FALSE(interface.opponent(1).in_offside_position());
    EXPECT_TRUE(interface.opponent(2).in_offside_position());
    EXPECT_FALSE(interface.unknown_player(0).in_offside_position());
    EXPECT_EQ(interface.teammate(2).team().side(), S_Side::Our_Team);
}
