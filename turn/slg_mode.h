#pragma once
// TSLGMode ("SlgMode"): the strategy screen. It owns the world, loads it when it
// starts, and runs the turn as a cycle of phase steps, one per posted step message,
// handing control to its scene child at the event points of every turn.
//
// The work of several phases belongs to other parts of the game, which install it
// in SlgPhaseWork() (see slg_phase_work.h). A phase whose work is not installed
// only logs its heading, so the cycle always runs through.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/battle_sequence.h"
#include "combat/combat_info.h"
#include "media/memory_stream.h"
#include "shell/mode.h"
#include "world/objects.h"
#include "world/world_commands.h"

// Phase steps (SlgPhase).
constexpr int32_t kPhaseTurnStart = 1;
constexpr int32_t kPhaseInfo = 21;
constexpr int32_t kPhaseEvent1 = -18;
constexpr int32_t kPhasePrepare = 2;
constexpr int32_t kPhaseComputerPrepare = 22;
constexpr int32_t kPhaseEvent3 = -16;
constexpr int32_t kPhaseCommand = 4;
constexpr int32_t kPhaseComputerCommand = 24;
constexpr int32_t kPhaseEvent4 = -15;
constexpr int32_t kPhaseFaction = 5;
constexpr int32_t kPhaseAfterFaction = 25;
constexpr int32_t kPhaseMove = 7;
constexpr int32_t kPhaseTurnEnd = 9;
constexpr int32_t kPhaseNewGame = 101;

// The strategy mode's own states (SlgState).
constexpr int32_t kSlgStart = 0;
constexpr int32_t kSlgLeave = 1;
constexpr int32_t kSlgWorldReady = 2;
constexpr int32_t kSlgIdle = 99;
constexpr int32_t kSlgFirstTurn = 199;
constexpr int32_t kSlgEnded = 999;
constexpr int32_t kSlgChild = -1;

// Contexts (second byte) of the message dialogs the mode opens: what it does when
// the dialog closes.
constexpr int32_t kMsgToTurnEnd = 0x0100;       // SlgPhase := 9, post a phase step
constexpr int32_t kMsgToTitle = 0x1000;         // leave to the title
constexpr int32_t kMsgAdvanceAndStep = 0x2100;  // refresh, AdvancePhase, post a step
constexpr int32_t kMsgPostStep = 0xFF00;        // post a phase step

class TStrategyScreen;

class TSLGMode : public TMode {
  public:
    explicit TSLGMode(TMode* owner);
    ~TSLGMode() override;

    int32_t SlgPhase = kPhaseNewGame;
    int32_t SlgState = kSlgStart;
    int32_t CombatStep = 0;
    bool EndingShown = false;
    bool PhaseButtonEnabled = false;
    bool ToolButtonsEnabled = false;
    // The state to go back to when the game menu closes.
    int32_t MenuSavedState = kSlgIdle;

    TWorld World;
    // What the world commands of the scripts work on (CatRangeLimit among others).
    TWorldCommandContext WorldContext;
    TMode* Scene = nullptr;  // the scene child, kept for the mode's life (may be none)
    // What the player sees and touches (none until the screen is loaded, and none when
    // no screen is installed).
    std::unique_ptr<TStrategyScreen> StrategyScreen;
    // Messages of the Info phase, shown after the Info dialog.
    std::vector<std::string> InfoMessages;
    // The turn history: one record per turn, written at the end of the Move phase and
    // saved with the game. Emptied for a new game.
    TMemoryStream History;
    // The battle being fought, and the battles of the Faction phase.
    TCombatInfo CombatInfo;
    std::unique_ptr<TBattleSequence> Battles;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;

    // One step of the phase machine for the current SlgPhase.
    void PhaseStep();
    // One step of the battle sequence (CombatStep).
    void RunCombatStep();
    // Moves SlgPhase to its successor without running it.
    void AdvancePhase();
    // Hands control to the scene for the current EventPoint.
    void RunEvents();
    // The phase button (or key E) in the Prepare and Command phases.
    void EndPlayerPhase();
    void PostPhaseStep();
    void PostCombatStep();
    // The scene handed back (result code 0x40xxxx).
    void SceneReturned();
    // The Info dialog closed.
    void InfoDialogHandOver();
    // The answer of a dialog opened from the panels (third byte 5, 6, 7, 8, 9, 17):
    // the panels and the stocks are shown again.
    void PanelDialogAnswer(int32_t code);
    // A child mode was opened: the mode waits for its code.
    void WaitForChild() { SlgState = kSlgChild; }
    // Set by the scene's ending command: the game leaves when control returns.
    void SetEndingShown() { EndingShown = true; }
    // Leaves to the title: the music stops and the mode frees itself.
    void LeaveToTitle();
    // Leaves so that the root starts a new strategy mode that restores the save
    // LoadFileName names (an in-game load takes the same road as a load from the title).
    void LeaveToLoad();

    int32_t EventPoint() const;
    void SetEventPoint(int32_t point);

  private:
    void StartUp();
    void WorldReady();
    void HandleChildCode(int32_t code);
    void ShowMessages(const std::vector<std::string>& lines, int32_t context);
    void ShowEndOfGame();
    void PlayMusic(int no);
    void Refresh();
    void TurnStart();
    void FactionPhase();
    void MovePhase();
    void MoveAndMaintenance();
    TBattleHost MakeBattleHost();
    void ResetForNewGame();
    void TurnEnd();
    void SetPhasePictures(int32_t phase);
    std::vector<std::string> TakeScriptMessages();

    int32_t shown_phase_ = 0x7fffffff;
    bool leave_for_load_ = false;
};
