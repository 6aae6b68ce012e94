// How the window turns pointer and key input into sprite and mode events.

#include <gtest/gtest.h>

#include "media/log.h"
#include "tests/support/shell_fixture.h"

namespace {

// One mode with two sprites that do not touch: button covers x 100 to 199 and y 100 to 149, other
// covers x 300 to 349 and the same rows. So (120, 120) is on button, (310, 110) on other and (10,
// 10) on neither.
class ModeInput : public ShellTest {
  protected:
    ModeInput() {
        mode = new TRecordingMode(form->RootMode);
        button = mode->AddSpriteBitmap(Solid(100, 50, MakePixel(10, 10, 10)), 100, 100, 0, 255,
                                       false, true);
        button->OnClick = [this](TModeSprite*) { ++sprite_clicks; };
        button->OnRightClick = [this](TModeSprite*) { ++sprite_right_clicks; };
        other = mode->AddSpriteBitmap(Solid(50, 50, MakePixel(20, 20, 20)), 300, 100, 0, 255, false,
                                      true);
    }
    TRecordingMode* mode = nullptr;
    TModeSprite* button = nullptr;
    TModeSprite* other = nullptr;
    int sprite_clicks = 0, sprite_right_clicks = 0;
};

TEST_F(ModeInput, ALeftClickOnASpriteReachesTheSpriteNotTheMode) {
    Click(120, 120);
    EXPECT_EQ(sprite_clicks, 1);
    // The sprite takes the left click for itself; the mode hears left clicks on empty space.
    EXPECT_EQ(mode->clicks, 0);
}

TEST_F(ModeInput, AClickOnEmptySpaceNeedsPressAndReleaseOnTheSamePixel) {
    Click(10, 10);
    EXPECT_EQ(mode->clicks, 1);
    EXPECT_EQ(mode->last_click, nullptr);
    Move(10, 10);
    Frame();
    Down(10, 10);
    // Press and release are both on empty space, but (10, 10) and (11, 10) differ, so the count
    // stays at the 1 of the first click.
    Up(11, 10);
    EXPECT_EQ(mode->clicks, 1) << "released one pixel away";
}

TEST_F(ModeInput, ARightClickReleasedOverAnotherSpriteDoesNothing) {
    Move(120, 120);
    Frame();
    Down(120, 120, MouseButton::Right);
    // The pointer moves on and a frame runs while the button is held, so the release finds a
    // different sprite hovered than the press did. Neither sprite nor mode may take that as a
    // click.
    Move(310, 110);
    Frame();
    Up(310, 110, MouseButton::Right);
    EXPECT_EQ(sprite_right_clicks, 0);
    EXPECT_EQ(mode->right_clicks, 0);
    Click(120, 120, MouseButton::Right);
    EXPECT_EQ(sprite_right_clicks, 1);
    EXPECT_EQ(mode->right_clicks, 1) << "the mode hears a right click on its sprite too";
}

// Hover detection runs once a frame; a press and release that come before the next
// frame (a tap on a touch screen, the click into a window that was inactive) act on
// the sprite under them, never on the one hovered last.
TEST_F(ModeInput, AClickBeforeTheNextFrameActsOnWhatIsUnderIt) {
    int other_clicks = 0;
    other->OnClick = [&other_clicks](TModeSprite*) { ++other_clicks; };
    Move(310, 110);
    Frame();
    // No frame follows this move, so the hover found last is still other; the press has to look up
    // the sprite at its own position.
    Move(120, 120);
    Down(120, 120);
    Up(120, 120);
    EXPECT_EQ(sprite_clicks, 1);
    EXPECT_EQ(other_clicks, 0);

    Move(310, 110);
    Frame();
    // Here not even a move comes first: the press itself carries the new position, and the stale
    // hover on other must not receive the click.
    Down(10, 10);
    Up(10, 10);
    EXPECT_EQ(other_clicks, 0);
    EXPECT_EQ(mode->clicks, 1);
    EXPECT_EQ(mode->last_click, nullptr);
}

TEST_F(ModeInput, MiddleClickNeedsTheSamePixel) {
    Click(5, 5, MouseButton::Middle);
    EXPECT_EQ(mode->middle_clicks, 1);
}

TEST_F(ModeInput, HitTestingReadsTheTransparencyByteOrTheKeyColour) {
    // Two pixels on either side of the limit: a transparency byte of 127 can still be hit, 128
    // cannot.
    TABitmap* alpha_pic = Solid(2, 1, MakePixel(9, 9, 9, 127));
    alpha_pic->SetPixel(1, 0, MakePixel(9, 9, 9, 128));
    TModeSprite* s = mode->AddSpriteBitmap(alpha_pic, 500, 500, 5, 255, false, true);
    form->MousePos = {500, 500};
    EXPECT_EQ(form->SpriteAtPointer(), s) << "transparency 127 is hit";
    form->MousePos = {501, 500};
    EXPECT_EQ(form->SpriteAtPointer(), nullptr) << "transparency 128 is not";

    TABitmap* keyed = Solid(2, 1, MakePixel(0, 255, 0));
    // One step of blue away from the key colour is enough to be solid; the comparison is exact,
    // without tolerance.
    keyed->SetPixel(1, 0, MakePixel(0, 255, 1));
    TModeSprite* k = mode->AddSpriteBitmap(keyed, 600, 500, 5, 255, true, true);
    form->MousePos = {600, 500};
    EXPECT_EQ(form->SpriteAtPointer(), nullptr) << "key colour is see-through";
    form->MousePos = {601, 500};
    EXPECT_EQ(form->SpriteAtPointer(), k);
    k->Hittable = false;
    EXPECT_EQ(form->SpriteAtPointer(), nullptr);
}

TEST_F(ModeInput, TheHighestSpriteUnderThePointerWins) {
    // Lies wholly inside button, which has Z 0. At Z 7 it wins; at -1 it drops behind and the same
    // point finds button.
    TModeSprite* top = mode->AddSpriteBitmap(Solid(10, 10, 0), 110, 110, 7, 255, false, true);
    form->MousePos = {115, 115};
    EXPECT_EQ(form->SpriteAtPointer(), top);
    top->SetZ(-1);
    EXPECT_EQ(form->SpriteAtPointer(), button);
}

TEST_F(ModeInput, OffScreenSpritesAreHiddenBySetSpritePictureButNotByAddSprite) {
    SetErrorLogFile("");  // the picture is missing on purpose: the placeholder will do
    mode->Images.Add(std::make_unique<TABitmap>(30, 30));
    // Column 1848 is far to the right of the screen. This path leaves Visible set and relies on
    // the empty draw rectangle, whereas SetSpritePicture below clears Visible.
    TModeSprite* added = mode->AddSprite(new TModeSprite(), 0, 1848, 10, 0, 255, false, true);
    EXPECT_TRUE(added->Visible);
    EXPECT_LE(added->DrawW, 0) << "no draw rectangle: it can never be hovered";
    TModeSprite* loaded = mode->AddSprite(new TModeSprite(), 0, 10, 10, 0, 255, false, true);
    mode->SetSpritePicture(loaded, "x.png", 1848, -1, -1, 255, false, true);
    EXPECT_FALSE(loaded->Visible);
    EXPECT_EQ(loaded->Y, 10) << "-1 keeps the value";
    EXPECT_EQ(mode->LoadCount, 1);
    SetErrorLogFile("Save/tarvex.log");
}

TEST_F(ModeInput, KeysGoToTheRootThenToTheCurrentMode) {
    std::vector<std::string> order;
    form->RootMode->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        order.push_back("root " + std::to_string(key));
    };
    mode->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        order.push_back("mode " + std::to_string(key));
    };
    int key = 'Y';
    form->KeyDownHandler(nullptr, key, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"root 89", "mode 89"}));
    // With the mode gone the root is also the current mode, so its handler runs once in each role.
    mode->Free();
    form->CollectGarbage();
    order.clear();
    form->KeyDownHandler(nullptr, key, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"root 89", "root 89"})) << "twice with no screen";
}

