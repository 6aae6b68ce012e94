// The strategy mode's Faction and Move phases: the battles with their dialogs and
// scenes, then the orders carried out and the end-of-turn maintenance.
#include <string>
#include <vector>

#include "combat/arrival.h"
#include "combat/combat_dlg_mode.h"
#include "combat/route_search.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "media/log.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/construction.h"
#include "turn/maintenance.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/camp_affinity.h"
#include "world/tables.h"

// Connects the battle sequence to the strategy mode and carries the turn through its Faction and
// Move phases. The sequence never opens a dialog itself: it calls these callbacks, which set
// SlgState to kSlgChild so that UpdateFrame picks up the child's result code, and HandleChildCode
// then posts the next combat step. FactionPhase builds the conflict list, RunCombatStep advances
// it one posted step at a time, and Finished moves on to the Move phase. The callbacks capture
// this, so the host must not outlive the mode.
TBattleHost TSLGMode::MakeBattleHost() {
    TBattleHost host;
    host.PostStep = [this] { PostCombatStep(); };
    host.RunBattleEvents = [this](int32_t point) {
        SetEventPoint(point);
        RunEvents();
    };
    host.Confirm = [this](const std::vector<std::string>& lines, int32_t context) {
        DialogLines.Clear();
        for (const std::string& line : lines) DialogLines.Add(line);
        SlgState = kSlgChild;
        OpenConfirmDialog(this, kConfirmOkDlgKind, context);
    };
    host.FightBattle = [this](TCombatInfo& info, bool shown) {
        SlgState = kSlgChild;
        ShowOverParent(new TCombatDlgMode(this, info, !shown, ScriptVars[kVarHardMode] == 1));
    };
    host.SelectUnits = [this](TCombatInfo& info) {
        // With no player camp no dialog opens and no result code would come back, so the next step
        // is posted here to keep the sequence moving.
        if (PlayerCamp == nullptr) {
            PostCombatStep();
            return;
        }
        SlgState = kSlgChild;
        ShowOverParent(new TSelectButaiDlgMode(this, info, *PlayerCamp));
    };
    host.Redraw = [this] { Refresh(); };
    host.PlayMusic = [this](int music) { PlayMusic(music); };
    host.ShowPlanningArea = [this](const TArea& area) {
        if (SlgPhaseWork().ShowPlanningArea) SlgPhaseWork().ShowPlanningArea(*this, area.Index);
    };
    host.HidePlanningArea = [this] {
        if (SlgPhaseWork().ShowPlanningArea) SlgPhaseWork().ShowPlanningArea(*this, -1);
    };
    host.Finished = [this] {
        SlgPhase = kPhaseMove;
        PostPhaseStep();
    };
    host.AutoPlay = AutoPlay;
    return host;
}

void TSLGMode::RunCombatStep() {
    // A posted step can arrive after the phase has changed; it is logged and dropped, leaving
    // CombatStep as it was.
    if (SlgPhase != kPhaseFaction) {
        LogError("combat step " + std::to_string(CombatStep) + " outside the Faction phase");
        return;
    }
    Battles->Step();
}

void TSLGMode::FactionPhase() {
    // Preparation changes orders, so it has to come before the conflict list is built from them.
    if (SlgPhaseWork().PrepareFactionPhase) SlgPhaseWork().PrepareFactionPhase(*this);
    Battles->BuildConflictList();
}

void TSLGMode::MoveAndMaintenance() {
    if (PlayerCamp != nullptr) {
        TMaintenanceHooks hooks;
        hooks.EnforceCapacity = [](TArea& area) { EnforceCapacity(area); };
        hooks.ArriveStep = [](TButai& unit) { ArriveStep(unit); };
        hooks.RedrawMap = [this] { Refresh(); };
        RunMaintenance(World, *PlayerCamp, History, hooks);
    }
    // Owners and units changed: next turn's routes are searched afresh.
    InvalidateRouteTables(World);
}

// StartUp calls this for restored games too, before RestoreGame runs; called later, it would wipe
// the restored history.
void TSLGMode::ResetForNewGame() {
    History.Clear();
    ColdWave = 0;
    ResetCampAffinity();
    ConstructionsDone.fill(0);
}
