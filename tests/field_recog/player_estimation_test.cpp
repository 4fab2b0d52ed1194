/*
 * Tests how Field_Recog_State estimates players from the previous published Snapshot and from the
 * current sight. estimate_players carries each teammate and opponent slot over, ages its
 * coordinate_accuracy_level, drops velocity and body angle, and refills the agent's own slot.
 * match_unidentified_players moves players seen without number or side into free slots of the
 * working state. Each test builds the working state with agent_state and a previous Snapshot from
 * estimate_at and unidentified_at, publishes the snapshot, calls one method and checks slots,
 * levels and the unnumbered lists. The last test runs a generated see message through
 * parse_see_message and Sight_Analyzer before estimate_players.
 */
#include "field_recog/field_recog_state.h"
#include "field_recog/sight_analyzer.h"
#include "soccer_basic_lib/see_message_parser.h"

#include "see_generator.h"

#include "xy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Player_Info = Field_Recog_Abstract::Player_Info;
using Snapshot = Field_Recog_State::Snapshot;

// Builds a placed estimate whose region is the single point, so region.contains checks against the
// exact position hold; the tests below expect 0 for a fresh estimate and lower levels for older
// ones.
Player_Info estimate_at(const D2_Vector& position, int level) {
    Player_Info player;
    player.coordinate.valid = true;
    player.coordinate.region = D2_Region(position);
    player.coordinate.vector = position;
    player.coordinate_accuracy_level = level;
    return player;
}

Player_Info estimate_at(double x, double y, int level) { return estimate_at(xy(x, y), level); }

// A seen player without number or side: placed, but without a velocity.
Player_Info unidentified_at(double x, double y, bool placed = true) {
    // Level 0 as for any fresh sighting; placed set to false models a record seen without a
    // distance, which the matching tests expect never to be moved into a slot.
    Player_Info player = estimate_at(x, y, 0);
    player.coordinate.valid = placed;
    return player;
}

// The Snapshot is copied onto the heap, so later changes to the working state leave the published
// previous cycle untouched, as estimate_players and match_unidentified_players expect.
ref_count_ptr<const Snapshot> publish(const Snapshot& state) {
    return ref_count_ptr<const Snapshot>(new Snapshot(state));
}

// The working state of an agent standing at position with the given body and neck angles.
Field_Recog_State agent_state(const D2_Vector& position, double body_degrees, double neck_degrees) {
    // Velocity is valid and zero and both angles are valid, so only position and facing change
    // between cases; the face direction is body plus neck, e.g. 30 + 20 = 50 degrees in the first
    // test.
    Field_Recog_State state(default_server_param());
    state.self.coordinate.valid = true;
    state.self.coordinate.region = D2_Region(position);
    state.self.coordinate.vector = position;
    state.self.velocity.valid = true;
    state.self.velocity.region = D2_Region(xy(0, 0));
    state.self.body_angle.valid = true;
    state.self.body_angle.value = Degree(body_degrees);
    state.self.neck_angle.valid = true;
    state.self.neck_angle.value = Degree(neck_degrees);
    return state;
}

// Exact comparison, because carried-over or matched positions are expected to be copied unchanged,
// not recomputed.
bool same_point(const D2_Vector& a, const D2_Vector& b) { return a.x() == b.x() && a.y() == b.y(); }

}  // namespace

