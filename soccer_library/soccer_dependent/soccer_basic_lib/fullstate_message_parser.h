#pragma once

#include "soccer_basic_lib/sserver_message.h"

#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// Reads "(fullstate ", the exact state that a server in full-state mode sends every cycle, in
// its current form "(fullstate T (pmode M) (vmode Q W) ... ((b) x y vx vy) ((p l 1 0) ...) ...)"
// and in the older one with "(ball ...)" and "(l_1 ...)" items. Positions come absolute and are
// mirrored into our own frame when own_side is 2 (right). own_number picks our own entry. Stores
// the record in out and answers true; a rejected text leaves out Unknown_Message with the time
// that its head gave. The text ends at its first NUL.
bool parse_fullstate_message(SServer_Message& out, const ref_count_ptr<std::string>& text,
                             const int* own_side, int own_number);
