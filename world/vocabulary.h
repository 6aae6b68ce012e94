#pragma once
// The fixed words and letter tables of the strategy game (Shift-JIS text).

#include <string>
#include <string_view>

constexpr int kCategoryCount = 5;  // 陸 海 空 ミ 艇
constexpr int kKindCount = 22;
constexpr int kClimateCount = 21;
constexpr int kWeatherCount = 5;

constexpr int kCategoryLand = 0;
constexpr int kCategorySea = 1;
constexpr int kCategoryAir = 2;
constexpr int kCategoryMissile = 3;
constexpr int kCategoryBoat = 4;

// The arms kinds, in the order of the kind letters.
constexpr int kKindFighter = 0;
constexpr int kKindRocketPlane = 1;
constexpr int kKindAttacker = 2;
constexpr int kKindBomber = 3;
constexpr int kKindCarrierAircraft = 4;
constexpr int kKindTransportPlane = 6;
constexpr int kKindTankDestroyer = 9;
constexpr int kKindAntiAir = 10;
constexpr int kKindGun = 11;
constexpr int kKindMortar = 12;
constexpr int kKindRocketLauncher = 13;
constexpr int kKindAmphibious = 14;
constexpr int kKindInfantry = 15;
constexpr int kKindArmouredInfantry = 16;
constexpr int kKindAircraftCarrier = 19;
constexpr int kKindSubmarine = 20;
constexpr int kKindTransportShip = 21;

// The letter strings: "陸海空ミ艇" and the 22 kind letters; "爆ミ砲臼駆艦母ロ" are
// the kinds that can bombard.
const std::string& CategoryLetters();
const std::string& KindLetters();
const std::string& BombardLetters();

// A letter field of the data files: the byte position of `field` inside `letters`
// (counted from 1), minus 1, div 2; 0 when it does not occur (or is empty).
int LetterIndex(const std::string& letters, std::string_view field);

// Texts by index; an index outside the table gives an empty text.
const std::string& CategoryLetter(int category);
const std::string& KindLetter(int kind);
const std::string& KindName(int kind);     // padded to four full-width characters
const std::string& KindCounter(int kind);  // counter word used after numbers
const std::string& UnitStateWord(int state);
const std::string& ClimateCode(int climate);
const std::string& WeatherWord(int weather);
const std::string& WeatherIcon(int weather);
const std::string& DamageWord(int index);        // 0 worst ("撃沈") .. 4 none (" ")
const std::string& CombatDamageWord(int index);  // "大破" "中破" "小破" "軽微なダメージ"
const std::string& DifficultyWord(int level);

// Position of `code` among the 21 climate codes (exact match), -1 when absent.
int ClimateIndex(std::string_view code);

// Category to class bit {1, 2, 4, 4, 4} and to capacity count slot
// {0 land, 1 sea, 2 air, 0, 1}; a category outside 0..4 gives 0 for both.
int CategoryClassBit(int category);
int CategoryCountSlot(int category);

// The fixed names of the world.
const std::string& EmptySlotTypeName();  // "-1"
const std::string& VacantLotTypeName();  // "空き地"
const std::string& PortTypeName();       // "港"
const std::string& IslandTypeName();     // "島"
const std::string& SeaTypeName();        // "海"
const std::string& NoCampName();         // "無所属"
const std::string& ExitAreaName();       // "A_EXIT"
