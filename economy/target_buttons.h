#pragma once
// The column of target buttons that the construction and modification dialogs share:
// target m gets an icon button at (57, 73 + 59 m) of the dialog on a name plate
// ("Dlg_Custom01.jpg" for the first, "Dlg_Custom02.jpg", which also carries the link
// from the plate above, for the others).

#include <string>

class TEconomyDlgMode;
class TButtonSprite;
class TModeSprite;

struct TTargetButton {
    TButtonSprite* Button = nullptr;
    TModeSprite* Plate = nullptr;
};

// Adds target button number m of a dialog whose picture lies at (dialogX, dialogY):
// the icon strip `icon` (four cells) and the plate with `label` written on it, red
// when `red`.
TTargetButton AddTargetButton(TEconomyDlgMode& dialog, int dialogX, int dialogY, int z, int m,
                              const std::string& icon, const std::string& label, bool red);
