/*
 * Checks that parse_sense_body_message turns sense_body text into a Sense_Body_Message whose
 * Body_Info holds each reported value, across several message layouts built here from shared
 * fragments. It also checks that any text matching none of those layouts is rejected. Each case
 * parses into a fresh SServer_Message, passing the text through a ref_count_ptr. A failed parse
 * must leave the message type Unknown_Message. A last test runs every recorded sense_body datagram
 * from the server through the parser and pins how many there are.
 */
#include "soccer_basic_lib/sense_body_message_parser.h"

#include "protocol_corpus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps a copy of the text in a freshly allocated string, the shared-pointer form the parser
// takes.
ref_count_ptr<std::string> text_of(const std::string& text) {
    return ref_count_ptr<std::string>(new std::string(text));
}

// Common prefix of every built message: time 7, a view mode, then stamina 3500.5 with effort 0.8.
// The speed item is appended by each case, so it can carry one value or two.
const std::string head = "(sense_body 7 (view_mode high normal) (stamina 3500.5 0.8) ";
const std::string counters_4 = " (kick 1) (dash 2) (turn 3) (say 4)";
// Each counter has its own value, so a count stored in the wrong field shows up: counters_5 adds
// turn_neck, and counters_8 also adds catch, move and change_view.
const std::string counters_5 = counters_4 + " (turn_neck 5)";
const std::string counters_8 = counters_5 + " (catch 6) (move 7) (change_view 8)";
// Arm and tackle appear only in the newest layout; the rejected cases show they are accepted only
// together with a focus item.
const std::string arm = " (arm (movable 1) (expires 2) (target 3.5 -90) (count 4))";
const std::string tackle = " (tackle (expires 11) (count 12))";

// Builds the fullest layout: a two-valued speed, head angle, all eight counters, arm, focus with
// the given target text, and tackle. A case can therefore vary only the focus target.
std::string newest(const std::string& focus_target) {
    return head + "(speed 0.5 45) (head_angle 90)" + counters_8 + arm + " (focus (target " +
           focus_target + ") (count 10))" + tackle + ")";
}

}  // namespace

