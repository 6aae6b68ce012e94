// The strategy screen's keys and menus, and what its displays leave alone.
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

// The sprite click and the C key both lead to a child screen, and a right click must bring
// SlgState back to kSlgIdle each time; the E key is then pressed from that idle state.
TEST_F(StrategyScreenTest, MenuButtonAndKeysOpenTheirScreensOverTheMap) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    ClickSprite(Screen().MenuButton);
    Frames(2);
    ASSERT_EQ(form->CurMode->ModeName, "GameMenuMode");
    EXPECT_EQ(Slg()->SlgState, kSlgChild);
    Click(400, 300, MouseButton::Right);  // back to the game
    Frames(2);
    EXPECT_EQ(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    Key('C');
    Frames(2);
    ASSERT_EQ(form->CurMode->ModeName, "ConfigMode");
    Click(5, 5, MouseButton::Right);
    Frames(2);
    EXPECT_EQ(form->CurMode, Slg());
    EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    // E ends the Prepare phase through the phase button's rule.
    Key('E');
    // The mode's own flag and the button on the screen are checked separately, since the key must
    // change both.
    EXPECT_FALSE(Slg()->PhaseButtonEnabled);
    EXPECT_FALSE(Screen().PhaseButton->Enabled);
}

TEST_F(StrategyScreenTest, TheWayBackIsDrawnWithoutTouchingTheOrdersRouteTables) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(4));
    SaveShot("4-command-phase.png");
    TArea* berlin = Capital();
    TButai* plane = nullptr;
    for (TButai* u : berlin->Slots[0]->Units)
        if (u->Camp == PlayerCamp && u->Arms != nullptr && u->Arms->Category == kCategoryAir)
            plane = u;
    ASSERT_NE(plane, nullptr);
    // Out to an area where the plane has no airfield: it must come back.
    TArea* target = nullptr;
    // Takes the first area one land step from the capital that is open to the player but gives -1
    // for an airfield slot; the loop condition ends the search once target is set.
    for (int a = kTheatreFirstArea; a < AreaCount && target == nullptr; ++a) {
        TArea* area = Slg()->World.AreaAt(a);
        if (area != berlin && LandSteps(berlin->Index, a) == 1 &&
            AirfieldSlot(*area, *PlayerCamp) == -1 && !IsClosedTo(*area, *PlayerCamp))
            target = area;
    }
    ASSERT_NE(target, nullptr);
    ReserveMove(*plane, target->Index, 0, kMoveGo);
    ASSERT_EQ(plane->DestArea, target->Index);
    // The arrays are held by value, so later writes to an area's tables cannot reach the snapshot.
    struct TCache {
        uint8_t Valid;
        std::array<int32_t, kMaxAreas> Next, Cost;
    };
    std::vector<TCache> before;
    // Copied after ReserveMove, so changes made by giving the order do not count against
    // ShowRoute. Null areas are skipped here and in the comparison alike, which keeps before[i]
    // matched to its area.
    for (TArea* area : Slg()->World.AreaObjects)
        if (area != nullptr) before.push_back({area->RouteValid, area->RouteNext, area->RouteCost});
    Screen().ShowRoute(plane);
    EXPECT_TRUE(Screen().RouteLayer->Visible);
    size_t i = 0;
    for (TArea* area : Slg()->World.AreaObjects) {
        if (area == nullptr) continue;
        EXPECT_EQ(area->RouteValid, before[i].Valid) << area->Index;
        EXPECT_EQ(area->RouteNext, before[i].Next) << area->Index;
        EXPECT_EQ(area->RouteCost, before[i].Cost) << area->Index;
        ++i;
    }
    // The inverted arrows of the way back were drawn into the layer.
    const TABitmap& layer = *Screen().RouteLayer->Picture;
    // Transparency 255 counts as untouched; more than 32 * 16 = 512 other pixels are needed for
    // the route to count as drawn.
    const auto drawn = std::count_if(layer.Data(), layer.Data() + layer.Width() * layer.Height(),
                                     [](uint32_t p) { return PixelTransparency(p) != 255; });
    EXPECT_GT(drawn, 32 * 16);
}

}  // namespace
