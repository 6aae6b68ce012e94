// The gallery as the demo's art draws it: the page arrows let the background show
// through their keyed corners, and no button covers the labels of the page strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_parts.h"
#include "frontend/config_file.h"
#include "frontend/gallery_mode.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"

namespace {

namespace fs = std::filesystem;

// The label colour of the gallery's page strip, with room for the picture's JPEG noise.
bool LabelInk(uint32_t p) {
    auto near = [](int a, int b) { return a - b < 28 && b - a < 28; };
    return near(PixelRed(p), 0xc4) && near(PixelGreen(p), 0xb2) && near(PixelBlue(p), 0x7e);
}

class GalleryArt : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path game = TARVEX_GAME_DIR;
        if (!fs::exists(game / "Graph.nsr")) GTEST_SKIP() << "no demo content built";
        // A folder of its own: ctest runs the tests of this file side by side.
        run_ = fs::path(TARVEX_BINARY_DIR) /
               ("gallery-art-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(run_);
        fs::create_directories(run_ / "Save");
        for (const fs::directory_entry& entry : fs::directory_iterator(game))
            if (entry.path().extension() == ".nsr")
                fs::copy_file(entry.path(), run_ / entry.path().filename());
        SetErrorLogFile("");
        SetPlatform(&platform_);
        TStartOptions options;
        options.GameDir = run_.string();
        InstallGameParts(options);
        form_ = std::make_unique<TMainForm>(options);
        auto* opener = new TMode(form_->RootMode);
        opener->State = 4;
        gallery_ = OpenGalleryScreen(opener);
        for (int i = 0; i < 3; ++i) {
            form_->FrameTick(nullptr, 0);
            form_->CollectGarbage();
        }
    }
    void TearDown() override {
        form_.reset();
        SetPlatform(nullptr);
        SetConfigFolder(".");
        if (!run_.empty()) fs::remove_all(run_);
    }
    const TABitmap& ScreenPicture() const { return form_->Screen->BackBuffer; }
    const TABitmap& Background() const { return *gallery_->BackgroundSprite->Picture; }

    THeadlessPlatform platform_;
    fs::path run_;
    std::unique_ptr<TMainForm> form_;
    TGalleryMode* gallery_ = nullptr;
};

}  // namespace

TEST_F(GalleryArt, TheBackgroundShowsThroughThePageArrowsCorners) {
    ASSERT_EQ(form_->CurMode, gallery_);
    for (const TButtonSprite* arrow : {gallery_->PrevButton, gallery_->NextButton}) {
        SCOPED_TRACE(arrow == gallery_->PrevButton ? "previous" : "next");
        ASSERT_TRUE(arrow->Visible);
        const TABitmap& picture = *arrow->Picture;
        const uint32_t key = picture.Pixel(0, 0) & 0xFFFFFF;  // the art keys its corners
        int keyed = 0, shown = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                if ((picture.Pixel(x, y) & 0xFFFFFF) != key) continue;
                ++keyed;
                const int sx = arrow->X + x, sy = arrow->Y + y;
                shown += (ScreenPicture().Pixel(sx, sy) & 0xFFFFFF) ==
                         (Background().Pixel(sx, sy) & 0xFFFFFF);
            }
        EXPECT_GT(keyed, 0);
        EXPECT_EQ(shown, keyed);
    }
}

TEST_F(GalleryArt, NoSpriteCoversTheLabelsOfThePageStrip) {
    ASSERT_EQ(form_->CurMode, gallery_);
    // "閲覧率" and "ページ" in the strip at the bottom of the background.
    int ink = 0, covered = 0, right_half = 0;
    for (int y = 548; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (!LabelInk(Background().Pixel(x, y))) continue;
            ++ink;
            right_half += x >= kScreenWidth / 2;
            covered +=
                (ScreenPicture().Pixel(x, y) & 0xFFFFFF) != (Background().Pixel(x, y) & 0xFFFFFF);
        }
    EXPECT_GT(ink, 100);
    EXPECT_GT(right_half, 0) << "the page label is where the page arrows are";
    EXPECT_EQ(covered, 0);
}
