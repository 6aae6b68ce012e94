// The production dialog on the fixture world: what it lists, what a start takes and
// makes, the refusals, the production places, and the code it hands back.
#include <gtest/gtest.h>

#include "dialogs/dialog_lines.h"
#include "economy/economy_rules.h"
#include "economy/product_dlg_mode.h"
#include "tests/economy/economy_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

class ProductDlg : public EconomyTest {
  protected:
    // The frame is run before returning so that callers find the rows and the start button in
    // place. The opener is the mode that gets the dialog's result code when it closes.
    TProductDlgMode* Open(TInst& inst) {
        TProductDlgMode* dialog = OpenProductDialog(*opener, inst);
        Frame();  // built
        return dialog;
    }
    int UnitCount() const { return static_cast<int>(world.AllButai.size()); }
};

TEST_F(ProductDlg, StartWithEnoughFundsPaysAndTheUnitCompletesInTheInfoPhase) {
    TInst& factory = Slot("BlueCity", 3);
    TProductDlgMode* dialog = Open(factory);
    ASSERT_EQ(dialog->ModeName, "ProductDlgMode");
    ASSERT_EQ(dialog->Candidates(), std::vector<int>{FindArms("Rifles")});
    // No row is chosen yet, so the button stays off even though the camp has the funds.
    EXPECT_FALSE(dialog->StartButton()->Enabled);

    ClickSprite(dialog->Row(0));
    EXPECT_EQ(dialog->ShownArms(), FindArms("Rifles"));
    ASSERT_TRUE(dialog->StartButton()->Enabled);
    // A copy by value, because Stocks returns a reference to the live record that the start is
    // about to change.
    const TCampRec before = Stocks();
    ClickSprite(dialog->StartButton());

    const TArmsRec& rifles = Arms("Rifles");
    EXPECT_EQ(Stocks().Funds, before.Funds - rifles.Price1);
    EXPECT_EQ(Stocks().Materials, before.Materials - rifles.Price2);
    EXPECT_EQ(Stocks().Research, before.Research);
    ASSERT_EQ(UnitsInProduction(factory), 1);
    // The start adds its unit at the end of the installation's list, so the last entry is the new
    // one.
    TButai* made = factory.Units.back();
    EXPECT_EQ(made->State, kStateProducing);
    EXPECT_EQ(made->TurnsLeft, rifles.ProdTurns);
    EXPECT_EQ(made->Camp, PlayerCamp);
    EXPECT_EQ(factory.Rec.Activity, kActivityProducing);
    EXPECT_EQ(sounds.back(), kDialogClickSound);
    EXPECT_EQ(form->CurMode, dialog);  // production stays open

    RightClick();
    Frame();
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(opener->ResultCode, kProductDlgResult);

    // The two phases below depend on this value: the first leaves the unit in production and the
    // second finishes it.
    ASSERT_EQ(rifles.ProdTurns, 2);
    RunPhase();
    EXPECT_EQ(made->State, kStateProducing);
    RunPhase();
    EXPECT_EQ(made->State, kStateStandby);
    EXPECT_EQ(made->Base, &Slot("BlueCity", 0));  // finished units gather at slot 0
}

TEST_F(ProductDlg, WithoutTheFundsNothingCanBeStartedAndNothingChanges) {
    // One below the price is the closest amount that must still be refused.
    Stocks().Funds = Arms("Rifles").Price1 - 1;
    TProductDlgMode* dialog = Open(Slot("BlueCity", 3));
    ClickSprite(dialog->Row(0));
    EXPECT_FALSE(dialog->StartButton()->Enabled);
    const TCampRec before = Stocks();
    const int units = UnitCount();
    // Three ways lead to a start: the button, a second click on the chosen row, and a direct call.
    // Each has to check the offer itself, since a disabled button does not guard the other two.
    ClickSprite(dialog->StartButton());
    ClickSprite(dialog->Row(0));  // a second click on the chosen row starts only when offered
    dialog->Start();
    EXPECT_EQ(UnitCount(), units);
    EXPECT_EQ(Stocks().Funds, before.Funds);
    EXPECT_EQ(Stocks().Materials, before.Materials);
    EXPECT_EQ(Slot("BlueCity", 3).Rec.Activity, 0);
    // The row is written in red: the camp cannot afford it.
    const TABitmap& row = *dialog->Row(0)->Picture;
    bool red = false;
    // Both loops also test the flag, so the scan ends at the first pixel in the warning colour.
    for (int y = 0; y < row.Height() && !red; ++y)
        for (int x = 0; x < row.Width() && !red; ++x) red = row.Pixel(x, y) == kUnaffordableColour;
    EXPECT_TRUE(red);
}

TEST_F(ProductDlg, EachStartTakesAPlaceUntilThePlacesAreFull) {
    TInst& factory = Slot("BlueCity", 3);
    TProductDlgMode* dialog = Open(factory);
    ASSERT_EQ(dialog->ProdSlots(), factory.Rec.Capacity);
    ClickSprite(dialog->Row(0));
    // ProdSlots is read on each pass and has to stay the total, not the places left. With a
    // capacity of 4, a falling number would end the loop after 2 starts and the count below would
    // fail.
    for (int k = 0; k < dialog->ProdSlots(); ++k) {
        ASSERT_TRUE(dialog->StartButton()->Enabled) << k;
        ClickSprite(dialog->StartButton());
    }
    EXPECT_EQ(UnitsInProduction(factory), factory.Rec.Capacity);
    EXPECT_FALSE(dialog->StartButton()->Enabled);
}

TEST_F(ProductDlg, ASecondClickOnTheChosenRowStartsAndUnchoosesIt) {
    TInst& factory = Slot("BlueCity", 3);
    TProductDlgMode* dialog = Open(factory);
    ClickSprite(dialog->Row(0));
    ClickSprite(dialog->Row(0));
    EXPECT_EQ(UnitsInProduction(factory), 1);
    // A start clears the choice, so clicks on one row alternate between choosing and starting:
    // four clicks make two units.
    ClickSprite(dialog->Row(0));  // chosen again, not started
    EXPECT_EQ(UnitsInProduction(factory), 1);
    ClickSprite(dialog->Row(0));
    EXPECT_EQ(UnitsInProduction(factory), 2);
}

TEST_F(ProductDlg, AFullAreaLeavesNoPlaceToProduce) {
    TInst& airfield = Slot("BlueCity", 2);
    // The recount brings the area's capacity and count up to date before their difference is used
    // as the number of units to add.
    RecountArea(Area("BlueCity"));
    const int room = Area("BlueCity").AirCap - Area("BlueCity").AirCount;
    for (int k = 0; k < room; ++k) NewUnit(airfield, FindArms("Fighter"));
    TProductDlgMode* dialog = Open(airfield);
    EXPECT_EQ(dialog->ProdSlots(), 0);
    // The list is not emptied by a full area. The row can still be chosen, and the missing place
    // alone keeps the button off.
    ASSERT_FALSE(dialog->Candidates().empty());
    ClickSprite(dialog->Row(0));
    EXPECT_FALSE(dialog->StartButton()->Enabled);
}

}  // namespace
