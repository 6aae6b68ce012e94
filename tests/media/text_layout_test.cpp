#include "media/text_layout.h"

#include <gtest/gtest.h>

#include "media/sjis.h"

namespace {

TTextLines Sj(std::initializer_list<const char*> utf8) {
    TTextLines out;
    for (const char* s : utf8) out.push_back(Utf8ToSjis(s));
    return out;
}

struct WrapCase {
    const char* name;
    TTextLines input;
    int width;
    TTextLines expected;
};

class WrapLinesTable : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTable, Pieces) {
    TTextLines lines = GetParam().input;
    WrapLines(lines, GetParam().width);
    EXPECT_EQ(lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLinesTable,
    testing::Values(
        // 12 double-byte characters, the 6th a "、": pieces of 6, 5 and 1 characters.
        WrapCase{"CommaStaysOnLine", Sj({"あいうえお、かきくけこさ"}), 10,
                 Sj({"あいうえお、", "かきくけこ", "さ"})},
        // The 10th byte is the lead byte of "か": the cut moves one byte earlier.
        WrapCase{"CutBeforeLeadByte", Sj({"aあいうえかき"}), 10, Sj({"aあいうえ", "かき"})},
        // "、" then "。" both move to the end of the line.
        WrapCase{"CommaThenStop", Sj({"あいうえお、。かき"}), 10, Sj({"あいうえお、。", "かき"})},
        WrapCase{"ShortStaysWhole", Sj({"abc"}), 10, Sj({"abc"})},
        WrapCase{"ExactWidthLeavesNothing", Sj({"0123456789"}), 10, Sj({"0123456789"})},
        WrapCase{"EmptyStringVanishes", Sj({"", "ab"}), 4, Sj({"ab"})},
        // A trail byte of "ソ" (0x83 0x5C) must not be read as a lead or a separator.
        WrapCase{"TrailByteIsNotLead", Sj({"ソソソソソソ"}), 5, Sj({"ソソ", "ソソ", "ソソ"})},
        // Widths below a character still take a character each time (and end).
        WrapCase{"WidthOneDoubleByte", Sj({"あい"}), 1, Sj({"あ", "い"})},
        WrapCase{"WidthZero", Sj({"ab"}), 0, Sj({"a", "b"})}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

struct SplitCase {
    const char* name;
    const char* text;
    char separator;
    TTextLines expected;
};

class SplitToListTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitToListTable, Fields) {
    TTextLines list{"stale"};
    int count = SplitToList(Utf8ToSjis(GetParam().text), GetParam().separator, list);
    TTextLines expected;
    for (const std::string& s : GetParam().expected) expected.push_back(Utf8ToSjis(s));
    EXPECT_EQ(list, expected);
    EXPECT_EQ(count, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitToListTable,
    testing::Values(SplitCase{"Plain", "a,b,c", ',', {"a", "b", "c"}},
                    SplitCase{"LeadingBlanksSkipped", "  \t a,b", ',', {"a", "b"}},
                    SplitCase{"SpacesAroundSeparator", "a , b", ',', {"a", "b"}},
                    SplitCase{"UnquotedSpaceSeparates", "a b,c", ',', {"a", "b", "c"}},
                    SplitCase{"QuotedKeepsSpacesAndSeparator", "\"a b,c\",d", ',', {"a b,c", "d"}},
                    SplitCase{"DoubledQuote", "\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
                    SplitCase{"UnclosedQuoteRunsToEnd", "\"abc,d", ',', {"abc,d"}},
                    SplitCase{"TrailingSeparatorAddsEmpty", "a,b,", ',', {"a", "b", ""}},
                    SplitCase{"SeparatorThenSpaceAtEnd", "a, ", ',', {"a"}},
                    SplitCase{"EmptyFieldsInside", "a,,b", ',', {"a", "", "b"}},
                    SplitCase{"LeadingSeparator", ",a", ',', {"", "a"}},
                    SplitCase{"JapaneseFields", "戦車,ソ連,表", ',', {"戦車", "ソ連", "表"}},
                    // "ソ" and "表" end in 0x5C: only a real backslash separates.
                    SplitCase{"TrailByteIsNotSeparator", "ソ表\\能", '\\', {"ソ表", "能"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(SplitToList, EmptyTextOrZeroSeparatorLeavesListAlone) {
    TTextLines list{"kept"};
    EXPECT_EQ(SplitToList("", ',', list), 0);
    EXPECT_EQ(SplitToList("a,b", '\0', list), 0);
    EXPECT_EQ(list, TTextLines{"kept"});
}

TEST(SplitToList, TextEndsAtZeroByte) {
    TTextLines list;
    EXPECT_EQ(SplitToList(std::string("a,b\0,c", 6), ',', list), 2);
    EXPECT_EQ(list, (TTextLines{"a", "b"}));
}

TEST(SplitField, Table) {
    struct Case {
        char separator;
        const char* text;
        int index;
        const char* expected;
    } cases[] = {
        {',', "a,b,c", 1, "b"},    {',', " a , b ", 1, "b"},  {',', "a,b", 2, ""},
        {' ', "a   b  c", 2, "c"}, {' ', "  a b", 0, "a"},    {',', "a,,b", 1, ""},
        {'\\', "ソ\\表", 0, "ソ"}, {'\\', "ソ\\表", 1, "表"}, {',', "", 0, ""},
        {',', "x", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitField(c.separator, Utf8ToSjis(c.text), c.index), Utf8ToSjis(c.expected))
            << c.text << " [" << c.index << "]";
}

TEST(DisplayName, ReplacesOnlyWholeCharacters) {
    EXPECT_EQ(DisplayName("M4A1_Sherman%2"), "M4A1 Sherman/2");
    // "ダ" is 0x83 0x5F: its trail byte is an underscore and must stay.
    EXPECT_EQ(DisplayName(SJ("ダ_ダ")), SJ("ダ ダ"));
}

TEST(NameColumn, TwoPiecesOfTenBytes) {
    const std::string name = SJ("九七式_中戦車改");  // 15 bytes with the underscore
    // Byte 10 is the lead byte of "戦": the first piece ends one byte earlier.
    EXPECT_EQ(NameColumn(name, 0), SJ("九七式 中"));
    EXPECT_EQ(NameColumn(name, 1), SJ("戦車改") + std::string(4, ' '));
    EXPECT_EQ(NameColumn(name, 2), std::string(6, ' '));
    EXPECT_EQ(NameColumn("ab", 0), "ab" + std::string(8, ' '));
    EXPECT_EQ(NameColumn("ab", 1), "  ");
    EXPECT_EQ(NameColumn("ab", 5), "");
}

TEST(SjisCut, NeverSplitsADoubleByteCharacter) {
    const std::string text = SJ("aソb");  // 61 83 5C 62
    EXPECT_EQ(SjisCut(text, 2), "a");
    EXPECT_EQ(SjisCut(text, 3), SJ("aソ"));
    EXPECT_EQ(SjisCut("A\x83", 5), "A\x83");  // a lone lead byte counts as one byte
}

}  // namespace
