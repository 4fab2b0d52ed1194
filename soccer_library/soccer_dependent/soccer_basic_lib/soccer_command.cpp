/*
 * Builds Soccer_Command values, one static builder per kind, and reads their arguments back
 * through accessors that check the kind. Each builder starts from the private kind-only
 * constructor, so every field it does not set keeps its header default, then fills only the shared
 * fields its kind uses. Several kinds reuse one field with different meanings: direction is a kick
 * direction, a turn moment, a catch, neck or pointing direction, and first_value is a move x, a
 * power or a pointing distance. An accessor is therefore only meaningful on the kind it names.
 */
#include "soccer_basic_lib/soccer_command.h"

#include <cassert>

// Each wider setting doubles the cone: Narrow gives pi/4 (45 degrees), Normal pi/2 (90) and Wide
// pi (180). Unknown, or any integer cast into the enum outside these three, falls to default and
// gives a default Angle.
Angle view_width_angle(const View_Width& width) {
    switch (width) {
        case View_Width::Narrow:
            return Radian(Math_Extention::PI / 4.0);
        case View_Width::Normal:
            return Radian(Math_Extention::PI / 2.0);
        case View_Width::Wide:
            return Radian(Math_Extention::PI);
        default:
            return Angle();
    }
}

// x goes to first_value and y to second_value, which move_x and move_y read back.
Soccer_Command Soccer_Command::move(double x, double y) {
    Soccer_Command c(Move_Command);
    c.first_value = x;
    c.second_value = y;
    return c;
}

// The power shares first_value with kick, tackle and point_to; only the kind tells which meaning
// it has.
Soccer_Command Soccer_Command::dash(double power) {
    Soccer_Command c(Dash_Command);
    c.first_value = power;
    return c;
}

Soccer_Command Soccer_Command::kick(double power, const Angle& direction) {
    Soccer_Command c(Kick_Command);
    c.first_value = power;
    c.direction = direction;
    return c;
}

// The moment is kept in direction, in radians like every angle here, and read back by turn_moment.
Soccer_Command Soccer_Command::turn(const Angle& moment) {
    Soccer_Command c(Turn_Command);
    c.direction = moment;
    return c;
}

Soccer_Command Soccer_Command::tackle(double power) {
    Soccer_Command c(Tackle_Command);
    c.first_value = power;
    return c;
}

Soccer_Command Soccer_Command::catch_ball(const Angle& direction) {
    Soccer_Command c(Catch_Ball_Command);
    c.direction = direction;
    return c;
}

Soccer_Command Soccer_Command::turn_neck(const Angle& direction) {
    Soccer_Command c(Turn_Neck_Command);
    c.direction = direction;
    return c;
}

// Both view fields are overwritten together, replacing the Normal and High defaults.
Soccer_Command Soccer_Command::change_view(View_Width width, View_Quality quality) {
    Soccer_Command c(Change_View_Command);
    c.view_width = width;
    c.view_quality = quality;
    return c;
}

// sense_body, wait, bye and illegal carry no argument; their kind is the whole command.
Soccer_Command Soccer_Command::sense_body() { return Soccer_Command(Sense_Body_Command); }

Soccer_Command Soccer_Command::say(const std::string& message) {
    Soccer_Command c(Say_Command);
    c.message = message;
    return c;
}

Soccer_Command Soccer_Command::wait() { return Soccer_Command(Wait_Command); }

// Field for field this equals a default-constructed command, whose kind is also No_Command.
Soccer_Command Soccer_Command::no_command() { return Soccer_Command(No_Command); }

Soccer_Command Soccer_Command::change_player_type(int player_number, int player_type) {
    Soccer_Command c(Change_Player_Type_Command);
    c.player_number = player_number;
    c.player_type = player_type;
    return c;
}

// When on is false, distance and direction are ignored, so point_to(false, 5.0, a) equals
// point_to(false): distance 0 and a default Angle.
Soccer_Command Soccer_Command::point_to(bool on, double distance, const Angle& direction) {
    Soccer_Command c(Point_To_Command);
    c.on = on;
    if (on) {
        c.first_value = distance;
        c.direction = direction;
    }
    return c;
}

// When on is false, team stays Unknown and player_number -1 whatever was passed.
Soccer_Command Soccer_Command::attention_to(bool on, S_Side team, int player_number) {
    Soccer_Command c(Attention_To_Command);
    c.on = on;
    if (on) {
        c.team = team;
        c.player_number = player_number;
    }
    return c;
}

Soccer_Command Soccer_Command::bye() { return Soccer_Command(Bye_Command); }

// Soccer_Composite_Command::merge reacts to this kind by marking its body Illegal.
Soccer_Command Soccer_Command::illegal() { return Soccer_Command(Illegal_Command); }

// The check is an assert, so it stops the process only in builds without NDEBUG; with NDEBUG the
// shared field is returned whatever the kind.
double Soccer_Command::move_x() const {
    assert(command == Move_Command);
    return first_value;
}

double Soccer_Command::move_y() const {
    assert(command == Move_Command);
    return second_value;
}

double Soccer_Command::dash_power() const {
    assert(command == Dash_Command);
    return first_value;
}

double Soccer_Command::kick_power() const {
    assert(command == Kick_Command);
    return first_value;
}

// The angle accessors return references into this command, valid only while it lives.
const Angle& Soccer_Command::kick_direction() const {
    assert(command == Kick_Command);
    return direction;
}

const Angle& Soccer_Command::turn_moment() const {
    assert(command == Turn_Command);
    return direction;
}

double Soccer_Command::tackle_power() const {
    assert(command == Tackle_Command);
    return first_value;
}

const Angle& Soccer_Command::catch_direction() const {
    assert(command == Catch_Ball_Command);
    return direction;
}

int Soccer_Command::change_player_type_player_number() const {
    assert(command == Change_Player_Type_Command);
    return player_number;
}

int Soccer_Command::change_player_type_player_type() const {
    assert(command == Change_Player_Type_Command);
    return player_type;
}

const Angle& Soccer_Command::turn_neck_direction() const {
    assert(command == Turn_Neck_Command);
    return direction;
}

View_Width Soccer_Command::change_view_view_width() const {
    assert(command == Change_View_Command);
    return view_width;
}

View_Quality Soccer_Command::change_view_view_quality() const {
    assert(command == Change_View_Command);
    return view_quality;
}

// Returns a copy of the message, unlike the angle accessors above.
std::string Soccer_Command::say_message() const {
    assert(command == Say_Command);
    return message;
}

bool Soccer_Command::point_to_on_off() const {
    assert(command == Point_To_Command);
    return on;
}

double Soccer_Command::point_to_distance() const {
    assert(command == Point_To_Command);
    return first_value;
}

// Returned by value, unlike kick_direction and the other angle accessors.
Angle Soccer_Command::point_to_direction() const {
    assert(command == Point_To_Command);
    return direction;
}

bool Soccer_Command::attention_to_on_off() const {
    assert(command == Attention_To_Command);
    return on;
}

// Gives Unknown when the command was built with on false.
S_Side Soccer_Command::attention_to_team() const {
    assert(command == Attention_To_Command);
    return team;
}

// Gives -1 when the command was built with on false.
int Soccer_Command::attention_to_player_number() const {
    assert(command == Attention_To_Command);
    return player_number;
}
