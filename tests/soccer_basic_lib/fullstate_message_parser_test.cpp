/*
 * Tests parse_fullstate_message on the older form, with items like (l_5 ...) and (ball ...), and
 * on the current form, with ((p l 7 0) ...) and ((b) ...). The parser gets the client's side by
 * pointer, along with its number, and fills a Fullstate_Info as seen from that side. From the
 * right, positions and velocities are negated and body angles turned by 180 degrees, while neck
 * angles stay as sent. Players go into the teammate or opponent array by side, and the own entry
 * is also copied to self. A bad item leaves the message unknown but keeps the header time.
 */
#include "soccer_basic_lib/fullstate_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int left = 1;
constexpr int right = 2;

// Clears out and sets its time to -1 first, so each test can see whether the parser stored a
// header time; the text is handed over in a new ref-counted string.
bool parse(SServer_Message& out, const std::string& text, int own_side, int own_number) {
    out.clear();
    out.set_time(-1);
    return parse_fullstate_message(out, ref_count_ptr<std::string>(new std::string(text)),
                                   &own_side, own_number);
}

double degrees(const Angle& angle) { return angle.degree(); }

void expect_vector(const D2_Vector& v, double x, double y) {
    EXPECT_DOUBLE_EQ(v.x(), x);
    EXPECT_DOUBLE_EQ(v.y(), y);
}

}  // namespace

TEST(Parse_Fullstate_Message, OlderFormIsMirroredForTheRightSide) {
    const std::string text =
        "(fullstate 12 (pmode play_on) (ball 1 2 0.5 -0.5) (l_5 10 -20 1 -1 30 -100 3500 0.9 1) "
        "(r_2 -3 4 0 0 -90 0 4000 1 1))";
    // From the right, l_5's body of 30 turns by 180 to 210, which normalizes to -150, and the sign
    // -1 negates every position and velocity.
    struct Case {
        int own_side;
        double sign;
        bool l5_is_teammate;
        double l5_body;
        double l5_neck;
    };
    // The neck is relative to the body and keeps its value on both sides.
    const Case cases[] = {{left, 1, true, 30, -100}, {right, -1, false, -150, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own_side);
        SServer_Message out;
        ASSERT_TRUE(parse(out, text, c.own_side, 5));
        EXPECT_EQ(out.type(), Fullstate_Message);
        EXPECT_EQ(out.time(), 12);
        const Fullstate_Info& info = *out.fullstate();
        expect_vector(info.ball_coordinate, c.sign * 1, c.sign * 2);
        expect_vector(info.ball_velocity, c.sign * 0.5, c.sign * -0.5);
        // Slots are number minus one, so l_5 is index 4 and r_2 is index 1; l players are
        // teammates only from the left.
        const Fullstate_Player& l5 = (c.l5_is_teammate ? info.teammate : info.opponent)[4];
        ASSERT_TRUE(l5.known);
        expect_vector(l5.coordinate, c.sign * 10, c.sign * -20);
        expect_vector(l5.velocity, c.sign * 1, c.sign * -1);
        EXPECT_NEAR(degrees(l5.body_angle), c.l5_body, 1e-9);
        EXPECT_NEAR(degrees(l5.neck_angle), c.l5_neck, 1e-9);
        // The older form's seventh and eighth numbers are stored as given on both sides.
        EXPECT_EQ(l5.seventh_value, 3500.0);
        EXPECT_EQ(l5.eighth_value, 0.9);
        // r_2 faces -90 absolute; from the right that is 90, and exactly 180 would be -180.
        const Fullstate_Player& r2 = (c.l5_is_teammate ? info.opponent : info.teammate)[1];
        ASSERT_TRUE(r2.known);
        EXPECT_NEAR(degrees(r2.body_angle), c.own_side == left ? -90 : 90, 1e-9);
        EXPECT_NEAR(degrees(r2.neck_angle), 0, 1e-9);  // relative: never mirrored
        // Our own entry is l_5 only from the left.
        EXPECT_EQ(info.self.known, c.l5_is_teammate);
        if (c.l5_is_teammate) {
            expect_vector(info.self.coordinate, 10, -20);
        }
        // Only the two players listed in the text may be marked known.
        int listed = 0;
        for (int i = 0; i < Fullstate_Info::players_per_team; ++i) {
            listed += info.teammate[i].known + info.opponent[i].known;
        }
        EXPECT_EQ(listed, 2);
        EXPECT_EQ(info.play_mode, Play_Mode::Play_On);
    }
}

