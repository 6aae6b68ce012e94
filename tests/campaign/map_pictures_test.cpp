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

constexpr uint32_t kRgbMask = 0xFFFFFF;
constexpr uint32_t kInside = 0x010101;

bool Inside(const TABitmap& pic, int x, int y) {
    return pic.Contains(x, y) && (pic.Pixel(x, y) & kRgbMask) == kInside;
}

int ClickValue(const TABitmap& click, int x, int y) {
    const uint32_t p = click.Pixel(x, y);
    return PixelRed(p) + 256 * PixelGreen(p) + 65536 * PixelBlue(p);
}

// The 8-connected inside surface around a point (the strictest reading of a fill).
std::vector<std::pair<int, int>> Region(const TABitmap& pic, int x, int y) {
    std::vector<std::pair<int, int>> out;
    if (!Inside(pic, x, y)) return out;
    std::vector<uint8_t> seen(static_cast<size_t>(pic.Width()) * pic.Height(), 0);
    std::deque<std::pair<int, int>> queue{{x, y}};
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
    return out;
}

class CampaignMap : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!ReadStageFile("Text", "AreaInfo.dat")) return;
        TStageWorldSource source;
        auto data = std::make_unique<TWorldData>();
        loaded_ = !LoadWorldData(source, *data);
        if (loaded_) CommitWorldTables(*data);
        map_ = StagePicture("KWA_Map.bmp");
        index_ = StagePicture("KWA_Map_i.bmp");
        click_ = StagePicture("KWA_Map_C.png");
        mini_ = StagePicture("KWA_MapMini_ol.bmp");
    }
    void SetUp() override {
        if (!ReadStageFile("Text", "AreaInfo.dat")) GTEST_SKIP() << "the campaign is not staged";
        ASSERT_TRUE(loaded_);
        ASSERT_FALSE(index_.Empty());
    }
    static std::string NameOf(int area) { return SjisToUtf8(AreaTable[area].Name.Str()); }
    static bool loaded_;
    static TABitmap map_, index_, click_, mini_;
};
bool CampaignMap::loaded_ = false;
TABitmap CampaignMap::map_, CampaignMap::index_, CampaignMap::click_, CampaignMap::mini_;

TEST_F(CampaignMap, PicturesShareOneSizeLargerThanTheViewport) {
    EXPECT_EQ(map_.Width(), index_.Width());
    EXPECT_EQ(map_.Height(), index_.Height());
    EXPECT_EQ(click_.Width(), index_.Width());
    EXPECT_EQ(click_.Height(), index_.Height());
    EXPECT_GE(map_.Width(), 768);
    EXPECT_GE(map_.Height(), 600);
    EXPECT_EQ(mini_.Width(), 768);
    EXPECT_EQ(mini_.Height(), 535);
}

TEST_F(CampaignMap, EveryRegionHoldsOnlyItsOwnAreaAndItsClickValue) {
    std::vector<int> owner(static_cast<size_t>(index_.Width()) * index_.Height(), -1);
    for (int a = 1; a < AreaCount; ++a) {
        const int x = AreaTable[a].MapX, y = AreaTable[a].MapY;
        ASSERT_TRUE(Inside(index_, x, y)) << NameOf(a) << " paints outside an area";
        EXPECT_EQ(ClickValue(click_, x, y) / 16, a + 1) << NameOf(a);
        for (auto [px, py] : Region(index_, x, y)) {
            int& o = owner[static_cast<size_t>(py) * index_.Width() + px];
            ASSERT_TRUE(o == -1 || o == a) << NameOf(a) << " touches " << NameOf(o);
            o = a;
            ASSERT_EQ(ClickValue(click_, px, py) / 16, a + 1)
                << NameOf(a) << " at " << px << "," << py;
        }
    }
}

TEST_F(CampaignMap, FixedSecondFillPointsFillNothingWrong) {
    const struct {
        int area, x, y;
    } points[] = {{86, 1627, 42}, {138, 735, 422}, {124, 442, 594}, {169, 1578, 595}};
    for (const auto& p : points) {
        if (!Inside(index_, p.x, p.y)) continue;
        EXPECT_EQ(ClickValue(click_, p.x, p.y) / 16, p.area + 1) << "the fill of area " << p.area;
    }
}

TEST_F(CampaignMap, MiniMapPointsAreInsideTheirRegions) {
    for (int a = 79; a < AreaCount; ++a) {
        const int x = AreaTable[a].MapX2, y = AreaTable[a].MapY2;
        EXPECT_TRUE(Inside(mini_, x, y) && Inside(mini_, x + 1, y + 1)) << NameOf(a);
    }
    // Two areas never share one mini map region.
    for (int a = 79; a < AreaCount; ++a) {
        auto region = Region(mini_, AreaTable[a].MapX2, AreaTable[a].MapY2);
        for (int b = 79; b < AreaCount; ++b) {
            if (b == a) continue;
            for (auto [px, py] : region) {
                ASSERT_FALSE(px == AreaTable[b].MapX2 && py == AreaTable[b].MapY2)
                    << NameOf(a) << " / " << NameOf(b);
            }
        }
    }
}

TEST_F(CampaignMap, TheMapHasNoKeyColourAndEveryAreaAHighlight) {
    for (int y = 0; y < map_.Height(); ++y) {
        for (int x = 0; x < map_.Width(); ++x) ASSERT_NE(map_.Pixel(x, y) & kRgbMask, 0x00FF00u);
    }
    for (int a = 1; a < AreaCount; ++a) {
        char name[32], mask[32];
        std::snprintf(name, sizeof name, "mask%03d.jpg", a);
        std::snprintf(mask, sizeof mask, "mask%03d_m.jpg", a);
        const TABitmap picture = StagePicture(name), shape = StagePicture(mask);
        ASSERT_FALSE(picture.Empty()) << name;
        EXPECT_EQ(picture.Width(), shape.Width()) << mask;
        EXPECT_EQ(picture.Height(), shape.Height()) << mask;
    }
    EXPECT_FALSE(StagePicture("tile01.png").Empty());
    EXPECT_FALSE(StagePicture("tile02.png").Empty());
}

TEST_F(CampaignMap, PortMarksAndArrowsLieOnTheMap) {
    for (int a = 79; a < AreaCount; ++a) {
        const TAreaRec& rec = AreaTable[a];
        if (rec.AreaParam7 != -1) {
            EXPECT_TRUE(index_.Contains(rec.AreaParam7 + 8, rec.AreaParam8 + 8)) << NameOf(a);
        }
        for (int k = 0; k < rec.NeighbourCount; ++k) {
            EXPECT_TRUE(index_.Contains(rec.Arrows[k].ArrowX + 16, rec.Arrows[k].ArrowY + 16))
                << NameOf(a);
            EXPECT_GE(rec.Arrows[k].ArrowPic, 1);
            EXPECT_LE(rec.Arrows[k].ArrowPic, 9);
        }
    }
}

}  // namespace
