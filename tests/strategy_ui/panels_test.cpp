// The panels and the order giving on the demo campaign, played as Germany.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/area_links.h"
#include "combat/move_orders.h"
#include "screen_fixture.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

int VisibleTags(const TStrategyScreen& screen) {
    return static_cast<int>(std::count_if(screen.UnitTags.begin(), screen.UnitTags.end(),
                                          [](const TButtonSprite* t) { return t->Visible; }));
}

TEST_F(StrategyScreenTest, AClickOnTheCapitalShowsItsNameOwnerAndUnits) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TArea* berlin = Capital();
    ASSERT_NE(berlin, nullptr);
    const TButaiList before = berlin->Slots[0]->Units;
    const TABitmap cleanPanel = *Screen().AreaPanel->Picture;
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    EXPECT_EQ(screen.ShownArea, berlin);
    EXPECT_EQ(screen.ShownInst, berlin->Slots[0]);
    EXPECT_TRUE(screen.AreaHighlight->Visible);
    EXPECT_EQ(screen.AreaHighlight->Tag, berlin->Index);
    // The owner's name and the area's were written into the area panel.
    EXPECT_NE(screen.AreaPanel->Picture->Data()[0], 0u);
    bool drawn = false;
    for (int y = 0; y < cleanPanel.Height() && !drawn; ++y)
        for (int x = 82; x < cleanPanel.Width() && !drawn; ++x)
            drawn = cleanPanel.Pixel(x, y) != screen.AreaPanel->Picture->Pixel(x, y);
    EXPECT_TRUE(drawn);
    // One tag per unit not in production, the player's first.
    const auto listed = std::count_if(before.begin(), before.end(),
                                      [](const TButai* u) { return u->State != kStateProducing; });
    ASSERT_GT(listed, 0);
    EXPECT_EQ(VisibleTags(screen), std::min<int>(static_cast<int>(listed), kUnitTagCount));
    const std::vector<TButai*>& shown = screen.AreaList();
    ASSERT_EQ(shown.size(), before.size());
    EXPECT_EQ(shown.front()->Camp, PlayerCamp);
    // The panel sorts a copy: the installation's own list keeps its order.
    EXPECT_EQ(berlin->Slots[0]->Units, before);
    // The five slot icons show the used slots.
    for (int i = 0; i < kSlotCount; ++i) {
        const TInst* inst = berlin->Slots[static_cast<size_t>(i)];
        EXPECT_EQ(screen.SlotIcons[static_cast<size_t>(i)]->Visible,
                  inst != nullptr && inst->Rec.TypeName.View() != "-1")
            << i;
    }
    // Select all is offered.
    EXPECT_TRUE(screen.UnitTools[0]->Enabled);
    SaveShot("2-berlin-selected.png");
}

TEST_F(StrategyScreenTest, PointingAtATagShowsTheDetailPanel) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    ClickArea(*Capital());
    TStrategyScreen& screen = Screen();
    ASSERT_TRUE(screen.UnitTags[0]->Visible);
    const TPoint tag = Middle(screen.UnitTags[0]);
    MoveTo(tag.X, tag.Y);
    Frames(2);
    EXPECT_TRUE(screen.UnitDetailPanel->Visible);
    platform.Advance(600);
    Frames(1);
    EXPECT_EQ(screen.UnitDetailPanel->Alpha, 255);
    SaveShot("3-unit-detail.png");
    MoveTo(400, 300);
    Frames(1);
    EXPECT_FALSE(screen.UnitDetailPanel->Visible);
}

TEST_F(StrategyScreenTest, SelectAllTogglesTheOwnUnitsAndCancelDropsThem) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TArea* berlin = Capital();
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    const auto own = [&] {
        std::vector<TButai*> units;
        for (TButai* u : berlin->Slots[0]->Units)
            if (u->Camp == PlayerCamp && u->State != kStateProducing && u->State != kStateModifying)
                units.push_back(u);
        return units;
    };
    ASSERT_FALSE(own().empty());
    Key('A');
    for (TButai* u : own()) EXPECT_EQ(u->CheckMark, 1);
    EXPECT_EQ(screen.SelectedCount, static_cast<int>(own().size()));
    Key('A');
    for (TButai* u : own()) EXPECT_EQ(u->CheckMark, 0);
    // A tag click selects one unit; the right click withdraws the selection.
    ClickSprite(screen.UnitTags[0]);
    EXPECT_EQ(screen.ListedUnit(0)->CheckMark, 1);
    Click(400, 300, MouseButton::Right);
    EXPECT_EQ(screen.ListedUnit(0)->CheckMark, 0);
    // Showing another area clears the selection of the last one.
    ClickSprite(screen.UnitTags[0]);
    TButai* picked = screen.ListedUnit(0);
    ASSERT_EQ(picked->CheckMark, 1);
    for (int a = kTheatreFirstArea; a < AreaCount; ++a) {
        TArea* other = Slg()->World.AreaAt(a);
        if (other == berlin || other->Rec->MapX < 0) continue;
        ClickArea(*other);
        break;
    }
    EXPECT_NE(screen.ShownArea, berlin);
    EXPECT_EQ(picked->CheckMark, 0);
}