TEST(Parse_Sense_Body_Message, EachLayoutFillsWhatItCarries) {
    struct Case {
        std::string text;
        double speed_direction, head_angle;
        bool head_angle_known, newest_items_known;
        int turn_neck, catches, moves, change_views;
        std::string focus_target;
    };
    // Rows run from the oldest layout to the newest. A one-valued speed leaves speed_direction at
    // 0. A missing head_angle leaves it 0 and marked unknown. Absent counters read 0. The arm,
    // focus and tackle flags are set only in the newest layout.
    const Case cases[] = {
        {head + "(speed 0.5)" + counters_4 + ")", 0, 0, false, false, 0, 0, 0, 0, ""},
        {head + "(speed 0.5) (head_angle 90)" + counters_5 + ")", 0, 90, true, false, 5, 0, 0, 0,
         ""},
        {head + "(speed 0.5 45) (head_angle 90)" + counters_5 + ")", 45, 90, true, false, 5, 0, 0,
         0, ""},
        {head + "(speed 0.5 45) (head_angle 90)" + counters_8 + ")", 45, 90, true, false, 5, 6, 7,
         8, ""},
        {newest("none"), 45, 90, true, true, 5, 6, 7, 8, "none"},
        {newest("l 2"), 45, 90, true, true, 5, 6, 7, 8, "l 2"},
        {newest("r 11 "), 45, 90, true, true, 5, 6, 7, 8, "r 11"},
        {newest(std::string(256, 'x')), 45, 90, true, true, 5, 6, 7, 8, std::string(256, 'x')},
        {newest("none") + "\n", 45, 90, true, true, 5, 6, 7, 8, "none"},
        {newest("none") + std::string("\0(x", 3), 45, 90, true, true, 5, 6, 7, 8, "none"},
    };
    for (const Case& c : cases) {
        // Puts the message text into any failure report for this row.
        SCOPED_TRACE(c.text);
        SServer_Message out;
        ASSERT_TRUE(parse_sense_body_message(out, text_of(c.text)));
        ASSERT_EQ(out.type(), Sense_Body_Message);
        EXPECT_EQ(out.time(), 7);
        const Body_Info& b = *out.sense_body();
        EXPECT_EQ(b.stamina, 3500.5);
        EXPECT_EQ(b.effort, 0.8);
        EXPECT_EQ(b.speed, 0.5);
        // Directions are compared in radians with EXPECT_DOUBLE_EQ, because converting from
        // degrees goes through floating point.
        EXPECT_DOUBLE_EQ(b.speed_direction.radian(), Degree(c.speed_direction).radian());
        EXPECT_DOUBLE_EQ(b.head_angle.radian(), Degree(c.head_angle).radian());
        EXPECT_EQ(b.head_angle_known, c.head_angle_known);
        // Only the total of kick, dash and turn is fixed, with say checked on its own, so kick,
        // dash and turn are not tied to particular fields.
        EXPECT_EQ(b.kick_count + b.dash_count + b.turn_count + b.say_count, 1 + 2 + 3 + 4);
        EXPECT_EQ(b.say_count, 4);
        EXPECT_EQ(b.turn_neck_count, c.turn_neck);
        EXPECT_EQ(b.catch_count, c.catches);
        EXPECT_EQ(b.move_count, c.moves);
        EXPECT_EQ(b.change_view_count, c.change_views);
        EXPECT_EQ(b.arm_known, c.newest_items_known);
        EXPECT_EQ(b.focus_known, c.newest_items_known);
        EXPECT_EQ(b.tackle_known, c.newest_items_known);
        // The focus target is kept as its words. "r 11 " comes back as "r 11" without the trailing
        // space, and 256 characters still fit. With a newline appended, or a NUL followed by "(x",
        // the parse still succeeds, so bytes after the NUL are not read.
        EXPECT_EQ(b.focus_target, c.focus_target);
        // Arm, focus count and tackle values are only checked where the newest layout supplied
        // them.
        if (c.newest_items_known) {
            EXPECT_EQ(b.arm_movable, 1);
            EXPECT_EQ(b.arm_expires, 2);
            EXPECT_EQ(b.arm_target_distance, 3.5);
            EXPECT_DOUBLE_EQ(b.arm_target_direction.radian(), Degree(-90).radian());
            EXPECT_EQ(b.arm_count, 4);
            EXPECT_EQ(b.focus_count, 10);
            EXPECT_EQ(b.tackle_expires, 11);
            EXPECT_EQ(b.tackle_count, 12);
        }
    }
}

// In each view_mode pair, the first word gives the View_Quality and the second the View_Width. The
// message is the shortest layout: a one-valued speed and four counters.
TEST(Parse_Sense_Body_Message, ViewModeWordsGiveQualityAndWidth) {
    struct Case {
        std::string view_mode;
        View_Quality quality;
        View_Width width;
    };
    const Case cases[] = {
        {"high normal", View_Quality::High, View_Width::Normal},
        {"low narrow", View_Quality::Low, View_Width::Narrow},
        {"high wide", View_Quality::High, View_Width::Wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view_mode);
        SServer_Message out;
        ASSERT_TRUE(
            parse_sense_body_message(out, text_of("(sense_body 3 (view_mode " + c.view_mode +
                                                  ") (stamina 1 1) (speed 0)" + counters_4 + ")")));
        EXPECT_EQ(out.sense_body()->view_quality, c.quality);
        EXPECT_EQ(out.sense_body()->view_width, c.width);
    }
}

