/*
 * Runs the world's Info step with hooks bound to the strategy screen, then opens the report
 * dialog; without a player camp record it goes straight to the hand-over, so the phase still
 * advances.
 */
#include "turn/info_phase_entry.h"

#include "combat/arrival.h"
#include "dialogs/info_dlg_mode.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/info_phase.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

void InfoPhaseStep(TSLGMode& mode) {
    if (PlayerCamp == nullptr || PlayerCamp->Rec == nullptr) {
        mode.InfoDialogHandOver();
        return;
    }
    TInfoPhaseHooks hooks;
    hooks.RedrawMap = [&mode] {
        if (SlgPhaseWork().Refresh) SlgPhaseWork().Refresh(mode);
    };
    // A completed construction may leave an area with less room than units.
    hooks.Construction.EnforceCapacity = [](TArea& area) { EnforceCapacity(area); };
    if (TStrategyScreen* screen = mode.StrategyScreen.get()) {
        hooks.CentreOnCapital = [screen] { screen->CentreOnCapital(); };
        hooks.Construction.InstChanged = [screen](TInst& inst) { screen->InstChanged(inst); };
    }
    RunInfoPhase(mode.World, *PlayerCamp, mode.InfoMessages, hooks);
    // Leaving the idle state makes EndPlayerPhase return at once while the dialog is open.
    mode.SlgState = kSlgChild;
    OpenReportDialog(&mode);
}
