#include "turn/camp_stats.h"

#include <gtest/gtest.h>

#include "tests/support/turn_fixture.h"
#include "world/tables.h"

namespace {

class TCampStatsTest : public TTurnTest {
  public:
    void SetUp() override {
        TTurnTest::SetUp();
        Arms("Rifles").PowerValue = 10;
        Arms("Tank").PowerValue = 30;
        Arms("Navy_Fighter").PowerValue = 20;
        Arms("Carrier").PowerValue = 80;
        Arms("Red Tank").PowerValue = 40;
        Arms("Transport").PowerValue = 5;
        stats.Build(world);
    }
    TCampStats stats;
};

TEST_F(TCampStatsTest, MeansOfUnitPowerAndSumsOfInstallations) {
    const int blue = Camp("Blue").Index;
    // Land: rifles and tanks; sea: the carrier; air: the two wings.
    EXPECT_EQ(stats.Stat(blue, 0), 20);
    EXPECT_EQ(stats.Stat(blue, 1), 80);
    EXPECT_EQ(stats.Stat(blue, 2), 20);
    // BlueCity: income 50 + 5 + 0 + 10; class 1 capacity of the capital seat (2) and
    // the works (4); the airfield's capacity as class 4 and as airfield.
    EXPECT_EQ(stats.Stat(blue, 3), 65);
    EXPECT_EQ(stats.Stat(blue, 4), 6);
    EXPECT_EQ(stats.Stat(blue, 5), 3);
    EXPECT_EQ(stats.Stat(blue, 6), 3);

    const int red = Camp("Red").Index;
    EXPECT_EQ(stats.Stat(red, 2), 0);  // no air units: no division
    EXPECT_EQ(stats.Stat(red, 3), 60);
    EXPECT_EQ(stats.Stat(red, 4), 6);
    EXPECT_EQ(stats.Stat(red, 6), 0);
    EXPECT_EQ(stats.Stat(red, 7), 0);
    EXPECT_EQ(stats.Stat(-1, 0), 0);
}

TEST_F(TCampStatsTest, AttitudeBitsMarkWhereThePlayerIsFarStronger) {
    TCampRec& red = *Camp("Red").Rec;
    red.AttitudeFlags = 1 | 8;  // stale bits are cleared
    const int32_t playerFlags = PlayerCamp->Rec->AttitudeFlags;
    UpdateAttitudeFlags(world, *PlayerCamp, stats);
    // Stronger by more than half at sea, in the air and in class-4 and airfield
    // capacity; not on land (20 against 25 or 40), income (65 : 60) or class 1 (6 : 6).
    EXPECT_EQ(red.AttitudeFlags, 2 | 4 | 32 | 64);
    EXPECT_EQ(PlayerCamp->Rec->AttitudeFlags, playerFlags);
}

}  // namespace
