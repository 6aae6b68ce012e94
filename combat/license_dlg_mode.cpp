/*
 * Presents offered arms licences in two stages: a notice with one button, then a list of nine row
 * sprites with a buy and a close button. Opening the list takes the notice sprites off, builds the
 * rows once and paints them. After that a click on a row only changes Selected and repaints, and
 * the repaint also sets whether the buy button can be pressed. Buying and closing both end in the
 * same state change, which works only while the dialog is still waiting.
 */
#include "combat/license_dlg_mode.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "world/licence_offers.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Nine rows of 24 pixels fill 216, so the list runs from y + 60 to y + 276 and stays clear of the
// buttons at y + 350.
constexpr int kRowW = 560, kRowH = 24;
constexpr int kListX = 40, kListY = 60;

}  // namespace

TLicenseDlgMode::TLicenseDlgMode(TMode* owner, TWorld& world, TCamp& player,
                                 std::vector<int> offers, int32_t turn)
    : TWaitingDlgMode(owner),
      Offers(std::move(offers)),
      world_(world),
      player_(player),
      turn_(turn) {
    ModeName = "LicenseDlgMode";
}

void TLicenseDlgMode::BuildScreen() {
    AddDialogBackdrop(*this);
    TModeSprite* panel =
        AddSprite(new TModeSprite, LoadImage("Dlg_Confirm.jpg"), 252, 380, 100, 255, true, true);
    if (panel->Picture != nullptr)
        DrawTextStyled(1, 8, 6, *panel->Picture, MakePixel(0, 0, 0), TextFont(14),
                       SJ("同盟国から兵器提供の提案がありました"));
    TButtonSprite* ok = AddDialogButton(*this, "Btn_dl000.jpg", panel->X + 123, panel->Y + 48, 101,
                                        [this] { OpenList(); });
    // Both sprites are kept so that OpenList can take them off again.
    notice_ = {panel, ok};
}

void TLicenseDlgMode::OpenList() {
    // A second call would otherwise add another full set of rows and buttons.
    if (list_shown_) return;
    PlayDialogSound(kDialogClickSound);
    for (TModeSprite* sprite : notice_) RemoveSprite(sprite);
    notice_.clear();
    // Set before Redraw, because BuyEnabled answers false until the list is shown.
    list_shown_ = true;
    BuildList();
    Redraw();
}

void TLicenseDlgMode::BuildList() {
    const int x = (kScreenWidth - 640) / 2, y = (kScreenHeight - 400) / 2;
    AddSprite(new TModeSprite, LoadImage("Dlg_License.jpg"), x, y, 100, 255, false, true);
    AddSprite(new TModeSprite, LoadImage("DlPnl_LicList.jpg"), x + kListX - 4, y + kListY - 4, 101,
              255, false, true);
    for (int row = 0; row < kRowsShown; ++row) {
        // Each row owns a bitmap, since Redraw paints a different offer into each one.
        const int image = Images.Add(std::make_unique<TABitmap>(kRowW, kRowH));
        TModeSprite* sprite = AddSprite(new TModeSprite, image, x + kListX,
                                        y + kListY + row * kRowH, 102, 255, false, true);
        sprite->Hittable = true;
        // The click carries the row's position; SelectRow turns it into an offer by adding TopRow.
        sprite->OnClick = [this, row](TModeSprite*) { SelectRow(row); };
        rows_[row] = sprite;
    }
    buy_button_ = AddDialogButton(*this, "Btn_LicOK.jpg", x + 360, y + 350, 103, [this] { Buy(); });
    AddDialogButton(*this, "Btn_LicClose.jpg", x + 500, y + 350, 103, [this] { Close(); });
}

void TLicenseDlgMode::Redraw() {
    for (int row = 0; row < kRowsShown; ++row) {
        TModeSprite* sprite = rows_[row];
        if (sprite == nullptr || sprite->Picture == nullptr) continue;
        const int index = TopRow + row;
        const bool used = index < static_cast<int>(Offers.size());
        // Rows past the last offer are hidden: with three offers and TopRow 0, rows 3 to 8
        // disappear.
        sprite->SetVisible(used);
        if (!used) continue;
        const TArmsRec& arms = ArmsTable[static_cast<size_t>(Offers[static_cast<size_t>(index)])];
        TABitmap& picture = *sprite->Picture;
        // The highlight compares the arms index and not the row, so it follows the weapon.
        picture.Fill(arms.Index == Selected ? MakePixel(120, 100, 40) : MakePixel(30, 36, 30));
        char figures[96];
        // The price uses the same record and turn as BuyEnabled, so the figure shown is the one
        // tested against the funds.
        std::snprintf(figures, sizeof figures, "%3d%3d%3d%3d%3d%3d%3d%3d%6d", arms.Attack[0],
                      arms.Attack[1], arms.Attack[2], arms.Attack[3], arms.Attack[4], arms.Defense,
                      arms.Mobility, arms.Range, LicencePrice(arms, turn_));
        const std::string text = KindName(arms.Kind) + " " + arms.Name.Str() + " " + figures;
        DrawTextSharp(picture, 24, 4, text, TextFont(14));
    }
    if (buy_button_ != nullptr) buy_button_->SetEnabled(BuyEnabled());
    Screen->Dirty = true;
}

bool TLicenseDlgMode::BuyEnabled() const {
    const TArmsRec* arms = ArmsRecAt(Selected);
    // Funds exactly equal to the price are enough.
    return list_shown_ && arms != nullptr && player_.Rec->Funds >= LicencePrice(*arms, turn_);
}

void TLicenseDlgMode::SelectRow(int row) {
    const int index = TopRow + row;
    if (index < 0 || index >= static_cast<int>(Offers.size())) return;
    Selected = Offers[static_cast<size_t>(index)];
    Redraw();
}

void TLicenseDlgMode::Buy() {
    if (!BuyEnabled() || State != kStateWaiting) return;
    PlayDialogSound(kDialogClickSound);
    TakeLicence(world_, player_, Selected, turn_);
    Close();
}

void TLicenseDlgMode::Close() {
    if (State != kStateWaiting) return;
    // The parent gets 0 after a purchase as well as after a plain close, so the code does not tell
    // the two apart.
    if (Parent) Parent->ResultCode = 0;
    State = kStateFinished;
}