TEST_F(ModeInput, KeysAndWheelStillArriveWhenInputIsDisabled) {
    int wheels = 0, moves = 0;
    mode->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint p, bool&) {
        EXPECT_EQ(p, (TPoint{7, 8}));
        ++wheels;
    };
    mode->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    // The switch holds back pointer moves and clicks only; the wheel and key calls that follow
    // still reach the mode.
    form->InputEnabled = false;
    bool handled = false;
    form->WheelDownHandler(nullptr, 0, {7, 8}, handled);
    int key = 32;
    form->KeyDownHandler(nullptr, key, 0);
    Move(120, 120);
    Frame();
    Down(120, 120);
    Up(120, 120);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(mode->keys, std::vector<int>{32});
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(sprite_clicks, 0);
}

TEST_F(ModeInput, HoverEntersAndLeavesAndIsClearedWhenTheModeChanges) {
    int enters = 0, leaves = 0;
    button->OnMouseEnter = [&](TModeSprite*) { ++enters; };
    button->OnMouseLeave = [&](TModeSprite*) { ++leaves; };
    Move(120, 120);
    Frame();
    // A second frame with the pointer at rest must not report another enter.
    Frame();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(form->HoverSprite, button);
    auto* dialog = new TRecordingMode(mode, "Dialog");
    // Clears the hover at once, before any frame runs. The old sprite therefore gets no leave
    // event, and the click at its position below counts as one on the dialog's empty space.
    mode->ShowOverParent(dialog);
    EXPECT_EQ(form->HoverSprite, nullptr);
    Frame();
    EXPECT_EQ(leaves, 0) << "no MouseLeave reaches a sprite of another mode";
    Click(120, 120);
    EXPECT_EQ(sprite_clicks, 0) << "the parent's sprites under a dialog get no input";
    EXPECT_EQ(dialog->clicks, 1);
}

