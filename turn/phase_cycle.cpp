// The phase machine of the strategy mode: one posted step runs the case of the
// current SlgPhase; event points hand control to the scene, whose return moves the
// cycle on.
#include <string>
#include <vector>

#include "dialogs/dialog_lines.h"
#include "media/log.h"
#include "script/load_slot.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/operations.h"

namespace {

std::string Heading(const char* phase) {
    return std::string("*** ") + phase + std::to_string(ScriptVars[kVarTurn]) + "Turn ***";
}

}  // namespace

void TSLGMode::AdvancePhase() {
    switch (SlgPhase) {
        case kPhaseTurnStart:
            SlgPhase = kPhaseInfo;
            break;
        case kPhaseInfo:
            SlgPhase = kPhaseEvent1;
            break;
        case kPhaseEvent1:
            SlgPhase = kPhasePrepare;
            break;
        case kPhasePrepare:
            SlgPhase = kPhaseComputerPrepare;
            break;
        case kPhaseComputerPrepare:
            SlgPhase = kPhaseEvent3;
            break;
        case kPhaseEvent3:
            SlgPhase = kPhaseCommand;
            break;
        case kPhaseCommand:
            SlgPhase = kPhaseComputerCommand;
            break;
        case kPhaseComputerCommand:
            SlgPhase = kPhaseEvent4;
            break;
        case kPhaseEvent4:
            SlgPhase = kPhaseFaction;
            break;
        case kPhaseFaction:
            SlgPhase = kPhaseAfterFaction;
            break;
        default:
            break;
    }
}

void TSLGMode::RunEvents() {
    SlgState = kSlgChild;
    // Games are saved only between two passes of the main script, so the first event
    // point after a restore starts a pass from the top of the script as every event
    // point does (the saved IF results are already in the scene's line table): the
    // restore ends here.
    LoadSlot = 0;
    if (Scene == nullptr) {
        // No scene to play: the event point passes as if its script had ended.
        ResultCode = kResultSceneEnded;
        return;
    }
    // The scene takes the strategy screen as it is now for its background when it
    // is attached again.
    Scene->Reattach();
}

void TSLGMode::EndPlayerPhase() {
    if (!PhaseButtonEnabled || SlgState != kSlgIdle) return;
    for (TButai* unit : World.AllButai) unit->CheckMark = 0;
    PhaseButtonEnabled = false;
    ToolButtonsEnabled = false;
    // The screen shows the buttons off and the selection gone before the scene takes
    // its picture for a background.
    Refresh();
    ScriptVars[kVarStayInPhase] = 0;
    RunEvents();
}

void TSLGMode::PhaseStep() {
    ScriptVars[kVarCampsInPlay] = CountCampsInPlay();
    TSlgPhaseWork& work = SlgPhaseWork();
    switch (SlgPhase) {
        case kPhaseTurnStart:
            TurnStart();
            break;
        case kPhaseInfo:
            Refresh();
            WorldContext.CatRangeLimit = -1;
            if (work.InfoPhase) {
                work.InfoPhase(*this);
            } else {
                InfoDialogHandOver();
            }
            break;
        case kPhaseEvent1:
            SetEventPoint(1);
            RunEvents();
            break;
        case kPhasePrepare:
            SetPhasePictures(kPhasePrepare);
            PhaseButtonEnabled = ToolButtonsEnabled = true;
            DebugLog(Heading("Prepare Phase"));
            Refresh();
            // With the computer playing every camp nobody presses the phase button.
            if (AutoPlay) EndPlayerPhase();
            break;
        case kPhaseComputerPrepare:
            if (work.ComputerProduction) work.ComputerProduction(*this);
            AdvancePhase();
            PostPhaseStep();
            break;
        case kPhaseEvent3:
            SetEventPoint(3);
            RunEvents();
            break;
        case kPhaseCommand:
            SetPhasePictures(kPhaseCommand);
            for (TButai* unit : World.AllButai) {
                if (unit->Area != nullptr) unit->CommandArea = unit->Area->Rec->Name;
            }
            PhaseButtonEnabled = ToolButtonsEnabled = true;
            DebugLog(Heading("Command Phase"));
            Refresh();
            if (AutoPlay) EndPlayerPhase();
            break;
        case kPhaseComputerCommand:
            if (work.ComputerOperations) work.ComputerOperations(*this);
            AdvancePhase();
            PostPhaseStep();
            break;
        case kPhaseEvent4:
            SetEventPoint(4);
            RunEvents();
            break;
        case kPhaseFaction:
            PhaseButtonEnabled = ToolButtonsEnabled = false;
            Refresh();
            DebugLog(Heading("Faction Phase"));
            FactionPhase();
            break;
        case kPhaseMove:
            MovePhase();
            break;
        case kPhaseTurnEnd:
            TurnEnd();
            break;
        default:
            break;
    }
}

