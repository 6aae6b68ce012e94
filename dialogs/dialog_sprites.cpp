/*
 * Creates the dimming backdrop and the push buttons a dialog places on itself, and moves the
 * pointer to a spot in a dialog. Both public button functions go through one helper and differ
 * only in the colour key flag.
 */
#include "dialogs/dialog_sprites.h"

#include "dialogs/dialog_lines.h"
#include "platform/platform.h"
#include "shell/main_form.h"

TModeSprite* AddDialogBackdrop(TMode& dialog) {
    const int image = dialog.LoadImage("pic00000.jpg");
    // Depth 99 is one below the 100 at which the development dialog places its panels.
    return dialog.AddSprite(new TModeSprite, image, 0, 0, 99, 128, false, true);
}

namespace {

TButtonSprite* AddButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                         bool color_key, std::function<void()> on_click) {
    TButtonSprite* button = dialog.AddStripButton(picture, x, y, z, color_key);
    // The sprite argument is dropped here, so callers can pass a callback without parameters.
    button->OnClick = [on_click = std::move(on_click)](TModeSprite*) { on_click(); };
    return button;
}

}  // namespace

TButtonSprite* AddDialogButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                               std::function<void()> on_click) {
    return AddButton(dialog, picture, x, y, z, false, std::move(on_click));
}

TButtonSprite* AddDialogKeyedButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                                    std::function<void()> on_click) {
    return AddButton(dialog, picture, x, y, z, true, std::move(on_click));
}

int DialogCaptionHeight() {
    return MainForm ? MainForm->CaptionHeight : kCaptionHeight;
}

void WarpPointerToDialog(int x, int y) {
    // Only y is shifted: with a caption of 20, y 300 becomes 280.
    Platform().WarpMouse(x, y - DialogCaptionHeight());
}
