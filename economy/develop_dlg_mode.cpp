/*
 * Leads from a clicked row to a started development. A click stores the arms index in shown_arms_,
 * and the chart, the detail, the row frame and the start button all follow from that one field,
 * which is -1 until a filled row is clicked. CanStartDevelopment decides the row colours as well
 * as the button, and Start asks it again before touching the camp. Closing and handing back the
 * result code are left to the base class.
 */
#include "economy/develop_dlg_mode.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/dialog_lines.h"
#include "economy/economy_rules.h"
#include "economy/evolution_chart.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kDialogX = 112, kDialogY = 80;
constexpr int kDetailDX = 320;
constexpr int kZ = 100;
constexpr int kRowsX = 8, kRowsY = 180, kRowStep = 24;
constexpr int kStartX = 360, kStartY = 376;

}  // namespace

TDevelopDlgMode::TDevelopDlgMode(TMode* owner, TCamp& camp, int area, int slot)
    : TArmsListDlgMode(owner), Camp(camp), AreaIndex(area), SlotIndex(slot) {
    ModeName = "DevelopDlgMode";
    ResultBase = kDevelopDlgResult;
}

// The installation is looked up by area and slot at each use instead of being held as a pointer.
// The result is null without a world or area, for a slot number outside 0 to kSlotCount - 1, or
// when the slot holds null.
TInst* TDevelopDlgMode::Inst() const {
    TArea* area = Camp.World != nullptr ? Camp.World->AreaAt(AreaIndex) : nullptr;
    if (area == nullptr || SlotIndex < 0 || SlotIndex >= kSlotCount) return nullptr;
    return area->Slots[static_cast<size_t>(SlotIndex)];
}

void TDevelopDlgMode::Build() {
    AddDimmer();
    dialog_ = AddPicture("Dlg_Develop.jpg", kDialogX, kDialogY, kZ);
    // The other parts are placed relative to the dialog picture: from x 112 the detail stands at
    // 432.
    detail_ = AddPicture("Dlg_ArmsDetail.jpg", dialog_->X + kDetailDX, dialog_->Y, kZ);
    BuildList(DevelopmentCandidates(Camp), {.RowPicture = "DlPnl_ArmsItem2.png",
                                            .X = dialog_->X + kRowsX,
                                            .Y = dialog_->Y + kRowsY,
                                            .Step = kRowStep,
                                            .Rows = kRows,
                                            .RowZ = kZ + 1,
                                            .DefaultRowWidth = 286,
                                            .BarGap = 1,
                                            .BarZ = kZ + 2,
                                            .Track = "ScBtn_LineDvl.png"});
    start_ = AddButton("Btn_DevStart.jpg", dialog_->X + kStartX, dialog_->Y + kStartY, kZ + 2);
    start_->OnClick = [this](TModeSprite*) { Start(); };
    // Nothing is chosen yet; ClickRow decides about the button from then on.
    Enable(start_, false);
}

bool TDevelopDlgMode::CanStart() const {
    const TArmsRec* arms = ArmsRecAt(shown_arms_);
    return arms != nullptr && Camp.Rec != nullptr && Inst() != nullptr &&
           CanStartDevelopment(*Camp.Rec, *arms);
}

void TDevelopDlgMode::DrawRow(TABitmap& row, const TArmsRec& arms, int) {
    // This is CanStart's rule without the installation check, so a row in the normal colour does
    // not by itself mean the button is enabled.
    const bool affordable = Camp.Rec != nullptr && CanStartDevelopment(*Camp.Rec, arms);
    const TFont font = DialogFont(12, affordable ? kRowTextColour : kUnaffordableColour);
    DrawTextSharp(row, 24, 6, KindName(arms.Kind), font);
    DrawTextSharp(row, 84, 6, DisplayName(arms.Name.View()), font);
    char cost[16];
    // Padding to five characters right-aligns the costs: 850 is printed with two leading spaces.
    std::snprintf(cost, sizeof cost, "%5d", arms.DevCost);
    DrawTextSharp(row, 254, 6, cost, font);
    if (arms.Index == shown_arms_) FrameRow(row);
}

void TDevelopDlgMode::DrawChartAndDetail() {
    // Both pictures are reloaded before the early return, which wipes the previous chart and
    // values even when there is nothing new to draw.
    Reload(dialog_, "Dlg_Develop.jpg");
    Reload(detail_, "Dlg_ArmsDetail.jpg");
    const TArmsRec* arms = ArmsRecAt(shown_arms_);
    if (arms == nullptr || Camp.Rec == nullptr) return;
    if (dialog_->Picture != nullptr) {
        DrawEvolutionChart(*dialog_->Picture, EvolutionChartOf(shown_arms_));
    }
    if (detail_->Picture != nullptr) {
        TABitmap& p = *detail_->Picture;
        DrawPictureFile(p, 50, 37, "Il_A" + arms->PicName.Str() + ".jpg");
        const TFont title = DialogFont(20);
        const std::string name = DisplayName(arms->Name.View());
        // Centres the name on x 114 but keeps its left edge at 4 or more: a width of 100 starts at
        // 64, while 240 would start at -6 and is moved to 4.
        DrawTextSharp(p, std::max(4, 114 - TextWidth(name, title) / 2), 9, name, title);
        // If this is null, DrawArmsValues prints the plain values instead of a comparison.
        const TArmsRec* before = ArmsRecAt(FindArms(arms->Predecessor.View()));
        DrawArmsValues(p, before, *arms);
        // Price1 is checked against Funds and DevCost against Research; a stock exactly equal to
        // the cost is not red.
        DrawDigits(p, 134, 320, Format6(arms->Price1), Camp.Rec->Funds < arms->Price1);
        DrawDigits(p, 134, 338, Format6(arms->DevCost), Camp.Rec->Research < arms->DevCost);
        DrawDigits(p, 134, 356, Format6(arms->DevTurns), false);
    }
    Changed();
}

void TDevelopDlgMode::ClickRow(int r) {
    const int entry = EntryOfRow(r);
    if (entry < 0) return;
    // Must be set before the redraws, because DrawRow compares it with each row's arms to place
    // the frame. Redrawing all rows also removes the frame from the previous choice.
    shown_arms_ = Candidates()[static_cast<size_t>(entry)];
    DrawChartAndDetail();
    DrawRows();
    Enable(start_, CanStart());
}

void TDevelopDlgMode::Start() {
    PlayDialogSound(kDialogClickSound);
    TInst* inst = Inst();
    // After Close the dialog lives on until its next UpdateFrame, so a second click can still
    // arrive here; the state check keeps it from starting and paying twice.
    if (!CanStart() || inst == nullptr || State == kStateFinished) return;
    StartDevelopment(Camp, *inst, shown_arms_);
    Close();
}

TDevelopDlgMode* OpenDevelopDialog(TMode& opener, TCamp& camp, TInst& inst) {
    // The opener does not delete the dialog: it frees itself in UpdateFrame after writing its code
    // into the parent's ResultCode.
    auto* dialog = new TDevelopDlgMode(&opener, camp, inst.AreaIndex, inst.SlotIndex);
    opener.ShowOverParent(dialog);
    opener.State = kStateChildRunning;
    return dialog;
}