TEST(Parse_Fullstate_Message, CurrentFormKeepsTheGameStateAndEachPlayersState) {
    // The unknown item ((x) 1 2) at the end is skipped without failing the parse.
    const std::string text =
        "(fullstate 171 (pmode goal_l) (vmode low wide) (count 5 56 9 0 1 0 0 0) "
        "(arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 1 0) "
        "((b) 52.5 0.25 -1 0.5) "
        "((p l 1 g 3) -50 2 0.5 0 45 -30 (stamina 6380 0.9 0.8)) "
        "((p l 7 0) 10 -5 0 0.1 0 90 2.5 30 (stamina 8000 1 1) (tackle 3)) "
        "((p r 11 17) 40 -30 0 0 -180 0 (stamina 7000 1 0.5)) ((x) 1 2))";
    SServer_Message out;
    ASSERT_TRUE(parse(out, text, right, 11));
    EXPECT_EQ(out.time(), 171);
    const Fullstate_Info& info = *out.fullstate();
    // goal_l seen from the right side is the opponent's goal.
    EXPECT_EQ(info.play_mode, Play_Mode::Opponent_Goal);
    EXPECT_EQ(info.view_quality, View_Quality::Low);
    EXPECT_EQ(info.view_width, View_Width::Wide);
    EXPECT_EQ(info.our_score, 1);
    EXPECT_EQ(info.opponent_score, 0);
    expect_vector(info.ball_coordinate, -52.5, -0.25);
    expect_vector(info.ball_velocity, 1, -0.5);

    // In (p l 1 g 3), the g marks a goalie and 3 is its player type. The body of 45 plus 180 gives
    // 225, normalized to -135, and the stamina group fills stamina, effort and recovery in that
    // order.
    const Fullstate_Player& goalie = info.opponent[0];
    ASSERT_TRUE(goalie.known);
    EXPECT_TRUE(goalie.goalie);
    EXPECT_EQ(goalie.player_type, 3);
    expect_vector(goalie.coordinate, 50, -2);
    EXPECT_NEAR(degrees(goalie.body_angle), -135, 1e-9);
    EXPECT_NEAR(degrees(goalie.neck_angle), -30, 1e-9);
    EXPECT_EQ(goalie.stamina, 6380.0);
    EXPECT_EQ(goalie.effort, 0.9);
    EXPECT_EQ(goalie.recovery, 0.8);

    // (p l 7 0) carries eight numbers; the extra 2.5 and 30 land in seventh_value and
    // eighth_value, and the trailing (tackle 3) group does not stop the parse.
    const Fullstate_Player& pointing = info.opponent[6];
    ASSERT_TRUE(pointing.known);
    EXPECT_FALSE(pointing.goalie);
    EXPECT_EQ(pointing.seventh_value, 2.5);
    EXPECT_EQ(pointing.eighth_value, 30.0);
    EXPECT_EQ(pointing.stamina, 8000.0);

    // Self is (p r 11 17), our side and number: type 17, position (40, -30) negated to (-40, 30),
    // and body -180 plus 180 giving 0. It is also entered as teammate[10].
    ASSERT_TRUE(info.self.known);
    EXPECT_EQ(info.self.player_type, 17);
    expect_vector(info.self.coordinate, -40, 30);
    EXPECT_NEAR(degrees(info.self.body_angle), 0, 1e-9);
    EXPECT_EQ(info.self.recovery, 0.5);
    EXPECT_TRUE(info.teammate[10].known);
}

