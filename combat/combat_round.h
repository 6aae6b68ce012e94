#pragma once
// The rules of one battle round: the firing order from the units' speed, the
// initiative from scouting, each unit's shot at an enemy unit or the installation
// with its losses, breakdowns, and the lines of the message roll.
//
// The round has two forms. In the automatic form (two computer camps) losses are
// applied as each shot is fired. In the shown form every shot queues effects that
// the dialog plays one by one; playing a hit applies its damage (with the morale
// loss only this form has) before the next shot is fired. All draws go through the
// program's one generator, in the order the rules list them, and only when the
// branch that needs them is reached.

#include <deque>
#include <string>
#include <vector>

#include "combat/combat_info.h"

constexpr int kEffectAttack = 0;
constexpr int kEffectHit = 1;
constexpr int kEffectDestroyed = 2;  // also an airborne drop
constexpr int kEffectMountedLost = 3;
constexpr int kEffectNotice = 4;
constexpr int kEffectBreakdown = 5;

// One line of the message roll, with what it shows and does when played.
struct TEffect {
    int32_t Kind = kEffectNotice;
    TButai* Unit = nullptr;  // the firer of an attack, the unit hit or lost
    TInst* Inst = nullptr;   // the installation hit
    uint8_t Destroyed = 0;
    std::string Format, Arg1, Arg2;
    int32_t Sound = 0;
    int32_t Damage = 0;
    int32_t Groups = 0;  // firer's combat group * 256 + target's
    uint8_t Weak = 0;

    // The format filled with the arguments (one placeholder takes both, joined).
    std::string Text() const;
};

// What a shot aims at: a unit, the installation, or nothing.
struct TShotTarget {
    TButai* Unit = nullptr;
    TInst* Inst = nullptr;
    bool Any() const { return Unit != nullptr || Inst != nullptr; }
};

// The rating index of the arms' attacks used against a unit of `kind`: 0 air
// (kinds 0-7), 1 land (8-16), 3 ship (17-19, 21), 4 submarine (20).
int RatingIndexAgainstKind(int kind);
constexpr int kRatingInstallation = 2;

// Rounds to the nearest integer, halves to the even neighbour, clamped to int32.
int32_t RoundHalfEven(double value);

// Air power alone cannot finish an area's slot-0 installation: losses against it
// shrink when it is badly damaged already, are halved (up to three times) while
// they would leave less than a tenth, and vanish when they would still destroy it.
int SpareAreaSeat(int losses, int hp, int maxHp);
// The index 0..3 of the damage word a hit ship gets ("大破" .. "軽微なダメージ").
int ShipDamageWordIndex(int strength, int losses, int maxStrength);

class TCombatRound {
  public:
    TCombatRound(TCombatInfo& info, bool shown);

    // The firing order: attacked-by bits, tiles, fatigue, initiative, speeds and
    // the shot queue.
    void SetupRound();
    // Shown form: the notice of airborne troops in action, then (on Hard only) the
    // breakdowns of the units that are not ships.
    void ApplyBreakdowns(bool hard);
    // Fires the head of the shot queue; false when the queue is empty.
    bool FireNext();
    // Applies a played effect of the shown form and adds its line to the roll.
    void PlayEffect(const TEffect& effect);
    // The automatic form's whole round.
    void FightAutomatic();
    // Shown form without a dialog: every shot, each followed by its effects.
    void FightShown(bool hard);

    std::deque<TEffect>& Effects() { return effects_; }
    const std::deque<TButai*>& ShotQueue() const { return queue_; }
    const std::vector<std::string>& Roll() const { return roll_; }

    // Single rules, open for the tests.
    TShotTarget ChooseTarget(TButai& firer);
    int LossesAgainstAir(TButai& firer, TButai& target);
    int LossesAgainstLand(TButai& firer, TButai& target);
    int LossesAgainstShip(TButai& firer, TButai& target);
    int LossesAgainstInst(TButai& firer, TInst& inst);

  private:
    std::vector<TButai*> PlacedUnits() const;
    void ScoutForInitiative();
    double HomeFactor(const TButai& firer, const TButai& target) const;
    bool InstOwnerAlliedWithDefender() const;
    bool WeatherCancels(int cloudyChance, int worseChance);
    void ApplyAutomatic(const TShotTarget& target, int losses);
    void QueueShotEffects(TButai& firer, const TShotTarget& target, int losses);
    void AirborneDrop(TButai& firer);
    void QueueNotice(int kind, std::string format, std::string arg1, std::string arg2,
                     bool destroyed = false, TButai* unit = nullptr);

    TCombatInfo& info_;
    bool shown_;
    std::deque<TButai*> queue_;
    std::deque<TEffect> effects_;
    std::vector<std::string> roll_;
};
