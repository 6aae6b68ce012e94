// The tool buttons of the panels: which are offered, and the dialogs they open over
// the strategy mode, whose answer brings the mode back to waiting for input.
#include <gtest/gtest.h>

#include "economy/economy_rules.h"
#include "screen_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// Goes the whole way round in phase 2: a slot icon picks the installation, its tool opens the
// dialog, and a right click must bring back the same area in the idle state.
TEST_F(StrategyScreenTest, InstallationToolsOpenTheirDialogsAndTheAnswerComesBack) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TArea* berlin = Capital();
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    // The first slot whose installation can produce.
    int slot = -1;
    // Stops at the first match. The type name "-1" marks an empty slot, so it is ruled out before
    // the rules are asked. An installation that also offers develop is passed over, because the
    // test expects the production dialog from tool 1.
    for (int i = 0; i < kSlotCount && slot < 0; ++i) {
        const TInst* inst = berlin->Slots[static_cast<size_t>(i)];
        if (inst != nullptr && inst->Rec.TypeName.View() != "-1" && OffersProduce(*inst) &&
            !OffersDevelop(*inst))
            slot = i;
    }
    ASSERT_GE(slot, 0);
    ClickSprite(screen.SlotIcons[static_cast<size_t>(slot)]);
    EXPECT_EQ(screen.ShownInst, berlin->Slots[static_cast<size_t>(slot)]);
    ASSERT_TRUE(screen.InstTools[1]->Enabled);
    EXPECT_FALSE(screen.InstTools[1]->HintText.empty());
    ClickSprite(screen.InstTools[1]);
    // ClickSprite has already run two frames, one for the move and one for the press; these two
    // more let the mode change take effect before it is checked.
    Frames(2);
    ASSERT_EQ(form->CurMode->ModeName, "ProductDlgMode");
    EXPECT_EQ(Slg()->SlgState, kSlgChild);
    SaveShot("8-production-dialog.png");
    Click(400, 300, MouseButton::Right);
    Frames(3);
    EXPECT_EQ(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    EXPECT_EQ(screen.ShownArea, berlin);
}

// The 'Z' key brings up the chart. Only a change of mode is checked here, not which mode it is,
// and the chart must still be up after the sheet closes.
TEST_F(StrategyScreenTest, AnArmsChartRowOpensTheArmsSheet) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    Key('Z');
    ClickSprite(screen.ChartRowSprites[1]);
    Frames(2);
    ASSERT_NE(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgChild);
    Click(400, 300, MouseButton::Right);
    Frames(3);
    EXPECT_EQ(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    EXPECT_TRUE(screen.ChartShown());
}

// PlayTo(4) gets here by pressing the phase button in phase 2, so the same campaign has moved on
// to a phase where the installation tools must be off for each visible slot.
TEST_F(StrategyScreenTest, ToolsAreOfferedOnlyInThePhaseTheyBelongTo) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(4));
    TArea* berlin = Capital();
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    for (int i = 0; i < kSlotCount; ++i) {
        if (!screen.SlotIcons[static_cast<size_t>(i)]->Visible) continue;
        ClickSprite(screen.SlotIcons[static_cast<size_t>(i)]);
        for (const TButtonSprite* tool : screen.InstTools) EXPECT_FALSE(tool->Enabled) << i;
    }
    // Select all is always offered; replenishing only in the Prepare phase.
    EXPECT_TRUE(screen.UnitTools[0]->Enabled);
    // A unit is selected first, so that the disabled tools below cannot be put down to an empty
    // selection.
    ClickSprite(screen.UnitTags[0]);
    for (int t : {2, 3, 4}) EXPECT_FALSE(screen.UnitTools[static_cast<size_t>(t)]->Enabled) << t;
}

TEST_F(StrategyScreenTest, TheLoadToolOpensTheCarrierDialogForOneSelectedCarrier) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    // A carrier of the player's in an area of its own, with nothing hostile there.
    int carrierArms = -1;
    for (int a = 0; a < ArmsCount && carrierArms < 0; ++a)
        if (ArmsTable[static_cast<size_t>(a)].CarryCapacity > 0) carrierArms = a;
    ASSERT_GE(carrierArms, 0);
    TArea* home = Capital();
    // The carrier is made directly in slot 0 of the capital, before the area is clicked, so that
    // the list behind the tags already holds it.
    TButai* carrier = NewUnit(*home->Slots[0], carrierArms);
    ASSERT_NE(carrier, nullptr);
    ClickArea(*home);
    TStrategyScreen& screen = Screen();
    int tag = -1;
    // A tag's number less 0x30000 is its place in the unit list: 0x30002 gives unit 2. A carrier
    // listed beyond the visible tags leaves the result at -1 and the check after the loop fails.
    for (int i = 0; i < kUnitTagCount; ++i)
        if (screen.UnitTags[static_cast<size_t>(i)]->Visible &&
            screen.ListedUnit(screen.UnitTags[static_cast<size_t>(i)]->Tag - 0x30000) == carrier)
            tag = i;
    ASSERT_GE(tag, 0);
    ClickSprite(screen.UnitTags[static_cast<size_t>(tag)]);
    ASSERT_EQ(screen.SelectedCount, 1);
    ASSERT_TRUE(screen.UnitTools[4]->Enabled);
    ClickSprite(screen.UnitTools[4]);
    Frames(2);
    ASSERT_EQ(form->CurMode->ModeName, "CarrierDlgMode");
    Click(400, 300, MouseButton::Right);
    Frames(3);
    EXPECT_EQ(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    EXPECT_EQ(screen.ShownArea, home);
}

}  // namespace
