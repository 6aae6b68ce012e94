/*
 * Lets the player pick an arms from a list and put units of it into production at one
 * installation. Build lays out the screen and fills the list; ClickRow chooses an arms, and Start
 * hands it to the economy rules and redraws everything that depends on stocks or places. The
 * chosen list entry (selected_) and the arms in the panel (shown_arms_) are kept apart, so the
 * arms can stay ready to start while no row is framed. Stocks and units in production are read
 * afresh for each answer, while the number of places is fixed when the screen is built.
 */
#include "economy/product_dlg_mode.h"

#include <utility>

#include "dialogs/dialog_lines.h"
#include "economy/economy_rules.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// The dialog's place is on the screen; the panel, rows and start offsets below are measured from
// the dialog's corner.
constexpr int kDialogX = 120, kDialogY = 164;
constexpr int kZ = 100;
constexpr int kPanelX = 8, kPanelY = 64;
// Icons are 40 wide, so a step of 48 leaves a gap of 8.
constexpr int kIconStep = 48;
constexpr int kRowsX = 314, kRowsY = 80, kRowStep = 18;
constexpr int kStartX = 79, kStartY = 289;

TArmsRec* ArmsOf(int index) {
    return ArmsRecAt(index);
}

}  // namespace

// The installation is held by reference and must outlive the dialog.
TProductDlgMode::TProductDlgMode(TMode* owner, TInst& inst) : TArmsListDlgMode(owner), Inst(inst) {
    ModeName = "ProductDlgMode";
    ResultBase = kProductDlgResult;
}

// The payer is the owner of the area. Without an area or an owner the result is null, which the
// callers treat as unable to pay.
TCampRec* TProductDlgMode::Stocks() const {
    TCamp* owner = Inst.Area != nullptr ? Inst.Area->Owner : nullptr;
    return owner != nullptr ? owner->Rec : nullptr;
}

void TProductDlgMode::Build() {
    // This is a total of taken and free places, so it can be kept and compared with the current
    // count of units in production.
    slots_ = ProductionSlots(Inst);

    AddDimmer();
    dialog_ = AddPicture("Dlg_Product.jpg", kDialogX, kDialogY, kZ);
    // Everything else is placed from the position the sprite reports, so the parts stay together
    // with the dialog.
    dialog_x_ = dialog_->X;
    dialog_y_ = dialog_->Y;
    if (TABitmap* picture = dialog_->Picture) {
        const auto cell = PictureCell("ic_B" + Inst.Rec.TypeName.Str() + ".png", 4, 0);
        DrawPicture(*picture, 4, 8, *cell);
        const TFont font = DialogFont(18);
        if (Inst.Area != nullptr) DrawTextSharp(*picture, 52, 8, Inst.Area->Rec->Name.View(), font);
        DrawTextSharp(*picture, 52, 28, Inst.Rec.TypeName.View(), font);
    }
    panel_ = AddPicture("DlPnl_Butai.png", dialog_x_ + kPanelX, dialog_y_ + kPanelY, kZ + 1);
    // Icons stand at 8, 56, 104 and so on. There may be fewer icons than slots_, which still
    // decides how many units can be started.
    for (int k = 0; k < slots_; ++k) {
        const int x = kPanelX + kIconStep * k;
        // Places beyond the dialog's edge are not drawn.
        if (dialog_->Picture != nullptr && x + 40 > dialog_->Picture->Width()) break;
        TModeSprite* icon = AddCanvas(40, 40, dialog_x_ + x, dialog_y_ + kPanelY, kZ + 2);
        icon->ColorKey = true;  // icons are cut out by the key colour or their mask
        icons_.push_back(icon);
    }
    // Without an owner the list stays empty, and the dialog opens with nothing to choose.
    std::vector<int> candidates;
    if (Inst.Area != nullptr && Inst.Area->Owner != nullptr) {
        candidates = ProductionCandidates(*Inst.Area->Owner, Inst);
    }
    BuildList(std::move(candidates), {.RowPicture = "DlPnl_ArmsItem.png",
                                      .X = dialog_x_ + kRowsX,
                                      .Y = dialog_y_ + kRowsY,
                                      .Step = kRowStep,
                                      .Rows = kRows,
                                      .RowZ = kZ + 1,
                                      .DefaultRowWidth = 280,
                                      .BarGap = 2,
                                      .BarZ = kZ + 1,
                                      .Track = "ScBtn_LinePrd.png"});
    start_ = AddButton("Btn_PrdStart.jpg", dialog_x_ + kStartX, dialog_y_ + kStartY, kZ + 2);
    start_->OnClick = [this](TModeSprite*) { Start(); };
    // No arms is chosen yet, so the button stays off until ClickRow finds that a start is
    // possible.
    Enable(start_, false);
    DrawSlotIcons();
}

// Units are counted on each call: with 3 places, 2 in production allow a start and 3 do not.
// Before a row is chosen the index is -1, which yields no arms and so false.
bool TProductDlgMode::CanStart() const {
    const TCampRec* stocks = Stocks();
    const TArmsRec* arms = ArmsOf(shown_arms_);
    return stocks != nullptr && arms != nullptr &&
           CanStartProduction(*stocks, *arms, UnitsInProduction(Inst), slots_);
}