// An unseen slot in the view cone ages by 50 per cycle and elsewhere by 1, and the level never
// drops below NEVER_ESTIMATED.
TEST(Player_Estimation, UnseenEstimatesAgeByOneOrByFiftyInTheViewCone) {
    const int never = NEVER_ESTIMATED;
    struct Case {
        double distance;
        double degrees_off_face;
        int previous_level;
        int expected_level;
    };
    // From these cases the cone spans 17 but not 18 degrees of the face and more than 2 up to
    // under 35 m; e.g. never + 51 minus 50 gives never + 1, while never + 30 or never + 1 is
    // clamped to never.
    const Case cases[] = {
        {20, 0, 0, -50},
        {20, 17, -3, -53},
        {20, -17, 0, -50},
        {20, 18, -3, -4},
        // Straight ahead of the body but not of the face.
        {20, -20, 0, -1},
        {2, 0, 0, -1},
        {3.1, 0, 0, -50},
        {34.9, 0, 0, -50},
        {35.1, 0, 0, -1},
        {40, 0, -7, -8},
        {20, 180, 0, -1},
        {20, 0, never, never},
        {20, 180, never + 1, never},
        {20, 0, never + 30, never},
        {20, 0, never + 51, never + 1},
    };
    const D2_Vector agent = xy(-10, 5);
    for (const Case& c : cases) {
        for (const bool teammates : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.distance << " m at " << c.degrees_off_face << " degrees, level "
                         << c.previous_level << (teammates ? ", teammate" : ", opponent"));
            Field_Recog_State state = agent_state(agent, 30, 20);
            Snapshot previous(default_server_param());
            // Placed at the given distance along face direction 50 (body 30 plus neck 20) plus the
            // case's offset; -20 puts the slot straight ahead of the body but outside the face
            // cone.
            const D2_Vector where =
                agent + D2_Vector(D2_Vector::Pole, c.distance, Degree(50 + c.degrees_off_face));
            Player_Info before = estimate_at(where, c.previous_level);
            // Velocity and body angle are made valid only so the test can see that
            // estimate_players drops them while keeping the position.
            before.velocity.valid = true;
            before.velocity_accuracy_level = 0;
            before.body_angle.valid = true;
            (teammates ? previous.teammate : previous.opponent)[2] = before;

            // The empty sight argument means nothing is seen, so only aging applies.
            state.estimate_players(publish(previous), default_server_param(), {});

            const Player_Info& after = (teammates ? state.teammate : state.opponent)[2];
            EXPECT_EQ(after.coordinate_accuracy_level, c.expected_level);
            EXPECT_TRUE(after.coordinate.valid);
            EXPECT_TRUE(same_point(after.coordinate.vector, where));
            EXPECT_TRUE(after.coordinate.region.contains(where));
            EXPECT_FALSE(after.velocity.valid);
            EXPECT_EQ(after.velocity_accuracy_level, never);
            EXPECT_FALSE(after.body_angle.valid);
        }
    }
}

// Without any sight the slot stays where it was and ages by one level per cycle; unnumbered lists
// are not carried into the next cycle.
TEST(Player_Estimation, WithoutSightATeammateKeepsHisPlaceAndLosesOneLevelEachCycle) {
    Field_Recog_State state = agent_state(xy(0, 0), 0, 0);
    Snapshot previous(default_server_param());
    previous.teammate[1] = estimate_at(-20, 3, 0);
    previous.teammate[1].velocity.valid = true;
    previous.teammate[1].velocity_accuracy_level = 0;
    previous.unknown_opponent.push_back(unidentified_at(5, 5));
    ref_count_ptr<const Snapshot> published = publish(previous);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Each cycle starts from a copy of the last published snapshot and publishes its result,
        // so three cycles take level 0 to -3.
        Field_Recog_State working(*published);
        working.estimate_players(published, default_server_param(), {});
        published = publish(working);
    }
    const Player_Info& teammate = published->teammate[1];
    EXPECT_EQ(teammate.coordinate_accuracy_level, -3);
    EXPECT_TRUE(same_point(teammate.coordinate.vector, xy(-20, 3)));
    EXPECT_FALSE(teammate.velocity.valid);
    EXPECT_EQ(teammate.velocity_accuracy_level, NEVER_ESTIMATED);
    EXPECT_TRUE(published->unknown_opponent.empty());
    // Slots that were never estimated stay unplaced and at NEVER_ESTIMATED after three cycles of
    // aging.
    for (int k = 0; k < MAX_PLAYER; ++k) {
        if (k != 1) {
            EXPECT_FALSE(published->teammate[k].coordinate.valid) << k;
            EXPECT_EQ(published->teammate[k].coordinate_accuracy_level, NEVER_ESTIMATED) << k;
        }
        EXPECT_FALSE(published->opponent[k].coordinate.valid) << k;
    }
}

