/*
 * Checks how a building order on an installation counts down, completes or is refused. The tests
 * write the target and the turns left into the record, then run either a whole Info phase, which
 * also shows messages and counters, or a single ConstructionTick, which shows its return value and
 * hooks.
 */
#include "turn/construction.h"

#include <gtest/gtest.h>

#include "media/sjis.h"
#include "tests/support/turn_fixture.h"
#include "turn/info_phase.h"
#include "world/tables.h"

namespace {

using TConstructionTest = TTurnTest;

// One order and the state expected after a single Info phase. Texts are UTF-8 here, so the target
// is converted to Shift-JIS for the lookup and the results are converted back.
struct TBuildCase {
    const char* what;
    const char* target;
    int buildLeft;
    bool ruined;
    const char* expectType;
    const char* expectName;
    int expectLeft;
    int expectDone;
    std::vector<std::string> expectMessages;
};

TEST_F(TConstructionTest, WorksAreRebuiltOnTheirLastTurn) {
    const TBuildCase cases[] = {
        {"upgrade done",
         "BigFactory",
         1,
         false,
         "BigFactory",
         "Blue Works",
         0,
         1,
         {"BlueCityにBigFactoryが完成しました"}},
        {"upgrade going on", "BigFactory", 2, false, "Factory", "Blue Works", 1, 0, {}},
        // Demolition keeps no own name and reports nothing.
        {"demolished", "空き地", 1, false, "空き地", "空き地", 0, 1, {}},
        // An idle installation is not rebuilt.
        {"idle", "空き地", 0, false, "Factory", "Blue Works", 0, 0, {}},
        {"ruined", "BigFactory", 1, true, "Factory", "Blue Works", 1, 0, {}},
    };
    for (const TBuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the setup is repeated for each. Otherwise the second
        // case would start from the finished BigFactory with its counter already at 1.
        SetUp();
        TInst& works = Slot("BlueCity", 3);
        works.Rec.BuildTarget = FindInstType(Utf8ToSjis(c.target));
        works.Rec.BuildLeft = c.buildLeft;
        // Zero HP halts the countdown: the ruined case starts with 1 turn left and must still have
        // 1 after the phase.
        if (c.ruined) works.Rec.HP = 0;
        EXPECT_EQ(Utf8Lines(RunPhase()), c.expectMessages);
        EXPECT_EQ(SjisToUtf8(works.Rec.TypeName.Str()), c.expectType);
        EXPECT_EQ(SjisToUtf8(works.Rec.InstName.Str()), c.expectName);
        EXPECT_EQ(works.Rec.BuildLeft, c.expectLeft);
        EXPECT_EQ(ConstructionsDone[3], c.expectDone);
        EXPECT_EQ(works.Rec.AreaIndex, Area("BlueCity").Index);
        EXPECT_EQ(works.Rec.SlotIndex, 3);
        EXPECT_EQ(SjisToUtf8(Area("BlueCity").Rec->SlotSpec[3].Str()), c.expectName);
    }
}

TEST_F(TConstructionTest, BuiltInstallationTakesTheTypeRowWithFullStructure) {
    TInst& works = Slot("BlueCity", 3);
    works.Rec.BuildTarget = FindInstType("BigFactory");
    works.Rec.BuildLeft = 1;
    // Damage and a seizure mark are planted so that the rebuild has something to overwrite: HP
    // goes from 40 to 150 and the mark from 1 to 0.
    works.Rec.HP = 40;
    works.Rec.Seized[0] = 1;
    ASSERT_TRUE(ConstructionTick(works));
    EXPECT_EQ(works.Rec.HP, 150);
    EXPECT_EQ(works.Rec.MaxHP, 150);
    EXPECT_EQ(works.Rec.Income1, 20);
    EXPECT_EQ(works.Rec.Seized[0], 0);
    EXPECT_FALSE(ConstructionTick(works));  // once done it stays done
}

// Only the type changes to Factory; the name, capacity 2, class 1 and capital flag must survive.
// Each hook has to run exactly once, with the area or installation concerned.
TEST_F(TConstructionTest, CapitalSeatKeepsItsRoleAfterARebuild) {
    TInst& seat = Slot("BlueCity", 0);
    seat.Rec.BuildTarget = FindInstType("Factory");
    seat.Rec.BuildLeft = 1;
    int enforced = 0;
    int changed = 0;
    TConstructionHooks hooks;
    hooks.EnforceCapacity = [&](TArea& area) {
        EXPECT_EQ(&area, &Area("BlueCity"));
        ++enforced;
    };
    hooks.InstChanged = [&](TInst& inst) {
        EXPECT_EQ(&inst, &seat);
        ++changed;
    };
    ASSERT_TRUE(ConstructionTick(seat, hooks));
    EXPECT_EQ(seat.Rec.TypeName.Str(), "Factory");
    EXPECT_EQ(seat.Rec.InstName.Str(), "Blue Capital");
    EXPECT_EQ(seat.Rec.Capacity, 2);
    EXPECT_EQ(seat.Rec.InstClass, 1);
    EXPECT_EQ(seat.Rec.InstFlags, kInstFlagCapital);
    EXPECT_EQ(enforced, 1);
    EXPECT_EQ(changed, 1);
}

// The player is Blue, so Red's finished work yields no message, yet its camp's counter still rises
// to 1.
TEST_F(TConstructionTest, ComputerConstructionCountsWithoutAMessage) {
    TInst& works = Slot("RedCity", 1);
    works.Rec.BuildTarget = FindInstType("BigFactory");
    works.Rec.BuildLeft = 1;
    EXPECT_TRUE(RunPhase().empty());
    EXPECT_EQ(works.Rec.TypeName.Str(), "BigFactory");
    EXPECT_EQ(ConstructionsDone[4], 1);
}

// A refused target returns false and leaves the type alone, but the turns left still drop to 0,
// which makes the installation idle.
TEST_F(TConstructionTest, TargetOutsideTheTypeTableIsRefused) {
    TInst& works = Slot("BlueCity", 3);
    works.Rec.BuildTarget = 29;
    works.Rec.BuildLeft = 1;
    EXPECT_FALSE(ConstructionTick(works));
    EXPECT_EQ(works.Rec.TypeName.Str(), "Factory");
    EXPECT_EQ(works.Rec.BuildLeft, 0);
}

}  // namespace
