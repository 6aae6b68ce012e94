// The development, construction, modification and arms detail dialogs and the two
// confirmations on the fixture world: what a start pays and begins, that the work
// completes in the Info phase, the refusals, and the codes handed back.
#include <gtest/gtest.h>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "economy/arms_detail_dlg_mode.h"
#include "economy/build_dlg_mode.h"
#include "economy/custom_dlg_mode.h"
#include "economy/develop_dlg_mode.h"
#include "economy/economy_commands.h"
#include "media/sjis.h"
#include "tests/economy/economy_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using EconomyDialogs = EconomyTest;

// Follows one development from the choice of a row to its end. Start takes the price from the
// funds and the development cost from research, then links the two sides: the arms record notes
// the area and slot, the installation's Activity notes the arms.
TEST_F(EconomyDialogs, ADevelopmentPaysShowsAsUnderWayAndCompletes) {
    TInst& city = Slot("BlueCity", 0);
    TDevelopDlgMode* dialog = OpenDevelopDialog(*opener, *PlayerCamp, city);
    Frame();
    ASSERT_EQ(dialog->ModeName, "DevelopDlgMode");
    const int tank = FindArms("Tank");
    ASSERT_EQ(dialog->Candidates(), std::vector<int>{tank});
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    ClickSprite(dialog->Row(0));
    EXPECT_EQ(dialog->ShownArms(), tank);
    // A copy, not a reference: the stocks themselves change when Start pays.
    const TCampRec before = Stocks();
    ClickSprite(dialog->StartButton());
    Frame();
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(opener->ResultCode, kDevelopDlgResult);

    TArmsRec& arms = Arms("Tank");
    EXPECT_EQ(Stocks().Funds, before.Funds - arms.Price1);
    EXPECT_EQ(Stocks().Research, before.Research - arms.DevCost);
    EXPECT_EQ(Stocks().Materials, before.Materials);
    EXPECT_EQ(arms.DevState, 2);
    EXPECT_EQ(arms.DevLeft, arms.DevTurns);
    EXPECT_EQ(arms.DevArea, city.AreaIndex);
    EXPECT_EQ(arms.DevSlot, city.SlotIndex);
    // Activity carries the arms in the number itself, as the base kActivityDeveloping plus the
    // arms index.
    EXPECT_EQ(city.Rec.Activity, kActivityDeveloping + tank);

    std::vector<std::string> messages;
    // Each phase overwrites the messages, so the check below sees those of the last one, in which
    // the work must complete.
    for (int turn = 0; turn < arms.DevTurns; ++turn) messages = RunPhase();
    EXPECT_EQ(arms.DevState, 1);
    EXPECT_EQ(city.Rec.Activity, 0);
    EXPECT_NE(std::find(messages.begin(), messages.end(), SJ("Tankの開発が完了しました")),
              messages.end());
}

// One research point short is enough for a refusal. Start is also called directly, past the
// disabled button, because it has to check the stocks itself. The result code is the same as after
// a real start, so the opener cannot tell the two apart by it.
TEST_F(EconomyDialogs, ADevelopmentTheCampCannotPayIsNotStarted) {
    Stocks().Research = Arms("Tank").DevCost - 1;
    TDevelopDlgMode* dialog = OpenDevelopDialog(*opener, *PlayerCamp, Slot("BlueCity", 0));
    Frame();
    ClickSprite(dialog->Row(0));
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    dialog->Start();
    RightClick();
    Frame();
    EXPECT_EQ(opener->ResultCode, kDevelopDlgResult);  // closed without a start
    EXPECT_EQ(Arms("Tank").DevState, 0);
    EXPECT_EQ(Stocks().Research, Arms("Tank").DevCost - 1);
}

