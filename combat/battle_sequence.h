#pragma once
// The battles of the Faction phase: every unit with a move order into a place held by
// others joins the conflict list, and the list is worked off one battle at a time,
// one combat step per posted step message. A step that opens a dialog or a scene
// ends there; the strategy mode turns the child's answer into the next step.
//
// Steps (CombatStep): 0 open the next conflict, 4 decide the battle, 11 after the
// confirmation, 14 the battle shown, 21 the battle fought without display, 22 no
// battle, 33 after the battle, 35 the confirmation dialog, 36 the after-battle event.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_info.h"

constexpr int32_t kStepOpen = 0;
constexpr int32_t kStepDecide = 4;
constexpr int32_t kStepConfirmed = 11;
constexpr int32_t kStepShownBattle = 14;
constexpr int32_t kStepAutoBattle = 21;
constexpr int32_t kStepNoBattle = 22;
constexpr int32_t kStepAfterBattle = 33;
constexpr int32_t kStepConfirm = 35;
constexpr int32_t kStepAfterEvent = 36;

// Event points of the battle scenes (the script variable #1002).
constexpr int32_t kEventBeforeBattle = 14;
constexpr int32_t kEventAfterBattle = 13;

// The confirmation dialogs' contexts (second byte 0x11..0x14 of the answer).
constexpr int32_t kConfirmPlayerDefends = 0x1100;
constexpr int32_t kConfirmPlayerAttacks = 0x1200;
constexpr int32_t kConfirmOthersFight = 0x1300;
constexpr int32_t kConfirmCalledOff = 0x1400;

// What the battles ask of the strategy mode. Each dialog or scene answers through
// the mode, which then sets the step and posts it.
struct TBattleHost {
    std::function<void()> PostStep;
    // The event scripts of `point` run in the scene (their return sets step 33 after a
    // battle, step 4 before one).
    std::function<void(int32_t point)> RunBattleEvents;
    // The message lines in the confirmation dialog with `context`; its answer posts
    // the next step.
    std::function<void(const std::vector<std::string>& lines, int32_t context)> Confirm;
    // The battle dialog, shown or automatic; its answer sets step 36.
    std::function<void(TCombatInfo& info, bool shown)> FightBattle;
    // The player's battle line (unset: the computer's rule places the player's
    // units); its answer sets step 14.
    std::function<void(TCombatInfo& info)> SelectUnits;
    std::function<void()> Redraw;
    std::function<void(int music)> PlayMusic;
    // The combat area on the mini map while the battles run (each may be unset).
    std::function<void(const TArea& area)> ShowPlanningArea;
    std::function<void()> HidePlanningArea;
    // The battles are over: the Move phase follows.
    std::function<void()> Finished;
    // The computer plays every camp: no dialog waits for a player.
    bool AutoPlay = false;
};

class TBattleSequence {
  public:
    // Generous bounds: a Faction phase never has this many battles, and a battle
    // never needs this many steps. Beyond them the phase is ended.
    static constexpr int kMaxBattles = 5000;
    static constexpr int kMaxStepsPerBattle = 64;

    TBattleSequence(TWorld& world, TCombatInfo& info, int32_t& step, TBattleHost host);

    TButaiList ConflictList;
    int32_t MessageCode = 0;
    std::vector<std::string> Messages;
    bool MusicLocked = false;

    // The units with orders that meet others join the list; the first battle opens,
    // or the Move phase follows at once.
    void BuildConflictList();
    // One combat step for the current step number.
    void Step();

    int BattlesFought() const { return battles_; }

  private:
    void OpenConflict();
    void Decide();
    void AfterConfirmation();
    void ShownBattle();
    void AutoBattle();
    void NoBattle();
    void AfterBattle();
    void ShowConfirmation();
    void AfterEvent();

    void FindDefenders();
    void DecideWithEnemy();
    void PlayerAttacks();
    void PlayerDefends();
    void ComputersFight();
    // The target rule; false (and step 22) when there is nothing to attack.
    bool ChooseTarget();
    void PlaceMissiles();
    void PlaceByComputerRule();
    void CallOff(bool playerMessages, const std::string& reason);
    void ShowMessages(int32_t code);
    void UncheckAttackers();
    void Leave(TButai& unit);
    void MoveIn(TButai& unit);
    void SetEventValues();
    void ForgetRemovedUnits();
    void Finish();
    void Watchdog(const std::string& why);
    void Post();

    TWorld& world_;
    TCombatInfo& info_;
    int32_t& step_;
    TBattleHost host_;
    bool neutral_present_ = false;
    int battles_ = 0;
    int steps_in_battle_ = 0;
};
