// The map pictures agree with the area data: paint points inside their own regions,
// regions that never touch, the click map naming each area, the mini map points.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "media/sjis.h"
#include "tests/campaign/campaign_stage.h"
#include "world/tables.h"
#include "world/world_loader.h"

namespace {

// Loads the staged area data into the global tables and compares it with the staged pictures,
// pixel by pixel or by header size. A pixel belongs to an area's surface when its colour is
// 0x010101, whatever its top byte holds. Region collects the connected surface around an area's
// point, and an owner array notes which area claimed each pixel, so two areas that share or touch
// a surface show up as a second claim. The tables must be committed by SetUp before a test reads
// an area.
constexpr uint32_t kRgbMask = 0xFFFFFF;
constexpr uint32_t kInside = 0x010101;

// The bounds test comes first, so a fill may probe neighbours beyond the picture's edge.
bool Inside(const TABitmap& pic, int x, int y) {
    return pic.Contains(x, y) && (pic.Pixel(x, y) & kRgbMask) == kInside;
}

// Red is the lowest byte. The tests divide by 16, so area a owns the values from 16 * (a + 1) to
// 16 * (a + 1) + 15: for area 86 that is 1392 to 1407, and 1392 is red 112, green 5. The point
// must lie within the picture.
int ClickValue(const TABitmap& click, int x, int y) {
    const uint32_t p = click.Pixel(x, y);
    return PixelRed(p) + 256 * PixelGreen(p) + 65536 * PixelBlue(p);
}

// The 8-connected inside surface around a point (the strictest reading of a fill).
std::vector<std::pair<int, int>> Region(const TABitmap& pic, int x, int y) {
    std::vector<std::pair<int, int>> out;
    // A start off the surface gives an empty list, so callers assert the point first or their loop
    // would check nothing.
    if (!Inside(pic, x, y)) return out;
    // One work buffer for all calls; only the pixels visited are cleared afterwards.
    static std::vector<uint8_t> seen;
    // The buffer is all zeros between calls, which is why it can serve pictures of different
    // widths. resize clears only what it adds, so leaving a mark behind would spoil a later fill.
    seen.resize(static_cast<size_t>(pic.Width()) * pic.Height(), 0);
    std::deque<std::pair<int, int>> queue{{x, y}};
    // Pixels are marked when queued, not when taken out, so none is queued twice.
    seen[static_cast<size_t>(y) * pic.Width() + x] = 1;
    while (!queue.empty()) {
        auto [px, py] = queue.front();
        queue.pop_front();
        out.emplace_back(px, py);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = px + dx, ny = py + dy;
                if (!Inside(pic, nx, ny)) continue;
                uint8_t& s = seen[static_cast<size_t>(ny) * pic.Width() + nx];
                if (s) continue;
                s = 1;
                queue.emplace_back(nx, ny);
            }
        }
    }
    for (auto [px, py] : out) seen[static_cast<size_t>(py) * pic.Width() + px] = 0;
    return out;
}

// Each test loads the area tables and only the pictures it looks at.
class CampaignMap : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ReadStageFile("Text", "AreaInfo.dat")) GTEST_SKIP() << "the campaign is not staged";
        TStageWorldSource source;
        auto data = std::make_unique<TWorldData>();
        // A true result means the load failed; the global tables are replaced only after success.
        ASSERT_FALSE(LoadWorldData(source, *data));
        CommitWorldTables(*data);
    }
    static std::string NameOf(int area) { return SjisToUtf8(AreaTable[area].Name.Str()); }
};

TEST_F(CampaignMap, PicturesShareOneSizeLargerThanTheViewport) {
    const auto map = StagePictureSize("KWA_Map.bmp");
    // Needed before the comparisons: two missing files would both give nothing and count as equal.
    ASSERT_TRUE(map);
    EXPECT_EQ(StagePictureSize("KWA_Map_i.bmp"), map);
    EXPECT_EQ(StagePictureSize("KWA_Map_C.png"), map);
    EXPECT_GE(map->first, 768);
    EXPECT_GE(map->second, 600);
    EXPECT_EQ(StagePictureSize("KWA_MapMini_ol.bmp"), std::make_pair(768, 535));
    // Port marks and arrows lie on the map.
    for (int a = 79; a < AreaCount; ++a) {
        const TAreaRec& rec = AreaTable[a];
        if (rec.AreaParam7 != -1) {
            // The point tested is 8 pixels right of and below the stored one, so stored values
            // down to -8 pass. The arrows use 16 in the same way.
            EXPECT_TRUE(rec.AreaParam7 + 8 >= 0 && rec.AreaParam7 + 8 < map->first &&
                        rec.AreaParam8 + 8 >= 0 && rec.AreaParam8 + 8 < map->second)
                << NameOf(a);
        }
        for (int k = 0; k < rec.NeighbourCount; ++k) {
            const TAreaArrow& arrow = rec.Arrows[k];
            EXPECT_TRUE(arrow.ArrowX + 16 >= 0 && arrow.ArrowX + 16 < map->first &&
                        arrow.ArrowY + 16 >= 0 && arrow.ArrowY + 16 < map->second)
                << NameOf(a);
            EXPECT_GE(arrow.ArrowPic, 1);
            EXPECT_LE(arrow.ArrowPic, 9);
        }
    }
}

