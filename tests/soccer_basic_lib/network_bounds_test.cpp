/*
 * Checks that parse_server_message refuses a whole message when any one of its numbers lies
 * outside its allowed range. Each case is a message template with a '#' slot, a value right at the
 * bound and a value just beyond it. expect_bounds fills the slot both ways, parses each text, and
 * wants the case's kind for the first and Unknown_Message for the second. See cases run through
 * both see readers, chosen by the last argument of parse_server_message, and all other kinds only
 * through the hand-written path. One further test shows that a referee word whose number is out of
 * range still yields a Referee_Message, but with an unlisted reason.
 */
#include "soccer_basic_lib/network_bounds.h"

#include "soccer_basic_lib/server_message_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One number of one message: the text holds "#" where the number goes; at_bound is taken,
// beyond refuses the whole message.
struct Bound_Case {
    // Template with a '#' slot; with_number fills only the first '#'.
    std::string text;
    std::string at_bound;
    std::string beyond;
    // Kind that the at-bound text must parse to.
    SServer_Message_Type type;
    // The format-driven see reader takes at most six numbers an item.
    bool both_see_readers = false;
};

// The text must hold a '#', because find returns npos otherwise and replace then throws
// std::out_of_range.
std::string with_number(const std::string& text, const std::string& number) {
    std::string out = text;
    out.replace(out.find('#'), 1, number);
    return out;
}

// text with its part from replaced by to, which holds the "#".
std::string changed(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    const std::string::size_type at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // When the part is missing, the EXPECT fails and the text comes back unchanged, which avoids
    // calling replace with npos.
    return at == std::string::npos ? out : out.replace(at, from.size(), to);
}

// The side, the opponent storage, the team name and the number 3 are fixed context. Only the text
// and the choice of see reader vary from call to call.
SServer_Message parsed(const std::string& text, bool hand_written_see_reader) {
    const int side = 1;
    std::string opponent;
    SServer_Message out;
    parse_server_message(out, &opponent, ref_count_ptr<std::string>(new std::string(text)), &side,
                         "Tolvane", 3, hand_written_see_reader);
    return out;
}

void expect_bounds(const std::vector<Bound_Case>& cases) {
    for (const Bound_Case& c : cases) {
        // Every case runs with the hand-written reader, and the format-driven reader runs only
        // when both_see_readers is set.
        for (const bool hand_written : {true, false}) {
            if (!hand_written && !c.both_see_readers) {
                continue;
            }
            const std::string taken = with_number(c.text, c.at_bound);
            const std::string refused = with_number(c.text, c.beyond);
            // The trace names the refused text, since the taken text already appears in its own
            // failure message.
            SCOPED_TRACE(refused + (hand_written ? "" : " (format-driven reader)"));
            EXPECT_EQ(parsed(taken, hand_written).type(), c.type) << taken;
            EXPECT_EQ(parsed(refused, hand_written).type(), Unknown_Message);
        }
    }
}

// Times and counts share an inclusive bound of one billion, and each "beyond" value is the bound
// plus one.
const std::string time_at_bound = "1000000000";
const std::string time_beyond = "1000000001";
const std::string count_at_bound = "1000000000";
const std::string count_beyond = "1000000001";

}  // namespace

TEST(Network_Bounds, SeenNumbersBeyondTheirBoundsRefuseTheSee) {
    // Opens a player item with a quoted team name and a number, and the cases below append the
    // seen numbers to it.
    const std::string opponent = "(see 10 ((p \"Opp\" 2) ";
    std::vector<Bound_Case> cases = {
        {"(see #)", time_at_bound, time_beyond, See_Message},
        {"(see 10 ((f c) #))", "3600", "3600.01", See_Message},
        {"(see 10 ((b) # 0))", "1000", "1000.01", See_Message},
        {"(see 10 ((b) # 0))", "-1000", "-1e155", See_Message},
        {"(see 10 ((b) 10 #))", "-3600", "-3600.01", See_Message},
        {"(see 10 ((b) 49.4 0 # 0))", "100", "100.01", See_Message},
        {"(see 10 ((b) 49.4 0 # 0))", "-100", "1e20", See_Message},
        {"(see 10 ((b) 49.4 0 # 0))", "-100", "1e155", See_Message},
        {"(see 10 ((b) 10 0 0 #))", "100000", "100000.1", See_Message},
        {opponent + "10 0 #))", "3600", "3600.01", See_Message},
        {opponent + "10 0 0 0 # 0))", "3600", "3600.01", See_Message},
        {opponent + "10 0 0 0 0 #))", "-3600", "-3600.01", See_Message},
    };
    // Set here, before the seven-number pointing case is pushed, so that case stays on the
    // hand-written reader alone.
    for (Bound_Case& c : cases) {
        c.both_see_readers = true;
    }
    // A pointing player near enough to show his body and face.
    cases.push_back({opponent + "10 0 0 0 0 0 #))", "3600", "3600.01", See_Message});
    expect_bounds(cases);
}

