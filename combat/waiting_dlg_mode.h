#pragma once
// What the combat folder's own dialogs share: the dialog builds its screen on its first
// frame and then waits for the player; once it has finished, it frees itself on the
// next frame and has the screen composed again without it.

#include <cstdint>

#include "media/font.h"
#include "shell/mode.h"

class TWaitingDlgMode : public TMode {
  public:
    void UpdateFrame(TObject* Sender, int LagCount) override;

  protected:
    static constexpr int kStateBuild = 1;
    static constexpr int kStateWaiting = 2;

    explicit TWaitingDlgMode(TMode* owner);

    // Builds and draws the screen (first frame).
    virtual void BuildScreen() = 0;

    // The dialogs' text: the default face, `height` pixels tall.
    static TFont TextFont(int height, uint32_t colour = MakePixel(255, 255, 255));
};
