/*
 * Shows the shared DialogLines page by page on a panel and reports the player's answer to the
 * parent. OpenConfirmDialog sets the kind, context and page mode before the first frame, because
 * Build chooses the panel and buttons from them. DrawPage takes lines off the list, and PressOk
 * looks at what is left to decide between another page and the answer. Answer clears the list and
 * finishes the dialog.
 */
#include "dialogs/confirm_dlg_mode.h"

#include <algorithm>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"

namespace {

constexpr int kStateBuild = 1;
constexpr int kStateWaiting = 2;
constexpr int kStateNextPage = 6;

void DrawOutlinedLine(TABitmap& picture, int y, const std::string& line) {
    TFont font;
    font.Name = DefaultFontName();
    font.Height = 14;
    font.Color = MakePixel(255, 255, 255);
    DrawTextStyled(1, 8, y, picture, MakePixel(0, 0, 0), font, line);
}

}  // namespace

TConfirmDlgMode::TConfirmDlgMode(TMode* owner) : TMode(owner) {
    State = kStateBuild;
    ModeName = "ConfirmDlg";
    DlgKind = 0;
    Screen->Animating = false;
}

void TConfirmDlgMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    // Caps Lock presses OK on each frame, so pages run on by themselves. On the first frame there
    // is no button yet, so the first page is still drawn. Only the OK kind has this button, so
    // neither Caps Lock nor Space answers a yes/no question.
    if (Platform().CapsLockOn() && ok_button_ && ok_button_->Enabled) PressOk();
    if (State == kStateBuild) {
        Build();
        DrawPage();
        State = kStateWaiting;
    }
    if (State == kStateNextPage) {
        DrawPage();
        State = kStateWaiting;
    }
    if (State == kStateFinished) {
        Screen->Dirty = true;
        Free();
    }
}

void TConfirmDlgMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == vk::Space && ok_button_ && ok_button_->Enabled) PressOk();
}

void TConfirmDlgMode::Build() {
    PanelName = DlgKind == kConfirmYesNoDlgKind ? "Dlg_ConfirmYN.jpg" : "Dlg_Confirm.jpg";
    Backdrop = AddDialogBackdrop(*this);
    Panel = AddSprite(new TModeSprite, LoadImage(PanelName), 252, 380, 100, 255, true, true);
    PanelX = Panel->X;
    PanelY = Panel->Y;
    const int z = Panel->Z + 1;
    if (DlgKind == kConfirmOkDlgKind) {
        ok_button_ = AddDialogButton(*this, "Btn_dl000.jpg", PanelX + 123, PanelY + 48, z,
                                     [this] { PressOk(); });
        WarpPointerToDialog(ok_button_->X + 32, ok_button_->Y + 48);
    } else if (DlgKind == kConfirmYesNoDlgKind) {
        yes_button_ = AddDialogButton(*this, "Btn_Yes.jpg", PanelX + 26, PanelY + 48, z,
                                      [this] { AnswerYes(); });
        no_button_ = AddDialogButton(*this, "Btn_No.jpg", PanelX + 214, PanelY + 48, z,
                                     [this] { AnswerNo(); });
    }
}

void TConfirmDlgMode::DrawPage() {
    if (DialogLines.Empty()) return;
    // The panel picture is set anew for each page, or the new lines would be drawn over the old
    // ones.
    SetSpritePicture(Panel, PanelName, -1, -1, -1, 255, true, true);
    MorePages = false;
    TABitmap* picture = Panel->Picture;
    auto& lines = DialogLines.Lines();
    if (OneLinePage) {
        PageLines.assign(lines.begin(), lines.begin() + 1);
        if (picture) DrawOutlinedLine(*picture, 6, lines.front());
        lines.erase(lines.begin());
    } else {
        const int shown = std::min(2, DialogLines.Count());
        PageLines.assign(lines.begin(), lines.begin() + shown);
        for (int i = 0; picture && i < shown; ++i) DrawOutlinedLine(*picture, 6 + 16 * i, lines[i]);
        // Five lines give pages of 2, 2 and 1. The last page stays in the list, and MorePages, now
        // false, tells PressOk to answer.
        if (DialogLines.Count() > 2) {
            MorePages = true;
            lines.erase(lines.begin(), lines.begin() + 2);
        }
    }
    Screen->Dirty = true;
}

void TConfirmDlgMode::PressOk() {
    PlayDialogSound(kDialogClickSound);
    // With OneLinePage the shown line is already removed, so any line left means another page.
    if ((OneLinePage || MorePages) && !DialogLines.Empty()) {
        State = kStateNextPage;
        return;
    }
    Answer(kDlgButtonOk);
}

void TConfirmDlgMode::AnswerYes() {
    PlayDialogSound(kDialogClickSound);
    Answer(kDlgButtonYes);
}

void TConfirmDlgMode::AnswerNo() {
    PlayDialogSound(kDialogClickSound);
    Answer(kDlgButtonNo);
}

void TConfirmDlgMode::Answer(int32_t button) {
    // Leftover lines are dropped so that they do not turn up in the next dialog.
    DialogLines.Clear();
    // Kind, context and button are added into one code, which tells the parent both the question
    // and the answer.
    if (Parent) Parent->ResultCode = DlgKind + DlgContext + button;
    State = kStateFinished;
}

// The dialog frees itself after the answer, so the returned pointer must not be used beyond that.
TConfirmDlgMode* OpenConfirmDialog(TMode* opener, int32_t kind, int32_t context,
                                   bool one_line_page) {
    auto* dialog = new TConfirmDlgMode(opener);
    dialog->DlgKind = kind;
    dialog->DlgContext = context;
    dialog->OneLinePage = one_line_page;
    opener->ShowOverParent(dialog);
    opener->State = kStateChildRunning;
    return dialog;
}
