/*
 * Shows the values of one arms row by drawing them once into the picture of the sheet sprite.
 * Build lays out the dimmer, sheet and OK button, then prints picture, names and figures; nothing
 * is redrawn later. OpenArmsDetailDialog creates the dialog with the opener as its owner and sets
 * the opener to its child-running state.
 */
#include "economy/arms_detail_dlg_mode.h"

#include "dialogs/dialog_lines.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kSheetX = 270, kSheetY = 0;
constexpr int kZ = 100;
constexpr int kOkX = 348, kOkY = 292;
constexpr uint32_t kWhite = MakePixel(255, 255, 255);

}  // namespace

TArmsDetailDlgMode::TArmsDetailDlgMode(TMode* owner, int armsIndex)
    : TEconomyDlgMode(owner), ArmsIndex(armsIndex) {
    ModeName = "ProductDlgMode";
    ResultBase = kArmsDetailDlgResult;
}

void TArmsDetailDlgMode::Build() {
    AddDimmer();
    sheet_ = AddPicture("Dlg_Detail.jpg", kSheetX, kSheetY, kZ);
    // Placed from the sheet's own position, so moving the sheet constants moves the button along:
    // 270 + 348 = 618 across, 0 + 292 down. One level above the sheet keeps it in front.
    ok_ = AddButton("Btn_CmbOK.jpg", sheet_->X + kOkX, sheet_->Y + kOkY, kZ + 1);
    ok_->OnClick = [this](TModeSprite*) {
        PlayDialogSound(kDialogClickSound);
        Close();
    };
    const TArmsRec* arms = ArmsRecAt(ArmsIndex);
    // The button is already wired here, so an index without a record still gives a sheet that can
    // be closed, only without values.
    if (arms == nullptr || sheet_->Picture == nullptr) return;
    TABitmap& p = *sheet_->Picture;
    DrawPictureFile(p, 6, 64, "Il_A" + arms->PicName.Str() + ".jpg");
    const TFont title = DialogFont(20, kWhite);
    DrawTextSharp(p, 8, 6, DisplayName(arms->Name.View()), title);
    DrawTextSharp(p, 8, 30, KindName(arms->Kind), title);
    const TFont font = DialogFont(14, kWhite);
    // Positions are pixels within the sheet's picture, not the screen. A new value needs only an
    // entry here, at a free spot of the printed form.
    const struct {
        int x, y;
        std::string text;
    } values[] = {
        {172, 66, Format3(arms->Attack[0])},  {252, 66, Format3(arms->Attack[1])},
        {172, 84, Format3(arms->Attack[2])},  {252, 84, Format3(arms->Attack[3])},
        {172, 102, Format3(arms->Attack[4])}, {172, 120, Format3(arms->Defense)},
        {252, 120, Format3(arms->Mobility)},  {172, 138, Format3(arms->Range)},
        {50, 198, Format6(arms->Price1)},     {50, 216, Format6(arms->DevCost)},
        {50, 234, Format6(arms->Price2)},     {190, 214, Format6(arms->DevTurns)},
        {190, 232, Format6(arms->ProdTurns)},
    };
    for (const auto& v : values) DrawTextSharp(p, v.x, v.y, v.text, font);
}

TArmsDetailDlgMode* OpenArmsDetailDialog(TMode& opener, int armsIndex) {
    auto* dialog = new TArmsDetailDlgMode(&opener, armsIndex);
    opener.ShowOverParent(dialog);
    opener.State = kStateChildRunning;
    return dialog;
}
