/*
 * Reads a sense_body message by trying the five protocol layouts in turn, newest first. Each try
 * starts a fresh scanner at the start of the text, and the first layout whose items all match
 * wins. read_layout fills the time, the two view-mode words and a Body_Info as it goes.
 * parse_sense_body_message then maps the view words to enums and hands out a heap copy of the
 * body. The known flags tell later readers which optional groups the chosen layout had.
 */
#include "soccer_basic_lib/sense_body_message_parser.h"

#include "soccer_basic_lib/message_scanner.h"
#include "soccer_basic_lib/network_bounds.h"

#include <cstddef>
#include <string_view>

namespace {

// The width limit passed to every read_word and read_until call for one word.
constexpr std::size_t word_width = 256;

// The items of one protocol generation; newer ones only ever add items.
struct Body_Layout {
    // Whether the speed item carries a direction after its magnitude.
    bool speed_direction;
    // Whether a head_angle item follows the speed item.
    bool head_angle;
    int counters;  // how many of the command counters, in the order below
    // Whether the arm, focus and tackle groups follow the counters.
    bool arm_focus_tackle;
};

// Newest first: the first layout that matches the whole message decides.
const Body_Layout body_layouts[] = {
    {true, true, 8, true},   {true, true, 8, false},   {true, true, 5, false},
    {false, true, 5, false}, {false, false, 4, false},
};

// The command counters, in the order of the message.
struct Counter_Item {
    const char* item;
    int Body_Info::*field;
};
// Each entry pairs the literal text before a count with a member pointer, so read_layout writes
// through body.*field. A layout reads the first `counters` entries: 5 reads kick to turn_neck, and
// 4 stops before turn_neck.
const Counter_Item counter_items[] = {
    {" (kick ", &Body_Info::kick_count},
    {" (dash ", &Body_Info::dash_count},
    {" (turn ", &Body_Info::turn_count},
    {" (say ", &Body_Info::say_count},
    {" (turn_neck ", &Body_Info::turn_neck_count},
    {" (catch ", &Body_Info::catch_count},
    {" (move ", &Body_Info::move_count},
    {" (change_view ", &Body_Info::change_view_count},
};

// The attention target is "none" or a side and a number with a blank between ("l 2").
bool read_focus_target(Message_Scanner& scanner, std::string& target) {
    // Stops before the parenthesis that closes the target, so "l 2)" yields "l 2".
    if (!scanner.read_until(target, word_width, "()")) {
        return false;
    }
    // Trims trailing blanks. If the word is all blanks, find_last_not_of gives npos and npos + 1
    // wraps to 0, so the whole word is erased and the next line rejects it.
    target.erase(target.find_last_not_of(" \t\n\v\f\r") + 1);
    return !target.empty();
}

// Fails at the first item that does not match. By then body, time and the view words may be partly
// written, which is why the caller resets body before each layout.
bool read_layout(std::string_view text, const Body_Layout& layout, long& time, std::string& quality,
                 std::string& width, Body_Info& body) {
    Message_Scanner scanner(text);
    if (!(scanner.expect("(sense_body ") && scanner.read_integer(time, max_network_time) &&
          scanner.expect(" (view_mode ") && scanner.read_word(quality, word_width) &&
          scanner.read_word(width, word_width) && scanner.expect(" (stamina ") &&
          scanner.read_real(body.stamina, max_network_stamina) &&
          scanner.read_real(body.effort, max_network_effort) && scanner.expect(") (speed ") &&
          scanner.read_real(body.speed, max_network_speed))) {
        return false;
    }
    if (layout.speed_direction &&
        !scanner.read_degrees(body.speed_direction, max_network_direction)) {
        return false;
    }
    if (!scanner.expect(")")) {
        return false;
    }
    if (layout.head_angle &&
        !(scanner.expect(" (head_angle ") &&
          scanner.read_degrees(body.head_angle, max_network_direction) && scanner.expect(")"))) {
        return false;
    }
    for (int i = 0; i < layout.counters; ++i) {
        const Counter_Item& counter = counter_items[i];
        if (!(scanner.expect(counter.item) &&
              scanner.read_integer(body.*counter.field, max_network_count) &&
              scanner.expect(")"))) {
            return false;
        }
    }
    if (layout.arm_focus_tackle &&
        !(scanner.expect(" (arm (movable ") &&
          scanner.read_integer(body.arm_movable, max_network_count) &&
          scanner.expect(") (expires ") &&
          scanner.read_integer(body.arm_expires, max_network_count) &&
          scanner.expect(") (target ") &&
          scanner.read_real(body.arm_target_distance, max_network_distance) &&
          scanner.read_degrees(body.arm_target_direction, max_network_direction) &&
          scanner.expect(") (count ") && scanner.read_integer(body.arm_count, max_network_count) &&
          scanner.expect(")) (focus (target ") && read_focus_target(scanner, body.focus_target) &&
          scanner.expect(") (count ") &&
          scanner.read_integer(body.focus_count, max_network_count) &&
          scanner.expect(")) (tackle (expires ") &&
          scanner.read_integer(body.tackle_expires, max_network_count) &&
          scanner.expect(") (count ") &&
          scanner.read_integer(body.tackle_count, max_network_count) && scanner.expect(")"))) {
        return false;
    }
    // The next character must close the sense_body list itself.
    char last = 0;
    if (!scanner.read_char(last) || last != ')') {
        return false;
    }
    // The flags come from the layout and are set only on success. The fields of groups a layout
    // lacks keep their default values.
    body.head_angle_known = layout.head_angle;
    body.arm_known = body.focus_known = body.tackle_known = layout.arm_focus_tackle;
    return true;
}

}  // namespace

bool parse_sense_body_message(SServer_Message& out, const ref_count_ptr<std::string>& text) {
    if (text.get() == nullptr) {
        return false;
    }
    long time = 0;
    std::string quality;
    std::string width;
    Body_Info body;
    bool matched = false;
    // For example, an 8-counter message without the arm group fails the first layout at " (arm
    // (movable " and then matches the second.
    for (const Body_Layout& layout : body_layouts) {
        // Clears what a failed, newer layout left behind, so no field from that attempt survives
        // into the match.
        body = Body_Info();
        if (read_layout(*text, layout, time, quality, width, body)) {
            matched = true;
            break;
        }
    }
    if (!matched) {
        return false;
    }
    // The time is stored before the view words are checked, so an unknown view word still leaves
    // the time in out.
    out.set_time(time);

    if (quality == "high") {
        body.view_quality = View_Quality::High;
    } else if (quality == "low") {
        body.view_quality = View_Quality::Low;
    } else {
        return false;
    }
    // The width word is read with the closing parenthesis of the view mode attached.
    if (width == "wide)") {
        body.view_width = View_Width::Wide;
    } else if (width == "normal)") {
        body.view_width = View_Width::Normal;
    } else if (width == "narrow)") {
        body.view_width = View_Width::Narrow;
    } else {
        return false;
    }
    // The body is copied to the heap, and the ref-counted pointer owns that copy.
    out.set_sense_body(ref_count_ptr<const Body_Info>(new Body_Info(body)));
    return true;
}
