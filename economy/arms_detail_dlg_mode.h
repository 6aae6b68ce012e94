#pragma once
// TArmsDetailDlgMode ("ProductDlgMode"): the read-only sheet of one arms row, opened
// from the arms chart and the lists of the strategy screen. The OK button or a
// right-click closes it; it hands back 0, which the strategy mode takes as "nothing
// to do".

#include "economy/economy_dlg_mode.h"

constexpr int32_t kArmsDetailDlgResult = 0;

class TArmsDetailDlgMode : public TEconomyDlgMode {
  public:
    TArmsDetailDlgMode(TMode* owner, int armsIndex);

    int ArmsIndex;
    TButtonSprite* OkButton() const { return ok_; }
    TModeSprite* Sheet() const { return sheet_; }

  protected:
    void Build() override;

  private:
    TModeSprite* sheet_ = nullptr;
    TButtonSprite* ok_ = nullptr;
};

// Opens the sheet of arms row `armsIndex` over `opener`, which waits for its code.
TArmsDetailDlgMode* OpenArmsDetailDialog(TMode& opener, int armsIndex);