void TSLGMode::TurnStart() {
    if (MainForm != nullptr) MainForm->LogTurnPace(ScriptVars[kVarTurn] + 1);
    if (!EndingShown) PlayMusic(5);
    SetEventPoint(0);
    ++ScriptVars[kVarTurn];
    const TDate date = TurnDate(ScriptVars[kVarTurn]);
    ScriptVars[kVarYear] = date.Year;
    ScriptVars[kVarMonth] = date.Month;
    ScriptVars[kVarDay] = date.Day;
    for (TButai* unit : World.AllButai) {
        unit->DestArea = -1;
        unit->CheckMark = 0;
        if (unit->State == kStateOrdered) unit->State = kStateStandby;
        if (unit->State == kStateLaunched) unit->State = kStateLoaded;
    }
    CopyAllianceSnapshots(World);
    Refresh();
    DebugLog(Heading("Info Phase"));
    RunEvents();
}

void TSLGMode::MovePhase() {
    DebugLog(Heading("Move Phase"));
    MoveAndMaintenance();
    RunVictoryTest(World, PlayerCamp, AutoPlay);
    SetEventPoint(6);
    DebugLog(Heading("FactionEnd Phase"));
    RunEvents();
}

void TSLGMode::TurnEnd() {
    Refresh();
    if (ScriptVars[kVarGameOverCode] == 0) {
        SetEventPoint(5);
        SlgPhase = kPhaseTurnStart;
        PostPhaseStep();
    } else {
        ShowEndOfGame();
    }
}

void TSLGMode::InfoDialogHandOver() {
    std::vector<std::string> messages;
    messages.swap(InfoMessages);
    if (!messages.empty()) {
        ShowMessages(messages, kMsgAdvanceAndStep);
        return;
    }
    Refresh();
    AdvancePhase();
    PostPhaseStep();
}

void TSLGMode::SceneReturned() {
    if (!EndingShown) PlayMusic(SlgPhase == kPhaseFaction ? 3 : 5);
    DebugLog("Return From ADV");
    if (EndingShown) {
        SlgState = kSlgEnded;
        return;
    }
    switch (EventPoint()) {
        case 6: {
            std::vector<std::string> messages = TakeScriptMessages();
            RunSurrenderCheck(World, messages);
            if (messages.empty()) {
                SlgPhase = kPhaseTurnEnd;
                PostPhaseStep();
            } else {
                ShowMessages(messages, kMsgToTurnEnd);
            }
            return;
        }
        case 10:
            SetEventPoint(1);
            return;
        case 12:
            SetEventPoint(3);
            return;
        case 13:
            SetEventPoint(4);
            CombatStep = 33;
            PostCombatStep();
            return;
        case 14:
            SetEventPoint(4);
            CombatStep = 4;
            PostCombatStep();
            return;
        default:
            break;
    }
    if (SlgPhase == kPhaseFaction && CombatStep != 0) {
        // A battle scene that left another point would stall the Faction phase for
        // good: carry on after the battle.
        LogError("battle scene returned with event point " + std::to_string(EventPoint()));
        SetEventPoint(4);
        CombatStep = 33;
        PostCombatStep();
        return;
    }
    if (ScriptVars[kVarStayInPhase] != 0) return;
    AdvancePhase();
    Refresh();
    std::vector<std::string> messages = TakeScriptMessages();
    if (messages.empty()) {
        PostPhaseStep();
    } else {
        ShowMessages(messages, kMsgPostStep);
    }
}
