#include <gtest/gtest.h>

#include "media/colour_ops.h"
#include "media/int_utils.h"
#include "media/list_random.h"
#include "media/random.h"
#include "media/sjis.h"
#include "media/sjis_case.h"
#include "media/sort_by_value.h"
#include "media/text_cut.h"

namespace {

// The seed that makes the next Random(n) draw exactly a (for n > a).
uint32_t SeedDrawing(int32_t a, int32_t n) {
    // The next seed s must satisfy (s × n) >> 32 = a; take the middle of that range.
    const uint64_t want = ((uint64_t{static_cast<uint32_t>(a)} << 32) + (uint64_t{1} << 31)) / n;
    // For a = 3 and n = 4 this is 0xE0000000, and four times that, shifted right by 32, is 3
    // again.
    const uint32_t next = static_cast<uint32_t>(want);
    // Invert seed × 134775813 + 1 (134775813 is odd, so it has an inverse mod 2^32).
    uint32_t inverse = 1;
    // Newton's iteration in wrapping unsigned arithmetic: 1 is right in at least the lowest bit
    // and each round doubles the correct bits, so five rounds reach 32.
    for (int i = 0; i < 5; ++i) inverse *= 2 - 134775813u * inverse;
    return (next - 1u) * inverse;
}

TEST(ListRandom, PicksByCumulativeWeight) {
    TListRandom list;
    list.Add(10, 1);
    list.Add(20, 3);
    const struct { int32_t a, item; } cases[] = {{0, 10}, {1, 20}, {2, 20}, {3, 20}};
    for (const auto& c : cases) {
        // The weights add up to 4, so draw 0 falls to item 10 and draws 1 to 3 to item 20.
        SetRandomSeed(SeedDrawing(c.a, 4));
        EXPECT_EQ(list.Pick(), c.item) << "a = " << c.a;
    }
}

TEST(ListRandom, ZeroWeightsAndEmptyLists) {
    TListRandom empty;
    EXPECT_EQ(empty.Pick(), 0);
    TListRandom zeros;
    zeros.Add(7, 0);
    zeros.Add(8, 0);
    // Items without any weight give -1, unlike the 0 of an empty list.
    EXPECT_EQ(zeros.Pick(), -1);
    TListRandom skip;
    skip.Add(1, 0);
    skip.Add(2, 5);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(skip.Pick(), 2);
    TListRandom wrapped;  // a total past 2^31 wraps to -2: Random gives 0, the first item
    wrapped.Add(1, INT32_MAX);
    wrapped.Add(2, INT32_MAX);
    EXPECT_EQ(wrapped.Bounds.back(), -2);
    EXPECT_EQ(wrapped.Pick(), 1);
}

TEST(SortByValue, ExchangeSortOrderOfEqualKeys) {
    TSortByValue s;
    s.Add(100, 5);
    s.Add(101, 3);
    s.Add(102, 5);  // 5′
    s.Add(103, 1);
    s.Sort();
    std::vector<int32_t> items;
    for (int i = 0; i < s.Count(); ++i) items.push_back(s.Get(i).Item);
    // Swapping each place with any later smaller key turns 5, 3, 5′, 1 into 1, 5, 5′, 3 and then
    // 1, 3, 5′, 5. A stable sort would keep 5 before 5′ and fail here.
    EXPECT_EQ(items, (std::vector<int32_t>{103, 101, 102, 100}));  // 1, 3, 5′, 5
    EXPECT_EQ(s.Get(0).Extra, 0);
}

TEST(TextCut, BeforeAndAfterTheFirstSeparator) {
    const struct {
        std::string sep, text, before, after;
    } cases[] = {
        {",", "abc", "", "abc"},
        {",", "a,b,c", "a", "b,c"},
        {",", ",x", "", "x"},
        {",", "x,", "x", ""},
        {"\\", SJ("ソ\\x"), SJ("ソ"), "x"},  // ソ ends in 0x5C: not a separator
        {SJ("："), SJ("名：値"), SJ("名"), SJ("値")},
        {"", "abc", "", "abc"},
    };
    // Without a match, or with an empty separator, the whole text counts as after and nothing as
    // before.
    for (const auto& c : cases) {
        EXPECT_EQ(TextBefore(c.sep, c.text), c.before) << SjisToUtf8(c.text);
        EXPECT_EQ(TextAfter(c.sep, c.text), c.after) << SjisToUtf8(c.text);
    }
}

TEST(SjisCase, UpperCasesLatinLettersOnly) {
    EXPECT_EQ(SjisUpperCase("pic00099.jpg"), "PIC00099.JPG");
    // 0x6E is also the letter n, so changing case byte by byte would produce another character.
    EXPECT_EQ(SjisUpperCase(SJ("地a")), SJ("地") + "A");  // 地 = 0x92 0x6E stays
    EXPECT_TRUE(SjisContainsNoCase("bgm_Loop1", "LOOP"));
    EXPECT_FALSE(SjisContainsNoCase(SJ("地"), "N"));
}

TEST(SjisCase, ContainsMatchesOnlyAtCharactersAndLeavesTrailBytesAlone) {
    struct TCase {
        std::string text, word;
        bool found;
    };
    const TCase cases[] = {
        {"x#cglist,1", "#CGLIST", true},
        {"#En", "#END", false},          // too short
        {SJ("地n"), "N", true},          // the letter after the character
        {SJ("地"), "N", false},          // 0x6E is the trail byte of 地
        {"\x92" + SJ("地"), "N", true},  // a stray lead byte takes 地's lead as its trail
        {SJ("地") + "nD", SJ("地") + "ND", true},  // a word of both kinds
        {SJ("あ地"), "\x6E", false},               // never inside a character
        {std::string("ab\x81"), "B\x81", true},    // a lead byte left at the end
        {"", "A", false},
        {"abc", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.word);
        EXPECT_EQ(SjisContainsNoCase(c.text, c.word), c.found);
        // The same as a search in the upper-cased text.
        EXPECT_EQ(SjisFind(SjisUpperCase(c.text), c.word) != std::string_view::npos, c.found);
    }
}

TEST(IntUtils, MaxMinSwap) {
    EXPECT_EQ(Max(-3, 2), 2);
    EXPECT_EQ(Min(-3, 2), -3);
    int32_t a = 1, b = 2;
    Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TABitmap Row(std::initializer_list<uint32_t> pixels) {
    TABitmap b(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (uint32_t p : pixels) b.SetPixel(x++, 0, p);
    return b;
}

TEST(ColourOps, InvertRectIsClippedAndKeepsTransparency) {
    TABitmap b(3, 3);
    b.Fill(MakePixel(10, 20, 30, 40));
    InvertRect(1, 1, 5, 5, b);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(10, 20, 30, 40));
    EXPECT_EQ(b.Pixel(0, 2), MakePixel(10, 20, 30, 40));
    EXPECT_EQ(b.Pixel(2, 2), MakePixel(245, 235, 225, 40));
    EXPECT_EQ(b.Pixel(1, 1), MakePixel(245, 235, 225, 40));
    // The last two numbers are a width and a height: the rectangle ends at -5 + 2 = -3, left of
    // and above the picture.
    InvertRect(-5, -5, 2, 2, b);  // wholly outside: nothing
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(10, 20, 30, 40));
}

TEST(ColourOps, ShiftBrightnessClamps) {
    TABitmap b = Row({MakePixel(100, 200, 255, 7)});
    ShiftBrightness(b, -128);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(0, 72, 127, 7));
    // The second shift starts from the clamped values, so red goes from 0 to 200 and not back to
    // 172.
    ShiftBrightness(b, 200);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(200, 255, 255, 7));
}

