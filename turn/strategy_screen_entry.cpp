/*
 * Joins the strategy mode and its screen with callbacks in both directions. The first load step
 * creates the screen, which the mode then owns; the other entries pass their request on and do
 * nothing while no screen exists. In return the screen gets a host of small functions through
 * which it reads the mode's phase, state and button flags and starts actions in it.
 */
#include "turn/strategy_screen_entry.h"

#include "frontend/game_menu_mode.h"
#include "script/script_vars.h"
#include "shell/mode_form.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"

namespace {

// The callbacks hold the mode by reference and read it when called, so the screen sees the current
// phase and not the one at its creation. The mode must therefore outlive every copy of this host.
TStrategyHost HostOf(TSLGMode& mode) {
    TStrategyHost host;
    host.Mode = &mode;
    host.World = &mode.World;
    host.Phase = [&mode] { return mode.SlgPhase; };
    host.Turn = [] { return ScriptVars[kVarTurn]; };
    host.HardMode = [] { return ScriptVars[kVarHardMode] == 1; };
    host.Idle = [&mode] { return mode.SlgState == kSlgIdle; };
    host.ChildOpened = [&mode] { mode.SlgState = kSlgChild; };
    host.PhaseButtonEnabled = [&mode] { return mode.PhaseButtonEnabled; };
    host.ToolButtonsEnabled = [&mode] { return mode.ToolButtonsEnabled; };
    host.EndPlayerPhase = [&mode] { mode.EndPlayerPhase(); };
    host.OpenGameMenu = [&mode] {
        // Saved before the state is overwritten; in the other order the menu would hand back
        // kSlgChild and the mode would go on waiting for a child.
        mode.MenuSavedState = mode.SlgState;
        mode.SlgState = kSlgChild;
        OpenGameMenu(&mode);
    };
    host.OpenMenuScreen = [&mode](int entry) {
        if (SlgPhaseWork().GameMenuAction) SlgPhaseWork().GameMenuAction(mode, entry);
    };
    return host;
}

}  // namespace

void InstallStrategyScreen(TSlgPhaseWork& work) {
    work.LoadScreen = [](TSLGMode& mode) {
        // LoadScreen is called once a frame until it answers true, so only the first call creates
        // the screen and later calls continue loading the same one.
        if (!mode.StrategyScreen)
            mode.StrategyScreen = std::make_unique<TStrategyScreen>(HostOf(mode));
        return mode.StrategyScreen->LoadStep();
    };
    work.Refresh = [](TSLGMode& mode) {
        if (mode.StrategyScreen) mode.StrategyScreen->Refresh();
    };
    work.ShowPhasePictures = [](TSLGMode& mode, int phase) {
        if (mode.StrategyScreen) mode.StrategyScreen->ShowPhasePictures(phase);
    };
    work.ShowPlanningArea = [](TSLGMode& mode, int area) {
        if (!mode.StrategyScreen) return;
        if (area < 0) {
            mode.StrategyScreen->HidePlanningArea();
            return;
        }
        // The considered area shows at once: the planning runs in one step.
        mode.StrategyScreen->ShowPlanningArea(area);
        if (mode.Form != nullptr) mode.Form->PresentProgress();
    };
    work.ShowAreaAgain = [](TSLGMode& mode, int slot) {
        if (mode.StrategyScreen) mode.StrategyScreen->ShowAreaAgain(slot);
    };
    work.ShowUnitAgain = [](TSLGMode& mode) {
        if (mode.StrategyScreen) mode.StrategyScreen->ShowUnitAgain();
    };
}
