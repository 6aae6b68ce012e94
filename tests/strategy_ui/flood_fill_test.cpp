// The surface fill and the surface labels on small hand-made index maps.
#include "strategy_ui/flood_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kRed = MakePixel(200, 0, 0);

// '.' is area inside (0x010101), '#' a border, 'x' another colour that is not inside.
TABitmap Picture(const std::vector<std::string>& rows) {
    TABitmap p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            p.SetPixel(x, y, c == '.' ? kAreaSurfaceColour : c == '#' ? 0 : MakePixel(9, 9, 9));
        }
    return p;
}

std::vector<std::string> Rows(const TABitmap& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.Height(); ++y) {
        std::string row;
        for (int x = 0; x < p.Width(); ++x) {
            const uint32_t c = p.Pixel(x, y) & kColourBits;
            row += c == kAreaSurfaceColour     ? '.'
                   : c == (kRed & kColourBits) ? 'R'
                   : c == 0                    ? '#'
                                               : 'x';
        }
        rows.push_back(row);
    }
    return rows;
}

// Four surfaces: A at the top-left corner; B, which winds from the top edge down to
// the bottom and out to the right edge; C at the bottom-right, touching B only
// diagonally (at (6, 2) and (7, 3)); D at the bottom-left corner.
const std::vector<std::string> kMap = {
    "..#.....", ".##.###.", "..#.#..#", "###.#.#.", "..#...#.",
};

TEST(FloodFill, FillsTheFourConnectedSurfaceUpToThePictureEdges) {
    TABitmap p = Picture(kMap);
    EXPECT_EQ(FloodFillSurface(p, 4, 0, kRed), 15);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{
                           "..#RRRRR",
                           ".##R###R",
                           "..#R#RR#",
                           "###R#R#.",
                           "..#RRR#.",
                       }));
}

TEST(FloodFill, FillsNothingOffASurfaceOrOutsideThePicture) {
    const TABitmap original = Picture(kMap);
    TABitmap p = original;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {-1, 0}, {8, 0}, {0, 5}, {0, -1}}) {
        EXPECT_EQ(FloodFillSurface(p, x, y, kRed), 0) << x << "," << y;
    }
    // Filling with the surface colour itself changes nothing (and ends).
    EXPECT_EQ(FloodFillSurface(p, 0, 0, kAreaSurfaceColour), 0);
    EXPECT_EQ(Rows(p), Rows(original));
}

TEST(FloodFill, KeepsTheTransparencyByte) {
    TABitmap p(3, 1);
    p.Fill(kAreaSurfaceColour | 0x7F000000u);
    FloodFillSurface(p, 1, 0, kRed);
    EXPECT_EQ(p.Pixel(2, 0), (kRed & kColourBits) | 0x7F000000u);
}

TEST(SurfaceLabels, NumbersEverySurfaceAndAgreesWithTheFill) {
    const TABitmap original = Picture(kMap);
    TSurfaceLabels labels;
    labels.Build(original);
    // Numbered in the order their first pixel is met, row by row.
    EXPECT_EQ(labels.SurfaceCount(), 4);
    EXPECT_EQ(labels.SurfaceAt(1, 2), 0);
    EXPECT_EQ(labels.SurfaceAt(6, 2), 1);
    EXPECT_EQ(labels.SurfaceAt(7, 3), 2);
    EXPECT_EQ(labels.SurfaceAt(1, 4), 3);
    EXPECT_EQ(labels.SurfaceAt(2, 0), -1);
    EXPECT_EQ(labels.SurfaceAt(-1, 0), -1);
    // Every surface's pixels are exactly what a fill at one of them reaches.
    for (int s = 0; s < labels.SurfaceCount(); ++s) {
        int sx = -1, sy = -1, count = 0;
        for (const TSurfaceSpan& span : labels.Spans()) {
            if (span.Surface != s) continue;
            if (sx < 0) sx = span.X0, sy = span.Y;
            count += span.X1 - span.X0;
        }
        TABitmap p = original;
        EXPECT_EQ(FloodFillSurface(p, sx, sy, kRed), count) << s;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                EXPECT_EQ((p.Pixel(x, y) & kColourBits) == (kRed & kColourBits),
                          labels.SurfaceAt(x, y) == s)
                    << x << "," << y;
    }
}

TEST(SurfaceLabels, RunsThatMeetFurtherDownAreOneSurface) {
    // A comb whose teeth join in the third row, a hook along the top, a U whose arms
    // join only in the last row, and two small surfaces after them.
    const TABitmap original = Picture({
        ".#.#.#......",
        ".#.#.#.####.",
        "......#.#..#",
        "#####.#.##.#",
        "..#..##....#",
    });
    TSurfaceLabels labels;
    labels.Build(original);
    ASSERT_EQ(labels.SurfaceCount(), 5);
    for (const auto& [x, y, surface] : std::vector<std::tuple<int, int, int>>{{0, 0, 0},
                                                                              {2, 0, 0},
                                                                              {4, 0, 0},
                                                                              {5, 3, 0},
                                                                              {6, 0, 1},
                                                                              {11, 1, 1},
                                                                              {7, 2, 2},
                                                                              {9, 2, 2},
                                                                              {10, 3, 2},
                                                                              {8, 4, 2},
                                                                              {1, 4, 3},
                                                                              {4, 4, 4},
                                                                              {2, 4, -1}})
        EXPECT_EQ(labels.SurfaceAt(x, y), surface) << x << "," << y;
    // Each surface is what a fill from its first pixel reaches.
    for (int s = 0; s < labels.SurfaceCount(); ++s) {
        const auto first =
            std::find_if(labels.Spans().begin(), labels.Spans().end(),
                         [s](const TSurfaceSpan& span) { return span.Surface == s; });
        ASSERT_NE(first, labels.Spans().end());
        TABitmap p = original;
        FloodFillSurface(p, first->X0, first->Y, kRed);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                EXPECT_EQ((p.Pixel(x, y) & kColourBits) == (kRed & kColourBits),
                          labels.SurfaceAt(x, y) == s)
                    << s << " at " << x << "," << y;
    }
}