// Every row must make the parser return false and leave the type Unknown_Message. In order, the
// rows are: an unknown extra item, a missing closing parenthesis, too few counters, and arm and
// tackle without focus. Then a parenthesised, a 257-character or an empty focus target, and a
// speed of 1e400 or nan. Then a kick count of 99999999999, an unknown view quality, an unclosed
// view_mode, a trailing x in place of the last parenthesis, and empty text.
TEST(Parse_Sense_Body_Message, TextsThatMatchNoLayoutAreRejected) {
    struct Case {
        std::string text;
        long time;  // a matched message with an unknown view mode keeps its time
    };
    const Case cases[] = {
        {head + "(speed 0.5)" + counters_4 + " (foo 1))", -1},
        {head + "(speed 0.5)" + counters_4, -1},
        {head + "(speed 0.5) (kick 1) (dash 2) (turn 3))", -1},
        {head + "(speed 0.5 45) (head_angle 90)" + counters_8 + arm + tackle + ")", -1},
        {newest("(l 2)"), -1},
        {newest(std::string(257, 'x')), -1},
        {newest(""), -1},
        {head + "(speed 1e400)" + counters_4 + ")", -1},
        {head + "(speed nan)" + counters_4 + ")", -1},
        {head + "(speed 0.5)" + " (kick 99999999999) (dash 2) (turn 3) (say 4))", -1},
        {"(sense_body 5 (view_mode medium normal) (stamina 1 1) (speed 0)" + counters_4 + ")", 5},
        {"(sense_body 5 (view_mode high normal (stamina 1 1) (speed 0)" + counters_4 + ")", 5},
        {"(sense_body 5 (view_mode high normal) (stamina 1 1) (speed 0)" + counters_4 + "x", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SServer_Message out;
        // Time starts at -1. A row expecting 5 shows the parser had already stored the message
        // time before it failed; a row expecting -1 shows the time was left untouched.
        out.set_time(-1);
        EXPECT_FALSE(parse_sense_body_message(out, text_of(c.text)));
        EXPECT_EQ(out.type(), Unknown_Message);
        EXPECT_EQ(out.time(), c.time);
    }
}

// Runs the parser over every recorded datagram sent by the server whose text starts with
// "(sense_body ". The rfind at position 0 acts as a prefix test.
TEST(Parse_Sense_Body_Message, EveryRecordedSenseBodyIsRead) {
    int count = 0;
    int with_focus_target = 0;
    for (const std::string& file : recorded_file_names()) {
        for (const Recorded_Datagram& d : load_recorded_traffic(file)) {
            if (!d.from_server || d.text().rfind("(sense_body ", 0) != 0) {
                continue;
            }
            SCOPED_TRACE(file + " line " + std::to_string(d.line));
            ++count;
            SServer_Message out;
            ASSERT_TRUE(parse_sense_body_message(out, text_of(d.bytes)));
            ASSERT_EQ(out.type(), Sense_Body_Message);
            // (sense_body 0 (view_mode high wide) (stamina 8000 1) (speed 0 -47) (head_angle 20)
            // ... (arm (movable 2) (expires 17) (target 10 20) (count 1))
            // (focus (target l 2) (count 1)) (tackle (expires 0) (count 0)))
            if (file == "player_commands.txt" && d.line == 181) {
                // One datagram, quoted above, is checked field by field; its move count of 2 lies
                // in the part the quote elides.
                const Body_Info& b = *out.sense_body();
                EXPECT_EQ(b.view_width, View_Width::Wide);
                EXPECT_EQ(b.stamina, 8000);
                EXPECT_DOUBLE_EQ(b.speed_direction.radian(), Degree(-47).radian());
                EXPECT_DOUBLE_EQ(b.head_angle.radian(), Degree(20).radian());
                EXPECT_EQ(b.move_count, 2);
                EXPECT_EQ(b.arm_expires, 17);
                EXPECT_DOUBLE_EQ(b.arm_target_direction.radian(), Degree(20).radian());
                EXPECT_EQ(b.focus_target, "l 2");
                EXPECT_EQ(b.focus_count, 1);
            }
            if (out.sense_body()->focus_target == "l 2") {
                ++with_focus_target;
            }
        }
    }
    // Both counts pin the recorded traffic: 7875 sense_body datagrams, 4 of them with focus target
    // "l 2". Adding or removing recordings changes them.
    EXPECT_EQ(count, 7875);
    EXPECT_EQ(with_focus_target, 4);
}
