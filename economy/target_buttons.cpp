/*
 * Builds one row of a target column from its number m: a plate sprite with the label drawn into
 * its picture, then the icon button at z + 1.
 */
#include "economy/target_buttons.h"

#include <cstdio>

#include "economy/economy_dlg_mode.h"
#include "media/text_draw.h"

namespace {

constexpr int kButtonX = 57;
constexpr int kFirstY = 73;
constexpr int kPlateHeight = 46;
constexpr int kLinkHeight = 13;
// The plate begins a little above and left of its icon; the link of the later plates
// reaches up to the plate above.
constexpr int kPlateX = kButtonX - 8;
constexpr int kPlateAbove = 3;
constexpr int kLabelX = 48;

}  // namespace

TTargetButton AddTargetButton(TEconomyDlgMode& dialog, int dialogX, int dialogY, int z, int m,
                              const std::string& icon, const std::string& label, bool red) {
    const int b = m == 0 ? 0 : 1;
    const int y = kFirstY + m * (kPlateHeight * b + kLinkHeight);
    char plate_name[32];
    std::snprintf(plate_name, sizeof plate_name, "Dlg_Custom%.2d.jpg", b + 1);
    TTargetButton target;
    // Plates join without a gap: row 0 has y 73 and plate top 70, row 1 has y 132 and top 116,
    // which is 70 + kPlateHeight.
    const int plate_y = y - kPlateAbove - kLinkHeight * b;
    target.Plate = dialog.AddSprite(new TModeSprite, dialog.LoadImage(plate_name),
                                    dialogX + kPlateX, dialogY + plate_y, z, 255, false, true);
    // A plate without a picture loses only its label; the button is still added.
    if (TABitmap* picture = target.Plate->Picture) {
        const TFont font = DialogFont(14, red ? kUnaffordableColour : MakePixel(0, 0, 0));
        // Measured from the plate's top, 17 or 30 with a link, so the label keeps 14 below y.
        DrawTextSharp(*picture, kLabelX, kPlateAbove + kLinkHeight * b + 14, label, font);
    }
    target.Button = dialog.AddStripButton(icon, dialogX + kButtonX, dialogY + y, z + 1, false);
    return target;
}
