/*
 * Holds one shared translator that turns a number into the alphabet character at that position,
 * and a character back into its position through a map the constructor fills once.
 */
#include "soccer_basic_lib/say_message_translator.h"

#include <cassert>

// Created on the first call and held by a static pointer for the rest of the process.
const Say_Message_Translator& Say_Message_Translator::instance() {
    static const ref_count_ptr<const Say_Message_Translator> translator(
        new Say_Message_Translator());
    return *translator;
}

Say_Message_Translator::Say_Message_Translator() {
    // The alphabet's characters are all distinct, so each maps back to exactly its own position.
    for (unsigned int i = 0; i < N_SAY_MESSAGE_CHARS; ++i) {
        unmarshaling_table[static_cast<unsigned char>(SAY_MESSAGE_ALPHABET[i])] = i;
    }
}

unsigned char Say_Message_Translator::marshal_char(unsigned int data) const {
    assert(data < N_SAY_MESSAGE_CHARS);
    return static_cast<unsigned char>(SAY_MESSAGE_ALPHABET[data]);
}

unsigned int Say_Message_Translator::unmarshal_char(unsigned char c) const {
    const auto found = unmarshaling_table.find(c);
    return found == unmarshaling_table.end() ? N_SAY_MESSAGE_CHARS : found->second;
}
