// Button picture states, toggles, the press/release events and drag and drop.

#include <gtest/gtest.h>

#include "shell/hint_text.h"
#include "tests/support/shell_fixture.h"

namespace {

// One 40 by 20 button at (100, 100) is driven with pointer events from the ShellTest fixture, and
// its picture, position and callback counts are read back. The pictures are compared by pointer,
// so a test sees exactly which of them the button chose. A derived fixture turns the same button
// into a drag source and adds a target whose enter and leave callbacks change the source's
// picture. Hovering is checked after a frame has run, presses and releases straight after the
// event. The last test needs no button and checks how hint text is split into two lines.
class Buttons : public ShellTest {
  protected:
    Buttons() {
        mode = new TRecordingMode(form->RootMode);
        normal = Solid(40, 20, MakePixel(1, 0, 0));
        hover = Solid(40, 20, MakePixel(2, 0, 0));
        pressed = Solid(40, 20, MakePixel(3, 0, 0));
        disabled = Solid(40, 20, MakePixel(4, 0, 0));
        button = new TButtonSprite();
        mode->AddSpriteTo(button, normal, 100, 100, 0, 255, false, true);
        button->HoverPicture = hover;
        button->PressedPicture = pressed;
        button->DisabledPicture = disabled;
        button->HoverEffect = true;
        button->OnClick = [this](TModeSprite*) { ++clicks; };
        button->OnMouseDown = [this](TObject*, MouseButton, TShiftState, int, int) { ++downs; };
        button->OnMouseUp = [this](TObject*, MouseButton, TShiftState, int, int) { ++ups; };
    }
    TRecordingMode* mode = nullptr;
    TButtonSprite* button = nullptr;
    TABitmap *normal, *hover, *pressed, *disabled;
    int clicks = 0, downs = 0, ups = 0;
};

TEST_F(Buttons, PictureStatesFollowThePointer) {
    Move(110, 110);
    Frame();
    EXPECT_EQ(button->Picture, hover);
    Down(110, 110);
    EXPECT_EQ(button->Picture, pressed);
    Up(110, 110);
    EXPECT_EQ(button->Picture, hover) << "released over it";
    Move(500, 500);
    Frame();
    EXPECT_EQ(button->Picture, normal);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, APushButtonReportsTwoPressesAndNoRelease) {
    Click(110, 110);
    // With the default Kind, a handler on OnMouseDown runs twice for one click and a handler on
    // OnMouseUp not at all.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 0);
}

TEST_F(Buttons, ADisabledButtonKeepsItsPictureAndIgnoresClicks) {
    // SetEnabled swaps the picture itself, in both directions, so no frame is needed before the
    // checks.
    button->SetEnabled(false);
    EXPECT_EQ(button->Picture, disabled);
    Click(110, 110);
    EXPECT_EQ(button->Picture, disabled);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    button->SetEnabled(true);
    EXPECT_EQ(button->Picture, normal);
}

TEST_F(Buttons, WithoutAHoverPictureTheButtonShiftsOnePixel) {
    // With no hover picture to show, the button moves from (100, 100) to (101, 101) while the
    // pointer is over it, and leaving takes the shift back.
    button->HoverPicture = nullptr;
    Move(110, 110);
    Frame();
    EXPECT_EQ(button->X, 101);
    EXPECT_EQ(button->Y, 101);
    Move(500, 500);
    Frame();
    EXPECT_EQ(button->X, 100);
    EXPECT_EQ(button->Y, 100);
}

TEST_F(Buttons, SetDownShowsThePressedPictureAndMakesItAToggle) {
    button->SetDown(true);
    EXPECT_TRUE(button->Toggles);
    EXPECT_EQ(button->Picture, pressed);
    button->Click();  // a toggle click flips Down back and shows the normal picture
    EXPECT_FALSE(button->Down);
    EXPECT_EQ(button->Picture, normal);
    button->Click();
    EXPECT_TRUE(button->Down);
    EXPECT_EQ(button->Picture, pressed);
    EXPECT_EQ(clicks, 2);
    // Going down used the pressed picture and left X at 100. With the picture gone, going up still
    // takes one pixel off, so X ends at 100 - 1 = 99.
    button->PressedPicture = nullptr;
    button->SetDown(false);
    EXPECT_EQ(button->X, 99) << "without a pressed picture going up shifts back";
}

TEST_F(Buttons, AToggleButtonFlipsAtRelease) {
    button->Kind = TButtonSprite::ToggleButton;
    Move(110, 110);
    Frame();
    Down(110, 110);
    EXPECT_EQ(button->Picture, pressed);
    Up(110, 110);
    EXPECT_TRUE(button->Down);
}

class DragAndDrop : public Buttons {
  protected:
    // The Buttons constructor has already run, so mode and button exist and only the drag settings
    // are added here.
    DragAndDrop() {
        drag_hover = Solid(40, 20, MakePixel(5, 0, 0));
        dragging = Solid(40, 20, MakePixel(6, 0, 0));
        drop_ok = Solid(40, 20, MakePixel(7, 0, 0));
        button->Kind = TButtonSprite::DragSource;
        button->DragHoverPicture = drag_hover;
        button->DraggingPicture = dragging;
        button->DropOkPicture = drop_ok;
        button->OnDrop = [this](TModeSprite*, bool accepted) { drops.push_back(accepted); };
        target = new TButtonSprite();
        mode->AddSpriteTo(target, Solid(60, 60, MakePixel(9, 9, 9)), 400, 300, 1, 255, false, true);
        // The target answers through the source's picture: drop_ok while the pointer is over it,
        // dragging again once it has left. The accepted drop below is released with drop_ok
        // showing, the refused one without it.
        target->OnDragEnter = [this](TModeSprite*) { button->SetPicture(drop_ok); };
        target->OnDragLeave = [this](TModeSprite*) { button->SetPicture(dragging); };
    }
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
    // the helper returns void.
    void StartDrag() {
        Move(110, 110);
        Frame();
        ASSERT_EQ(button->Picture, drag_hover);
        Down(110, 110);
        ASSERT_TRUE(form->Dragging);
    }
    TABitmap *drag_hover, *dragging, *drop_ok;
    TButtonSprite* target = nullptr;
    std::vector<bool> drops;
};

TEST_F(DragAndDrop, ADropOnAnAcceptingTargetIsAccepted) {
    StartDrag();
    EXPECT_EQ(button->Picture, dragging);
    EXPECT_FALSE(button->Hittable) << "the hit test sees what lies under the dragged sprite";
    Move(420, 320);
    // The sprite's corner follows the pointer itself: it was gripped 10 pixels inside, yet X
    // becomes 420, not 410.
    EXPECT_EQ(button->X, 420);
    EXPECT_EQ(button->Z, 999);
    Frame();
    EXPECT_EQ(form->HoverSprite, target);
    EXPECT_EQ(button->Picture, drop_ok);
    Up(420, 320);
    EXPECT_EQ(drops, std::vector<bool>{true});
    EXPECT_FALSE(form->Dragging);
    EXPECT_EQ(form->DragSprite, nullptr);
    EXPECT_TRUE(button->Hittable);
    EXPECT_EQ(button->Picture, normal);
    EXPECT_EQ(button->X, 420) << "an accepted drop stays where it was dropped";
}

TEST_F(DragAndDrop, ADropNobodyAcceptedGoesBackToItsPlaceAndDepth) {
    StartDrag();
    // The target covers 400 to 459 by 300 to 359, so this point lies outside it and no OnDragEnter
    // changes the picture.
    Move(700, 500);
    Frame();
    Up(700, 500);
    EXPECT_EQ(drops, std::vector<bool>{false});
    EXPECT_EQ(button->X, 100);
    EXPECT_EQ(button->Y, 100);
    EXPECT_EQ(button->Z, 0);
}

TEST(HintText, LinesAreTwentyBytesAndTheTextIsCutAfterForty) {
    const std::string text(50, 'a');
    auto [first, second] = SplitHintLines(text);
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(second.size(), 20u);
    // A double-byte character at bytes 20–21 moves to the second line whole.
    std::string mixed = std::string(19, 'b') + "\x82\xA0" + std::string(30, 'c');
    auto [m1, m2] = SplitHintLines(mixed);
    EXPECT_EQ(m1, std::string(19, 'b'));
    EXPECT_EQ(m2.substr(0, 2), "\x82\xA0");
    // The limit of 40 counts both lines together: 19 bytes on the first leave 21 for the second,
    // the two-byte character and 19 of the 30 letters.
    EXPECT_EQ(m1.size() + m2.size(), 40u);
}

}  // namespace
