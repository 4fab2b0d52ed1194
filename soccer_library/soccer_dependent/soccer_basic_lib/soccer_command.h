#pragma once

#include "d2_vector/d2_vector.h"

#include <string>

// Width of the view cone; the values outside 0 to 3 have no server word.
enum class View_Width : int { Unknown = 0, Narrow = 1, Normal = 2, Wide = 3 };

// Quality of the visual information; the values outside 0 to 2 have no server word.
enum class View_Quality : int { Unknown = 0, High = 1, Low = 2 };

// A team seen from the agent.
enum class S_Side : int { Unknown = 0, Our_Team = 1, Opponent_Team = 2 };

// Full angle of the view cone of a width; 0 for a width that was never set.
Angle view_width_angle(const View_Width& width);

// Kind of a server command; the numbers are part of the interface.
enum Command_Type : int {
    Move_Command = 0,
    Dash_Command = 1,
    Kick_Command = 2,
    Turn_Command = 3,
    Tackle_Command = 4,
    Catch_Ball_Command = 5,
    Turn_Neck_Command = 6,
    Change_View_Command = 7,
    Sense_Body_Command = 8,
    Say_Command = 9,
    Wait_Command = 10,
    No_Command = 11,
    Change_Player_Type_Command = 12,
    Point_To_Command = 13,
    Attention_To_Command = 14,
    Bye_Command = 15,
    Illegal_Command = 16,
};

// One command to the soccer server as a plain value: its kind and that kind's arguments.
// Directions and moments are radians here; the encoder writes degrees.
class Soccer_Command {
public:
    Soccer_Command() = default;

    // One builder per kind: a default command with the kind and its arguments set.
    static Soccer_Command move(double x, double y);
    static Soccer_Command dash(double power);
    static Soccer_Command kick(double power, const Angle& direction);
    static Soccer_Command turn(const Angle& moment);
    static Soccer_Command tackle(double power);
    static Soccer_Command catch_ball(const Angle& direction);
    static Soccer_Command turn_neck(const Angle& direction);
    static Soccer_Command change_view(View_Width width, View_Quality quality);
    static Soccer_Command sense_body();
    static Soccer_Command say(const std::string& message);
    static Soccer_Command wait();
    static Soccer_Command no_command();
    static Soccer_Command change_player_type(int player_number, int player_type);
    static Soccer_Command point_to(bool on, double distance = 0.0,
                                   const Angle& direction = Angle());
    static Soccer_Command attention_to(bool on, S_Side team = S_Side::Unknown,
                                       int player_number = -1);
    static Soccer_Command bye();
    static Soccer_Command illegal();

    // Accessors check the kind and stop the process on any other.
    double move_x() const;
    double move_y() const;
    double dash_power() const;
    double kick_power() const;
    const Angle& kick_direction() const;
    const Angle& turn_moment() const;
    double tackle_power() const;
    const Angle& catch_direction() const;
    int change_player_type_player_number() const;
    int change_player_type_player_type() const;
    const Angle& turn_neck_direction() const;
    View_Width change_view_view_width() const;
    View_Quality change_view_view_quality() const;
    std::string say_message() const;
    bool point_to_on_off() const;
    double point_to_distance() const;
    Angle point_to_direction() const;
    bool attention_to_on_off() const;
    S_Side attention_to_team() const;
    int attention_to_player_number() const;

    Command_Type command = No_Command;
    double first_value = 0.0;
    double second_value = 0.0;
    Angle direction;
    std::string message;
    View_Width view_width = View_Width::Normal;
    View_Quality view_quality = View_Quality::High;
    S_Side team = S_Side::Unknown;
    int player_number = -1;
    int player_type = -1;
    bool on = false;

private:
    explicit Soccer_Command(Command_Type kind) : command(kind) {}
};
