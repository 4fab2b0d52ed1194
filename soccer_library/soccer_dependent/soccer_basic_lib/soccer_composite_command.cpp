/*
 * Collects one cycle's body command and up to six side commands, each side command kept behind its
 * own ref_count_ptr slot. A single Soccer_Command is routed by its kind: side kinds go to their
 * slot, body kinds to body, and the first command stored in a place stays while later ones of that
 * kind are dropped. Merging another composite keeps the same first-wins rule but shares the
 * other's side-command objects instead of copying them. set_ helpers alone overwrite a slot, and
 * they do it by pointing the slot at a new object. An Illegal command marks the body Illegal.
 */
#include "soccer_basic_lib/soccer_composite_command.h"

namespace {

// The command is copied into a new object that the slot alone owns; a slot already filled is left
// as it is, so add_say("a") then add_say("b") keeps "a".
void fill_if_empty(ref_count_ptr<Soccer_Command>& slot, const Soccer_Command& command) {
    if (slot.is_null()) {
        slot = ref_count_ptr<Soccer_Command>(new Soccer_Command(command));
    }
}

// The slot is pointed at a new object rather than written through, since the old object may be
// shared with copies and merged composites that must keep seeing it.
void replace(ref_count_ptr<Soccer_Command>& slot, const Soccer_Command& command) {
    slot = ref_count_ptr<Soccer_Command>(new Soccer_Command(command));
}

// other's object itself is shared, not copied; when other's slot is empty too, this slot stays
// empty.
void share_if_empty(ref_count_ptr<Soccer_Command>& slot,
                    const ref_count_ptr<Soccer_Command>& other) {
    if (slot.is_null()) {
        slot = other;
    }
}

}  // namespace

// Going through merge puts the command where merge would: a body kind becomes body, while a side
// kind fills its slot and leaves body as No_Command.
Soccer_Composite_Command::Soccer_Composite_Command(const Soccer_Command& command) {
    merge(command);
}

Soccer_Composite_Command& Soccer_Composite_Command::merge(const Soccer_Command& command) {
    switch (command.command) {
        case Turn_Neck_Command:
            fill_if_empty(turn_neck, command);
            break;
        case Change_View_Command:
            fill_if_empty(change_view, command);
            break;
        case Sense_Body_Command:
            fill_if_empty(sense_body, command);
            break;
        case Say_Command:
            fill_if_empty(say, command);
            break;
        case Point_To_Command:
            fill_if_empty(point_to, command);
            break;
        case Attention_To_Command:
            fill_if_empty(attention_to, command);
            break;
        // A No_Command adds nothing, so merging a default command changes nothing.
        case No_Command:
            break;
        case Illegal_Command:
            // Only the kind changes: the failed body stays readable.
            body.command = Illegal_Command;
            break;
        case Move_Command:
        case Dash_Command:
        case Kick_Command:
        case Turn_Command:
        case Tackle_Command:
        case Catch_Ball_Command:
        case Wait_Command:
        case Change_Player_Type_Command:
        case Bye_Command:
            // A body is accepted only while body is still No_Command; once body is Illegal or
            // filled, later body commands are dropped. Wait, Change_Player_Type and Bye count as
            // body kinds here.
            if (body.command == No_Command) {
                body = command;
            }
            break;
        // Integers cast into Command_Type outside the enumerators are ignored.
        default:
            break;
    }
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::merge(const Soccer_Composite_Command& other) {
    // When other's body is Illegal, this body becomes Illegal and none of other's side commands
    // are taken, not even into empty slots. Only other's body is checked here; when this body
    // alone is Illegal, other's side commands are still shared below.
    if (other.body.command == Illegal_Command) {
        body.command = Illegal_Command;
        return *this;
    }
    // An Illegal body here is not No_Command, so it survives this step.
    if (body.command == No_Command) {
        body = other.body;
    }
    share_if_empty(turn_neck, other.turn_neck);
    share_if_empty(change_view, other.change_view);
    share_if_empty(sense_body, other.sense_body);
    share_if_empty(say, other.say);
    share_if_empty(point_to, other.point_to);
    share_if_empty(attention_to, other.attention_to);
    return *this;
}

Soccer_Composite_Command Soccer_Composite_Command::merged(
    const Soccer_Composite_Command& other) const {
    // Copying *this copies only the slot pointers, so the result shares side commands with both
    // operands, this one's winning, and neither operand changes.
    Soccer_Composite_Command result(*this);
    result.merge(other);
    return result;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_say(const std::string& message) {
    fill_if_empty(say, Soccer_Command::say(message));
    return *this;
}

// Replaces even a say that came in by merge; composites that share the old object keep it.
Soccer_Composite_Command& Soccer_Composite_Command::set_say(const std::string& message) {
    replace(say, Soccer_Command::say(message));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_change_view(View_Width width,
                                                                    View_Quality quality) {
    fill_if_empty(change_view, Soccer_Command::change_view(width, quality));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::set_change_view(View_Width width,
                                                                    View_Quality quality) {
    replace(change_view, Soccer_Command::change_view(width, quality));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_turn_neck(const Angle& direction) {
    fill_if_empty(turn_neck, Soccer_Command::turn_neck(direction));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::set_turn_neck(const Angle& direction) {
    replace(turn_neck, Soccer_Command::turn_neck(direction));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_sense_body() {
    fill_if_empty(sense_body, Soccer_Command::sense_body());
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::set_sense_body() {
    replace(sense_body, Soccer_Command::sense_body());
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_point_to(bool on, double distance,
                                                                 const Angle& direction) {
    // With on false, Soccer_Command::point_to drops distance and direction.
    fill_if_empty(point_to, Soccer_Command::point_to(on, distance, direction));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::set_point_to(bool on, double distance,
                                                                 const Angle& direction) {
    replace(point_to, Soccer_Command::point_to(on, distance, direction));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::add_attention_to(bool on, const S_Side& team,
                                                                     int player_number) {
    // With on false, Soccer_Command::attention_to drops team and player_number.
    fill_if_empty(attention_to, Soccer_Command::attention_to(on, team, player_number));
    return *this;
}

Soccer_Composite_Command& Soccer_Composite_Command::set_attention_to(bool on, const S_Side& team,
                                                                     int player_number) {
    replace(attention_to, Soccer_Command::attention_to(on, team, player_number));
    return *this;
}