TEST_F(CampaignMap, EveryRegionHoldsOnlyItsOwnAreaAndItsClickValue) {
    const TABitmap index = StagePicture("KWA_Map_i.bmp"), click = StagePicture("KWA_Map_C.png");
    ASSERT_FALSE(index.Empty());
    ASSERT_FALSE(click.Empty());
    // One entry per pixel, -1 while unclaimed.
    std::vector<int> owner(static_cast<size_t>(index.Width()) * index.Height(), -1);
    for (int a = 1; a < AreaCount; ++a) {
        const int x = AreaTable[a].MapX, y = AreaTable[a].MapY;
        ASSERT_TRUE(Inside(index, x, y)) << NameOf(a) << " paints outside an area";
        for (auto [px, py] : Region(index, x, y)) {
            int& o = owner[static_cast<size_t>(py) * index.Width() + px];
            // The text is built only on failure, when o is another area's number, so -1 does not
            // index the table.
            ASSERT_TRUE(o == -1 || o == a) << NameOf(a) << " touches " << NameOf(o);
            o = a;
            ASSERT_EQ(ClickValue(click, px, py) / 16, a + 1)
                << NameOf(a) << " at " << px << "," << py;
        }
    }
    // The fixed second fills of the map colouring find no other area's region.
    const struct {
        int area, x, y;
    } points[] = {{86, 1627, 42}, {138, 735, 422}, {124, 442, 594}, {169, 1578, 595}};
    for (const auto& p : points) {
        // A point off every surface is accepted; one that hits a surface must carry the click
        // value of the area listed with it.
        if (Inside(index, p.x, p.y)) {
            EXPECT_EQ(ClickValue(click, p.x, p.y) / 16, p.area + 1) << p.area;
        }
    }
}

TEST_F(CampaignMap, MiniMapPointsAreInsideTheirRegions) {
    const TABitmap mini = StagePicture("KWA_MapMini_ol.bmp");
    ASSERT_FALSE(mini.Empty());
    std::vector<int> owner(static_cast<size_t>(mini.Width()) * mini.Height(), -1);
    for (int a = 79; a < AreaCount; ++a) {
        const int x = AreaTable[a].MapX2, y = AreaTable[a].MapY2;
        // Tests the point and its diagonal neighbour. Fills are 8-connected, so both belong to the
        // same region.
        ASSERT_TRUE(Inside(mini, x, y) && Inside(mini, x + 1, y + 1)) << NameOf(a);
        for (auto [px, py] : Region(mini, x, y)) {
            int& o = owner[static_cast<size_t>(py) * mini.Width() + px];
            ASSERT_TRUE(o == -1 || o == a)
                << NameOf(a) << " shares its mini map region with " << NameOf(o);
            o = a;
        }
    }
}

TEST_F(CampaignMap, TheMapHasNoKeyColourAndEveryAreaAHighlight) {
    const TABitmap map = StagePicture("KWA_Map.bmp");
    ASSERT_FALSE(map.Empty());
    for (int y = 0; y < map.Height(); ++y) {
        // A single pure green pixel fails, and the assertion stops there instead of reporting each
        // one.
        for (int x = 0; x < map.Width(); ++x) ASSERT_NE(map.Pixel(x, y) & kRgbMask, 0x00FF00u);
    }
    for (int a = 1; a < AreaCount; ++a) {
        char name[32], mask[32];
        // Numbers are padded to three digits: area 7 needs mask007.jpg and mask007_m.jpg.
        std::snprintf(name, sizeof name, "mask%03d.jpg", a);
        std::snprintf(mask, sizeof mask, "mask%03d_m.jpg", a);
        const auto picture = StagePictureSize(name);
        // Asserted first, since a missing pair would otherwise compare as equal.
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(StagePictureSize(mask), picture) << mask;
    }
    EXPECT_EQ(StagePictureSize("tile01.png"), std::make_pair(8, 8));
    EXPECT_EQ(StagePictureSize("tile02.png"), std::make_pair(8, 8));
}

}  // namespace
