// The player's battle line: the candidates of an attack and a defence, placing and
// removing units, the tabs, the target installation, when OK is enabled and what it
// writes; then the dialog played by clicks.
#include "combat/battle_line.h"

#include <gtest/gtest.h>

#include "combat/select_butai_dlg_mode.h"
#include "platform/platform.h"
#include "tests/support/combat_world.h"
#include "tests/support/shell_fixture.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

// Builds a small world in which Red, the player, attacks Blue's Front from Home with four tanks
// and a plane, then checks how a battle line turns clicks into placed units. Most tests build a
// TBattleLine over the shared `info`, click tiles, places and tabs, and read the line's own state;
// after Confirm they read what was written back into `info` and the units. Tests for another
// situation rewrite `info` before constructing the line, since the line takes its candidates and
// starting target from it. The last two tests open the dialog over the same `info`, which needs
// one Frame before its sprites can be looked up.
class BattleLineTest : public ShellTest {
  protected:
    BattleLineTest() {
        w.AddCamp("Reserve", 0);
        w.AddCamp("Neutral", 0);
        w.AddCamp("Outsider", 0);
        red = &w.AddCamp("Red", 1);
        blue = &w.AddCamp("Blue", 2);
        home = &w.AddArea("Home", *red);
        front = &w.AddArea("Front", *blue);
        // The slots of Front cover the cases of TargetsAndOk: slots 0 and 1 can be chosen, 2 and 3
        // are refused for different reasons, and 4 is past what is set up here.
        w.SetInst(*front, 1, "Factory", 0, 0, 100);
        w.SetInst(*front, 2, "空き地", 0, 0, 0);
        w.SetInst(*front, 3, "Depot", 0, 0, 0);  // destroyed
        tank = &w.AddArms("Tank", kCategoryLand, 8);
        plane = &w.AddArms("Plane", kCategoryAir, 0);
        // The order of creation matters: the tests expect tile n to show tanks[n] while nothing is
        // placed.
        for (int i = 0; i < 4; ++i) tanks.push_back(&w.AddUnit(*home, 0, *tank, red));
        flyer = &w.AddUnit(*home, 0, *plane, red);
        PlayerCamp = red;
        info.AtkCamp = red;
        info.DefCamp = blue;
        info.Area = front;
        info.TargetInst = front->Slots[0];
        info.AtkDomain = kDomainLand;
        info.NotPlayerAttack = 0;
        info.Attackers = {tanks[0], tanks[1], tanks[2], tanks[3], flyer};
        // Being listed in Attackers is not enough to become a candidate; the mark must be set too,
        // which is why clearing it on tanks[3] drops that tank from the land group.
        for (TButai* unit : info.Attackers) unit->CheckMark = 1;
    }

    // The pointers below are addresses of records obtained from this world, so it is declared
    // first and destroyed after them.
    TCombatWorld w;
    TCamp *red = nullptr, *blue = nullptr;
    TArea *home = nullptr, *front = nullptr;
    TArmsRec *tank = nullptr, *plane = nullptr;
    TButaiList tanks;
    TButai* flyer = nullptr;
    TCombatInfo info;
};

TEST_F(BattleLineTest, AttackCandidatesByGroupAndTheTabs) {
    tanks[3]->CheckMark = 0;  // no longer part of the attack
    TBattleLine line(info, *red);
    EXPECT_TRUE(line.Attacking());
    EXPECT_EQ(line.Group, kDomainLand);
    EXPECT_EQ(line.Candidates[kDomainLand], (TButaiList{tanks[0], tanks[1], tanks[2]}));
    EXPECT_EQ(line.Candidates[kDomainAir], (TButaiList{flyer}));
    // Tabs run opposite to the domains: the tab number is 2 minus the domain, so tab 0 is air and
    // tab 2 is land.
    EXPECT_TRUE(line.TabEnabled(0));   // air
    EXPECT_FALSE(line.TabEnabled(1));  // no ships
    EXPECT_TRUE(line.TabEnabled(2));   // land
}

