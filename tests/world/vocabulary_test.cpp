// The fixed word tables.
#include "world/vocabulary.h"

#include <gtest/gtest.h>

#include "media/sjis.h"

namespace {

// The letter is two bytes long, which is one double-byte Shift-JIS character. Looking it up again
// has to return the same kind, so two kinds cannot share a letter.
TEST(Vocabulary, KindsHaveLettersNamesAndCounters) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        EXPECT_EQ(KindLetter(kind).size(), 2u) << kind;
        EXPECT_EQ(LetterIndex(KindLetters(), KindLetter(kind)), kind);
        EXPECT_FALSE(KindName(kind).empty()) << kind;
        EXPECT_FALSE(KindCounter(kind).empty()) << kind;
    }
    EXPECT_EQ(KindLetter(kKindTransportShip), SJ("輸"));
    EXPECT_EQ(KindName(1), SJ("ﾛｹｯﾄ機　"));
    EXPECT_EQ(KindName(kKindAircraftCarrier), SJ("航空母艦"));
    EXPECT_EQ(KindCounter(7), SJ("発"));
    EXPECT_EQ(KindCounter(15), SJ("隊"));
    // 22 and -1 lie outside the range the loop covers, and such kinds give an empty string. Unit
    // state 2 below likewise has no word.
    EXPECT_EQ(KindName(22), "");
    EXPECT_EQ(KindLetter(-1), "");
}

TEST(Vocabulary, CategoriesStatesClimatesWeather) {
    EXPECT_EQ(CategoryLetter(kCategoryMissile), SJ("ミ"));
    EXPECT_EQ(CategoryClassBit(kCategoryBoat), 4);
    EXPECT_EQ(CategoryCountSlot(kCategoryBoat), 1);
    EXPECT_EQ(CategoryCountSlot(kCategoryMissile), 0);
    EXPECT_EQ(CategoryClassBit(5), 0);
    EXPECT_EQ(UnitStateWord(3), SJ("生産中"));
    EXPECT_EQ(UnitStateWord(2), "");
    EXPECT_EQ(UnitStateWord(7), SJ("発艦中"));
    EXPECT_EQ(ClimateIndex("A1"), 0);
    EXPECT_EQ(ClimateIndex("Dwc"), 20);
    // Climate codes are matched with case: "Dwc" is entry 20, while "dwc" is not found and gives
    // -1.
    EXPECT_EQ(ClimateIndex("dwc"), -1);
    EXPECT_EQ(WeatherWord(2), SJ(" 雨 "));
    EXPECT_EQ(WeatherIcon(4), "ic_strom.jpg");
    EXPECT_EQ(DamageWord(0), SJ("撃沈"));
    EXPECT_EQ(CombatDamageWord(3), SJ("軽微なダメージ"));
    EXPECT_EQ(DifficultyWord(4), SJ("非常に難しい"));
}

}  // namespace
