// Carrier loading: the candidates, loading up to the carrier's places, unloading with
// the places packed to the front, and no unloading while the airfields are full; then
// the dialog's buttons and its answer.
#include "combat/carrier_loading.h"

#include <gtest/gtest.h>

#include "combat/carrier_dlg_mode.h"
#include "tests/support/combat_world.h"
#include "tests/support/shell_fixture.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

// Tests carrier loading first through TCarrierLoading and then through the dialog built on the
// same rules. The fixture offers a carrier with two places, three aircraft that fit, and two that
// must be left out of the candidates. Results are read from the units themselves, because loading
// and unloading change the carrier's places and each aircraft's state and links together.
class CarrierTest : public ShellTest {
  protected:
    CarrierTest() {
        w.AddCamp("Reserve", 0);
        w.AddCamp("Neutral", 0);
        w.AddCamp("Outsider", 0);
        red = &w.AddCamp("Red", 1);
        port = &w.AddArea("Port", *red);
        airfield = &w.SetInst(*port, 1, "Airfield", kInstFlagAirfield, 5);
        TArmsRec& ship = w.AddArms("Carrier", kCategorySea, kKindAircraftCarrier);
        // Two places for three aircraft, so a full carrier still leaves one candidate waiting.
        ship.CarryCapacity = 2;
        ship.CarryKind = kKindCarrierAircraft;
        TArmsRec& navy = w.AddArms("NavyPlane", kCategoryAir, kKindCarrierAircraft);
        navy.Loadable = 1;
        TArmsRec& land_plane = w.AddArms("Fighter", kCategoryAir, 0);
        // Loadable as well, so that only its kind can keep it off the list.
        land_plane.Loadable = 1;
        carrier = &w.AddUnit(*port, 0, ship, red);
        for (int i = 0; i < 3; ++i) planes.push_back(&w.AddUnit(*port, 0, navy, red));
        w.AddUnit(*port, 0, land_plane, red);                    // another kind
        w.AddUnit(*port, 0, navy, red).State = kStateProducing;  // not standing by
    }

    TCombatWorld w;
    TCamp* red = nullptr;
    TArea* port = nullptr;
    TInst* airfield = nullptr;
    TButai* carrier = nullptr;
    TButaiList planes;
};

TEST_F(CarrierTest, LoadsUpToItsPlacesAndUnloadsPackingToTheFront) {
    TCarrierLoading loading(*carrier);
    // The order counts too: candidates come in the order the units were added.
    EXPECT_EQ(loading.Candidates, planes);
    ASSERT_TRUE(loading.Load(0));
    // The index refers to the list as it is now. The first load took planes[0] out, so position 0
    // is planes[1] this time.
    ASSERT_TRUE(loading.Load(0));
    EXPECT_FALSE(loading.CanLoad());
    EXPECT_FALSE(loading.Load(0)) << "both places taken";
    EXPECT_EQ(loading.Candidates, TButaiList{planes[2]});
    EXPECT_EQ(carrier->Carried[0], planes[0]);
    EXPECT_EQ(planes[0]->State, kStateLoaded);
    // Loading ties both sides: the carrier's place points to the aircraft, and the aircraft stores
    // the carrier's id.
    EXPECT_EQ(planes[0]->CarrierId, carrier->Id);

    ASSERT_TRUE(loading.Unload(0));
    // Places went from planes[0], planes[1] to planes[1], empty. A gap at the front would break
    // the packed order.
    EXPECT_EQ(carrier->Carried[0], planes[1]) << "packed to the front";
    EXPECT_EQ(carrier->Carried[1], nullptr);
    EXPECT_EQ(planes[0]->State, kStateStandby);
    EXPECT_EQ(planes[0]->Carrier, nullptr);
    EXPECT_EQ(planes[0]->CarrierId, -1);
    // An unloaded aircraft joins the end of the list and does not return to its old position.
    EXPECT_EQ(loading.Candidates, (TButaiList{planes[2], planes[0]}));

    airfield->Rec.Capacity = 0;  // nowhere to put an aircraft down
    // planes[1] is still aboard, so the refusal comes from the airfield and not from an empty
    // carrier.
    EXPECT_FALSE(loading.CanUnload());
    EXPECT_FALSE(loading.Unload(0));
}

TEST_F(CarrierTest, TheDialogEnablesItsButtonsAndAnswers) {
    auto* opener = new TRecordingMode(form->RootMode, "SlgMode");
    auto* dialog = new TCarrierDlgMode(opener, *carrier);
    Frame();
    EXPECT_FALSE(dialog->LoadButton()->Enabled) << "nothing selected";
    const TModeSprite& tile = *dialog->TileSprite(1);
    // Five pixels inside the sprite's corner, so the click lands on the tile. Tile 1 stands for
    // planes[1].
    Click(tile.X + 5, tile.Y + 5);
    EXPECT_TRUE(dialog->LoadButton()->Enabled);
    dialog->PressLoad();
    // The second candidate was chosen but goes to place 0, the first free one.
    EXPECT_EQ(carrier->Carried[0], planes[1]);
    const TModeSprite& place = *dialog->PlaceSprite(0);
    // Unloading needs a selected place, just as loading needed a selected tile.
    Click(place.X + 5, place.Y + 5);
    EXPECT_TRUE(dialog->UnloadButton()->Enabled);
    Click(place.X + 5, place.Y + 5, MouseButton::Right);  // a right click closes
    Frame();
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, kCarrierDlgResult);
}

}  // namespace
