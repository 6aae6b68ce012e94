/*
 * Turns window input into calls on the current mode and the sprite under the pointer, and runs
 * each frame as hover, update, present. A press is remembered in PressSprite and PressPos, and the
 * release is compared with them to decide what counts as a click. Handlers may open or free modes,
 * so freed objects wait in two lists until CollectGarbage.
 */
#include "shell/mode_form.h"

#include <algorithm>

TModeForm::TModeForm() : Screen(std::make_unique<TABmpSprite>()) {
    CreatedAt = Platform().Ticks();
    RootMode = new TMode(this);
    RootMode->ModeName = "Root";
    // The root has no owner to lead it to Screen, so it is set here.
    RootMode->Screen = Screen.get();
    CurMode = RootMode;
    Screen->Mode = RootMode;
}

TModeForm::~TModeForm() {
    // Set first: it keeps the mode destructors from handing roles back through a form that is
    // going away.
    destroying_ = true;
    dead_modes_.clear();
    dead_sprites_.clear();
    delete RootMode;
}

void TModeForm::Bury(std::unique_ptr<TMode> mode) {
    dead_modes_.push_back(std::move(mode));
}

void TModeForm::Bury(std::unique_ptr<TModeSprite> sprite) {
    dead_sprites_.push_back(std::move(sprite));
}

void TModeForm::CollectGarbage() {
    // Deleting a mode may free further modes and sprites; repeat until nothing is left.
    while (!dead_modes_.empty() || !dead_sprites_.empty()) {
        // The lists are moved to locals before clearing, so a destructor that buries something
        // more adds to the empty member lists, not to a vector being cleared.
        auto modes = std::move(dead_modes_);
        auto sprites = std::move(dead_sprites_);
        modes.clear();
        sprites.clear();
    }
}

void TModeForm::Forget(const TModeSprite* sprite) {
    if (HoverSprite == sprite) HoverSprite = nullptr;
    if (PressSprite == sprite) PressSprite = nullptr;
    if (DragSprite == sprite) {
        DragSprite = nullptr;
        Dragging = false;
    }
    if (HintSprite == sprite) HintSprite = nullptr;
}

void TModeForm::FrameTick(TObject* Sender, int LagCount) {
    // Hover comes first so that UpdateFrame works with the sprite now under the pointer.
    UpdateHover();
    if (CurMode) CurMode->UpdateFrame(Sender, LagCount);
    Present();
}

void TModeForm::Present() {
    Screen->Present();
}

TModeSprite* TModeForm::SpriteAtPointer() const {
    if (!CurMode) return nullptr;
    // Sprites ascend in Z, so going backwards finds the topmost hit first. Modes beneath the
    // current one are not searched.
    for (auto it = CurMode->Sprites.rbegin(); it != CurMode->Sprites.rend(); ++it) {
        TModeSprite* sprite = it->get();
        if (sprite && sprite->HitAt(MousePos.X, MousePos.Y)) return sprite;
    }
    return nullptr;
}

void TModeForm::UpdateHover() {
    TModeSprite* candidate = SpriteAtPointer();
    // An old quirk kept as it was: a hovered sprite at Y 32 moves down to Y 33.
    if (candidate && candidate->Y == 32) candidate->SetY(33);
    TModeSprite* previous = HoverSprite;
    // Leave runs before enter, and a sprite that stays under the pointer gets neither.
    if (previous && previous != candidate) previous->MouseLeave();
    if (candidate && candidate != previous) candidate->MouseEnter();
    HoverSprite = candidate;
}

void TModeForm::ResetInput() {
    InputEnabled = true;
    LeftDown = false;
    RightDown = false;
    PressSprite = nullptr;
    HoverSprite = nullptr;
}

void TModeForm::MouseMoveHandler(TObject* Sender, TShiftState Shift, int X, int Y) {
    // While LeftDown is set, a pointer beyond the left or top edge is pinned: X -7 becomes 0. The
    // far edges are not limited.
    if (LeftDown) {
        X = std::max(X, 0);
        Y = std::max(Y, 0);
    }
    MousePos = {X, Y};
    if (Dragging && DragSprite) {
        // With DragOffset.X at -10, a pointer at 300 puts the sprite at 290. Dragging goes on even
        // while InputEnabled is false.
        DragSprite->SetX(X + DragOffset.X);
        DragSprite->SetY(Y + DragOffset.Y);
        DragSprite->SetZ(999);
        Screen->Dirty = true;
    }
    if (InputEnabled && CurMode) CurMode->MouseMove(Sender, Shift, X, Y);
}

void TModeForm::HoverAtButton(int X, int Y) {
    if (LeftDown) {
        X = std::max(X, 0);
        Y = std::max(Y, 0);
    }
    MousePos = {X, Y};
    UpdateHover();
}