// Gathered fills give what the same fills one after the other give: the first fill
// to reach a surface wins, a fill with the surface colour leaves it open for a later
// one, and fills off the surfaces or outside the picture do nothing.
TEST(SurfaceFills, PaintWhatTheFillsInTurnPaint) {
    constexpr uint32_t kBlue = MakePixel(0, 0, 200), kWhite = MakePixel(255, 255, 255);
    struct TFillAt {
        int X, Y;
        uint32_t Colour;
    };
    const std::vector<std::vector<TFillAt>> series = {
        {{0, 0, kRed}, {4, 0, kBlue}, {7, 4, kWhite}, {0, 4, kRed}},
        {{4, 0, kRed}, {3, 4, kBlue}, {6, 2, kWhite}},
        {{0, 0, kAreaSurfaceColour}, {1, 0, kBlue}, {0, 0, kRed}},
        {{2, 0, kRed}, {-1, 3, kBlue}, {8, 0, kBlue}, {7, 3, kBlue | 0xFF000000u}},
        {},
    };
    TABitmap original = Picture(kMap);
    original.SetPixel(7, 4, kAreaSurfaceColour | 0x5A000000u);
    TSurfaceLabels labels;
    labels.Build(original);
    for (size_t n = 0; n < series.size(); ++n) {
        TABitmap one_by_one = original;
        TSurfaceFills fills(labels);
        for (const TFillAt& f : series[n]) {
            FloodFillSurface(one_by_one, f.X, f.Y, f.Colour);
            fills.Fill(f.X, f.Y, f.Colour);
        }
        TABitmap gathered = original;
        fills.Apply(gathered);
        for (int y = 0; y < original.Height(); ++y)
            for (int x = 0; x < original.Width(); ++x)
                ASSERT_EQ(gathered.Pixel(x, y), one_by_one.Pixel(x, y))
                    << "series " << n << " at " << x << "," << y;
    }
}

// Painting one set of fills over the picture of the one before gives the picture a
// fresh copy would get, also where a surface goes back to unfilled and where other
// drawing covered the rows from the given one down.
TEST(SurfaceFills, PaintedOverThePreviousOnesGiveAFreshPicture) {
    const uint32_t kBlue = MakePixel(0, 0, 200);
    TABitmap plain = Picture(kMap);
    plain.SetPixel(7, 4, kAreaSurfaceColour | 0x5A000000u);
    TSurfaceLabels labels;
    labels.Build(plain);
    using TFillList = std::vector<std::pair<int, uint32_t>>;  // surface's first point, colour
    const std::vector<std::pair<int, int>> points = {{0, 0}, {4, 0}, {7, 3}, {0, 4}};
    const std::vector<TFillList> views = {
        {{0, kRed}, {1, kBlue}, {2, kRed}},
        {{0, kRed}, {1, kRed}, {3, kBlue}},  // one kept, one changed, one new, one gone
        {},                                  // all gone
        {{2, kBlue}, {3, kRed}},
    };
    std::vector<TSurfaceFills> shown;  // the views painted so far
    TABitmap picture = plain;
    for (size_t n = 0; n < views.size(); ++n) {
        TSurfaceFills fills(labels);
        for (auto [point, colour] : views[n])
            fills.Fill(points[point].first, points[point].second, colour);
        TABitmap fresh = plain;
        fills.Apply(fresh);
        if (!shown.empty()) {
            fills.ApplyOver(picture, shown.back(), plain, 4);
        } else {
            fills.Apply(picture);
        }
        for (int y = 0; y < plain.Height(); ++y)
            for (int x = 0; x < plain.Width(); ++x)
                ASSERT_EQ(picture.Pixel(x, y), fresh.Pixel(x, y))
                    << "view " << n << " at " << x << "," << y;
        // Something else draws on the last row before the next view.
        picture.FillRect(0, 4, 8, 1, MakePixel(7, 7, 7));
        shown.push_back(fills);
    }
}

TEST(FloodFill, HandlesAWholePictureSurfaceWithoutRecursion) {
    TABitmap p(2000, 1200);
    p.Fill(kAreaSurfaceColour);
    // A comb of borders makes a long snake of spans.
    for (int x = 1; x < 2000; x += 2)
        for (int y = (x / 2) % 2 == 0 ? 0 : 1; y < ((x / 2) % 2 == 0 ? 1199 : 1200); ++y)
            p.SetPixel(x, y, 0);
    // Every even column, joined through the gaps of the 1000 border columns.
    EXPECT_EQ(FloodFillSurface(p, 0, 0, kRed), 1000 * 1200 + 1000);
}

}  // namespace
