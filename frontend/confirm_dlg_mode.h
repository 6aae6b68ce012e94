#pragma once
// TConfirmDlgMode ("ConfirmDlg"): a message from DialogLines with one OK button
// (DlgKind kConfirmOkDlgKind), or a question with Yes and No (kConfirmYesNoDlgKind),
// over the screen that opened it. Pages hold two lines, or one with OneLinePage.
// OK (the button, Space, or Caps Lock held on) turns the page and after the last one
// answers DlgKind + DlgContext + 0; Yes and No answer + 1 and + 2 at once. A
// question is never answered by Space or Caps Lock; the root's Y and N keys press
// its buttons (RootConfirmKey).

#include <string>

#include "shell/mode.h"

class TConfirmDlgMode : public TMode {
  public:
    explicit TConfirmDlgMode(TMode* owner);

    int32_t DlgKind = 0;     // set by the opener
    int32_t DlgContext = 0;  // set by the opener
    int PanelX = 0, PanelY = 0;
    bool OneLinePage = false;  // set by the opener: one line a page
    bool MorePages = false;
    std::string PanelName;  // chosen from DlgKind when the dialog is built
    TModeSprite* Backdrop = nullptr;
    TModeSprite* Panel = nullptr;
    TButtonSprite* YesButton = nullptr;
    TButtonSprite* NoButton = nullptr;
    TButtonSprite* OkButton = nullptr;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;

    void PressOk();
    void AnswerYes();
    void AnswerNo();

  private:
    void Build();
    void DrawPage();
    void Answer(int32_t button);
};

// Opens a confirmation over `opener`: kind, context and paging as given, the
// opener's screen kept visible beneath, the opener waiting.
TConfirmDlgMode* OpenConfirmDialog(TMode* opener, int32_t kind, int32_t context,
                                   bool one_line_page = false);

// The root's part of a key press (run for every key before the current mode gets
// it): unless exactly Ctrl or exactly Alt is held, "Y" presses the Yes button and
// "N" the No button of a current confirmation dialog, when the button exists and
// is visible. Answers whether a button was pressed.
bool RootConfirmKey(TMode* current_mode, int key, TShiftState shift);