TEST_F(EconomyDialogs, AnUpgradePaysAndTheInstallationBecomesItsTargetInTheInfoPhase) {
    TInst& factory = Slot("BlueCity", 3);
    TBuildDlgMode* dialog = OpenBuildDialog(*opener, factory);
    Frame();
    // The dialog goes by this mode name, which differs from its class name, so code that looks at
    // ModeName must expect it.
    ASSERT_EQ(dialog->ModeName, "ConfirmDlg");
    const int big = FindInstType("BigFactory");
    ASSERT_EQ(dialog->Targets(), std::vector<int>{big});
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    ClickSprite(dialog->TargetButton(0));
    ASSERT_TRUE(dialog->StartButton()->Enabled);
    const TCampRec before = Stocks();
    ClickSprite(dialog->StartButton());
    Frame();
    EXPECT_EQ(opener->ResultCode, kBuildDlgResult);
    const TInstRec& type = InstTypeTable[static_cast<size_t>(big)];
    EXPECT_EQ(Stocks().Funds, before.Funds - type.BuildCost1);
    EXPECT_EQ(Stocks().Materials, before.Materials - type.BuildCost2);
    EXPECT_EQ(factory.Rec.BuildTarget, big);
    // The type is checked before each phase, so a change one phase early fails just as one that
    // comes late. With BuildTurns at 2 it must still be Factory before the second phase and
    // BigFactory after it.
    for (int turn = 0; turn < type.BuildTurns; ++turn) {
        EXPECT_EQ(factory.Rec.TypeName.View(), "Factory");
        RunPhase();
    }
    EXPECT_EQ(factory.Rec.TypeName.View(), "BigFactory");
    EXPECT_EQ(factory.Rec.InstName.View(), "Blue Works");  // its own name stays
}

TEST_F(EconomyDialogs, AnUpgradeWithoutTheMaterialsIsNotStarted) {
    TInst& factory = Slot("BlueCity", 3);
    const TInstRec& type = InstTypeTable[static_cast<size_t>(FindInstType("BigFactory"))];
    Stocks().Materials = type.BuildCost2 - 1;
    TBuildDlgMode* dialog = OpenBuildDialog(*opener, factory);
    Frame();
    ClickSprite(dialog->TargetButton(0));
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    // The click on the disabled button and the direct call must both leave the factory without
    // work and the materials unpaid.
    ClickSprite(dialog->StartButton());
    dialog->Start();
    EXPECT_EQ(factory.Rec.BuildLeft, 0);
    EXPECT_EQ(Stocks().Materials, type.BuildCost2 - 1);
}

TEST_F(EconomyDialogs, AModificationChangesTheSelectedUnitsAfterItsTurn) {
    TButai& first = Unit("1st Rifles");
    TButai* second = NewUnit(Slot("BlueCity", 0), FindArms("Rifles"));
    ASSERT_NE(second, nullptr);
    TArmsRec& tank = Arms("Tank");
    tank.DevState = 0;
    TCustomDlgMode* dialog = OpenCustomDialog(*opener, first, {&first, second});
    Frame();
    // An undeveloped target is still listed; it is the choice that is refused, so the shown slot
    // stays at -1.
    ASSERT_EQ(dialog->Targets().size(), 1u);
    dialog->ChooseTarget(0);  // never developed: it cannot be chosen
    EXPECT_EQ(dialog->ShownSlot(), -1);
    RightClick();
    Frame();
    ASSERT_EQ(opener->ResultCode, kCustomDlgResult);

    tank.DevState = 1;
    // Closing without a choice already handed back kCustomDlgResult, the same value expected after
    // the start, so it is cleared to keep the old one from passing the later check.
    opener->ResultCode = -1;
    dialog = OpenCustomDialog(*opener, first, {&first, second});
    Frame();
    ClickSprite(dialog->TargetButton(0));
    EXPECT_EQ(dialog->ShownSlot(), 0);
    ASSERT_TRUE(dialog->StartButton()->Enabled);
    const TCampRec before = Stocks();
    const TCosts each = ModificationCosts(Arms("Rifles"), tank);
    ClickSprite(dialog->StartButton());
    Frame();
    EXPECT_EQ(opener->ResultCode, kCustomDlgResult + 0);
    // The cost is per unit. The first unit is both the one the dialog is opened on and a member of
    // the list, yet it is paid for once: two units, two costs.
    EXPECT_EQ(Stocks().Funds, before.Funds - 2 * each.Funds);
    EXPECT_EQ(Stocks().Materials, before.Materials - 2 * each.Materials);
    for (TButai* unit : {&first, second}) EXPECT_EQ(unit->State, kStateModifying);
    // Read while the work is under way and compared after the phase, which changes the units' arms
    // but must keep this figure.
    const int32_t strength = first.MaxStrength;
    RunPhase();
    for (TButai* unit : {&first, second}) {
        EXPECT_EQ(unit->State, kStateStandby);
        EXPECT_EQ(unit->ArmsIndex, tank.Index);
        EXPECT_EQ(unit->MaxStrength, strength);  // the old strength stays
    }
}

