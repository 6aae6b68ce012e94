/*
 * Checks conversion between UTF-8 and Shift-JIS in both directions, including what a cut-off or
 * unmappable character turns into.
 */
#include "media/sjis.h"

#include <gtest/gtest.h>

TEST(Sjis, RoundTripsJapaneseAndAscii) {
    const std::string sjis = SJ("ドイツ軍 ABC、……");
    // ド = 83 68, イ = 83 43, ツ = 83 63, 軍 = 8C 52
    EXPECT_EQ(sjis.substr(0, 8), std::string("\x83\x68\x83\x43\x83\x63\x8C\x52"));
    EXPECT_EQ(SjisToUtf8(sjis), "ドイツ軍 ABC、……");
}

TEST(Sjis, HalfWidthKatakanaIsOneByte) {
    EXPECT_EQ(Utf8ToSjis("ｱ"), std::string("\xB1"));
    EXPECT_EQ(SjisToUtf8("\xB1"), "ｱ");
}

TEST(Sjis, LoneLeadByteAtEndDecodesAsReplacement) {
    size_t len = 0;
    const std::string text = "A\x83";
    EXPECT_EQ(SjisCodePoint(text, 1, &len), U'\xFFFD');
    // The broken byte counts as one byte long, so a decoder can step over it and reach the end.
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(SjisToUtf8(text), "A\xEF\xBF\xBD");
}

TEST(Sjis, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToSjis("😀"), "?");
}
