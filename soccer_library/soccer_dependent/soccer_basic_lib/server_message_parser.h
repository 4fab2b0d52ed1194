#pragma once

#include "ref_count_ptr/ref_count_ptr.h"
#include "s_expression/s_expression.h"
#include "soccer_basic_lib/sserver_message.h"

#include <string>

// Parses one datagram text of the server into out. An empty text gives Empty_Message; a text
// that no parser accepts gives Unknown_Message with its raw text kept. opponent_name_store, while
// not null, receives the opponent team's name from the first opponent seen. own_side: 1 left,
// 2 right, anything else not yet known.
void parse_server_message(SServer_Message& out, std::string* opponent_name_store,
                          const ref_count_ptr<std::string>& text, const int* own_side,
                          const std::string& own_team_name, int own_number,
                          bool hand_written_see_parser);

// Reads an error, ok or warning reply (its list node) into out; false for any other reply.
bool parse_server_response_message(SServer_Message& out, const S_Expression& list);

// Reads the server's reply to init: side 1 left, 2 right; uniform_number 1 to 11, or 0 for the
// online coach's "(init l ok)", which only the online coach takes. A reply of any other form is
// reported on the standard error stream and gives side 0, number -1 and an unknown play mode.
void parse_init_reply(int& side, int& uniform_number, int& play_mode,
                      const ref_count_ptr<std::string>& text, bool online_coach);

// Reads the server's reply to reconnect; side 0 and an unknown play mode when it cannot.
void parse_reconnect_reply(int& side, int& play_mode, const ref_count_ptr<std::string>& text);
