// The compositor: what a frame draws, and that an unchanged screen draws nothing.

#include <gtest/gtest.h>

#include "tests/support/shell_fixture.h"

namespace {

// Solid-coloured sprites are added to a mode, a frame is run, and the window image is read back
// pixel by pixel, or the composes and presents are counted. The fixture switches AlwaysRedraw off,
// so a frame composes only when something has changed. Tests that alter screen fields directly
// therefore set Dirty themselves before the next frame.
class Compositor : public ShellTest {
  protected:
    Compositor() {
        mode = new TRecordingMode(form->RootMode);
        form->Screen->AlwaysRedraw = false;
    }
    uint32_t Shown(int x, int y) { return platform.WindowImage().Pixel(x, y); }
    TRecordingMode* mode = nullptr;
};

TEST_F(Compositor, AnUnchangedScreenComposesNothing) {
    mode->AddSpriteBitmap(Solid(10, 10, MakePixel(1, 2, 3)), 0, 0, 0, 255, false, true);
    Frame();
    const int presents = platform.PresentCount();
    const uint64_t composed = form->Screen->ComposeCount;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(platform.PresentCount(), presents);
    EXPECT_EQ(form->Screen->ComposeCount, composed);
    mode->Sprites[0]->SetVisible(false);
    Frame();
    EXPECT_EQ(form->Screen->ComposeCount, composed + 1);
    form->Screen->AlwaysRedraw = true;
    Frame();
    Frame();
    // Hiding the sprite cost one compose, and the two frames with AlwaysRedraw on cost one each
    // although nothing changed: 1 + 2 = 3.
    EXPECT_EQ(form->Screen->ComposeCount, composed + 3);
}

TEST_F(Compositor, SpritesDrawInDepthOrderWithTheirBlendRule) {
    mode->AddSpriteBitmap(Solid(20, 20, MakePixel(200, 0, 0)), 0, 0, 5, 255, false, true);
    TABitmap* keyed = Solid(20, 20, MakePixel(0, 255, 0));
    keyed->SetPixel(3, 3, MakePixel(0, 0, 200));
    mode->AddSpriteBitmap(keyed, 0, 0, 6, 255, true, true);
    // Added after the red sprite but at depth 1 against 5; drawing in order of adding would turn
    // (0, 0) black.
    mode->AddSpriteBitmap(Solid(20, 20, MakePixel(0, 0, 0)), 0, 0, 1, 255, false, true);  // below
    TABitmap* translucent = Solid(5, 5, MakePixel(0, 200, 0));
    // Half of each colour remains: 200 * 128 / 256 = 100 of the green, and as much of the red
    // below.
    mode->AddSpriteBitmap(translucent, 10, 10, 7, 128, false, true);
    TABitmap* with_alpha = Solid(2, 2, MakePixel(100, 100, 100, 255));
    with_alpha->HasAlpha = true;
    // The fourth component counts as transparency, so 0 gives the full weight W = 255, and 100 *
    // 255 / 256 is cut to 99.
    with_alpha->SetPixel(0, 0, MakePixel(100, 100, 100, 0));
    mode->AddSpriteBitmap(with_alpha, 30, 30, 7, 255, false, true);
    Frame();
    EXPECT_EQ(Shown(0, 0), MakePixel(200, 0, 0)) << "key colour shows what lies below";
    EXPECT_EQ(Shown(3, 3), MakePixel(0, 0, 200));
    EXPECT_EQ(Shown(10, 10), MakePixel(100, 100, 0));  // red 200 and green 200 at 128
    EXPECT_EQ(Shown(30, 30), MakePixel(99, 99, 99));   // W = 255 over black
    EXPECT_EQ(Shown(31, 31), MakePixel(0, 0, 0)) << "transparency 255 leaves the target";
    EXPECT_EQ(Shown(500, 500), MakePixel(0, 0, 0)) << "BackColour";
}

TEST_F(Compositor, ADialogDrawsOverItsParentAndTheRootSpritesOverEverything) {
    mode->AddSpriteBitmap(Solid(50, 50, MakePixel(10, 0, 0)), 0, 0, 0, 255, false, true);
    // The dialog's sprite covers only 20 to 29, which leaves (0, 0) to the parent and (42, 42) to
    // the root's sprite lying over the parent.
    auto* dialog = new TRecordingMode(mode, "Dialog");
    dialog->AddSpriteBitmap(Solid(10, 10, MakePixel(20, 0, 0)), 20, 20, 0, 255, false, true);
    form->RootMode->AddSpriteBitmap(Solid(5, 5, MakePixel(30, 0, 0)), 40, 40, 1000, 255, false,
                                    true);
    Frame();
    EXPECT_EQ(Shown(0, 0), MakePixel(0, 0, 0)) << "without DrawParent the parent is not drawn";
    mode->ShowOverParent(dialog);
    form->Screen->Dirty = true;
    Frame();
    EXPECT_EQ(Shown(0, 0), MakePixel(10, 0, 0));
    EXPECT_EQ(Shown(25, 25), MakePixel(20, 0, 0));
    EXPECT_EQ(Shown(42, 42), MakePixel(30, 0, 0));
}

TEST_F(Compositor, SnapshotSolidFillAndScreenOffset) {
    TABitmap snapshot(1024, 600);
    form->SnapshotBitmap = &snapshot;
    mode->AddSpriteBitmap(Solid(10, 10, MakePixel(5, 6, 7)), 0, 0, 0, 255, false, true);
    mode->SnapshotPending = true;
    form->Screen->Dirty = true;
    Frame();
    EXPECT_EQ(snapshot.Pixel(0, 0), MakePixel(5, 6, 7));
    EXPECT_FALSE(mode->SnapshotPending);
    form->Screen->SolidFill = true;
    form->Screen->BackColour = MakePixel(255, 255, 255);
    // The frame now starts at column 2, so columns 0 and 1 keep the last picture. The sprite would
    // appear at (2, 0), but SolidFill shows BackColour there instead.
    form->Screen->ScreenLeft = 2;
    form->Screen->Dirty = true;
    Frame();
    EXPECT_EQ(Shown(2, 0), MakePixel(255, 255, 255));
    EXPECT_EQ(Shown(0, 0), MakePixel(5, 6, 7))
        << "a strip the frame does not cover keeps its pixels";
    // The bitmap is a local and is destroyed before the fixture, so the form must not keep its
    // address.
    form->SnapshotBitmap = nullptr;
}

}  // namespace