TEST_F(BattleLineTest, PlacingReplacingMovingAndRemoving) {
    TBattleLine line(info, *red);
    // The cursor starts at place 0, and a click on a tile puts that unit at the cursor and moves
    // the cursor on.
    ASSERT_TRUE(line.ClickTile(0));
    EXPECT_EQ(line.Places[0], tanks[0]);
    EXPECT_EQ(line.Cursor, 1);
    EXPECT_EQ(line.ShownTiles().size(), 3u) << "a placed unit leaves the tiles";
    // Tile numbers count the units still unplaced. With tanks[0] gone from the list, tile 0 now
    // means tanks[1].
    ASSERT_TRUE(line.ClickTile(0));  // the next unit goes to place 1
    EXPECT_EQ(line.Places[1], tanks[1]);
    EXPECT_FALSE(line.ClickTile(7)) << "no such tile";

    line.ClickPlace(1);  // not the cursor (2, empty): its unit moves there
    EXPECT_EQ(line.Places[2], tanks[1]);
    EXPECT_EQ(line.Places[1], nullptr);
    EXPECT_EQ(line.Cursor, 1);
    // The tiles now hold tanks[2] and tanks[3]. The first goes to place 1, and the cursor advances
    // to place 2 although tanks[1] already stands there.
    ASSERT_TRUE(line.ClickTile(0));  // fills the empty cursor place
    EXPECT_EQ(line.Places[1], tanks[2]);
    EXPECT_EQ(line.Cursor, 2);
    ASSERT_TRUE(line.ClickTile(0));  // replaces the cursor place's unit, which goes back
    EXPECT_EQ(line.Places[2], tanks[3]);
    EXPECT_FALSE(line.IsPlaced(tanks[1]));
    // Clears the two later places, so that tanks[0] in place 0 is the one unit left for the cursor
    // moves below.
    line.RightClickPlace(2);
    line.RightClickPlace(1);

    line.ClickPlace(4);  // an empty place, not the cursor: it becomes the cursor
    EXPECT_EQ(line.Cursor, 4);
    line.ClickPlace(0);  // place 0's unit moves into the empty cursor place
    EXPECT_EQ(line.Places[4], tanks[0]);
    EXPECT_EQ(line.Places[0], nullptr);
    EXPECT_EQ(line.Cursor, 0);
    // A right click empties a place wherever the cursor is, and brings the cursor to it: it was at
    // 0 and ends at 4.
    line.RightClickPlace(4);
    EXPECT_EQ(line.Places[4], nullptr);
    EXPECT_EQ(line.Cursor, 4);
    EXPECT_FALSE(line.IsPlaced(tanks[0]));
    line.ClickTile(0);
    line.ClickPlace(0);
    line.ClickPlace(0);  // clicking the cursor place empties it
    EXPECT_EQ(line.Places[0], nullptr);

    line.ChooseTab(0);  // air: every place is emptied
    EXPECT_EQ(line.Group, kDomainAir);
    EXPECT_EQ(line.Places[1], nullptr);
    EXPECT_EQ(line.ShownTiles(), (TButaiList{flyer}));
}

TEST_F(BattleLineTest, TargetsAndOk) {
    TBattleLine line(info, *red);
    EXPECT_TRUE(line.ShowsTargets());
    EXPECT_TRUE(line.TargetSelectable(0));
    EXPECT_TRUE(line.TargetSelectable(1));
    EXPECT_FALSE(line.TargetSelectable(2)) << "a vacant lot";
    EXPECT_FALSE(line.TargetSelectable(3)) << "destroyed and no port";
    EXPECT_FALSE(line.TargetSelectable(4)) << "nothing there";
    EXPECT_FALSE(line.OkEnabled()) << "nobody placed";
    line.ClickTile(0);
    // Blue holds its own area: a target is needed only where the owner is allied with
    // the defender, and it is; the initial target (slot 0) counts.
    EXPECT_TRUE(line.OkEnabled());
    // Clears the target directly, to show that a placed unit alone does not enable OK when a
    // target is needed.
    line.TargetSlot = -1;
    EXPECT_FALSE(line.OkEnabled());
    // Choosing a slot that cannot be selected is ignored: the target stays at -1 instead of
    // becoming 2.
    line.ChooseTarget(2);
    EXPECT_EQ(line.TargetSlot, -1);
    line.ChooseTarget(1);
    EXPECT_TRUE(line.OkEnabled());
    // Confirm copies the choice out of the line. The target began as slot 0, so finding slot 1 in
    // `info` proves that it was written.
    line.Confirm();
    EXPECT_EQ(info.TargetInst, front->Slots[1]);
    EXPECT_EQ(info.AtkVan[0], tanks[0]);
    EXPECT_EQ(info.AtkDomain, kDomainLand);
    EXPECT_EQ(tanks[0]->Side, kSideAttacker);
}

TEST_F(BattleLineTest, DefendingAnOwnAreaMayGoWithNobody) {
    // Swapping the camps along with this flag puts Red on the defending side, so Confirm fills
    // DefVan and DefDomain instead of the attack fields.
    info.NotPlayerAttack = 1;
    info.AtkCamp = blue;
    info.DefCamp = red;
    info.Area = home;
    info.TargetInst = home->Slots[0];
    TBattleLine line(info, *red);
    EXPECT_FALSE(line.Attacking());
    EXPECT_EQ(line.Candidates[kDomainLand].size(), 4u);
    EXPECT_FALSE(line.TabEnabled(1)) << "no port: the navy cannot sortie";
    EXPECT_TRUE(line.OkEnabled());
    // The tile picks the unit and the cursor picks the place: tile 2 is tanks[2], and it lands in
    // place 0.
    line.ClickTile(2);
    line.Confirm();
    EXPECT_EQ(info.DefVan[0], tanks[2]);
    EXPECT_EQ(info.DefDomain, kDomainLand);
}

