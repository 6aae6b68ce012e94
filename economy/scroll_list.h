#pragma once
// The scrolling list of the production and development dialogs: `First` is the list
// entry shown in the top row. The up and down buttons and the wheel move it by one;
// the slider runs between the up button's bottom (`Top`) and the down button's top
// less its own height (`Bottom`) and can be dragged when the list is longer than the
// rows. A list that fits its rows never scrolls and keeps its slider at `Top`.

#include <functional>
#include <string>

#include "shell/mode.h"

// Where First and the slider stand; no pictures.
struct TScrollPosition {
    int First = 0;
    int Count = 0;
    int Rows = 1;
    int Top = 0;
    int Bottom = 0;

    int MaxFirst() const { return Count > Rows ? Count - Rows : 0; }
    bool CanScroll() const { return Count > Rows; }
    // First moved by `delta` within 0 … MaxFirst(); true when it changed.
    bool Step(int delta);
    // The slider's place for First.
    int SliderY() const;
    // The slider dragged to `y` (clamped to Top … Bottom): its place, and First set
    // from it. Nothing changes when the list cannot scroll.
    int DragTo(int y);
};

// Rounds num / den (den > 0) to the nearest integer, halves to the even one.
int RoundHalfEven(long long num, long long den);

// The scroll bar's sprites in a dialog: up and down buttons, the slider and its track.
class TScrollBar {
  public:
    // Builds the bar at (x, y) of the screen, `height` tall, over `rows` rows; the
    // track picture runs between the buttons. `changed` runs whenever First changed
    // (after a button, the wheel, or the end of a drag).
    void Build(TMode& mode, int x, int y, int height, int z, const std::string& track, int rows,
               std::function<void()> changed);
    void SetCount(int count);

    int First() const { return pos_.First; }
    const TScrollPosition& Position() const { return pos_; }
    TButtonSprite* UpButton() const { return up_; }
    TButtonSprite* DownButton() const { return down_; }
    TButtonSprite* Slider() const { return slider_; }

    void Step(int delta);
    // The owning mode hands these on while the slider is dragged.
    void MouseMove(int y);
    void MouseUp();
    bool Dragging() const { return dragging_; }

  private:
    void PlaceSlider();

    TScrollPosition pos_;
    TButtonSprite* up_ = nullptr;
    TButtonSprite* down_ = nullptr;
    TButtonSprite* slider_ = nullptr;
    bool dragging_ = false;
    int grab_ = 0;  // where the pointer holds the slider, from its top
    std::function<void()> changed_;
};
