// Camp relations and the power estimate of a unit: pure functions of their records.
#include <gtest/gtest.h>

#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

struct TCampCase {
    int a_index, a_alliance, a_peace;
    int b_index, b_alliance, b_peace;
    int expected;
};

class CampRelationTable : public ::testing::TestWithParam<TCampCase> {};

TEST_P(CampRelationTable, GivesTheRelationBits) {
    const TCampCase& c = GetParam();
    TCampRec rec_a{}, rec_b{};
    rec_a.AllianceMask = c.a_alliance;
    rec_a.PeaceMask = c.a_peace;
    rec_b.AllianceMask = c.b_alliance;
    rec_b.PeaceMask = c.b_peace;
    TCamp a, b;
    a.Index = c.a_index;
    a.Rec = &rec_a;
    b.Index = c.b_index;
    b.Rec = c.a_index == c.b_index ? &rec_a : &rec_b;
    EXPECT_EQ(CampRelation(a, b), c.expected);
    EXPECT_EQ(CampRelation(b, a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CampRelationTable,
    ::testing::Values(
        // The same camp is allied with itself even when it takes no part.
        TCampCase{5, 0, 8, 5, 0, 8, 1},
        // A non-participant gives exactly 2, whatever bits are shared.
        TCampCase{3, 1, 8, 4, 1, 0, 2}, TCampCase{0, 1, 0, 4, 1, 8, 2},
        // No common bit: 4 when a major camp (0..2) is involved, else 0; both hostile.
        TCampCase{0, 1, 0, 4, 2, 0, 4}, TCampCase{2, 0, 0, 9, 0, 0, 4},
        TCampCase{3, 1, 0, 4, 2, 0, 0},
        // Shared alliance and non-belligerence bits add up.
        TCampCase{3, 1, 0, 4, 1, 0, 1}, TCampCase{3, 0, 2, 4, 0, 2, 2},
        TCampCase{1, 1, 0, 4, 1, 0, 5}, TCampCase{1, 3, 4, 4, 1, 4, 7}));

TEST(CampRelationTests, DerivedTests) {
    EXPECT_TRUE(IsHostile(0));
    EXPECT_TRUE(IsHostile(4));
    EXPECT_FALSE(IsHostile(5));
    EXPECT_FALSE(IsHostile(6));
    EXPECT_TRUE(IsAllied(5));
    EXPECT_TRUE(IsNeutral(6));
    EXPECT_EQ(CampRelation(nullptr, nullptr), 0);
}

struct TPowerCase {
    const char* what;
    int category;
    int defense;
    std::array<int, 5> attack;
    int strength, max_strength, state, bonus, morale;
    int expected;
};

class UnitPowerTable : public ::testing::TestWithParam<TPowerCase> {};

TEST_P(UnitPowerTable, EstimatesThePower) {
    const TPowerCase& c = GetParam();
    TArmsRec arms{};
    arms.Category = c.category;
    arms.Defense = c.defense;
    for (int k = 0; k < 5; ++k) arms.Attack[k] = c.attack[k];
    TButai unit;
    unit.Arms = &arms;
    unit.Strength = c.strength;
    unit.MaxStrength = c.max_strength;
    unit.State = c.state;
    unit.PowerBonus = c.bonus;
    unit.Morale = c.morale;
    EXPECT_EQ(UnitPower(unit), c.expected) << c.what;
}

// Land: trunc((log10(9 + 1) × 40 × 0.25 + 0.5 + 10 + 6 + 4) × S / Max) = 30 at full
// strength. Sea, air, boat: (25 div 10 + 19 div 10 + 30 div 10 + 9 div 10) × S div Max.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitPowerTable,
    ::testing::Values(
        TPowerCase{"land, full", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 0, 0, 100, 30},
        TPowerCase{"land, half", kCategoryLand, 9, {10, 40, 0, 6, 4}, 5, 10, 0, 0, 100, 15},
        TPowerCase{"land, ordered", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 4, 0, 100, 30},
        TPowerCase{"morale", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 0, 0, 80, 24},
        TPowerCase{"bonus", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 0, 10, 50, 20},
        // Only standby and ordered units count; the bonus still does.
        TPowerCase{"being produced", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 3, 20, 50, 10},
        TPowerCase{"being modified", kCategoryLand, 9, {10, 40, 0, 6, 4}, 10, 10, 1, 0, 100, 0},
        TPowerCase{"missile", kCategoryMissile, 9, {90, 90, 90, 90, 90}, 10, 10, 0, 20, 100, 20},
        TPowerCase{"sea", kCategorySea, 0, {25, 19, 99, 30, 9}, 7, 10, 0, 0, 100, 4},
        TPowerCase{"air", kCategoryAir, 0, {25, 19, 99, 30, 9}, 10, 10, 0, 0, 100, 6},
        TPowerCase{"boat", kCategoryBoat, 0, {25, 19, 99, 30, 9}, 10, 10, 0, 0, 100, 6},
        TPowerCase{"no full strength", kCategorySea, 0, {25, 19, 99, 30, 9}, 10, 0, 0, 3, 100, 3},
        // A defence of -1 has no logarithm: no power rather than undefined arithmetic.
        TPowerCase{"bad defence", kCategoryLand, -1, {0, 0, 0, 0, 0}, 10, 10, 0, 0, 100, 0},
        TPowerCase{"huge values",
                   kCategorySea,
                   0,
                   {2000000000, 0, 0, 2000000000, 0},
                   2000000000,
                   1,
                   0,
                   2000000000,
                   100,
                   2147483647}));

}  // namespace
