// The answers of the dialogs that the strategy screen's panels open, read by the
// code's third byte. Each answer shows the panels again the way its dialog needs, and
// every one refreshes the map, the panels and the stocks, since the dialog may have
// spent money, started work or changed units.
#include "combat/carrier_dlg_mode.h"
#include "economy/economy_dlg_mode.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

constexpr int ThirdByte(int32_t code) {
    return (code >> 16) & 0xff;
}

constexpr int kKeepShownSlot = -1;

}  // namespace

void TSLGMode::PanelDialogAnswer(int32_t code) {
    const TSlgPhaseWork& work = SlgPhaseWork();
    switch (ThirdByte(code)) {
        case ThirdByte(kBuildDlgResult):
            // The installation that is being built stays selected.
            if (work.ShowAreaAgain) work.ShowAreaAgain(*this, kKeepShownSlot);
            break;
        case ThirdByte(kProductDlgResult):
        case ThirdByte(kDevelopDlgResult):
            if (work.ShowAreaAgain) work.ShowAreaAgain(*this, 0);
            break;
        case ThirdByte(kCustomDlgResult):
            if (work.ShowUnitAgain) work.ShowUnitAgain(*this);
            break;
        case ThirdByte(kCarrierDlgResult):
            // The carrier's load changed: the area's units are shown afresh.
            if (work.ShowAreaAgain) work.ShowAreaAgain(*this, kKeepShownSlot);
            break;
        default:
            // A code no dialog of the panels sends: nothing was changed.
            return;
    }
    Refresh();
}
