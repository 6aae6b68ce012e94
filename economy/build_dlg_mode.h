#pragma once
// TBuildDlgMode ("ConfirmDlg"): upgrades one installation of the player's camp into
// one of the types it can become. Each offered type has a button; choosing one shows
// what changes (income, grade, capacity) and what it costs, in red where the camp
// cannot pay. A start pays, begins the construction and closes the dialog.

#include <vector>

#include "economy/economy_dlg_mode.h"
#include "economy/target_buttons.h"
#include "world/objects.h"

class TBuildDlgMode : public TEconomyDlgMode {
  public:
    TBuildDlgMode(TMode* owner, TInst& inst);

    TInst& Inst;
    const std::vector<int>& Targets() const { return targets_; }
    int ShownType() const { return shown_type_; }
    TButtonSprite* StartButton() const { return start_; }
    TButtonSprite* TargetButton(int m) const { return buttons_[static_cast<size_t>(m)].Button; }
    TModeSprite* Detail() const { return detail_; }

    void ChooseTarget(int m);
    void Start();

  protected:
    void Build() override;

  private:
    TCampRec* Stocks() const;
    bool CanStart() const;
    void DrawDetail();

    std::vector<int> targets_;
    std::vector<TTargetButton> buttons_;
    int shown_type_ = -1;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* detail_ = nullptr;
    TButtonSprite* start_ = nullptr;
};

// Opens the construction dialog for `inst` over `opener`, which waits for its code.
TBuildDlgMode* OpenBuildDialog(TMode& opener, TInst& inst);
