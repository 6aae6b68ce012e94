/*
 * Gives sprites their placement, hit test, timed effects and mouse reactions, with button and drag
 * behaviour on top. Starting an effect stores its end values and start time; each Animate pass
 * then derives the current value from the elapsed time, so a slow frame rate does not stretch the
 * effect. Fades, moves, cross fades and mask fades share AnimStart and AnimDuration, so starting
 * one restarts the clock of the others, while blinking keeps its own times. Changes of position or
 * picture recompute the clipped draw rectangle, which the hit test also reads.
 */
#include "shell/mode_sprite.h"

#include <algorithm>
#include <cmath>

#include "shell/abmp_sprite.h"
#include "shell/hint_text.h"
#include "shell/mode.h"
#include "shell/mode_form.h"

// While this is true, a running fade, move, cross fade or mask fade ends in its next Animate pass.
// Blinking ignores it.
bool SkipEffects = false;

namespace {

uint32_t Now() {
    return Platform().Ticks();
}

// The minimum of 1 keeps Interpolate from dividing by zero: durations of 0 and -20 both become 1.
uint32_t ClampDuration(int duration) {
    return static_cast<uint32_t>(std::max(duration, 1));
}

// trunc((to − from) × elapsed / duration + from), in floating point.
int Interpolate(int from, int to, uint32_t elapsed, uint32_t duration) {
    // The double matters for falling values, since a negative int multiplied by the unsigned
    // elapsed would wrap to a huge number. From 100 to 50 over 300 ticks, 100 elapsed gives 83.33,
    // cut to 83. Past the duration the result overshoots, so callers clamp it or set the end
    // value.
    return static_cast<int>(std::trunc(static_cast<double>(to - from) * elapsed / duration + from));
}

}  // namespace

TModeSprite::TModeSprite() = default;

void TModeSprite::MarkDirty() {
    if (Screen) Screen->Dirty = true;
}

// Cuts the picture to ClipRect and notes where in the picture drawing starts. With a clip from 0
// to 1024, a picture 100 wide at X -30 gives DrawX 0, DrawW 70 and SrcX 30. A sprite wholly
// outside gets a zero or negative size, which HitAt checks for.
void TModeSprite::UpdateDrawRect() {
    if (!Picture) return;
    const int left = std::max(X, ClipRect.Left), top = std::max(Y, ClipRect.Top);
    const int right = std::min(X + Picture->Width(), ClipRect.Right);
    const int bottom = std::min(Y + Picture->Height(), ClipRect.Bottom);
    DrawX = left;
    DrawY = top;
    DrawW = right - left;
    DrawH = bottom - top;
    SrcX = X < ClipRect.Left ? ClipRect.Left - X : 0;
    SrcY = Y < ClipRect.Top ? ClipRect.Top - Y : 0;
}

void TModeSprite::SetPicture(TABitmap* bitmap) {
    Picture = bitmap;
    // A null picture leaves the old draw rectangle in place, so code that reads the rectangle must
    // test Picture first, as HitAt does.
    if (Picture) UpdateDrawRect();
}

// Like SetY and SetPicture, this does not mark the screen dirty; a caller that needs a redraw does
// so itself.
void TModeSprite::SetX(int value) {
    X = value;
    UpdateDrawRect();
}

void TModeSprite::SetY(int value) {
    Y = value;
    UpdateDrawRect();
}

// Re-sorting keeps the order that pointer search depends on. It can reorder the mode's sprite
// list, so do not call it while iterating over that list.
void TModeSprite::SetZ(int value) {
    Z = value;
    if (Mode) Mode->SortSprites();
}

void TModeSprite::SetVisible(bool value) {
    MarkDirty();
    Visible = value;
}

void TModeSprite::FadeAlpha(int from, int to, int duration) {
    FadeFrom = from;
    FadeTo = to;
    AnimStart = Now();
    AnimDuration = ClampDuration(duration);
    Fading = true;
    MarkDirty();
}

void TModeSprite::MoveTo(int x, int y, int duration) {
    // The move starts from the present position, so calling this during another move carries on
    // from where the sprite is, without a jump.
    MoveFromX = X;
    MoveFromY = Y;
    MoveToX = x;
    MoveToY = y;
    AnimStart = Now();
    AnimDuration = ClampDuration(duration);
    Moving = true;
    MarkDirty();
}

