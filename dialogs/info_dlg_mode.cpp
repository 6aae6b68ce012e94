/*
 * Shows the turn report from DialogLines, with a roomy first page and denser pages after it.
 * PressOk either asks for the next page or writes the answer into the parent, and UpdateFrame does
 * the drawing and freeing. MorePages links the two: drawing a page sets it, PressOk reads it.
 */
#include "dialogs/info_dlg_mode.h"

#include <algorithm>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"

namespace {

constexpr int kStateBuild = 1;
constexpr int kStateWaiting = 2;
constexpr int kStateNextPage = 8;

TFont ReportFont() {
    TFont font;
    font.Name = DefaultFontName();
    font.Color = MakePixel(255, 255, 255);
    font.SetSize(12);
    return font;
}

// Draws the first `count` lines at (112, top + step × i) and, when more remain,
// removes them; answers whether another page follows.
bool DrawLines(TABitmap& picture, int top, int step, int count) {
    const TFont font = ReportFont();
    const int shown = std::min(count, DialogLines.Count());
    for (int i = 0; i < shown; ++i)
        DrawTextSharp(picture, 112, top + step * i, DialogLines[i], font);
    // The lines of the last page stay in the list until PressOk clears it. Ten lines make pages of
    // 3, 6 and 1: 7 remain after the first, 1 after the second.
    if (DialogLines.Count() <= count) return false;
    auto& lines = DialogLines.Lines();
    lines.erase(lines.begin(), lines.begin() + count);
    return true;
}

}  // namespace

TInfoDlgMode::TInfoDlgMode(TMode* owner) : TMode(owner) {
    State = kStateBuild;
    ModeName = "InfoDlg";
    DlgKind = 0;
    Screen->Animating = false;
}

void TInfoDlgMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (Platform().CapsLockOn() && ok_button_ && ok_button_->Enabled) PressOk();
    if (State == kStateBuild) {
        // Must be reset before a page is drawn, since the drawing methods only ever set it to
        // true; a stale true would leave the report without an end.
        MorePages = false;
        Build();
        DrawFirstPage();
        State = kStateWaiting;
    }
    if (State == kStateNextPage) {
        MorePages = false;
        DrawNextPage();
        State = kStateWaiting;
    }
    if (State == kStateFinished) {
        Screen->Dirty = true;
        Free();
    }
}

void TInfoDlgMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == vk::Space && ok_button_ && ok_button_->Enabled) PressOk();
}

void TInfoDlgMode::Build() {
    Backdrop = AddDialogBackdrop(*this);
    Panel =
        AddSprite(new TModeSprite, LoadImage(PanelName + "A.jpg"), 268, 275, 100, 255, true, true);
    PanelX = Panel->X;
    PanelY = Panel->Y;
    // The button is placed from the panel's right edge. A panel 500 wide at x 268 puts it at 268 +
    // 500 - 152 = 616.
    const int panel_width = Panel->Picture ? Panel->Picture->Width() : 0;
    ok_button_ = AddDialogButton(*this, "Btn_DlRep.jpg", PanelX + panel_width - 152, PanelY + 180,
                                 Panel->Z + 1, [this] { PressOk(); });
    // The x follows the panel but 504 is a fixed height, so moving the panel vertically means
    // changing it too.
    WarpPointerToDialog(PanelX + panel_width - 75, 504);
}

void TInfoDlgMode::DrawFirstPage() {
    // Three lines at y 86, 122 and 158.
    if (Panel->Picture && DrawLines(*Panel->Picture, 86, 36, 3)) MorePages = true;
    Screen->Dirty = true;
}

void TInfoDlgMode::DrawNextPage() {
    // Later pages use the second panel picture, set anew each time so old text does not show
    // through; six lines run from y 68 to 158.
    SetSpritePicture(Panel, PanelName + "B.jpg", -1, -1, -1, 255, true, true);
    if (Panel->Picture && DrawLines(*Panel->Picture, 68, 18, 6)) MorePages = true;
    Screen->Dirty = true;
}

void TInfoDlgMode::PressOk() {
    PlayDialogSound(kDialogClickSound);
    if (MorePages) {
        State = kStateNextPage;
        return;
    }
    // The report's answer is 0x10000 + 0x1000 + 0 = 0x11000.
    DialogLines.Clear();
    if (Parent) Parent->ResultCode = DlgKind + DlgContext + kDlgButtonOk;
    State = kStateFinished;
}

TInfoDlgMode* OpenReportDialog(TMode* opener) {
    auto* dialog = new TInfoDlgMode(opener);
    // Kind and context must be in place before PressOk adds them up; the opener then waits in
    // kStateChildRunning.
    dialog->DlgKind = kReportDlgKind;
    dialog->DlgContext = kReportDlgContext;
    opener->ShowOverParent(dialog);
    opener->State = kStateChildRunning;
    return dialog;
}
