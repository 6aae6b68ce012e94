#pragma once
// TABmpSprite: the window's frame compositor. Each frame it composes the current
// mode's sprites (over its parent's, for dialogs) into the 1024 × 600 back buffer and
// hands it to the platform, but only when something changed: a screen that is not
// dirty, not animating and not redrawn always composes nothing.

#include <cstdint>

#include "platform/abitmap.h"
#include "shell/tobject.h"

class TMode;
class TModeSprite;

class TABmpSprite {
  public:
    TABmpSprite();

    TMode* Mode = nullptr;  // the mode whose sprites are drawn: the current mode
    TABitmap BackBuffer;
    uint32_t KeyColour = MakePixel(0, 255, 0);
    int ScreenLeft = 0, ScreenTop = 0;  // where the back buffer goes in the window
    bool SolidFill = false;             // show BackColour only, no sprites
    uint32_t BackColour = MakePixel(0, 0, 0);
    bool AlwaysRedraw = true;
    bool Dirty = false;
    // Set while a drawn sprite has a timed animation running. It is worked out again
    // at the end of every composition, so one animation ending cannot stop another.
    bool Animating = false;
    bool ScreenVisible = true;
    // Off, a composition runs the sprites' animations (their timing and the events at
    // their ends, which the screens go on from) but draws no pixel and shows nothing:
    // for runs that need no picture.
    bool DrawFrames = true;

    // Composes the frame when needed and shows it on the platform's window. Answers
    // whether a frame was composed.
    bool Present();
    // Composes into BackBuffer without showing it; answers whether it composed.
    bool Compose();
    // Draws one sprite's visible part with the blending rules of its picture.
    static void DrawSprite(TABitmap& target, const TModeSprite& sprite);

    // Called by a sprite's animation while it runs during a composition.
    void NoteAnimation() { animation_seen_ = true; }
    // Frames composed since start (tests and the benchmark read it).
    uint64_t ComposeCount = 0;
    // Frames handed to the platform since start, and the wall microseconds spent
    // composing and showing frames (wherever Compose or Present was called from): the
    // loop's timing keeps drawing apart from the game's computing.
    uint64_t PresentCount = 0;
    int64_t DrawMicros = 0;

  private:
    bool animation_seen_ = false;
};