TEST(Network_Bounds, BodyNumbersBeyondTheirBoundsRefuseTheSenseBody) {
    // A complete sense_body in which each slot can be found by a distinct piece of text. The three
    // "(count 0)" items are told apart by what follows them: "(focus", "(tackle" or the closing
    // parentheses.
    const std::string body =
        "(sense_body 0 (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) "
        "(kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0) "
        "(arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0)) "
        "(tackle (expires 0) (count 0)))";
    // Captures body by reference, so each call rewrites a fresh copy of the full template.
    const auto with = [&](const std::string& from, const std::string& to) {
        return changed(body, from, to);
    };
    const SServer_Message_Type sense = Sense_Body_Message;
    // For example, stamina is taken up to 1000000, effort up to 100, speed up to ±100 in magnitude
    // and angles up to ±3600.
    expect_bounds({
        {with("(sense_body 0 ", "(sense_body # "), time_at_bound, time_beyond, sense},
        {with("(stamina 8000 1)", "(stamina # 1)"), "1000000", "1000000.1", sense},
        {with("(stamina 8000 1)", "(stamina 8000 #)"), "100", "100.01", sense},
        {with("(speed 0 0)", "(speed # 45)"), "100", "1e308", sense},
        {with("(speed 0 0)", "(speed # 45)"), "-100", "100.01", sense},
        {with("(speed 0 0)", "(speed 1 #)"), "3600", "3600.01", sense},
        {with("(head_angle 0)", "(head_angle #)"), "-3600", "-3600.01", sense},
        {with("(kick 0)", "(kick #)"), count_at_bound, count_beyond, sense},
        {with("(change_view 0)", "(change_view #)"), count_at_bound, count_beyond, sense},
        {with("(movable 0)", "(movable #)"), count_at_bound, count_beyond, sense},
        {with("(target 0 0)", "(target # 0)"), "1000", "1000.01", sense},
        {with("(target 0 0)", "(target 1 #)"), "3600", "3600.01", sense},
        {with("(count 0)) (focus", "(count #)) (focus"), count_at_bound, count_beyond, sense},
        {with("(count 0)) (tackle", "(count #)) (tackle"), count_at_bound, count_beyond, sense},
        {with("(expires 0) (count 0)))", "(expires #) (count 0)))"), count_at_bound, count_beyond,
         sense},
    });
}

TEST(Network_Bounds, FullStateNumbersBeyondTheirBoundsRefuseTheFullState) {
    // The player's numbers differ, so that each can be found.
    const std::string state =
        "(fullstate 5 (pmode play_on) (vmode high normal) (score 0 0) ((b) 0 0 0 0) "
        "((p l 1 0) 1 2 0.3 0.4 5 6 7 8 (stamina 8000 1 1)))";
    const auto with = [&](const std::string& from, const std::string& to) {
        return changed(state, from, to);
    };
    // The older full state form, with a (ball ...) item and an (l_5 ...) player item holding nine
    // numbers, is checked by the last two cases.
    const std::string older = "(fullstate 5 (ball 0 0 0 0) (l_5 1 2 0.3 0.4 5 6 7 8 9))";
    const SServer_Message_Type full = Fullstate_Message;
    // Each player number is found through its neighbour. For example, " 5 6" can only match the 5,
    // because no other place in the template holds that pair.
    expect_bounds({
        {with("(fullstate 5 ", "(fullstate # "), time_at_bound, time_beyond, full},
        {with("(score 0 0)", "(score # 0)"), count_at_bound, count_beyond, full},
        {with("((b) 0 0 0 0)", "((b) # 0 0 0)"), "1000", "1000.01", full},
        {with("((b) 0 0 0 0)", "((b) 0 0 0 #)"), "-100", "-100.01", full},
        {with(" 2 0.3", " # 0.3"), "-1000", "-1000.01", full},
        {with(" 0.3 0.4", " # 0.4"), "100", "100.01", full},
        {with(" 5 6", " # 6"), "3600", "3600.01", full},
        {with(" 6 7", " # 7"), "-3600", "-3600.01", full},
        {with(" 7 8", " # 8"), "1000000", "1000000.1", full},
        {with("((p l 1 0)", "((p l 1 #)"), count_at_bound, count_beyond, full},
        {with("(stamina 8000 1 1)", "(stamina # 1 1)"), "1000000", "1e308", full},
        {with("(stamina 8000 1 1)", "(stamina 8000 # 1)"), "100", "100.01", full},
        {with("(stamina 8000 1 1)", "(stamina 8000 1 #)"), "100", "100.01", full},
        {changed(older, "(ball 0 0 0 0)", "(ball 0 0 # 0)"), "100", "1e155", full},
        {changed(older, " 8 9)", " 8 #)"), "1000000", "1000000.1", full},
    });
}

