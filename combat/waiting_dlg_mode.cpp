/*
 * Takes a combat dialog through its states, one per frame at most: build, wait, then free itself.
 */
#include "combat/waiting_dlg_mode.h"

#include "shell/abmp_sprite.h"

TWaitingDlgMode::TWaitingDlgMode(TMode* owner) : TMode(owner) {
    State = kStateBuild;
}

void TWaitingDlgMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (State == kStateBuild) {
        BuildScreen();
        State = kStateWaiting;
    } else if (State == kStateFinished) {
        Screen->Dirty = true;
        // Free comes last, since the dialog must not be touched after it.
        Free();
    }
}

TFont TWaitingDlgMode::TextFont(int height, uint32_t colour) {
    TFont font;
    font.Height = height;
    font.Color = colour;
    return font;
}
