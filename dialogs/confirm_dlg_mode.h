#pragma once
// TConfirmDlgMode ("ConfirmDlg"): a message from DialogLines with one OK button
// (DlgKind kConfirmOkDlgKind), or a question with Yes and No (kConfirmYesNoDlgKind),
// over the screen that opened it. Pages hold two lines, or one with OneLinePage.
// OK (the button, Space, or Caps Lock held on) turns the page and after the last one
// answers DlgKind + DlgContext + 0; Yes and No answer + 1 and + 2 at once. A
// question is never answered by Space or Caps Lock; the root's Y and N keys press
// its buttons (through TYesNoButtons).

#include <string>
#include <vector>

#include "shell/confirm_keys.h"
#include "shell/mode.h"

class TConfirmDlgMode : public TMode, public TYesNoButtons {
  public:
    explicit TConfirmDlgMode(TMode* owner);

    int32_t DlgKind = 0;     // set by the opener
    int32_t DlgContext = 0;  // set by the opener
    int PanelX = 0, PanelY = 0;
    bool OneLinePage = false;  // set by the opener: one line a page
    bool MorePages = false;
    std::vector<std::string> PageLines;  // the lines of the page shown
    std::string PanelName;               // chosen from DlgKind when the dialog is built
    TModeSprite* Backdrop = nullptr;
    TModeSprite* Panel = nullptr;
    // Only the buttons of the dialog's kind exist; the others are nil.
    TButtonSprite* YesButton() const override { return yes_button_; }
    TButtonSprite* NoButton() const override { return no_button_; }
    TButtonSprite* OkButton() const { return ok_button_; }

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;

    void PressOk();
    void AnswerYes();
    void AnswerNo();

  private:
    void Build();
    void DrawPage();
    void Answer(int32_t button);

    TButtonSprite* yes_button_ = nullptr;
    TButtonSprite* no_button_ = nullptr;
    TButtonSprite* ok_button_ = nullptr;
};

// Opens a confirmation over `opener`: kind, context and paging as given, the
// opener's screen kept visible beneath, the opener waiting.
TConfirmDlgMode* OpenConfirmDialog(TMode* opener, int32_t kind, int32_t context,
                                   bool one_line_page = false);