// Numbers -1, 0 and 12 fill no slot; 1, 5 and 11 fill teammate slot number - 1 with the agent's
// own position, velocity and angles.
TEST(Player_Estimation, TheAgentFillsItsOwnSlotOnlyForAUniformNumberOfItsTeam) {
    struct Case {
        int self_number;
        bool own_velocity_valid;
    };
    const Case cases[] = {{-1, true}, {0, true}, {12, true}, {1, true}, {11, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.self_number);
        Field_Recog_State state = agent_state(xy(3, 4), 40, -30);
        state.self.velocity.valid = c.own_velocity_valid;
        state.self.velocity.vector = xy(0.5, 0);
        state.game_state.self_player_number = c.self_number;
        state.estimate_players(publish(Snapshot(default_server_param())), default_server_param(),
                               {});
        for (int k = 0; k < MAX_PLAYER; ++k) {
            const Player_Info& slot = state.teammate[k];
            // Every slot other than the agent's own stays empty, because the previous snapshot is
            // blank.
            if (k + 1 != c.self_number) {
                EXPECT_FALSE(slot.coordinate.valid) << k;
                EXPECT_EQ(slot.coordinate_accuracy_level, NEVER_ESTIMATED) << k;
                continue;
            }
            EXPECT_TRUE(slot.coordinate.valid);
            EXPECT_TRUE(same_point(slot.coordinate.vector, xy(3, 4)));
            EXPECT_EQ(slot.coordinate_accuracy_level, 0);
            EXPECT_EQ(slot.velocity.valid, c.own_velocity_valid);
            EXPECT_TRUE(same_point(slot.velocity.vector, xy(0.5, 0)));
            // The velocity level follows the agent's velocity flag: 0 when valid, NEVER_ESTIMATED
            // otherwise.
            EXPECT_EQ(slot.velocity_accuracy_level, c.own_velocity_valid ? 0 : NEVER_ESTIMATED);
            EXPECT_DOUBLE_EQ(slot.body_angle.value.degree(), 40);
            // The expected face angle is -30, the neck angle given to agent_state, not body plus
            // neck.
            EXPECT_DOUBLE_EQ(slot.face_angle.value.degree(), -30);
        }
    }
}

