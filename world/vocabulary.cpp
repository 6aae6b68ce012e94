/*
 * Turns index numbers into the game's fixed words and, for letters and climate codes, words back
 * into numbers. The text lookups by index go through one bounds-checked helper that returns a
 * reference to static text, so callers may keep the reference and need no range test of their own.
 * In the other direction the fallbacks differ: an unknown letter gives 0, an unknown climate code
 * -1. The position of an entry is its meaning, so entries must not be reordered without the
 * matching constants.
 */
#include "world/vocabulary.h"

#include <array>

#include "media/sjis.h"

namespace {

// A static object, because callers receive a reference that has to outlive the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// N is taken from the table itself, so the range check follows when a table grows.
template <size_t N>
const std::string& At(const std::array<std::string, N>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : Empty();
}

}  // namespace

const std::string& CategoryLetters() {
    return SJ("陸海空ミ艇");
}
// The order defines the kind numbers: the letter at position 15 is infantry and the last, at 21,
// the transport ship.
const std::string& KindLetters() {
    return SJ("戦呂攻爆載艇送ミ装突対砲臼ロ内兵歩駆艦母潜輸");
}
const std::string& BombardLetters() {
    return SJ("爆ミ砲臼駆艦母ロ");
}

// Works in bytes, with two bytes per Shift-JIS letter: "空" is found at byte 4 of the category
// letters and gives 2. A result of 0 can mean the first letter, an unknown one or an empty field.
int LetterIndex(const std::string& letters, std::string_view field) {
    if (field.empty()) return 0;
    const size_t pos = letters.find(field);
    if (pos == std::string::npos) return 0;
    return static_cast<int>(pos) / 2;  // (1-based position - 1) div 2
}

const std::string& CategoryLetter(int category) {
    static const std::array<std::string, kCategoryCount> letters = {SJ("陸"), SJ("海"), SJ("空"),
                                                                    SJ("ミ"), SJ("艇")};
    return At(letters, category);
}

const std::string& KindLetter(int kind) {
    static const std::array<std::string, kKindCount> letters = [] {
        std::array<std::string, kKindCount> out;
        // Cut from KindLetters, two bytes each, so the two cannot disagree; kind 21 is bytes 42
        // and 43.
        for (int k = 0; k < kKindCount; ++k) out[k] = KindLetters().substr(2 * k, 2);
        return out;
    }();
    return At(letters, kind);
}

const std::string& KindName(int kind) {
    // Half-width kana take one byte, so "ﾛｹｯﾄ" fills the room of two full-width characters and
    // each entry comes to eight bytes.
    static const std::array<std::string, kKindCount> names = {
        SJ("戦闘機　"), SJ("ﾛｹｯﾄ機　"), SJ("攻撃機　"), SJ("爆撃機　"), SJ("艦載機　"),
        SJ("飛行艇　"), SJ("輸送機　"), SJ("ミサイル"), SJ("戦車　　"), SJ("駆逐戦車"),
        SJ("対空砲　"), SJ("砲　　　"), SJ("臼砲　　"), SJ("連装ﾛｹｯﾄ"), SJ("水陸両用"),
        SJ("歩兵　　"), SJ("装甲歩兵"), SJ("駆逐艦　"), SJ("戦闘艦　"), SJ("航空母艦"),
        SJ("潜水艦　"), SJ("輸送艦　")};
    return At(names, kind);
}

const std::string& KindCounter(int kind) {
    static const std::array<std::string, kKindCount> counters = {
        SJ("機"), SJ("機"), SJ("機"), SJ("機"), SJ("機"), SJ("機"), SJ("機"), SJ("発"),
        SJ("両"), SJ("両"), SJ("両"), SJ("両"), SJ("両"), SJ("隻"), SJ("両"), SJ("隊"),
        SJ("両"), SJ("隻"), SJ("隻"), SJ("隻"), SJ("隻"), SJ("隻")};
    return At(counters, kind);
}

const std::string& UnitStateWord(int state) {
    // The empty entries at 2 and 6 keep the later words at their state numbers.
    static const std::array<std::string, 8> words = {SJ("待機中"), SJ("改造中"), "", SJ("生産中"),
                                                     SJ("発令済"), SJ("搭載中"), "", SJ("発艦中")};
    return At(words, state);
}

const std::string& ClimateCode(int climate) {
    static const std::array<std::string, kClimateCount> codes = {
        "A1",  "A2",  "Af",  "Am", "Aw",  "Bsk", "Bwk", "C1",  "C2",  "C3", "Cfa",
        "Cfb", "Csa", "Cwa", "D",  "Dfb", "Dfc", "Dsa", "Dwa", "Dwb", "Dwc"};
    return At(codes, climate);
}

// No code in the table is empty, so an empty text gives -1 as well.
int ClimateIndex(std::string_view code) {
    for (int i = 0; i < kClimateCount; ++i) {
        if (ClimateCode(i) == code) return i;
    }
    return -1;
}

const std::string& WeatherWord(int weather) {
    // The one-letter words have a space on both sides, which makes all five equally wide.
    static const std::array<std::string, kWeatherCount> words = {SJ("晴れ"), SJ("曇り"), SJ(" 雨 "),
                                                                 SJ(" 雪 "), SJ(" 嵐 ")};
    return At(words, weather);
}

const std::string& WeatherIcon(int weather) {
    static const std::array<std::string, kWeatherCount> icons = {
        "IC_Fine.jpg", "IC_Cloud.jpg", "ic_Rain.jpg", "ic_snow.jpg", "ic_strom.jpg"};
    return At(icons, weather);
}

const std::string& DamageWord(int index) {
    static const std::array<std::string, 5> words = {SJ("撃沈"), SJ("大破"), SJ("中破"), SJ("小破"),
                                                     " "};
    return At(words, index);
}

// Has no entry for a sunk unit, so the shared words sit one lower than in DamageWord: "大破" is 0
// here and 1 there.
const std::string& CombatDamageWord(int index) {
    static const std::array<std::string, 4> words = {SJ("大破"), SJ("中破"), SJ("小破"),
                                                     SJ("軽微なダメージ")};
    return At(words, index);
}

const std::string& DifficultyWord(int level) {
    static const std::array<std::string, 5> words = {SJ("基本的"), SJ("やや難しい"), SJ("難しい"),
                                                     SJ("かなり難しい"), SJ("非常に難しい")};
    return At(words, level);
}

// Aircraft, missiles and boats share class bit 4.
int CategoryClassBit(int category) {
    static constexpr std::array<int, kCategoryCount> bits = {1, 2, 4, 4, 4};
    return category >= 0 && category < kCategoryCount ? bits[category] : 0;
}

// Missiles are counted with land units and boats with ships. Since 0 is also the land slot, a
// category out of range cannot be told from land by the result.
int CategoryCountSlot(int category) {
    static constexpr std::array<int, kCategoryCount> slots = {0, 1, 2, 0, 1};
    return category >= 0 && category < kCategoryCount ? slots[category] : 0;
}

const std::string& EmptySlotTypeName() {
    static const std::string name = "-1";
    return name;
}
const std::string& VacantLotTypeName() {
    return SJ("空き地");
}
const std::string& PortTypeName() {
    return SJ("港");
}
const std::string& IslandTypeName() {
    return SJ("島");
}
const std::string& SeaTypeName() {
    return SJ("海");
}
const std::string& NoCampName() {
    return SJ("無所属");
}
// SetArea stores this text in units that leave the map, and WorldWarnings compares against it to
// find them.
const std::string& ExitAreaName() {
    static const std::string name = "A_EXIT";
    return name;
}
