/*
 * Offers the types an installation can become and starts the chosen construction. Build makes one
 * button per target, in the order of targets_. ChooseTarget then records the type in shown_type_,
 * which the detail drawing, the start button's state and Start all read. Until a choice is made
 * the start button stays disabled.
 */
#include "economy/build_dlg_mode.h"

#include "dialogs/dialog_lines.h"
#include "economy/economy_rules.h"
#include "media/text_draw.h"
#include "world/tables.h"
#include "world/world_ops.h"

namespace {

constexpr int kDialogX = 112, kDialogY = 120;
constexpr int kDetailDX = 320;
constexpr int kZ = 100;
// Measured from the dialog, yet the button lies on the detail panel: 362 - 320 = 42 pixels from
// that panel's left edge. It therefore takes kZ + 2, above both panels.
constexpr int kStartX = 362, kStartY = 210;

}  // namespace

TBuildDlgMode::TBuildDlgMode(TMode* owner, TInst& inst) : TEconomyDlgMode(owner), Inst(inst) {
    ModeName = "ConfirmDlg";
    ResultBase = kBuildDlgResult;
}

// Null without a player camp or its record; the callers then treat every target as unaffordable
// and draw no detail.
TCampRec* TBuildDlgMode::Stocks() const {
    return PlayerCamp != nullptr ? PlayerCamp->Rec : nullptr;
}

void TBuildDlgMode::Build() {
    if (PlayerCamp != nullptr) targets_ = ConstructionTargets(Inst, *PlayerCamp);
    AddDimmer();
    dialog_ = AddPicture("Dlg_Built.jpg", kDialogX, kDialogY, kZ);
    detail_ = AddPicture("Dlg_InstDetail.jpg", dialog_->X + kDetailDX, dialog_->Y, kZ);
    start_ = AddButton("Btn_BldStart.jpg", dialog_->X + kStartX, dialog_->Y + kStartY, kZ + 2);
    start_->OnClick = [this](TModeSprite*) { Start(); };
    Enable(start_, false);
    if (TABitmap* picture = dialog_->Picture) {
        DrawPicture(*picture, 10, 10,
                    *PictureCell("ic_B" + Inst.Rec.TypeName.Str() + ".png", 4, 0));
        DrawTextSharp(*picture, 62, 20, Inst.Rec.TypeName.View(), DialogFont(20));
    }
    const TCampRec* stocks = Stocks();
    for (size_t m = 0; m < targets_.size(); ++m) {
        const TInstRec& type = InstTypeTable[static_cast<size_t>(targets_[m])];
        // Red only marks a target the camp cannot start now. ChooseTarget does not refuse it, so
        // its costs can still be looked at while the start button stays disabled.
        const bool red = stocks == nullptr || !CanStartConstruction(*stocks, type);
        TTargetButton target =
            AddTargetButton(*this, dialog_->X, dialog_->Y, kZ + 1, static_cast<int>(m),
                            "Ic_B" + type.TypeName.Str() + ".png", type.TypeName.Str(), red);
        // Copied for the handler, which runs long after the loop has ended. The number serves both
        // targets_ and buttons_, so the two must stay parallel.
        const int choice = static_cast<int>(m);
        target.Button->OnClick = [this, choice](TModeSprite*) { ChooseTarget(choice); };
        buttons_.push_back(target);
    }
}

bool TBuildDlgMode::CanStart() const {
    const TCampRec* stocks = Stocks();
    const TInstRec* type = InstTypeRecAt(shown_type_);
    return stocks != nullptr && type != nullptr && CanStartConstruction(*stocks, *type);
}

void TBuildDlgMode::DrawDetail() {
    // The fresh picture wipes the figures of the previous choice; drawing over them would leave
    // both readable. It comes before the checks, so a failed lookup leaves an empty panel.
    Reload(detail_, "Dlg_InstDetail.jpg");
    const TInstRec* type = InstTypeRecAt(shown_type_);
    const TCampRec* stocks = Stocks();
    if (detail_->Picture == nullptr || type == nullptr || stocks == nullptr) return;
    TABitmap& p = *detail_->Picture;
    DrawTextSharp(p, 16, 10, type->TypeName.View(), DialogFont(20));
    const TInstRec& now = Inst.Rec;
    DrawComparison(p, 84, 40, now.Income1, type->Income1);
    DrawComparison(p, 84, 58, now.Income2, type->Income2);
    DrawComparison(p, 84, 76, now.Income3, type->Income3);
    DrawComparison(p, 84, 94, now.Grade, type->Grade);
    DrawComparison(p, 84, 112, now.Capacity, type->Capacity);
    // Red needs a stock strictly below the cost: 500 funds against a cost of 500 stay in the
    // normal colour.
    DrawDigits(p, 168, 154, Format6(type->BuildCost1), stocks->Funds < type->BuildCost1);
    DrawDigits(p, 168, 172, Format6(type->BuildCost2), stocks->Materials < type->BuildCost2);
    DrawDigits(p, 168, 190, Format6(type->BuildTurns), false);
    Changed();
}

void TBuildDlgMode::ChooseTarget(int m) {
    if (m < 0 || m >= static_cast<int>(targets_.size())) return;
    PlayDialogSound(kDialogClickSound);
    // Must be set before the two calls below, since both work from it.
    shown_type_ = targets_[static_cast<size_t>(m)];
    DrawDetail();
    Enable(start_, CanStart());
}

void TBuildDlgMode::Start() {
    PlayDialogSound(kDialogClickSound);
    // Start is public and can be called without the button, so the conditions are tested again.
    // The state test keeps a finished dialog from starting, and charging for, a second
    // construction.
    if (!CanStart() || State == kStateFinished) return;
    StartConstruction(Inst, shown_type_);
    Close();
}

TBuildDlgMode* OpenBuildDialog(TMode& opener, TInst& inst) {
    auto* dialog = new TBuildDlgMode(&opener, inst);
    opener.ShowOverParent(dialog);
    opener.State = kStateChildRunning;
    return dialog;
}
