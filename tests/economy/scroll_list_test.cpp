// The scrolling list's arithmetic: First stays within the list, the slider follows it
// with rounding to the even neighbour, a drag sets First from the slider, and a list
// that fits its rows never scrolls (no position is computed from a zero range).
#include "economy/scroll_list.h"

#include <gtest/gtest.h>

namespace {

TScrollPosition List(int count, int rows = 12) {
    TScrollPosition pos;
    pos.Count = count;
    pos.Rows = rows;
    pos.Top = 100;
    pos.Bottom = 200;
    return pos;
}

TEST(ScrollList, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        long long num, den;
        int rounded;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {1, 3, 0}, {2, 3, 1}, {10, 5, 2}, {-5, 2, -2}, {3, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.num, c.den), c.rounded) << c.num;
}

TEST(ScrollList, FirstMovesByOneWithinTheListAndTheSliderFollows) {
    TScrollPosition pos = List(16);  // 4 positions below the top one
    EXPECT_FALSE(pos.Step(-1));
    EXPECT_EQ(pos.SliderY(), 100);
    EXPECT_TRUE(pos.Step(1));
    EXPECT_EQ(pos.SliderY(), 125);
    pos.First = 3;
    EXPECT_EQ(pos.SliderY(), 175);
    EXPECT_TRUE(pos.Step(1));
    EXPECT_FALSE(pos.Step(1));
    EXPECT_EQ(pos.First, 4);
    EXPECT_EQ(pos.SliderY(), 200);
}

TEST(ScrollList, ADragClampsTheSliderAndSetsFirst) {
    TScrollPosition pos = List(20);  // 8 positions below the top one
    EXPECT_EQ(pos.DragTo(50), 100);
    EXPECT_EQ(pos.First, 0);
    EXPECT_EQ(pos.DragTo(1000), 200);
    EXPECT_EQ(pos.First, 8);
    pos.DragTo(156);  // 8 × 56 / 100 = 4.48
    EXPECT_EQ(pos.First, 4);
    pos.DragTo(162);  // 4.96
    EXPECT_EQ(pos.First, 5);
}

TEST(ScrollList, AListThatFitsItsRowsNeverScrolls) {
    for (int count : {0, 5, 12}) {
        TScrollPosition pos = List(count);
        EXPECT_FALSE(pos.Step(1)) << count;
        EXPECT_EQ(pos.DragTo(180), 100) << count;
        EXPECT_EQ(pos.First, 0) << count;
        EXPECT_EQ(pos.SliderY(), 100) << count;
    }
}

}  // namespace