void TModeSprite::CrossFade(int from, int to, int duration) {
    CrossFrom = from;
    CrossTo = to;
    AnimStart = Now();
    AnimDuration = ClampDuration(duration);
    CrossFading = true;
    MarkDirty();
}

void TModeSprite::MaskFade(int from, int to, int duration) {
    // CrossFrom and CrossTo are also CrossFade's range, so a sprite can run only one of the two at
    // a time with its own values.
    CrossFrom = from;
    CrossTo = to;
    AnimStart = Now();
    AnimDuration = ClampDuration(duration);
    MaskFading = true;
    MarkDirty();
}

void TModeSprite::Blink(int interval, int duration) {
    const uint32_t now = Now();
    BlinkStart = now;
    BlinkToggle = now;
    BlinkEnd = now + static_cast<uint32_t>(std::max(duration, 0));
    BlinkInterval = interval;
    Blinking = true;
    if (Screen) Screen->Animating = true;
    MarkDirty();
}

// The flag belongs to the screen, which other sprites may share. An effect that is still running
// sets it again when its own branch in Animate is reached.
void TModeSprite::StopAnimatingFlag() {
    if (Screen) Screen->Animating = false;
}

void TModeSprite::ShowHint(const std::string& text) {
    if (!Form || !Form->HintSprite || !Form->HintSprite->Picture) return;
    DrawHintBox(*Form->HintSprite->Picture, text);
}

bool TModeSprite::HitAt(int x, int y) const {
    if (!Picture || !Visible || !Hittable) return false;
    if (x < X || y < Y || x > X + Picture->Width() - 1 || y > Y + Picture->Height() - 1)
        return false;
    // Only the part inside the clip rectangle is on the screen.
    if (DrawW <= 0 || DrawH <= 0 || x < DrawX || y < DrawY || x >= DrawX + DrawW ||
        y >= DrawY + DrawH)
        return false;
    // The bounds test above keeps this read inside the picture. See-through pixels let the pointer
    // reach the sprite below: with a colour key, those whose low 24 bits equal the key; otherwise
    // those with a transparency of 128 or more.
    const uint32_t pixel = Picture->Pixel(x - X, y - Y);
    if (ColorKey) return (pixel & 0xFFFFFF) != (KeyValue & 0xFFFFFF);
    return PixelTransparency(pixel) < 128;
}