// Players seen without a number, matched to the slots of their own team.
TEST(Player_Matching, UnnumberedPlayersTakeTheOnlySlotWhoseEstimateTheyMatch) {
    // Each record is tried against free slots of its own team that are estimated in the previous
    // snapshot and not already filled this cycle; a record takes a slot only when that slot is its
    // single candidate.
    const int never = NEVER_ESTIMATED;
    struct Slot {
        int number;
        double x, y;
        int level;
    };
    struct Record {
        double x, y;
        bool placed;
    };
    struct Case {
        const char* name;
        std::vector<Slot> previous;
        // Slots filled by players seen with their number in this cycle.
        std::vector<int> seen_now;
        std::vector<Record> records;
        // The slot that each record ends in; 0 when it stays unnumbered.
        std::vector<int> expected;
    };
    // Reach grows with age: level 0 covers 1.0 m but not 1.9 m, level -30 reaches 37.2 m, level
    // -100 still matches at 100 m, and level -101 or NEVER_ESTIMATED never matches. Passes repeat,
    // so in the fifth case 10.5 is ambiguous at first, 11.9 takes slot 8, and the next pass gives
    // 10.5 slot 7.
    const Case cases[] = {
        {"one near slot 7", {{7, 10, 10, 0}}, {}, {{11, 10, true}}, {7}},
        {"two near slot 7", {{7, 10, 10, 0}}, {}, {{11, 10, true}, {10, 11, true}}, {7, 0}},
        {"within two slots", {{7, 10, 10, 0}, {8, 11, 10, 0}}, {}, {{10.5, 10, true}}, {0}},
        {"an earlier record frees the other slot",
         {{7, 10, 10, 0}, {8, 11, 10, 0}},
         {},
         {{11.9, 10, true}, {10.5, 10, true}},
         {8, 7}},
        {"a later record frees the other slot for the next pass",
         {{7, 10, 10, 0}, {8, 11, 10, 0}},
         {},
         {{10.5, 10, true}, {11.9, 10, true}},
         {7, 8}},
        {"level -30 reaches 37.2", {{3, 0, 0, -30}}, {}, {{37.1, 0, true}}, {3}},
        {"level -30 reaches no further", {{3, 0, 0, -30}}, {}, {{37.3, 0, true}}, {0}},
        {"level -100 still matches", {{3, 0, 0, -100}}, {}, {{100, 0, true}}, {3}},
        {"level -101 never matches", {{3, 0, 0, -101}}, {}, {{0.5, 0, true}}, {0}},
        {"never estimated", {{3, 0, 0, never}}, {}, {{0, 0, true}}, {0}},
        {"slot seen with its number", {{7, 10, 10, 0}}, {7}, {{11, 10, true}}, {0}},
        {"seen without a distance", {{1, 0, 0, 0}}, {}, {{0, 0, false}}, {0}},
    };
    for (const Case& c : cases) {
        for (const bool teammates : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (teammates ? ", teammates" : ", opponents"));
            // The agent stands at (-40, 30), away from every record.
            Field_Recog_State state = agent_state(xy(-40, 30), 0, 0);
            Snapshot previous(default_server_param());
            std::vector<Player_Info>& previous_team =
                teammates ? previous.teammate : previous.opponent;
            for (const Slot& slot : c.previous) {
                previous_team[slot.number - 1] = estimate_at(slot.x, slot.y, slot.level);
            }
            std::vector<Player_Info>& team = teammates ? state.teammate : state.opponent;
            for (int number : c.seen_now) {
                // Slots already filled from a numbered sighting are placed far from all records;
                // only the fact that they are filled matters.
                team[number - 1] = estimate_at(-30, -30, 0);
            }
            std::vector<Player_Info>& unnumbered =
                teammates ? state.unknown_teammate : state.unknown_opponent;
            for (const Record& record : c.records) {
                unnumbered.push_back(unidentified_at(record.x, record.y, record.placed));
            }

            state.match_unidentified_players(publish(previous), default_server_param());

            std::vector<D2_Vector> kept;
            // The valid slots after matching are just those seen this cycle plus the matched ones,
            // so matching does not copy previous estimates into the working state.
            std::size_t filled = c.seen_now.size();
            for (std::size_t i = 0; i < c.records.size(); ++i) {
                const D2_Vector where = xy(c.records[i].x, c.records[i].y);
                if (c.expected[i] == 0) {
                    kept.push_back(where);
                    continue;
                }
                ++filled;
                const Player_Info& slot = team[c.expected[i] - 1];
                EXPECT_TRUE(slot.coordinate.valid) << "record " << i;
                EXPECT_TRUE(same_point(slot.coordinate.vector, where)) << "record " << i;
            }
            // Records left unmatched keep their original order in the unnumbered list.
            ASSERT_EQ(unnumbered.size(), kept.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_TRUE(same_point(unnumbered[i].coordinate.vector, kept[i])) << i;
            }
            std::size_t filled_slots = 0;
            for (int k = 0; k < MAX_PLAYER; ++k) {
                filled_slots += state.teammate[k].coordinate.valid;
                filled_slots += state.opponent[k].coordinate.valid;
            }
            EXPECT_EQ(filled_slots, filled);
        }
    }
}

