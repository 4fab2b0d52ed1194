#pragma once

#include "ref_count_ptr/ref_count_ptr.h"

#include <map>

// The characters that say texts may carry; a character's value is its position.
inline constexpr char SAY_MESSAGE_ALPHABET[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";
inline constexpr unsigned int N_SAY_MESSAGE_CHARS = sizeof(SAY_MESSAGE_ALPHABET) - 1;

// Packs small numbers into say texts as characters of the alphabet and back.
class Say_Message_Translator {
public:
    static const Say_Message_Translator& instance();

    // data must be below N_SAY_MESSAGE_CHARS.
    unsigned char marshal_char(unsigned int data) const;
    // The value of a character of the alphabet; N_SAY_MESSAGE_CHARS for any other character, so
    // that a text heard from another player can be rejected.
    unsigned int unmarshal_char(unsigned char c) const;

    Say_Message_Translator();

private:
    std::map<unsigned char, unsigned int> unmarshaling_table;
};
