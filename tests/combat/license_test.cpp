// Allied weapon offers: a lucky computer camp gets an ally's weapon for nothing, the
// player's offer lists what it can afford, and buying in the dialog pays the
// developer; a price above the funds can be seen but not bought.
#include <gtest/gtest.h>

#include "combat/license_dlg_mode.h"
#include "media/random.h"
#include "script/script_vars.h"
#include "tests/support/combat_world.h"
#include "tests/support/shell_fixture.h"
#include "world/licence_offers.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

class LicenceTest : public ShellTest {
  protected:
    LicenceTest() {
        ScriptVars.fill(0);
        for (int c = 0; c < 3; ++c) w.AddCamp("Major" + std::to_string(c), 0);
        developer = &w.AddCamp("Builder", 1);
        for (int c = 4; c < 9; ++c) w.AddCamp("Other" + std::to_string(c), 0);
        client = &w.AddCamp("Client", 1);  // camp 9, allied with the builder
        for (TCamp* camp : {developer, client}) {
            camp->Rec->ProductNames[0].Set("-1");
            camp->Rec->ProductNames[100].Set("x");  // the entry the draw looks at
        }
        gun = &w.AddArms("Gun", kCategoryLand, 11);
        gun->DeveloperName.Set("Builder");
        gun->DevState = 1;
        gun->DevCost = 100;
        gun->Price1 = 10;
        rifle = &w.AddArms("Rifle", kCategoryLand, kKindInfantry);
        rifle->DeveloperName.Set("Builder");
        rifle->DevState = 1;
    }

    TCombatWorld w;
    TCamp *developer = nullptr, *client = nullptr;
    TArmsRec *gun = nullptr, *rifle = nullptr;
};

TEST_F(LicenceTest, ALuckyComputerCampGetsAnAlliesWeapon) {
    OfferCounter(9) = 30;  // capped at 24: always lucky
    EXPECT_FALSE(DrawLicenceOffers(w.World, nullptr));
    EXPECT_EQ(client->Rec->ProductNames[0].View(), "Gun") << "never infantry";
    EXPECT_EQ(client->Rec->ProductNames[1].View(), "-1");
    EXPECT_EQ(OfferCounter(9), 0);
    // Nothing new to offer: the counter goes up.
    EXPECT_FALSE(DrawLicenceOffers(w.World, nullptr));
    EXPECT_EQ(OfferCounter(9), 1);
}

TEST_F(LicenceTest, ThePlayersOfferIsMadeInTheDialog) {
    OfferCounter(9) = 24;
    EXPECT_TRUE(DrawLicenceOffers(w.World, client));
    EXPECT_EQ(client->Rec->ProductNames[0].View(), "-1") << "the player chooses";
    const int32_t turn = 30;  // DevCost must stay below turn × 100 − 2400
    client->Rec->Funds = 5;
    EXPECT_TRUE(PlayerLicenceOffers(w.World, *client, turn).empty()) << "too dear";
    const int32_t price = LicencePrice(*gun, turn);
    EXPECT_EQ(price, static_cast<int32_t>((100.0 / 3001 + 1) * 10));
    client->Rec->Funds = price;
    const std::vector<int> offers = PlayerLicenceOffers(w.World, *client, turn);
    ASSERT_EQ(offers, std::vector<int>{gun->Index});

    auto* scene = new TRecordingMode(form->RootMode, "AdvMode");
    auto* dialog = new TLicenseDlgMode(scene, w.World, *client, offers, turn);
    Frame();
    EXPECT_FALSE(dialog->ShowsList()) << "the notice comes first";
    dialog->OpenList();
    EXPECT_FALSE(dialog->BuyEnabled()) << "nothing selected";
    const TModeSprite& row = *dialog->RowSprite(0);
    Click(row.X + 5, row.Y + 5);
    EXPECT_EQ(dialog->Selected, gun->Index);
    client->Rec->Funds = price - 1;
    EXPECT_FALSE(dialog->BuyEnabled()) << "seen but not affordable";
    client->Rec->Funds = price;
    dialog->Buy();
    Frame();
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(scene->ResultCode, 0);
    EXPECT_EQ(client->Rec->Funds, 0);
    EXPECT_EQ(developer->Rec->Funds, price);
    EXPECT_EQ(client->Rec->ProductNames[0].View(), "Gun");
}

}  // namespace
