#pragma once

#include "soccer_basic_lib/sserver_message.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Reads a "(sense_body " message of any of the five protocol generations into a Body_Info. False
// when the text is rejected; out then keeps the time if the items matched but a view-mode word
// was not known.
bool parse_sense_body_message(SServer_Message& out, const ref_count_ptr<std::string>& text);
