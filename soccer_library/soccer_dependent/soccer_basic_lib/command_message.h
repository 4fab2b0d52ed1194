#pragma once

#include "soccer_basic_lib/soccer_command.h"

#include <string>

// Server texts of commands and handshake requests, one text per datagram. Real numbers carry
// 15 significant digits and directions are written in degrees. An empty text means that the
// request cannot be written (or that the kind has no text).

std::string make_command_message(const Soccer_Command& command);

std::string make_move_message(double x, double y);
std::string make_dash_message(double power);
std::string make_kick_message(double power, const Angle& direction);
std::string make_turn_message(const Angle& moment);
std::string make_tackle_message(double power);
std::string make_catch_message(const Angle& direction);
std::string make_change_player_type_message(int player_number, int player_type);
std::string make_say_message(const std::string& message);
std::string make_change_view_message(View_Width width, View_Quality quality);
std::string make_sense_body_message();
std::string make_turn_neck_message(const Angle& direction);
std::string make_point_to_message(bool on, double distance, const Angle& direction);
std::string make_attention_to_message(bool on, S_Side team, int player_number);

// A negative major version leaves the version out.
std::string make_init_message(const std::string& team_name, bool goalie, int version_major,
                              int version_minor);
std::string make_reconnect_message(const std::string& team_name, int uniform_number);
std::string make_compression_message(int level);
std::string make_bye_message();

// The rest of the server's vocabulary; no agent sends these.
std::string make_look_message();
std::string make_check_ball_message();
std::string make_err_message(bool on);
std::string make_dispinit_message(int version);
std::string make_dispbye_message();
std::string make_dispstart_message();
// side: 1 left, 2 right.
std::string make_dispdiscard_message(int side, int player_number);
// side: 0 neutral, 1 left, 2 right.
std::string make_dispfoul_message(double x, double y, int side);