// When the other side's rows (and the defended installation) are shown besides the
// player's.
TEST_F(BattleLineTest, TheEnemyRowsShowInASeaZoneAnOutsidersAreaOrATiringAirDefence) {
    TCamp& outsider = w.AddCamp("Stranger", 4);
    TArea& sea = w.AddArea("Sea", *blue, "海");
    TArea& third = w.AddArea("Third", outsider);
    // One row for each situation, with the expected visibility of the enemy rows and of the
    // defended installation. `fatigue` is applied in the defending rows alone. The air rows fix
    // the limit: 2 still hides the enemy and 3 shows it, while on land even 5 changes nothing.
    struct Case {
        const char* what;
        bool defending;
        TArea* area;
        int domain;
        int fatigue;
        bool rows, inst;
    } cases[] = {
        {"attacking the defender's own area", false, front, kDomainLand, 0, false, false},
        {"attacking an area of an outsider", false, &third, kDomainLand, 0, true, false},
        {"attacking in a sea zone", false, &sea, kDomainSea, 0, true, false},
        {"defending on land", true, home, kDomainLand, 5, false, false},
        {"defending the air, fresh", true, home, kDomainAir, 2, false, false},
        {"defending the air, tired", true, home, kDomainAir, 3, true, true},
    };
    for (const Case& c : cases) {
        info.NotPlayerAttack = c.defending ? 1 : 0;
        info.AtkCamp = c.defending ? blue : red;
        info.DefCamp = c.defending ? red : blue;
        info.Area = c.area;
        info.TargetInst = c.area->Slots[0];
        info.DefDomain = c.domain;
        TBattleLine line(info, *red);
        if (c.defending) {
            // The tab is chosen before the unit is placed, because changing the tab empties the
            // places.
            line.ChooseTab(2 - c.domain);
            // Puts the same tank in whichever group is tested, so that the rows differ by domain
            // and fatigue and not by the kind of unit.
            line.Candidates[c.domain] = {tanks[0]};
            tanks[0]->Fatigue = c.fatigue;
            line.ClickTile(0);
        }
        EXPECT_EQ(line.ShowsEnemyRows(), c.rows) << c.what;
        EXPECT_EQ(line.ShowsDefendedInst(), c.inst) << c.what;
    }
}

TEST_F(BattleLineTest, TheDialogShowsTheEnemysPlacedUnitsWhenItsRowsShow) {
    TArea& sea = w.AddArea("Sea", *blue, "海");
    // A tank record is enough here, since the test needs a Blue unit to draw and not a real ship.
    TButai& ship = w.AddUnit(sea, 0, *tank, blue);
    info.Area = &sea;
    info.TargetInst = sea.Slots[0];
    // Place 0 is left empty on purpose: the row panels must appear regardless, but an icon only
    // where a unit stands.
    info.DefVan[1] = &ship;
    auto* opener = new TRecordingMode(form->RootMode, "SlgMode");
    auto* dialog = new TSelectButaiDlgMode(opener, info, *red);
    Frame();  // built
    ASSERT_NE(dialog->EnemyRowSprite(0), nullptr);
    EXPECT_TRUE(dialog->EnemyRowSprite(0)->Visible);
    EXPECT_TRUE(dialog->EnemyRowSprite(1)->Visible);
    ASSERT_NE(dialog->EnemyIconSprite(1), nullptr);
    EXPECT_TRUE(dialog->EnemyIconSprite(1)->Visible);
    EXPECT_EQ(dialog->EnemyIconSprite(0), nullptr) << "an empty place shows nothing";
    EXPECT_EQ(dialog->DefendedInstSprite(), nullptr) << "the player attacks";
}

TEST_F(BattleLineTest, TheDialogPlacesByClicksAndAnswersOnOk) {
    auto* opener = new TRecordingMode(form->RootMode, "SlgMode");
    auto* dialog = new TSelectButaiDlgMode(opener, info, *red);
    Frame();  // built
    ASSERT_NE(dialog->TileSprite(0), nullptr);
    ASSERT_TRUE(dialog->TileSprite(0)->Visible);
    // Index 4 would be a fifth tile. The plane is the fifth attacker, but it belongs to the air
    // tab.
    EXPECT_FALSE(dialog->TileSprite(4)->Visible) << "four land units: four tiles";
    EXPECT_FALSE(dialog->OkButton()->Enabled);
    const TModeSprite& tile = *dialog->TileSprite(1);
    // Five pixels inside the corner, so that the click falls on the sprite and not on its edge.
    Click(tile.X + 5, tile.Y + 5);
    EXPECT_EQ(dialog->Line.Places[0], tanks[1]);
    EXPECT_TRUE(dialog->OkButton()->Enabled);
    const TModeSprite& place = *dialog->PlaceSprite(0);
    Click(place.X + 5, place.Y + 5, MouseButton::Right);
    EXPECT_EQ(dialog->Line.Places[0], nullptr);
    EXPECT_FALSE(dialog->OkButton()->Enabled);
    // The right click sent tanks[1] back to its old position among the tiles, so the same spot
    // picks it again.
    Click(tile.X + 5, tile.Y + 5);
    int space = vk::Space;
    // Space answers like the OK button: the dialog closes, the opener receives the result code and
    // the line is written to `info`.
    form->KeyDownHandler(nullptr, space, 0);
    Frame();
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, kSelectButaiResult);
    EXPECT_EQ(info.AtkVan[0], tanks[1]);
}

}  // namespace
