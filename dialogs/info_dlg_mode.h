#pragma once
// TInfoDlgMode ("InfoDlg"): the turn report of the Info phase, shown page by page
// from DialogLines over the screen that opened it: three lines on the first panel,
// six on each further one. OK (the button, Space, or Caps Lock held on) turns the
// page, and after the last page answers DlgKind + DlgContext + 0.

#include <string>

#include "shell/mode.h"

class TInfoDlgMode : public TMode {
  public:
    explicit TInfoDlgMode(TMode* owner);

    int PanelX = 0, PanelY = 0;
    int32_t DlgKind = 0;     // set by the opener (kReportDlgKind)
    int32_t DlgContext = 0;  // set by the opener (kReportDlgContext)
    bool MorePages = false;
    std::string PanelName = "dlg_rep00";
    TModeSprite* Backdrop = nullptr;
    TModeSprite* Panel = nullptr;
    TButtonSprite* OkButton() const { return ok_button_; }

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;

    void PressOk();

  private:
    void Build();
    void DrawFirstPage();
    void DrawNextPage();

    TButtonSprite* ok_button_ = nullptr;
};

// Opens the report over `opener` the way the Info phase does: kind and context of
// the report, the opener's screen kept visible beneath, the opener waiting.
TInfoDlgMode* OpenReportDialog(TMode* opener);