TEST(Parse_Fullstate_Message, RejectsPlayersItCannotPlaceAndItemsThatDoNotRead) {
    struct Case {
        std::string items;
        long time;  // what the holder keeps
    };
    // Each case is one bad item: a number outside 1 to 11, an unknown side, too few or too many
    // numbers, or nan, infinity or a value too large for its type. Others are a short stamina
    // group, an unclosed group, a bad vmode word, unbalanced parentheses, a bare word, or a NUL
    // byte inside the text.
    const Case cases[] = {
        {"(r_12 1 2 3 4 5 6 7 8 9)", 3},
        {"(x_3 1 2 3 4 5 6 7 8 9)", 3},
        {"(l_0 1 2 3 4 5 6 7 8 9)", 3},
        {"(l_3 1 2 3 4 5 6 7 8)", 3},
        {"(l_3 1 2 nan 4 5 6 7 8 9)", 3},
        {"((p l 12 0) 1 2 3 4 5 6 (stamina 1 1 1))", 3},
        {"((p x 1 0) 1 2 3 4 5 6 (stamina 1 1 1))", 3},
        {"((p l 1 0) 1 2 3 4 5 (stamina 1 1 1))", 3},
        {"((p l 1 0) 1 2 3 4 5 6 7 (stamina 1 1 1))", 3},
        {"((p l 1 0) 1 2 3 4 5 1e999 (stamina 1 1 1))", 3},
        {"((p l 1 0) 1 2 3 4 5 6 (stamina 1 1))", 3},
        {"((p l 1 0) 1 2 3 4 5 6 (stamina 1 1 1)", 3},
        {"((b) 1 2 3)", 3},
        {"((b) 1 2 3 -inf)", 3},
        {"(ball 1 2 3 4 5)", 3},
        {"(vmode high sideways)", 3},
        {"(score 1 99999999999)", 3},
        {"(count (((((((", 3},
        {"stray", 3},
        {std::string("((b) 1 2 3 4)\0)", 15), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        SServer_Message out;
        // The header time 3 is stored before the bad item is met, so it survives even though the
        // message stays of unknown type.
        EXPECT_FALSE(parse(out, "(fullstate 3 " + c.items + ")", left, 1));
        EXPECT_TRUE(out.unknown());
        EXPECT_EQ(out.time(), c.time);
    }
    // Header failures leave the -1 set by parse: a non-number, an overflowing number, a longer
    // keyword and a fraction.
    const std::string heads[] = {"(fullstate x)", "(fullstate 99999999999999999999)",
                                 "(fullstates 3)", "(fullstate 1.5)"};
    for (const std::string& head : heads) {
        SCOPED_TRACE(head);
        SServer_Message out;
        EXPECT_FALSE(parse(out, head, left, 1));
        EXPECT_EQ(out.time(), -1);
    }
}

TEST(Parse_Fullstate_Message, PlayersNeedAKnownOwnSide) {
    SServer_Message out;
    // With own side 0 a player cannot be sorted into teammates or opponents, so the parse fails; a
    // ball-only message still parses and keeps the ball's coordinates as sent.
    EXPECT_FALSE(parse(out, "(fullstate 3 ((p l 1 0) 1 2 3 4 5 6 (stamina 1 1 1)))", 0, 1));
    ASSERT_TRUE(parse(out, "(fullstate 3 ((b) 1 2 3 4))", 0, 1));
    expect_vector(out.fullstate()->ball_coordinate, 1, 2);
}

TEST(Parse_Fullstate_Message, DeepNestingInAnUnknownItemIsSkippedWithoutRecursion) {
    // Balanced nesting 200000 deep inside an unknown item is skipped and the ball after it is
    // still read; the same depth left unclosed makes the parse fail.
    const std::string deep = std::string(200000, '(') + std::string(200000, ')');
    SServer_Message out;
    EXPECT_TRUE(parse(out, "(fullstate 3 " + deep + " ((b) 1 2 3 4))", left, 1));
    EXPECT_FALSE(parse(out, "(fullstate 3 " + std::string(200000, '(') + "))", left, 1));
}

TEST(Parse_Fullstate_Message, ReadsEveryRecordedFullStateOnBothSides) {
    const std::vector<Recorded_Datagram> traffic =
        load_recorded_traffic("fullstate_and_game_end.txt");
    // The side and number of each client, from its init reply.
    std::map<std::string, std::pair<int, int>> clients;
    std::map<std::string, const Recorded_Datagram*> goal_state;
    int read = 0;
    for (const Recorded_Datagram& d : traffic) {
        const std::string text = d.text();
        char side = 0;
        int number = 0;
        // An init reply gives the side letter and up to two digits of the number; any letter but l
        // is taken as right.
        if (d.from_server && std::sscanf(text.c_str(), "(init %c %2d ", &side, &number) == 2) {
            clients[d.client] = {side == 'l' ? left : right, number};
        }
        // rfind with position 0 is a prefix test, so only server datagrams starting with
        // (fullstate are parsed.
        if (!d.from_server || text.rfind("(fullstate ", 0) != 0) {
            continue;
        }
        SCOPED_TRACE("line " + std::to_string(d.line));
        // Every fullstate must come after its client's init reply, which supplies the side and
        // number.
        ASSERT_EQ(clients.count(d.client), 1u);
        SServer_Message out;
        int own_side = clients[d.client].first;
        ASSERT_TRUE(parse_fullstate_message(out,
                                            ref_count_ptr<std::string>(new std::string(d.bytes)),
                                            &own_side, clients[d.client].second));
        ASSERT_TRUE(out.fullstate()->self.known);
        ++read;
        // Keeps the first goal-cycle datagram per client for the checks below.
        if (text.rfind("(fullstate 171 (pmode goal_l)", 0) == 0 &&
            goal_state.count(d.client) == 0) {
            goal_state[d.client] = &d;
        }
    }
    EXPECT_EQ(read, 1111);
    ASSERT_EQ(clients["A1"].first, left);
    ASSERT_EQ(clients["B1"].first, right);

    // The cycle of the goal as each side saw it: the same positions, the score from its side.
    // ((b) 52.8627 0.0325697 0 0) ((p l 1 0) 38.9329 2.31642 0.325558 0.00572628 -0.137602 0 ...)
    // ((p r 1 0) 40 -30 0 0 0 0 ...)
    struct Case {
        std::string client;
        double sign;
        Play_Mode mode;
        int our_score;
        int opponent_score;
    };
    // A1 plays left and sees goal_l as its own goal; B1 plays right, sees it as the opponent's,
    // and gets the ball mirrored.
    const Case cases[] = {{"A1", 1, Play_Mode::Our_Goal, 1, 0},
                          {"B1", -1, Play_Mode::Opponent_Goal, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        ASSERT_EQ(goal_state.count(c.client), 1u);
        SServer_Message out;
        int own_side = clients[c.client].first;
        // Number 1 is passed for both clients, so self is (p l 1 0) for A1 and (p r 1 0) for B1.
        ASSERT_TRUE(parse_fullstate_message(
            out, ref_count_ptr<std::string>(new std::string(goal_state[c.client]->bytes)),
            &own_side, 1));
        const Fullstate_Info& info = *out.fullstate();
        EXPECT_EQ(info.play_mode, c.mode);
        EXPECT_EQ(info.view_quality, View_Quality::High);
        EXPECT_EQ(info.view_width, View_Width::Normal);
        EXPECT_EQ(info.our_score, c.our_score);
        EXPECT_EQ(info.opponent_score, c.opponent_score);
        expect_vector(info.ball_coordinate, c.sign * 52.8627, c.sign * 0.0325697);
        // A1 finds (p l 1 0) as self and (p r 1 0) as opponent[0]; for B1 the two swap.
        const Fullstate_Player& kicker = c.sign > 0 ? info.self : info.opponent[0];
        const Fullstate_Player& other = c.sign > 0 ? info.opponent[0] : info.self;
        expect_vector(kicker.coordinate, c.sign * 38.9329, c.sign * 2.31642);
        expect_vector(kicker.velocity, c.sign * 0.325558, c.sign * 0.00572628);
        // From the right, -0.137602 plus 180 gives 179.862398.
        EXPECT_NEAR(degrees(kicker.body_angle), c.sign > 0 ? -0.137602 : 179.862398, 1e-9);
        EXPECT_NEAR(degrees(kicker.neck_angle), 0, 1e-9);
        EXPECT_EQ(kicker.stamina, 6380.0);
        expect_vector(other.coordinate, c.sign * 40, c.sign * -30);
        EXPECT_EQ(other.stamina, 8000.0);
        EXPECT_EQ(other.effort, 1.0);
    }
}