void TModeSprite::Animate() {
    // Runs before the clock is read, so an effect started in this handler has a start time no
    // later than now. Otherwise the unsigned difference could wrap and end the effect at once.
    if (OnAnimate) OnAnimate(this);
    const uint32_t now = Now();
    const uint32_t elapsed = now - AnimStart;  // wrap-safe
    if (Fading) {
        if (Screen) Screen->Animating = true;
        Alpha = std::clamp(Interpolate(FadeFrom, FadeTo, elapsed, AnimDuration), 0, 255);
        if (elapsed > AnimDuration || SkipEffects) {
            Fading = false;
            StopAnimatingFlag();
            Alpha = std::clamp(FadeTo, 0, 255);
        }
    }
    if (Moving) {
        if (Screen) Screen->Animating = true;
        SetX(Interpolate(MoveFromX, MoveToX, elapsed, AnimDuration));
        SetY(Interpolate(MoveFromY, MoveToY, elapsed, AnimDuration));
        if (elapsed > AnimDuration || SkipEffects) {
            Moving = false;
            StopAnimatingFlag();
            // Sets the exact target, because the last step overshoots: a move from 0 to 100 over
            // 200 ticks, seen at 230, has just been placed at 115.
            SetX(MoveToX);
            SetY(MoveToY);
            if (OnMoveEnd) OnMoveEnd(this);
        }
    }
    if (CrossFading) {
        if (Screen) Screen->Animating = true;
        CrossAlpha = std::min(Interpolate(CrossFrom, CrossTo, elapsed, AnimDuration), 255);
        if (Picture && FadeTarget) CrossFadeStep(*Picture, *FadeTarget, CrossAlpha);
        // The 50 extra ticks leave room for a step at the full value: from 0 to 255 over 200
        // ticks, a pass at 210 computes 267 and is capped to 255.
        if (elapsed > AnimDuration + 50 || SkipEffects) {
            CrossFading = false;
            StopAnimatingFlag();
            if (OnCrossFadeEnd) OnCrossFadeEnd(this);
        }
    }
    if (Blinking) {
        if (Screen) Screen->Animating = true;
        const uint32_t since_toggle = now - BlinkToggle;
        const bool due = since_toggle > static_cast<uint32_t>(std::max(BlinkInterval, 0));
        // With a PressedPicture, the picture flashes and the next pass that is not due restores
        // the normal one. Without it, the sprite itself is hidden and shown again, each phase
        // lasting longer than BlinkInterval.
        if (Visible && due) {
            BlinkToggle = now;
            if (PressedPicture)
                SetPicture(PressedPicture);
            else
                SetVisible(false);
        } else if (PressedPicture) {
            SetPicture(NormalPicture);
        } else if (!Visible && due) {
            SetVisible(true);
            BlinkToggle = now;
        }
        // Comparing differences survives a wrap of the tick counter. A start at 4294967200 with
        // duration 500 puts BlinkEnd at 404, yet the subtraction still gives 500.
        if (now - BlinkStart > BlinkEnd - BlinkStart) {
            Blinking = false;
            StopAnimatingFlag();
            if (PressedPicture)
                SetPicture(NormalPicture);
            else
                SetVisible(true);
            if (OnBlinkEnd) OnBlinkEnd(this);
        }
    }
    if (MaskFading) {
        if (Screen) Screen->Animating = true;
        CrossAlpha = std::min(Interpolate(CrossFrom, CrossTo, elapsed, AnimDuration), 255);
        if (Picture && FadeTarget && FadeRule)
            RuleTransitionStep(*Picture, *FadeTarget, *FadeRule, CrossAlpha);
        if (elapsed > AnimDuration + 50 || SkipEffects) {
            MaskFading = false;
            // Unlike a cross fade, a mask fade ends by making FadeTarget the sprite's own picture,
            // before the end handler runs.
            SetPicture(FadeTarget);
            StopAnimatingFlag();
            if (OnMaskFadeEnd) OnMaskFadeEnd(this);
        }
    }
}

void TModeSprite::Click() {
    if (OnClick) OnClick(this);
}

void TModeSprite::RightClick() {
    if (OnRightClick) OnRightClick(this);
}

void TModeSprite::MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}

void TModeSprite::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

void TModeSprite::Drop() {}

void TModeSprite::MouseEnter() {
    if (Form && Form->Dragging && OnDragEnter) OnDragEnter(this);
    TModeSprite* hint = Form ? Form->HintSprite : nullptr;
    if (!HintText.empty() && hint && Visible) {
        ShowHint(HintText);
        hint->SetVisible(true);
        // Keeps the hint at least 96 pixels from the right edge: on a screen 1024 wide, a pointer
        // at 1000 puts it at 928. Vertically it sits directly under the sprite.
        hint->SetX(std::min(Form->MousePos.X, kScreenWidth - 96));
        hint->SetY(Y + (Picture ? Picture->Height() : 0));
    }
    if (OnMouseEnter) OnMouseEnter(this);
}

void TModeSprite::MouseLeave() {
    if (Form && Form->Dragging && OnDragLeave) OnDragLeave(this);
    TModeSprite* hint = Form ? Form->HintSprite : nullptr;
    if (!HintText.empty() && hint && hint->Visible) hint->SetVisible(false);
    if (OnMouseLeave) OnMouseLeave(this);
}

// --- TButtonSprite ---------------------------------------------------------------

void TButtonSprite::SetDown(bool value) {
    MarkDirty();
    // Setting a button down once makes it a toggle for good; passing false later does not clear
    // Toggles.
    if (value) Toggles = true;
    if (value != Down) {
        if (PressedPicture) {
            SetPicture(value ? PressedPicture : NormalPicture);
        } else {
            // Without a pressed picture, the state shows as a one-pixel shift: (10, 20) becomes
            // (11, 21) and goes back on release. The test for a changed value stops repeated calls
            // from shifting it further.
            const int shift = value ? 1 : -1;
            SetX(X + shift);
            SetY(Y + shift);
        }
    }
    Down = value;
}

void TButtonSprite::SetEnabled(bool value) {
    MarkDirty();
    Enabled = value;
    if (value)
        SetPicture(NormalPicture);
    else if (DisabledPicture)
        SetPicture(DisabledPicture);
}

