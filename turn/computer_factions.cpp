/*
 * Runs the planners of the computer camps on the strategy mode's world. Each step builds a fresh
 * planning context and hands it to its planner; the production and operations steps then close the
 * planning view.
 */
#include "turn/computer_factions.h"

#include "ai/faction_preparation.h"
#include "ai/operations_planning.h"
#include "ai/production_planning.h"
#include "platform/platform.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

TPlanningContext ModePlanningContext(TSLGMode& mode) {
    TPlanningContext ctx = GamePlanningContext(mode.World, PlayerCamp);
    if (SlgPhaseWork().ShowPlanningArea && !Platform().CapsLockOn()) {
        // The lambda holds the mode by reference, so the context must not outlive it.
        ctx.ShowPlanningArea = [&mode](int area) { SlgPhaseWork().ShowPlanningArea(mode, area); };
    }
    return ctx;
}

namespace {

void EndPlanningView(TSLGMode& mode) {
    // Area -1 ends the view. Caps Lock is not consulted, so the view is closed even if the key was
    // pressed during planning.
    if (SlgPhaseWork().ShowPlanningArea) SlgPhaseWork().ShowPlanningArea(mode, -1);
}

}  // namespace

void ComputerProductionStep(TSLGMode& mode) {
    PlanProduction(ModePlanningContext(mode));
    EndPlanningView(mode);
}

void ComputerOperationsStep(TSLGMode& mode) {
    PlanOperations(ModePlanningContext(mode));
    EndPlanningView(mode);
}

void FactionPreparationStep(TSLGMode& mode) {
    PrepareFactionPhase(ModePlanningContext(mode));
}