TEST(Network_Bounds, HeardNumbersBeyondTheirBoundsRefuseTheHear) {
    // Hear and referee messages share the time bound, and the direction of a heard message is
    // taken up to ±3600.
    expect_bounds({
        {"(hear # self \"x\")", time_at_bound, time_beyond, Hear_Message},
        {"(hear # referee play_on)", time_at_bound, time_beyond, Referee_Message},
        {"(hear 5 # \"x\")", "3600", "3600.01", Hear_Message},
        {"(hear 5 # our 7 \"x\")", "-3600", "1e308", Hear_Message},
    });
}

// A referee word whose number lies beyond its bound is kept as an unlisted word, as one whose
// number does not read is.
TEST(Network_Bounds, ARefereeNumberBeyondItsBoundLeavesTheWordUnlisted) {
    // At the count bound the goal word still reads as reason Goal with score 1000000000.
    const SServer_Message taken = parsed("(hear 5 referee goal_l_" + count_at_bound + ")", true);
    ASSERT_EQ(taken.type(), Referee_Message);
    EXPECT_EQ(taken.referee()->reason, Play_Mode_Reason::Goal);
    EXPECT_EQ(taken.referee()->score, 1000000000);
    // Both one past the bound and a twenty-digit number leave the reason Unknown, while the
    // message itself stays a Referee_Message.
    for (const std::string& number : {count_beyond, std::string("99999999999999999999")}) {
        SCOPED_TRACE(number);
        const SServer_Message unlisted = parsed("(hear 5 referee goal_l_" + number + ")", true);
        ASSERT_EQ(unlisted.type(), Referee_Message);
        EXPECT_EQ(unlisted.referee()->reason, Play_Mode_Reason::Unknown);
    }
}

TEST(Network_Bounds, ParameterValuesBeyondTheirBoundRefuseTheMessage) {
    // Every player_param item is present, so only the value in the slot decides whether the
    // message is taken.
    const std::string player_param =
        "(player_param (dash_power_rate_delta_max 0)(dash_power_rate_delta_min 0)"
        "(effort_max_delta_factor -0.004)(effort_min_delta_factor -0.004)"
        "(extra_stamina_delta_max 50)(extra_stamina_delta_min 0)(inertia_moment_delta_factor 25)"
        "(kick_rand_delta_factor 1)(kickable_margin_delta_max 0.1)"
        "(kickable_margin_delta_min -0.1)(new_dash_power_rate_delta_max 0.0008)"
        "(new_dash_power_rate_delta_min -0.0012)(new_stamina_inc_max_delta_factor -6000)"
        "(player_decay_delta_max 0.1)(player_decay_delta_min -0.1)"
        "(player_size_delta_factor -100)(player_speed_max_delta_max 0)"
        "(player_speed_max_delta_min 0)(player_types 18)(pt_max 1)(random_seed 42)"
        "(stamina_inc_max_delta_factor 0)(subs_max 3))";
    const std::string player_type =
        "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay 0.4)"
        "(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)"
        "(kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6))";
    // A positional server_param with value_count places: the '#' fills place 1 and the loop fills
    // the remaining places with 0.
    std::string positional = "(server_param #";
    for (int place = 2; place <= Server_Param_Info::value_count; ++place) {
        positional += " 0";
    }
    positional += ")";
    // Parameter reals are taken up to 1e10 in magnitude, random_seed up to 10000000000, and a
    // compression level up to the count bound.
    expect_bounds({
        {"(server_param (kick_power_rate #))", "1e10", "1e308", Server_Param_Message},
        {"(server_param (kick_power_rate #))", "-1e10", "-1.0001e10", Server_Param_Message},
        {"(server_param (stamina_max #) (tackle_dist 2))", "1e10", "1.0001e10",
         Server_Param_Message},
        {positional, "1e10", "1e300", Server_Param_Message},
        {changed(player_param, "(random_seed 42)", "(random_seed #)"), "10000000000", "10000000001",
         Player_Param_Message},
        {changed(player_param, "(player_decay_delta_max 0.1)", "(player_decay_delta_max #)"),
         "1e10", "1e308", Player_Param_Message},
        {changed(player_type, "(player_speed_max 1.05)", "(player_speed_max #)"), "1e10", "1e308",
         Player_Type_Message},
        {"(ok compression #)", count_at_bound, count_beyond, Server_Response_Message},
    });
}