TEST(ColourOps, GreyscaleAveragesWithIntegerDivision) {
    TABitmap b = Row({MakePixel(1, 1, 0, 9), MakePixel(255, 255, 254, 0)});
    Greyscale(b);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(0, 0, 0, 9));
    EXPECT_EQ(b.Pixel(1, 0), MakePixel(254, 254, 254, 0));
}

TEST(ColourOps, TintIsADuotoneThroughTheColour) {
    // Luminance: black 0, white 255, pure red (77 × 255) / 256 = 76, mid grey 128.
    TABitmap b = Row({MakePixel(0, 0, 0, 3), MakePixel(255, 255, 255), MakePixel(255, 0, 0),
                      MakePixel(128, 128, 128)});
    // Luminance below 128 scales the colour by L / 128, so red with 76 becomes 38, 76, 118.
    Tint(b, 64, 128, 200);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(0, 0, 0, 3));
    EXPECT_EQ(b.Pixel(1, 0), MakePixel(253, 253, 253));  // entry 255: 127 × 255 / 128
    EXPECT_EQ(b.Pixel(2, 0), MakePixel(76 * 64 / 128, 76 * 128 / 128, 76 * 200 / 128));
    EXPECT_EQ(b.Pixel(3, 0), MakePixel(63, 127, 198));  // entry 128: 127 × c / 128
}

}  // namespace
