#pragma once
// The sprites both dialogs are built from.

#include <functional>
#include <string>

#include "shell/mode.h"

// "pic00000.jpg" over the whole screen at half opacity: dims the opener's screen.
TModeSprite* AddDialogBackdrop(TMode& dialog);

// A push button from a picture of four cells side by side (normal, hover, pressed,
// disabled), opaque, no colour key, visible, with the hover effect.
TButtonSprite* AddDialogButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                               std::function<void()> on_click);

// The same for the small arrow buttons, whose pictures leave their corners in the
// transparent key colour: drawn with the colour key.
TButtonSprite* AddDialogKeyedButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                                    std::function<void()> on_click);

// Moves the pointer over a dialog's button. The dialogs give the place relative to
// the window's outer corner, so the caption bar's height is taken off to get client
// pixels (windowed, the frame's corner lies a caption bar above the client area;
// full screen, the dialogs take the caption bar off themselves).
void WarpPointerToDialog(int x, int y);
int DialogCaptionHeight();