void TProductDlgMode::DrawRow(TABitmap& row, const TArmsRec& arms, int entry) {
    const TCampRec* stocks = Stocks();
    // Only the costs colour a row; when all places are taken, affordable rows stay white.
    const bool affordable = stocks != nullptr && CanPay(*stocks, ProductionCosts(arms));
    const TFont font = DialogFont(14, affordable ? kRowTextColour : kUnaffordableColour);
    DrawTextSharp(row, 6, 2, KindName(arms.Kind) + " " + DisplayName(arms.Name.View()), font);
    // Both numbers are list entries, not screen rows, so the frame stays with its arms when the
    // list scrolls.
    if (entry == selected_) FrameRow(row);
}

void TProductDlgMode::DrawPanel() {
    // The clean picture has to come back first, or the new digits would be drawn over the old
    // ones.
    Reload(panel_, "DlPnl_Butai.png");
    const TArmsRec* arms = ArmsOf(shown_arms_);
    const TCampRec* stocks = Stocks();
    if (panel_->Picture == nullptr || arms == nullptr || stocks == nullptr) return;
    TABitmap& p = *panel_->Picture;
    DrawPictureFile(p, 0, 45, "Il_A" + arms->PicName.Str() + ".jpg");
    const TFont font = DialogFont(15);
    DrawTextSharp(p, 136, 45, DisplayName(arms->Name.View()), font);
    DrawTextSharp(p, 136, 67, KindName(arms->Kind), font);
    const struct {
        int x, y;
        int32_t value;
    } values[] = {
        {168, 92, arms->Attack[0]},  {244, 92, arms->Attack[1]},  {168, 111, arms->Attack[2]},
        {244, 111, arms->Attack[3]}, {168, 130, arms->Attack[4]}, {168, 149, arms->Defense},
        {244, 149, arms->Mobility},  {168, 168, arms->Range},
    };
    for (const auto& v : values) DrawDigits(p, v.x, v.y, Format3(v.value), false);
    // Each cost is judged alone: with funds 500, a Price1 of 600 is red while materials that
    // suffice stay normal.
    DrawDigits(p, 56, 180, Format6(arms->Price1), stocks->Funds < arms->Price1);
    DrawDigits(p, 56, 200, Format6(arms->Price2), stocks->Materials < arms->Price2);
    DrawDigits(p, 200, 200, Format3(arms->ProdTurns), false);
    Changed();
}

void TProductDlgMode::DrawSlotIcons() {
    // Gathering the units first closes the gaps: if only the second and fifth units are in
    // production, they fill the first two icons and the others show the empty picture.
    std::vector<const TButai*> producing;
    for (const TButai* unit : Inst.Units) {
        if (unit != nullptr && unit->State == kStateProducing) producing.push_back(unit);
    }
    for (size_t k = 0; k < icons_.size(); ++k) {
        TABitmap* icon = icons_[k]->Picture;
        if (icon == nullptr) continue;
        // The icon's own transparency comes with it; the label is printed over it.
        if (k < producing.size() && producing[k]->Arms != nullptr) {
            *icon = *PictureCell("Ic_A" + producing[k]->Arms->PicName.Str() + ".png", 4, 0);
            DrawPictureFile(*icon, 0, 0, "Lb_Product.png");
        } else {
            *icon = *PictureCell("Ic_ANull.png", 4, 0);
        }
        icons_[k]->SetPicture(icon);
    }
    Changed();
}

void TProductDlgMode::ClickRow(int r) {
    const int index = EntryOfRow(r);
    // A visible row below the end of a short list has no entry, so a click there does nothing.
    if (index < 0) return;
    const int arms = Candidates()[static_cast<size_t>(index)];
    // The button's state stands for CanStart here. A second click on a row that cannot be started
    // falls through and only redraws.
    if (index == selected_ && start_->Enabled) {
        // A second click on the chosen row starts it, and leaves the row unchosen so
        // that the next click chooses it again without starting.
        selected_ = -1;
        Start();
        return;
    }
    selected_ = index;
    shown_arms_ = arms;
    DrawPanel();
    DrawRows();
    Enable(start_, CanStart());
}

void TProductDlgMode::Start() {
    PlayDialogSound(kDialogClickSound);
    // Start can be called from outside and StartProduction pays unasked, so the rule is tested
    // again. The click sound is heard even when nothing starts.
    if (!CanStart()) return;
    StartProduction(Inst, shown_arms_);
    // The payment may turn costs and rows red and the new unit takes a place, so all of them are
    // redrawn and the button is judged again.
    DrawSlotIcons();
    DrawPanel();
    DrawRows();
    Enable(start_, CanStart());
}

// The screen is built only on the dialog's first frame; until then StartButton() is null. The
// opener's state is set so that it waits for the result code.
TProductDlgMode* OpenProductDialog(TMode& opener, TInst& inst) {
    auto* dialog = new TProductDlgMode(&opener, inst);
    opener.ShowOverParent(dialog);
    opener.State = kStateChildRunning;
    return dialog;
}
