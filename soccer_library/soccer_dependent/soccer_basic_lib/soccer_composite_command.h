#pragma once

#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/soccer_command.h"

#include <string>

// What an action hands over for one cycle: a body command plus at most one each of the
// commands the server takes beside it. Sub-commands are never changed once stored, so copies
// share them; the first command of each kind wins a merge.
class Soccer_Composite_Command {
public:
    Soccer_Composite_Command() = default;
    Soccer_Composite_Command(const Soccer_Command& command);  // NOLINT: commands convert freely

    Soccer_Composite_Command& merge(const Soccer_Composite_Command& other);
    Soccer_Composite_Command& merge(const Soccer_Command& command);
    Soccer_Composite_Command merged(const Soccer_Composite_Command& other) const;

    Command_Type command_type() const { return body.command; }
    Soccer_Command& base_command() { return body; }
    const Soccer_Command& base_command() const { return body; }

    ref_count_ptr<Soccer_Command> turn_neck_command() const { return turn_neck; }
    ref_count_ptr<Soccer_Command> change_view_command() const { return change_view; }
    ref_count_ptr<Soccer_Command> say_command() const { return say; }
    ref_count_ptr<Soccer_Command> sense_body_command() const { return sense_body; }
    ref_count_ptr<Soccer_Command> point_to_command() const { return point_to; }
    ref_count_ptr<Soccer_Command> attention_to_command() const { return attention_to; }

    // add_ fills an empty slot only; set_ always replaces the slot.
    Soccer_Composite_Command& add_say(const std::string& message);
    Soccer_Composite_Command& set_say(const std::string& message);
    Soccer_Composite_Command& add_change_view(View_Width width, View_Quality quality);
    Soccer_Composite_Command& set_change_view(View_Width width, View_Quality quality);
    Soccer_Composite_Command& add_turn_neck(const Angle& direction);
    Soccer_Composite_Command& set_turn_neck(const Angle& direction);
    Soccer_Composite_Command& add_sense_body();
    Soccer_Composite_Command& set_sense_body();
    Soccer_Composite_Command& add_point_to(bool on, double distance, const Angle& direction);
    Soccer_Composite_Command& set_point_to(bool on, double distance, const Angle& direction);
    Soccer_Composite_Command& add_attention_to(bool on, const S_Side& team, int player_number);
    Soccer_Composite_Command& set_attention_to(bool on, const S_Side& team, int player_number);

private:
    Soccer_Command body;
    ref_count_ptr<Soccer_Command> turn_neck;
    ref_count_ptr<Soccer_Command> change_view;
    ref_count_ptr<Soccer_Command> say;
    ref_count_ptr<Soccer_Command> sense_body;
    ref_count_ptr<Soccer_Command> point_to;
    ref_count_ptr<Soccer_Command> attention_to;
};