TEST_F(ModeInput, ASpriteHoveredAtY32MovesToY33) {
    TModeSprite* s = mode->AddSpriteBitmap(Solid(10, 10, 0), 700, 32, 0, 255, false, true);
    // The point (705, 35) is inside the sprite, which spans rows 32 to 41. Being hovered moves it
    // down one row, to 33.
    Move(705, 35);
    Frame();
    EXPECT_EQ(s->Y, 33);
}

TEST_F(ModeInput, NegativeCoordinatesAreClampedWhileTheLeftButtonIsDown) {
    Move(120, 120);
    Frame();
    Down(120, 120);
    // While the button is held, both negative values become 0; after the release the same move is
    // stored unchanged as (-20, -5).
    Move(-20, -5);
    EXPECT_EQ(form->MousePos, (TPoint{0, 0}));
    Up(0, 0);
    Move(-20, -5);
    EXPECT_EQ(form->MousePos, (TPoint{-20, -5}));
}

TEST_F(ModeInput, HintFollowsThePointerWithinTheScreen) {
    TABitmap hint_picture(96, 24);
    TModeSprite* hint =
        form->RootMode->AddSpriteBitmap(&hint_picture, 0, 0, 1000, 255, true, false);
    form->HintSprite = hint;
    TModeSprite* s = mode->AddSpriteBitmap(Solid(100, 20, 0), 900, 400, 0, 255, false, true);
    s->HintText = "a hint";
    Move(990, 405);
    Frame();
    EXPECT_TRUE(hint->Visible);
    // The hint is 96 wide and would run past the right edge from x 990, since 990 + 96 = 1086. It
    // is pushed back to 1024 - 96 = 928.
    EXPECT_EQ(hint->X, 928);
    EXPECT_EQ(hint->Y, 420);
    EXPECT_EQ(hint_picture.Pixel(0, 0), MakePixel(0, 0, 0)) << "black frame";
    EXPECT_EQ(hint_picture.Pixel(5, 5), MakePixel(255, 255, 255)) << "white box";
    Move(10, 10);
    Frame();
    EXPECT_FALSE(hint->Visible);
    // The hint's picture is a local of this test while the form lives on in the fixture, so the
    // form must let go of the sprite before the picture is destroyed.
    form->HintSprite = nullptr;
}

}  // namespace