void TButtonSprite::Click() {
    if (!Enabled) return;
    if (Toggles) {
        const bool was_down = Down;
        Down = !Down;
        if (was_down)
            SetPicture(NormalPicture);
        else if (PressedPicture)
            SetPicture(PressedPicture);
    }
    if (OnClick) OnClick(this);
}

void TButtonSprite::MouseEnter() {
    MarkDirty();
    // The Hovered test prevents a second entry from shifting the button again and overwriting the
    // saved position that MouseLeave restores.
    if (Enabled && !Hovered && HoverEffect) {
        if (HoverPicture) {
            SetPicture(Down ? PressedPicture : HoverPicture);
        } else {
            SavedHoverX = X;
            SavedHoverY = Y;
            SetX(X + 1);
            SetY(Y + 1);
        }
        if (Kind == DragSource && DragHoverPicture) SetPicture(DragHoverPicture);
    }
    Hovered = true;
    TModeSprite::MouseEnter();
}

void TButtonSprite::MouseLeave() {
    MarkDirty();
    if (Enabled && Hovered && HoverEffect) {
        if (HoverPicture) {
            SetPicture(Down ? PressedPicture : NormalPicture);
        } else {
            SetX(SavedHoverX);
            SetY(SavedHoverY);
        }
    }
    Hovered = false;
    TModeSprite::MouseLeave();
}

void TButtonSprite::MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X,
                              int Y) {
    if (!Enabled) return;
    switch (Kind) {
        case PushButton:
            if (Shows(DisabledPicture)) return;
            MarkDirty();
            if (PressedPicture) SetPicture(PressedPicture);
            break;
        case DragSource:
            // A drag can start only while the hover picture set by MouseEnter is showing.
            if (!Shows(DragHoverPicture)) return;
            MarkDirty();
            if (DraggingPicture && Form) {
                SetPicture(DraggingPicture);
                Form->Dragging = true;
                Form->DragSprite = this;
                SavedX = this->X;
                SavedY = this->Y;
                SavedZ = Z;
                SavedHittable = Hittable;
                // The dragged sprite lies under the pointer, so it must not be hittable; otherwise
                // it would hide the drop target from SpriteAtPointer. Drop restores the saved
                // value.
                Hittable = false;
                if (OnDragStart) OnDragStart(Sender, Button, Shift, X, Y);
            }
            break;
        case ToggleButton:
            if (Shows(DisabledPicture)) return;
            MarkDirty();
            // Only the picture changes on the press, previewing the state that MouseUp sets by
            // flipping Down.
            if (PressedPicture) SetPicture(Down ? NormalPicture : PressedPicture);
            break;
        default:
            return;
    }
    TModeSprite::MouseDown(Sender, Button, Shift, X, Y);
}

void TButtonSprite::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Enabled) return;
    switch (Kind) {
        case PushButton:
            if (Shows(DisabledPicture)) return;
            MarkDirty();
            if (NormalPicture) SetPicture(HoverPicture ? HoverPicture : NormalPicture);
            break;
        case ToggleButton:
            if (Shows(DisabledPicture)) return;
            MarkDirty();
            Down = !Down;
            break;
        default:
            return;
    }
    // A button reports its release as a second press (the save screen's slider relies
    // on it); OnMouseUp is never called.
    TModeSprite::MouseDown(Sender, Button, Shift, X, Y);
}

void TButtonSprite::Drop() {
    if (Kind != DragSource) return;
    MarkDirty();
    // The picture on display decides the outcome. On success the sprite stays where OnDrop leaves
    // it; on failure OnDrop still sees the release position, and only then does the sprite return
    // to its saved place and Z.
    if (Shows(DropOkPicture)) {
        if (OnDrop) OnDrop(this, true);
    } else {
        if (OnDrop) OnDrop(this, false);
        SetX(SavedX);
        SetY(SavedY);
        SetZ(SavedZ);
    }
    SetPicture(NormalPicture);
    Hittable = SavedHittable;
    if (Form) {
        Form->Dragging = false;
        // A different sprite that OnDrop may have stored as DragSprite is left alone.
        if (Form->DragSprite == this) Form->DragSprite = nullptr;
    }
}
