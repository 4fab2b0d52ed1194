/*
 * Checks the singleton translator between the 74-character say alphabet and its indices:
 * marshal_char maps an index to its character, unmarshal_char maps it back, and a character
 * outside the alphabet yields N_SAY_MESSAGE_CHARS as its no-value mark.
 */
#include "soccer_basic_lib/say_message_translator.h"

#include <gtest/gtest.h>

#include <string>

TEST(Say_Message_Translator, EveryCharacterMapsBackToItsPosition) {
    const Say_Message_Translator& translator = Say_Message_Translator::instance();
    ASSERT_EQ(N_SAY_MESSAGE_CHARS, 74u);
    // Spot values pin the order: digits start at 0, 'z' is 35, 'A' is 36, space is 62 and '(' is
    // 63.
    EXPECT_EQ(translator.marshal_char(0), '0');
    EXPECT_EQ(translator.marshal_char(36), 'A');
    EXPECT_EQ(translator.marshal_char(62), ' ');
    EXPECT_EQ(translator.marshal_char(73), '_');
    EXPECT_EQ(translator.unmarshal_char('z'), 35u);
    EXPECT_EQ(translator.unmarshal_char('('), 63u);
    for (unsigned int i = 0; i < N_SAY_MESSAGE_CHARS; ++i) {
        EXPECT_EQ(translator.unmarshal_char(translator.marshal_char(i)), i);
    }
}

TEST(Say_Message_Translator, CharactersOutsideTheAlphabetHaveNoValue) {
    const Say_Message_Translator& translator = Say_Message_Translator::instance();
    // The NUL is appended separately because a literal read as a const char* would end before it.
    for (const unsigned char c : std::string("\"!,;\t\n\xff") + std::string(1, '\0')) {
        EXPECT_EQ(translator.unmarshal_char(c), N_SAY_MESSAGE_CHARS) << static_cast<int>(c);
    }
}

TEST(Say_Message_Translator_Death, ValueBeyondTheAlphabetStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is a regular expression, so the parentheses of the signature are escaped; it
    // requires the assertion text to name marshal_char and its bound.
    EXPECT_DEATH(Say_Message_Translator::instance().marshal_char(74),
                 "unsigned char Say_Message_Translator::marshal_char\\(unsigned int\\) "
                 "const.*data < N_SAY_MESSAGE_CHARS");
}
