/*
 * Modifies a group of units into one upgrade of their common arms. Build takes the arms from Unit
 * and lists the targets. ChooseTarget stores a position in that list in shown_, from which the
 * detail, the start check and the answer are derived. Start hands the whole group to
 * StartModification and reports the upgrade's slot, not the position of its button.
 */
#include "economy/custom_dlg_mode.h"

#include <algorithm>

#include "dialogs/dialog_lines.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_cut.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kDialogX = 112, kDialogY = 80;
constexpr int kDetailDX = 320;
constexpr int kZ = 100;
constexpr int kStartX = 42, kStartY = 379;  // on the detail panel

}  // namespace

std::string RefitLabel(int kind) {
    const std::string& name = KindName(kind);
    // The kind name is cut at its first full-width space. If nothing comes before one, the whole
    // name is used, so the label never lacks its noun.
    std::string word = TextBefore(SJ("　"), name);
    if (word.empty()) word = name;
    return word + SJ("に改装");
}

TCustomDlgMode::TCustomDlgMode(TMode* owner, TButai& unit, std::vector<TButai*> units)
    : TEconomyDlgMode(owner), Unit(unit), units_(std::move(units)) {
    ModeName = "ConfirmDlg";
    ResultBase = kCustomDlgResult;
    // Guarantees that the group is never empty and that the unit itself counts: unit A with the
    // list {B, C} becomes {B, C, A}, three units. The search runs on units_ because the parameter
    // has already been moved from.
    if (std::find(units_.begin(), units_.end(), &Unit) == units_.end()) units_.push_back(&Unit);
}

void TCustomDlgMode::Build() {
    from_ = Unit.Arms;
    // Without arms or a player camp the list stays empty: the dialog opens with no target buttons,
    // and Start does nothing.
    if (from_ != nullptr && PlayerCamp != nullptr) {
        targets_ = ModificationTargets(*from_, *PlayerCamp);
    }
    AddDimmer();
    dialog_ = AddPicture("Dlg_Custom00.jpg", kDialogX, kDialogY, kZ);
    detail_ = AddPicture("Dlg_ArmsDetailC.jpg", dialog_->X + kDetailDX, dialog_->Y, kZ);
    start_ = AddButton("Btn_CusStart.jpg", detail_->X + kStartX, detail_->Y + kStartY, kZ + 2);
    start_->OnClick = [this](TModeSprite*) { Start(); };
    Enable(start_, false);
    if (dialog_->Picture != nullptr && from_ != nullptr) {
        DrawPicture(*dialog_->Picture, 10, 10,
                    *PictureCell("ic_A" + from_->PicName.Str() + ".png", 4, 0));
    }
    for (size_t m = 0; m < targets_.size(); ++m) {
        const TArmsRec& to = ArmsTable[static_cast<size_t>(targets_[m].ArmsIndex)];
        // A target of the same kind is labelled as an upgrade, one of another kind as a refit into
        // that kind.
        const std::string label =
            from_ != nullptr && to.Kind == from_->Kind ? SJ("上位機体に改造") : RefitLabel(to.Kind);
        TTargetButton target =
            AddTargetButton(*this, dialog_->X, dialog_->Y, kZ + 1, static_cast<int>(m),
                            "Ic_A" + to.PicName.Str() + ".png", label, !Offerable(to));
        if (to.DevState != 1) {
            // Not developed yet: the mark is printed onto all four states of the button.
            for (int k = 0; k < 4; ++k) {
                if (TABitmap* cell = Images.Get(target.Button->ImageIndex + k)) {
                    DrawPictureFile(*cell, 0, 0, "Lb_unDevelop.png");
                }
            }
        }
        // State 0 is blocked here for the mouse and again in ChooseTarget for direct calls. Other
        // undeveloped states can be chosen and viewed, but CanStart refuses them.
        if (to.DevState == 0) target.Button->Hittable = false;
        const int choice = static_cast<int>(m);
        target.Button->OnClick = [this, choice](TModeSprite*) { ChooseTarget(choice); };
        buttons_.push_back(target);
    }
}

