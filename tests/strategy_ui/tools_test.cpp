// The tool buttons of the panels: which are offered, and the dialogs they open over
// the strategy mode, whose answer brings the mode back to waiting for input.
#include <gtest/gtest.h>

#include "economy/economy_rules.h"
#include "screen_fixture.h"
#include "world/tables.h"

namespace {

TEST_F(StrategyScreenTest, InstallationToolsOpenTheirDialogsAndTheAnswerComesBack) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TArea* berlin = Capital();
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    // The first slot whose installation can produce.
    int slot = -1;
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
    ClickSprite(screen.UnitTags[0]);
    for (int t : {2, 3, 4}) EXPECT_FALSE(screen.UnitTools[static_cast<size_t>(t)]->Enabled) << t;
}

}  // namespace