TEST_F(EconomyDialogs, AModificationTheCampCannotPayForAllUnitsIsRefused) {
    TButai& first = Unit("1st Rifles");
    TButai* second = NewUnit(Slot("BlueCity", 0), FindArms("Rifles"));
    Arms("Tank").DevState = 1;
    const TCosts each = ModificationCosts(Arms("Rifles"), Arms("Tank"));
    // If one refit cost 100, the funds would be 199: one unit could be paid and 99 would be left.
    // The start is refused as a whole, so neither unit begins.
    Stocks().Funds = static_cast<int32_t>(2 * each.Funds - 1);  // enough for one unit only
    TCustomDlgMode* dialog = OpenCustomDialog(*opener, first, {&first, second});
    Frame();
    ClickSprite(dialog->TargetButton(0));
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    dialog->Start();
    EXPECT_EQ(first.State, kStateStandby);
    EXPECT_EQ(second->State, kStateStandby);
}

TEST_F(EconomyDialogs, TheArmsSheetOnlyClosesAndHandsBackNothingToDo) {
    TArmsDetailDlgMode* dialog = OpenArmsDetailDialog(*opener, FindArms("Tank"));
    Frame();
    // Here too the mode name is not the class name, so it cannot be used to find the dialog's
    // type.
    EXPECT_EQ(dialog->ModeName, "ProductDlgMode");
    const TCampRec before = Stocks();
    ClickSprite(dialog->OkButton());
    Frame();
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(opener->ResultCode, kArmsDetailDlgResult);
    EXPECT_EQ(Stocks().Funds, before.Funds);
}

// The question's line, the dialog and ConfirmYes are in place as soon as AskDemolish returns,
// before a frame runs. The frame is needed before the click on a button.
TEST_F(EconomyDialogs, DemolitionAsksFirstAndActsOnlyOnYes) {
    TInst& factory = Slot("BlueCity", 3);
    int shown = 0;
    AskDemolish(*opener, *PlayerCamp, factory, [&shown] { ++shown; });
    ASSERT_EQ(DialogLines.Count(), 1);
    EXPECT_EQ(DialogLines.Lines()[0], SJ("この施設を解体しますか"));
    auto* confirm = dynamic_cast<TConfirmDlgMode*>(form->CurMode);
    ASSERT_NE(confirm, nullptr);
    Frame();
    ClickSprite(confirm->NoButton());
    Frame();
    // The code is the sum of the dialog's kind and the pressed button.
    EXPECT_EQ(opener->ResultCode, kConfirmYesNoDlgKind + kDlgButtonNo);
    EXPECT_EQ(ConfirmNo, nullptr);  // No does nothing
    EXPECT_EQ(factory.Rec.BuildLeft, 0);

    const int32_t materials = Stocks().Materials;
    AskDemolish(*opener, *PlayerCamp, factory, [&shown] { ++shown; });
    ASSERT_TRUE(ConfirmYes);
    ConfirmYes();  // what the strategy mode runs on Yes
    // Half of the material cost comes back, rounded down by the integer division: a cost of 25
    // would return 12.
    EXPECT_EQ(Stocks().Materials, materials + factory.Rec.BuildCost2 / 2);
    EXPECT_EQ(factory.Rec.BuildTarget, 0);
    // Both questions count into the same variable, so 1 proves that the callback ran on Yes and
    // not on the earlier No.
    EXPECT_EQ(shown, 1);
}

TEST_F(EconomyDialogs, ScrappingDeletesEverySelectedUnitOnYes) {
    TButai& rifles = Unit("1st Rifles");
    TButai& tanks = Unit("1st Tanks");
    const size_t units = world.AllButai.size();
    // No callback is given, so Yes has to work without one, and a single answer must take both
    // units out of the world's list.
    AskScrap(*opener, *PlayerCamp, {&rifles, &tanks}, nullptr);
    EXPECT_EQ(DialogLines.Lines()[0], SJ("部隊を破棄しますか"));
    ASSERT_TRUE(ConfirmYes);
    ConfirmYes();
    EXPECT_EQ(world.AllButai.size(), units - 2);
}

}  // namespace