// Judges the target for the whole group by passing the number of units, so the same target can be
// offered for one unit and refused for ten.
bool TCustomDlgMode::Offerable(const TArmsRec& to) const {
    return from_ != nullptr && PlayerCamp != nullptr && PlayerCamp->Rec != nullptr &&
           IsModificationOfferable(*PlayerCamp->Rec, *from_, to, static_cast<int>(units_.size()));
}

bool TCustomDlgMode::CanStart() const {
    if (shown_ < 0 || from_ == nullptr || PlayerCamp == nullptr) return false;
    const TArmsRec& to =
        ArmsTable[static_cast<size_t>(targets_[static_cast<size_t>(shown_)].ArmsIndex)];
    // The order matters: Offerable has checked the camp's record for null before CanPay
    // dereferences it. Only a DevState of exactly 1 can be started.
    return Offerable(to) && to.DevState == 1 &&
           CanPay(*PlayerCamp->Rec, ModificationCosts(*from_, to));
}

void TCustomDlgMode::DrawDetail() {
    // Starts from the unmarked panel, so nothing of the previously chosen target shows through.
    Reload(detail_, "Dlg_ArmsDetailC.jpg");
    if (detail_->Picture == nullptr || shown_ < 0 || from_ == nullptr || PlayerCamp == nullptr)
        return;
    const TArmsRec& to =
        ArmsTable[static_cast<size_t>(targets_[static_cast<size_t>(shown_)].ArmsIndex)];
    TABitmap& p = *detail_->Picture;
    DrawPictureFile(p, 51, 38, "Il_A" + to.PicName.Str() + ".jpg");
    const TFont title = DialogFont(20);
    const std::string name = DisplayName(to.Name.View());
    // Centres the name on x = 114 but never starts it left of 4. A width of 100 starts at 64; a
    // width of 240 would give -6 and starts at 4.
    DrawTextSharp(p, std::max(4, 114 - TextWidth(name, title) / 2), 9, name, title);
    DrawArmsValues(p, from_, to);
    const TCosts each = ModificationCosts(*from_, to);
    DrawDigits(p, 134, 320, Format6(each.Funds), PlayerCamp->Rec->Funds < each.Funds);
    DrawDigits(p, 134, 338, Format6(each.Materials), PlayerCamp->Rec->Materials < each.Materials);
    DrawDigits(p, 134, 356, Format6(1), false);
    Changed();
}

void TCustomDlgMode::ChooseTarget(int m) {
    if (m < 0 || m >= static_cast<int>(targets_.size())) return;
    const TArmsRec& to = ArmsTable[static_cast<size_t>(targets_[static_cast<size_t>(m)].ArmsIndex)];
    if (to.DevState == 0) return;  // never started: it cannot be chosen
    PlayDialogSound(kDialogClickSound);
    shown_ = m;
    DrawDetail();
    // Evaluated after shown_ has changed, so the button follows the new target and is disabled
    // again when that one cannot be started.
    Enable(start_, CanStart());
}

void TCustomDlgMode::Start() {
    PlayDialogSound(kDialogClickSound);
    if (!CanStart() || State == kStateFinished) return;
    // The slot is the upgrade's number within the arms. It can differ from the button's position,
    // so shown_ must not be passed on in its place.
    const int slot = ShownSlot();
    StartModification(units_, slot);
    // Set before closing, so that the code handed back already includes the slot.
    ResultArg = slot;
    Close();
}

TCustomDlgMode* OpenCustomDialog(TMode& opener, TButai& unit, std::vector<TButai*> units) {
    auto* dialog = new TCustomDlgMode(&opener, unit, std::move(units));
    opener.ShowOverParent(dialog);
    opener.State = kStateChildRunning;
    return dialog;
}
