// Installs the Info phase as the strategy mode's work for phase step 21: the
// world's part, then the Info dialog over the strategy screen, whose answer the
// mode turns into the hand-over of the collected messages.
#include "frontend/info_dlg_mode.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/info_phase.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

void InfoPhaseStep(TSLGMode& mode) {
    if (PlayerCamp == nullptr || PlayerCamp->Rec == nullptr) {
        mode.InfoDialogHandOver();
        return;
    }
    TInfoPhaseHooks hooks;
    hooks.RedrawMap = [&mode] {
        if (SlgPhaseWork().Refresh) SlgPhaseWork().Refresh(mode);
    };
    if (TStrategyScreen* screen = mode.StrategyScreen.get()) {
        hooks.CentreOnCapital = [screen] { screen->CentreOnCapital(); };
        hooks.Construction.InstChanged = [screen](TInst& inst) { screen->InstChanged(inst); };
    }
    RunInfoPhase(mode.World, *PlayerCamp, mode.InfoMessages, hooks);
    mode.SlgState = kSlgChild;
    OpenReportDialog(&mode);
}

[[maybe_unused]] const bool installed = [] {
    SlgPhaseWork().InfoPhase = InfoPhaseStep;
    return true;
}();

}  // namespace
