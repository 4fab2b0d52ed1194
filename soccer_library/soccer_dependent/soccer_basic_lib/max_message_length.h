#pragma once

// Longest message text, in characters, that the protocol layer reads or writes as one unit
// (one datagram of the server, and the longest team name).
constexpr int MAX_MESSAGE_LENGTH = 4096;
