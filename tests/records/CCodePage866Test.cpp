/*
 * Checks Cp866ToUtf8 on Cyrillic text, three special letters, ASCII control bytes including NUL
 * passed through unchanged, and two high bytes.
 */
#include "records/CCodePage866.h"

#include <gtest/gtest.h>

TEST(CodePage866, DecodesCyrillicAndTheThreeReplacedLetters) {
    EXPECT_EQ(Cp866ToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2"), "Привет");
    EXPECT_EQ(Cp866ToUtf8("\xFC\xF1\xF0"), "№ёЁ");
    EXPECT_EQ(Cp866ToUtf8(std::string("a\0\r\n", 4)), std::string("a\0\r\n", 4));
    EXPECT_EQ(Cp866ToUtf8("\xB0\xFF"), "\u2591\u00A0");
}
