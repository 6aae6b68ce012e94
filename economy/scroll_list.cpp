/*
 * Keeps a list's first visible row and the slider's place in step, whether the buttons, a drag or
 * a new count moves them. TScrollPosition does the arithmetic; TScrollBar owns the sprites and
 * calls changed_ when the list must be redrawn.
 */
#include "economy/scroll_list.h"

#include <algorithm>

#include "dialogs/dialog_lines.h"

// Exact halves go to the even neighbour, with the sign set aside first: 5/2 gives 2, 7/2 gives 4
// and -5/2 gives -2.
int RoundHalfEven(long long num, long long den) {
    if (den <= 0) return 0;
    const bool negative = num < 0;
    const long long n = negative ? -num : num;
    long long q = n / den;
    const long long twice_rest = 2 * (n % den);
    if (twice_rest > den || (twice_rest == den && (q & 1) != 0)) ++q;
    return static_cast<int>(negative ? -q : q);
}

// False at either end lets the caller skip the redraw.
bool TScrollPosition::Step(int delta) {
    const int next = std::clamp(First + delta, 0, MaxFirst());
    if (next == First) return false;
    First = next;
    return true;
}

int TScrollPosition::SliderY() const {
    // A list that fits its rows has nothing to scroll: the slider stays at the top
    // (and no position is computed from a zero range).
    if (!CanScroll()) return Top;
    // With Top 100, Bottom 200, MaxFirst 8 and First 1, the offset 12.5 rounds to 12, giving 112.
    return Top + RoundHalfEven(static_cast<long long>(Bottom - Top) * First, MaxFirst());
}

int TScrollPosition::DragTo(int y) {
    if (!CanScroll()) return SliderY();
    const int place = std::clamp(y, Top, std::max(Top, Bottom));
    if (Bottom > Top) {
        // The reverse of SliderY: on that track, y 130 gives 2.4 and so First 2, while the slider
        // stays at 130.
        First = RoundHalfEven(static_cast<long long>(MaxFirst()) * (place - Top), Bottom - Top);
    }
    return place;
}

namespace {

TButtonSprite* AddScrollButton(TMode& mode, const std::string& picture, int x, int y, int z) {
    return mode.AddStripButton(picture, x, y, z, true);
}

int HeightOf(const TModeSprite* sprite) {
    return sprite != nullptr && sprite->Picture != nullptr ? sprite->Picture->Height() : 0;
}

}  // namespace

void TScrollBar::Build(TMode& mode, int x, int y, int height, int z, const std::string& track,
                       int rows, std::function<void()> changed) {
    changed_ = std::move(changed);
    pos_ = TScrollPosition{};
    pos_.Rows = std::max(1, rows);
    up_ = AddScrollButton(mode, "ScBtn_UP.png", x, y, z + 1);
    down_ = AddScrollButton(mode, "ScBtn_DW.png", x, y, z + 1);
    down_->SetY(y + height - HeightOf(down_));
    slider_ = AddScrollButton(mode, "ScBtn_Slider.png", x, y, z + 2);
    pos_.Top = y + HeightOf(up_);
    // The slider's travel ends its own height above the down button, and never before Top.
    pos_.Bottom = std::max(pos_.Top, down_->Y - HeightOf(slider_));
    mode.AddSprite(new TModeSprite, mode.LoadImage(track), x + 10, pos_.Top, z, 255, false, true);
    up_->OnClick = [this](TModeSprite*) {
        PlayDialogSound(kDialogClickSound);
        Step(-1);
    };
    down_->OnClick = [this](TModeSprite*) {
        PlayDialogSound(kDialogClickSound);
        Step(1);
    };
    slider_->OnMouseDown = [this](TObject*, MouseButton button, TShiftState, int, int y) {
        if (button != MouseButton::Left || !pos_.CanScroll()) return;
        dragging_ = true;
        // Remembering where the slider was gripped keeps it from jumping to the pointer.
        grab_ = y - slider_->Y;
    };
    PlaceSlider();
}

// A shorter list pulls First back into range. changed_ is not called, so the caller redraws.
void TScrollBar::SetCount(int count) {
    pos_.Count = std::max(0, count);
    pos_.First = std::clamp(pos_.First, 0, pos_.MaxFirst());
    PlaceSlider();
}

void TScrollBar::Step(int delta) {
    if (!pos_.Step(delta)) return;
    PlaceSlider();
    if (changed_) changed_();
}

void TScrollBar::MouseMove(int y) {
    if (!dragging_ || slider_ == nullptr) return;
    slider_->SetY(pos_.DragTo(y - grab_));
}

// First follows the drag, but the list is told only on release.
void TScrollBar::MouseUp() {
    if (!dragging_) return;
    dragging_ = false;
    if (changed_) changed_();
}

void TScrollBar::PlaceSlider() {
    if (slider_ != nullptr) slider_->SetY(pos_.SliderY());
}