// Players seen without a side: one pass over both teams, then one more by nearness to the agent.
TEST(Player_Matching, PlayersWithoutSideTakeASingleCandidateOrTheSlotNearestTheAgent) {
    // Records without a side are first tried once against both teams together; when two or more
    // candidates remain, only the record nearest the agent gets one more try, taking the free slot
    // nearest the agent.
    struct Slot {
        int number;
        double x, y;
        int level;
    };
    struct Record {
        double x, y;
        bool placed;
    };
    // Where a record ends: 0 stays without side, 1 teammate, 2 opponent.
    struct Outcome {
        int team;
        int number;
    };
    struct Case {
        const char* name;
        std::vector<Slot> teammates;
        std::vector<Slot> opponents;
        std::vector<Record> records;
        std::vector<Outcome> expected;
    };
    // For equally near slots the opponent wins. No assignment happens when a candidate slot lies
    // within 5.0 of the agent, or when the slot nearest the agent is out of the record's reach. A
    // record without a distance is never the nearest. In the last case 20.5 has T3 and O3 as
    // candidates; 21.8 then takes O3 alone, but there is no second pass, and O9 at (4, 0) leaves
    // the nearness step with nothing to give.
    const Case cases[] = {
        {"a single teammate slot", {{4, 20, 0, 0}}, {}, {{20.5, 0, true}}, {{1, 4}}},
        {"a single opponent slot", {}, {{4, 20, 0, 0}}, {{20.5, 0, true}}, {{2, 4}}},
        {"one slot in each team, both near the agent",
         {{4, 3, 0, 0}},
         {{4, 3, 0.5, 0}},
         {{3, 0.2, true}},
         {{0, 0}}},
        {"two candidates: the slot nearest the agent is a teammate's",
         {{4, 20, 0, -10}},
         {{6, 25, 0, -10}},
         {{22, 0, true}},
         {{1, 4}}},
        {"two candidates: the slot nearest the agent is an opponent's",
         {{4, 25, 0, -10}},
         {{6, 20, 0, -10}},
         {{22, 0, true}},
         {{2, 6}}},
        {"equally near slots: the opponent's",
         {{4, 20, 0, -20}},
         {{6, 0, 20, -20}},
         {{14, 14, true}},
         {{2, 6}}},
        {"a free slot within 5.0 of the agent blocks the nearness step",
         {{4, 20, 0, -10}},
         {{6, 4, 0, -10}},
         {{12, 0, true}},
         {{0, 0}}},
        {"the slot nearest the agent is out of the record's reach",
         {{4, 10, 0, 0}},
         {{6, 30, 0, -10}, {7, 30, 5, -10}},
         {{30, 2.5, true}},
         {{0, 0}}},
        {"no teammate slot free",
         {},
         {{6, 20, 0, -10}, {7, 20, 3, -10}},
         {{20, 1.5, true}},
         {{2, 6}}},
        {"only the record nearest the agent, the others keep their order",
         {{4, 20, 0, -10}},
         {{6, 22, 0, -10}},
         {{40, 0, true}, {21, 0, true}, {50, 0, true}},
         {{0, 0}, {1, 4}, {0, 0}}},
        {"a record without a distance is not the nearest",
         {{4, 20, 0, -10}},
         {{6, 22, 0, -10}},
         {{0, 0, false}, {21, 0, true}},
         {{0, 0}, {1, 4}}},
        // The first record would find slot 3 of the teammates alone in a second pass.
        {"one pass only",
         {{3, 20, 0, 0}},
         {{3, 21, 0, 0}, {9, 4, 0, 0}},
         {{20.5, 0, true}, {21.8, 0, true}},
         {{0, 0}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The agent stands at the origin, so nearness to the agent is plain distance from (0, 0).
        Field_Recog_State state = agent_state(xy(0, 0), 0, 0);
        Snapshot previous(default_server_param());
        for (const Slot& slot : c.teammates) {
            previous.teammate[slot.number - 1] = estimate_at(slot.x, slot.y, slot.level);
        }
        for (const Slot& slot : c.opponents) {
            previous.opponent[slot.number - 1] = estimate_at(slot.x, slot.y, slot.level);
        }
        for (const Record& record : c.records) {
            state.unknown_player.push_back(unidentified_at(record.x, record.y, record.placed));
        }

        state.match_unidentified_players(publish(previous), default_server_param());

        std::vector<D2_Vector> kept;
        int assigned = 0;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const D2_Vector where = xy(c.records[i].x, c.records[i].y);
            const Outcome& outcome = c.expected[i];
            if (outcome.team == 0) {
                kept.push_back(where);
                continue;
            }
            ++assigned;
            const Player_Info& slot =
                (outcome.team == 1 ? state.teammate : state.opponent)[outcome.number - 1];
            EXPECT_TRUE(slot.coordinate.valid) << "record " << i;
            EXPECT_TRUE(same_point(slot.coordinate.vector, where)) << "record " << i;
        }
        // Every valid slot must come from a matched record, because the previous estimates are not
        // copied.
        int filled = 0;
        for (int k = 0; k < MAX_PLAYER; ++k) {
            filled += state.teammate[k].coordinate.valid + state.opponent[k].coordinate.valid;
        }
        EXPECT_EQ(filled, assigned);
        ASSERT_EQ(state.unknown_player.size(), kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_TRUE(same_point(state.unknown_player[i].coordinate.vector, kept[i])) << i;
        }
    }
}

// A see message generated for a known world: numbered players fill their slots, the others are
// matched to earlier estimates, and whoever was missed where he should have been seen ages fast.
TEST(Player_Estimation, SightFillsMatchesAndAgesTheSlots) {
    // The sight stage end to end. T4 is seen with his number. T9, seen with the team name only,
    // matches the old estimate in slot 9. O2, too far for a team name, matches the single
    // candidate. O5 is seen close up. T3 ages by 1 behind the agent. O8 was expected in view but
    // not seen, so he ages by 50.
    const SServer_Param& param = default_server_param();
    See_World world;
    world.time = 120;
    world.side = 2;
    world.team = "Tolvane";
    world.position = xy(-10, 0);
    world.players = {
        // Near enough for his number.
        {"", 4, false, xy(5, 5), xy(0, 0), Degree(0), Degree(0)},
        // Near enough for the team name only.
        {"", 9, false, xy(30, 2), xy(0, 0), Degree(0), Degree(0)},
        // Too far for the team name.
        {"Other", 2, false, xy(48, -8), xy(0, 0), Degree(0), Degree(0)},
        // Just behind the agent: seen without name.
        {"Other", 7, false, xy(-11, 0), xy(0, 0), Degree(0), Degree(0)},
        {"Other", 5, false, xy(0, -5), xy(0, 0), Degree(0), Degree(0)},
    };
    SServer_Message message;
    std::string opponent_name;
    ASSERT_TRUE(
        parse_see_message(message, &opponent_name,
                          ref_count_ptr<std::string>(new std::string(generate_see_message(world))),
                          &world.side, world.team));
    ref_count_ptr<Sight_Analyzer> sight(
        new Sight_Analyzer(message.see(), param, param.observed_neck_angle_range(Degree(0))));

    Snapshot previous(param);
    // Slot 6 is the agent's own, since self_player_number is 6; it is refilled from the agent's
    // own state.
    previous.teammate[5] = estimate_at(-10, 0, 0);
    previous.teammate[8] = estimate_at(29, 3, -5);
    previous.teammate[2] = estimate_at(-30, 0, -2);
    previous.opponent[1] = estimate_at(47, -8, -5);
    // Straight ahead within reach, but not in the sight.
    previous.opponent[7] = estimate_at(10, 0, 0);

    Field_Recog_State state = agent_state(world.position, 0, 0);
    state.game_state.self_player_number = 6;
    // The agent's velocity is passed to the analyzer before the analyzer is handed to
    // estimate_players.
    sight->set_self_velocity(state.self.velocity);
    state.estimate_players(publish(previous), param, sight);

    struct Expected {
        bool teammate;
        int number;
        D2_Vector where;
        double tolerance;
        int level;
    };
    // Tolerances grow with distance from the agent at (-10, 0), from 1 m near the agent to 4 m for
    // O2 about 58 m away; zero tolerance marks slots that are carried over or filled from the
    // agent itself.
    const Expected expected[] = {
        {true, 4, xy(5, 5), 1.5, 0},   {true, 6, xy(-10, 0), 0, 0},  {true, 9, xy(30, 2), 3, 0},
        {true, 3, xy(-30, 0), 0, -3},  {false, 2, xy(48, -8), 4, 0}, {false, 5, xy(0, -5), 1, 0},
        {false, 8, xy(10, 0), 0, -50},
    };
    int estimated = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << (e.teammate ? "teammate " : "opponent ") << e.number);
        const Player_Info& slot = (e.teammate ? state.teammate : state.opponent)[e.number - 1];
        ASSERT_TRUE(slot.coordinate.valid);
        EXPECT_LE(slot.coordinate.vector.distance(e.where), e.tolerance);
        EXPECT_EQ(slot.coordinate_accuracy_level, e.level);
        ++estimated;
    }
    // No valid slot may exist beyond the seven listed.
    for (int k = 0; k < MAX_PLAYER; ++k) {
        estimated -= state.teammate[k].coordinate.valid + state.opponent[k].coordinate.valid;
    }
    EXPECT_EQ(estimated, 0);
    EXPECT_TRUE(state.unknown_teammate.empty());
    EXPECT_TRUE(state.unknown_opponent.empty());
    // The one behind the agent could only have been matched to the agent's own slot.
    ASSERT_EQ(state.unknown_player.size(), 1u);
    EXPECT_LE(state.unknown_player[0].coordinate.vector.distance(xy(-11, 0)), 0.2);
    EXPECT_EQ(state.unknown_player[0].velocity_accuracy_level, NEVER_ESTIMATED);
}
