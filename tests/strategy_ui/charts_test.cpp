// The arms and unit charts under the map: opening, sorting, paging, the slider, and
// the charts too short to scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

TEST_F(StrategyScreenTest, ArmsChartOpensSortsAndPages) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    ClickSprite(screen.ArmsChartButton);
    ASSERT_TRUE(screen.ChartShown());
    EXPECT_EQ(screen.ChartKind, 0);
    std::vector<int> named;
    for (int a = 0; a < ArmsCount; ++a)
        if (!ArmsTable[static_cast<size_t>(a)].Name.View().empty()) named.push_back(a);
    ASSERT_GT(named.size(), 8u);
    EXPECT_EQ(screen.ArmsChartList(), named);
    for (int r = 0; r < kChartRows; ++r)
        EXPECT_EQ(screen.ChartRowSprites[static_cast<size_t>(r)]->Visible, r < 7) << r;
    EXPECT_EQ(screen.ChartRowSprites[0]->Tag, named[0]);
    SaveShot("6-arms-chart.png");

    // Paging: the down button, then the wheel; the slider follows.
    ClickSprite(screen.ChartDown);
    EXPECT_EQ(screen.ChartTop, 1);
    EXPECT_EQ(screen.ChartRowSprites[0]->Tag, named[1]);
    EXPECT_GT(screen.ChartSlider->Y, screen.SliderTop);
    platform.PushMouse(TInputEvent::Kind::WheelDown, 300, 450);
    Frames(1);
    EXPECT_EQ(screen.ChartTop, 2);
    for (int i = 0; i < 3; ++i) ClickSprite(screen.ChartUp);
    EXPECT_EQ(screen.ChartTop, 0);
    EXPECT_EQ(screen.ChartSlider->Y, screen.SliderTop);
    // To the end: the last page stops with the last entry on row 7.
    for (size_t i = 0; i < named.size(); ++i) screen.ChartScroll(1);
    EXPECT_EQ(screen.ChartTop, static_cast<int>(named.size()) - 8);
    EXPECT_EQ(screen.ChartSlider->Y, screen.SliderBottom);

    // Sorting by a header: the kind column, then the boundary at x 44 (index order).
    screen.ChartHeaderClick(60);
    const std::vector<int>& list = screen.ArmsChartList();
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](int a, int b) {
        return ArmsTable[static_cast<size_t>(a)].Kind < ArmsTable[static_cast<size_t>(b)].Kind;
    }));
    screen.ChartHeaderClick(600);  // Attack[1], largest first
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](int a, int b) {
        return ArmsTable[static_cast<size_t>(a)].Attack[1] >
               ArmsTable[static_cast<size_t>(b)].Attack[1];
    }));
    screen.ChartHeaderClick(44);
    EXPECT_EQ(list, named);

    // The map scrolls 192 pixels further up while a chart is shown; closing it brings
    // the map's bottom back to the bar.
    screen.MapTop = -(screen.MapHeight() - 563 + 150);
    screen.ApplyMapScroll();
    Key('Z');
    EXPECT_FALSE(screen.ChartShown());
    EXPECT_FALSE(screen.ChartPanel->Visible);
    EXPECT_EQ(screen.MapTop, 600 - screen.MapHeight());
}

TEST_F(StrategyScreenTest, UnitChartListsThePlayersUnitsAndShowsTheirArea) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    Key('X');
    ASSERT_TRUE(screen.ChartShown());
    EXPECT_EQ(screen.ChartKind, 1);
    std::vector<TButai*> own;
    for (TButai* u : Slg()->World.AllButai)
        if (u->Camp == PlayerCamp) own.push_back(u);
    EXPECT_EQ(screen.UnitChartList(), own);
    SaveShot("7-unit-chart.png");
    // Sorted by area.
    screen.ChartHeaderClick(400);
    const std::vector<TButai*>& list = screen.UnitChartList();
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const TButai* a, const TButai* b) {
        return a->Area->Index < b->Area->Index;
    }));
    // A row shows its unit's area in the panels.
    ClickSprite(screen.ChartRowSprites[2]);
    EXPECT_EQ(screen.ShownArea, list[2]->Area);
    // While the chart is shown, pointing at a tag shows no details.
    ASSERT_TRUE(screen.UnitTags[0]->Visible);
    const TPoint tag = Middle(screen.UnitTags[0]);
    MoveTo(tag.X, tag.Y);
    Frames(1);
    EXPECT_FALSE(screen.UnitDetailPanel->Visible);
    Key('X');
    EXPECT_FALSE(screen.ChartShown());
}

TEST_F(StrategyScreenTest, ShortChartsDoNotScrollAndNineEntriesReachTheBottom) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    // A camp with few units as the player.
    TCamp* small = nullptr;
    for (TCamp* camp : Slg()->World.CampObjects) {
        if (camp == nullptr) continue;
        const auto n = std::count_if(Slg()->World.AllButai.begin(), Slg()->World.AllButai.end(),
                                     [camp](const TButai* u) { return u->Camp == camp; });
        if (n >= 1 && n <= 8) {
            small = camp;
            break;
        }
    }
    ASSERT_NE(small, nullptr);
    TCamp* player = PlayerCamp;
    PlayerCamp = small;
    screen.OpenChart(1);
    ASSERT_LE(screen.ChartLength(), 8);
    screen.ChartScroll(1);
    EXPECT_EQ(screen.ChartTop, 0);
    EXPECT_EQ(screen.ChartSlider->Y, screen.SliderTop);
    screen.SliderDragging = true;
    screen.DragSlider(screen.SliderBottom);
    screen.ReleaseSlider();
    EXPECT_EQ(screen.ChartTop, 0);
    EXPECT_EQ(screen.ChartSlider->Y, screen.SliderTop);
    screen.CloseChart();

    // Exactly nine: the slider dragged to the bottom stays there, one row down.
    TButai* first = nullptr;
    for (TButai* u : Slg()->World.AllButai)
        if (u->Camp == small) first = u;
    while (std::count_if(Slg()->World.AllButai.begin(), Slg()->World.AllButai.end(),
                         [small](const TButai* u) { return u->Camp == small; }) < 9)
        SetCamp(*NewUnit(*first->Base, first->ArmsIndex), small);
    screen.OpenChart(1);
    ASSERT_EQ(screen.ChartLength(), 9);
    // By the pointer: a press on the slider, a drag past the bottom, the release.
    const TPoint knob = Middle(screen.ChartSlider);
    MoveTo(knob.X, knob.Y);
    platform.PushMouse(TInputEvent::Kind::MouseDown, knob.X, knob.Y);
    Frames(1);
    EXPECT_TRUE(screen.SliderDragging);
    MoveTo(knob.X, knob.Y + 200);
    platform.PushMouse(TInputEvent::Kind::MouseUp, knob.X, knob.Y + 200);
    Frames(1);
    EXPECT_FALSE(screen.SliderDragging);
    EXPECT_EQ(screen.ChartTop, 1);
    EXPECT_EQ(screen.ChartSlider->Y, screen.SliderBottom);
    PlayerCamp = player;
}

}  // namespace