TEST_F(StrategyScreenTest, AUnitIsOrderedToAReachableAreaAndNotToAnUnreachableOne) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(4));
    TArea* berlin = Capital();
    ClickArea(*berlin);
    TStrategyScreen& screen = Screen();
    // A land unit of the player's on a tag.
    int tag = -1;
    for (int i = 0; i < kUnitTagCount && tag < 0; ++i) {
        const TButai* u = screen.ListedUnit(screen.UnitTags[static_cast<size_t>(i)]->Tag - 0x30000);
        if (screen.UnitTags[static_cast<size_t>(i)]->Visible && u != nullptr &&
            u->Camp == PlayerCamp && u->Arms != nullptr && u->Arms->Category == kCategoryLand &&
            u->State == kStateStandby)
            tag = i;
    }
    ASSERT_GE(tag, 0);
    TButai* unit = screen.ListedUnit(screen.UnitTags[static_cast<size_t>(tag)]->Tag - 0x30000);
    ClickSprite(screen.UnitTags[static_cast<size_t>(tag)]);
    ASSERT_EQ(unit->CheckMark, 1);
    EXPECT_TRUE(screen.RangeOverlay->Visible);
    int reachable = -1, unreachable = -1;
    for (int a = kTheatreFirstArea; a < AreaCount; ++a) {
        const TArea* area = Slg()->World.AreaAt(a);
        if (area == berlin || area->Rec->MapX < 0) continue;
        if (screen.Reachable(a) && reachable < 0) reachable = a;
        if (!screen.Reachable(a) && unreachable < 0 && IsLandArea(*area)) unreachable = a;
    }
    ASSERT_GE(reachable, 0);
    ASSERT_GE(unreachable, 0);
    SaveShot("4-move-range.png");
    // An unreachable area gives no order (and the selection stays).
    ClickArea(*Slg()->World.AreaAt(unreachable));
    EXPECT_EQ(unit->DestArea, -1);
    EXPECT_EQ(unit->State, kStateStandby);
    EXPECT_EQ(unit->CheckMark, 1);
    // A reachable one does, through the movement rules.
    ClickArea(*Slg()->World.AreaAt(reachable));
    EXPECT_EQ(unit->DestArea, reachable);
    EXPECT_EQ(unit->State, kStateOrdered);
    EXPECT_EQ(FinalRouteArea(*unit), reachable);
    EXPECT_TRUE(screen.RouteLayer->Visible);
    EXPECT_EQ(screen.LastTarget, reachable + 1);
    SaveShot("5-move-order.png");
    // Clicking the same area again closes the order.
    ClickArea(*Slg()->World.AreaAt(reachable));
    EXPECT_EQ(unit->CheckMark, 0);
    EXPECT_EQ(unit->DestArea, reachable);
    // A right click on its tag withdraws it.
    ClickArea(*berlin);
    for (int i = 0; i < kUnitTagCount; ++i) {
        if (screen.ListedUnit(screen.UnitTags[static_cast<size_t>(i)]->Tag - 0x30000) != unit)
            continue;
        ClickSprite(screen.UnitTags[static_cast<size_t>(i)], MouseButton::Right);
        break;
    }
    EXPECT_EQ(unit->State, kStateStandby);
    EXPECT_EQ(unit->DestArea, -1);
}

}  // namespace

namespace {

// While the computer plans, the map gives way to the mini map with the area it
// considers filled in its owner's colour; afterwards the map is back.
TEST_F(StrategyScreenTest, ThePlanningViewShowsTheMiniMapWithTheConsideredArea) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TArea* berlin = Capital();
    ASSERT_NE(berlin, nullptr);
    TStrategyScreen& screen = Screen();
    const TABitmap before = *screen.MiniMapOverlay->Picture;
    ASSERT_FALSE(before.Empty());
    screen.ShowPlanningArea(berlin->Index);
    const TABitmap& shown = *screen.MiniMapOverlay->Picture;
    EXPECT_TRUE(screen.MiniMapOverlay->Visible);
    EXPECT_FALSE(screen.MapSprite->Visible);
    ASSERT_EQ(shown.Width(), before.Width());
    ASSERT_EQ(shown.Height(), before.Height());
    const TAreaRec& rec = *berlin->Rec;
    EXPECT_EQ(shown.Pixel(rec.MapX2 + 1, rec.MapY2 + 1) & 0xFFFFFF,
              ColorFromRgbValue(static_cast<uint32_t>(berlin->Owner->Rec->Colour)) & 0xFFFFFF);
    screen.ShowPlanningArea(-1);
    EXPECT_FALSE(screen.MiniMapOverlay->Visible);
    EXPECT_TRUE(screen.MapSprite->Visible);
}

// One area after the other, the view is painted over the one before: it must be the
// picture a fresh view of the same area gets.
TEST_F(StrategyScreenTest, ThePlanningViewOfTheNextAreaIsTheFreshViewOfIt) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    std::vector<int> areas;  // theatre areas of different owners, long and short names
    const TCamp* last_owner = nullptr;
    for (int i = kTheatreFirstArea; i < AreaCount && areas.size() < 6; ++i) {
        const TArea* area = Slg()->World.AreaAt(i);
        if (area == nullptr || area->Owner == last_owner) continue;
        areas.push_back(i);
        last_owner = area->Owner;
    }
    ASSERT_GE(areas.size(), 3u);
    for (size_t n = 1; n < areas.size(); ++n) {
        screen.ShowPlanningArea(areas[n - 1]);
        screen.ShowPlanningArea(areas[n]);
        const TABitmap painted_over = *screen.MiniMapOverlay->Picture;
        screen.ShowPlanningArea(-1);
        screen.ShowPlanningArea(areas[n]);
        const TABitmap& fresh = *screen.MiniMapOverlay->Picture;
        ASSERT_EQ(painted_over.Width(), fresh.Width());
        ASSERT_EQ(painted_over.Height(), fresh.Height());
        for (int y = 0; y < fresh.Height(); ++y)
            for (int x = 0; x < fresh.Width(); ++x)
                ASSERT_EQ(painted_over.Pixel(x, y), fresh.Pixel(x, y))
                    << "area " << areas[n] << " after " << areas[n - 1] << " at " << x << "," << y;
    }
}

}  // namespace
