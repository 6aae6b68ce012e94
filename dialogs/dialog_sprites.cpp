/*
 * Builds the common dialog parts: a dimming layer, four-state buttons and pointer placement.
 */
#include "dialogs/dialog_sprites.h"

#include "dialogs/dialog_lines.h"
#include "platform/platform.h"
#include "shell/main_form.h"

TModeSprite* AddDialogBackdrop(TMode& dialog) {
    const int image = dialog.LoadImage("pic00000.jpg");
    return dialog.AddSprite(new TModeSprite, image, 0, 0, 99, 128, false, true);
}

TButtonSprite* AddDialogButton(TMode& dialog, const std::string& picture, int x, int y, int z,
                               std::function<void()> on_click) {
    // The four cells get consecutive image numbers from first on, so their order in the picture
    // decides which state each one serves.
    const int first = dialog.LoadImage(picture, 4, 1);
    auto* button = dialog.AddSprite(new TButtonSprite, first, x, y, z, 255, false, true);
    button->HoverPicture = dialog.Images.Get(first + 1);
    button->PressedPicture = dialog.Images.Get(first + 2);
    button->DisabledPicture = dialog.Images.Get(first + 3);
    button->HoverEffect = true;
    button->OnClick = [on_click = std::move(on_click)](TModeSprite*) { on_click(); };
    return button;
}

int DialogCaptionHeight() {
    // Without a main window the constant stands in, so dialogs can still place the pointer.
    return MainForm ? MainForm->CaptionHeight : kCaptionHeight;
}

void WarpPointerToDialog(int x, int y) {
    Platform().WarpMouse(x, y - DialogCaptionHeight());
}