void TModeForm::MouseDownHandler(TObject* Sender, MouseButton Button, TShiftState Shift, int X,
                                 int Y) {
    HoverAtButton(X, Y);
    PressPos = {X, Y};
    if (InputEnabled && HoverSprite) {
        switch (Button) {
            case MouseButton::Left:
                HoverSprite->MouseDown(Sender, Button, Shift, X, Y);
                LeftDown = true;
                // HoverSprite is read again after its MouseDown: if that opened a mode,
                // TakeCurrentRole cleared it and no press is remembered.
                PressSprite = HoverSprite;
                break;
            case MouseButton::Right:
                RightDown = true;
                PressSprite = HoverSprite;
                break;
            case MouseButton::Middle:
                MiddleDown = true;
                PressSprite = HoverSprite;
                break;
        }
    }
    if (CurMode) CurMode->MouseDown(Sender, Button, Shift, X, Y);
}

void TModeForm::MouseUpHandler(TObject* Sender, MouseButton Button, TShiftState Shift, int X,
                               int Y) {
    // Left and right clicks on a sprite need only the same sprite, those on empty ground the exact
    // point: pressed at 200, 80 and released at 205, 82, a button still clicks but bare ground
    // does not.
    const bool at_press = X == PressPos.X && Y == PressPos.Y;
    HoverAtButton(X, Y);
    if (InputEnabled) {
        // The sprite handlers may open or free modes; each step reads the form afresh.
        if (Button == MouseButton::Left && HoverSprite)
            HoverSprite->MouseUp(Sender, Button, Shift, X, Y);
        if (Button == MouseButton::Left && HoverSprite && HoverSprite == PressSprite) {
            PressSprite = nullptr;
            HoverSprite->Click();
        }
        // PressSprite stays set here, as the test for the mode's own RightClick compares with it
        // again.
        if (Button == MouseButton::Right && HoverSprite && HoverSprite == PressSprite)
            HoverSprite->RightClick();
        if (Button == MouseButton::Left && !HoverSprite && at_press && CurMode)
            CurMode->Click(nullptr);
        if (Button == MouseButton::Right && CurMode &&
            ((HoverSprite && HoverSprite == PressSprite) || (!HoverSprite && at_press)))
            CurMode->RightClick(HoverSprite);
        if (Button == MouseButton::Middle && at_press && CurMode) CurMode->MiddleClick(HoverSprite);
    }
    if (DragSprite) DragSprite->Drop();
    if (CurMode) CurMode->MouseUp(Sender, Button, Shift, X, Y);
    // Cleared only now, because HoverAtButton pins the release position by LeftDown.
    LeftDown = false;
    RightDown = false;
}

void TModeForm::WheelUpHandler(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (CurMode) CurMode->MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TModeForm::WheelDownHandler(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                 bool& Handled) {
    if (CurMode) CurMode->MouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TModeForm::KeyDownHandler(TObject* Sender, int& Key, TShiftState Shift) {
    // The root sees the key first and, as Key is a reference, can change it before the current
    // mode gets it.
    RootMode->KeyDown(Sender, Key, Shift);
    if (CurMode) CurMode->KeyDown(Sender, Key, Shift);
}

void TModeForm::KeyUpHandler(TObject* Sender, int& Key, TShiftState Shift) {
    RootMode->KeyUp(Sender, Key, Shift);
    if (CurMode) CurMode->KeyUp(Sender, Key, Shift);
}

void TModeForm::DispatchInput(const TInputEvent& e) {
    bool handled = false;
    // The handlers take the key by reference, so they work on a copy and the event stays
    // unchanged.
    int key = e.key;
    switch (e.kind) {
        case TInputEvent::Kind::MouseMove:
            MouseMoveHandler(this, e.shift, e.x, e.y);
            break;
        case TInputEvent::Kind::MouseDown:
            MouseDownHandler(this, e.button, e.shift, e.x, e.y);
            break;
        case TInputEvent::Kind::MouseUp:
            MouseUpHandler(this, e.button, e.shift, e.x, e.y);
            break;
        case TInputEvent::Kind::WheelUp:
            WheelUpHandler(this, e.shift, {e.x, e.y}, handled);
            break;
        case TInputEvent::Kind::WheelDown:
            WheelDownHandler(this, e.shift, {e.x, e.y}, handled);
            break;
        case TInputEvent::Kind::KeyDown:
            KeyDownHandler(this, key, e.shift);
            break;
        case TInputEvent::Kind::KeyUp:
            KeyUpHandler(this, key, e.shift);
            break;
        default:
            break;
    }
}
