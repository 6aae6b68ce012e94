#pragma once
// TCustomDlgMode ("ConfirmDlg"): modifies the selected units, all of one arms, into
// one of that arms' upgrades the player's camp may produce. Each target has a button
// (marked when it is not developed; one never started cannot be chosen); choosing one
// shows the change of values and the cost per unit, in red where the camp cannot pay
// for all the units. A start modifies every unit, each paying its own cost, and closes
// the dialog with the code plus the target's number.

#include <vector>

#include "economy/economy_dlg_mode.h"
#include "economy/economy_rules.h"
#include "economy/target_buttons.h"
#include "world/objects.h"

class TCustomDlgMode : public TEconomyDlgMode {
  public:
    // `units` are the selected units of U's list (U among them).
    TCustomDlgMode(TMode* owner, TButai& unit, std::vector<TButai*> units);

    TButai& Unit;
    const std::vector<TButai*>& Units() const { return units_; }
    const std::vector<TModifyTarget>& Targets() const { return targets_; }
    // The upgrade number shown in the detail (-1 before one was chosen).
    int ShownSlot() const { return shown_ < 0 ? -1 : targets_[static_cast<size_t>(shown_)].Slot; }
    TButtonSprite* StartButton() const { return start_; }
    TButtonSprite* TargetButton(int m) const { return buttons_[static_cast<size_t>(m)].Button; }
    TModeSprite* Detail() const { return detail_; }

    void ChooseTarget(int m);
    void Start();

  protected:
    void Build() override;

  private:
    bool Offerable(const TArmsRec& to) const;
    bool CanStart() const;
    void DrawDetail();

    std::vector<TButai*> units_;
    const TArmsRec* from_ = nullptr;
    std::vector<TModifyTarget> targets_;
    std::vector<TTargetButton> buttons_;
    int shown_ = -1;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* detail_ = nullptr;
    TButtonSprite* start_ = nullptr;
};

// The label of a target of another kind: the first word of the kind's name + "に改装".
std::string RefitLabel(int kind);

// Opens the modification dialog for `unit` and the selected `units` over `opener`.
TCustomDlgMode* OpenCustomDialog(TMode& opener, TButai& unit, std::vector<TButai*> units);
