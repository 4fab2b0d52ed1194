#pragma once

#include "soccer_basic_lib/sserver_message.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Reads a "(hear " message: a referee announcement becomes a Referee_Message, everything else a
// Hear_Message. own_side is 1 when our team plays from the left, 2 from the right. False when
// the text is rejected; out then keeps the time if the head of the message was read.
bool parse_hear_message(SServer_Message& out, const ref_count_ptr<std::string>& text,
                        const int* own_side);
