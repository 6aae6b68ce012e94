#pragma once
// How a battle is set up: the formation of each side from its candidates, the domain
// a computer defender fights in, the installation attacked, and the attack sums the
// decisions compare.

#include "combat/combat_info.h"

// The rating of AttackSum against installations.
constexpr int kAttackSumInstallation = 10;

// Over the units and the units they carry: Attack[1] against land (0), Attack[3]
// against sea (1), Attack[0] against air (2), Attack[2] against installations (10).
int64_t AttackSum(const TButaiList& units, int domain);

// Fills the three front and three rear places of `side` from `candidates`: the
// candidates are ordered by Defense × Mobility, the units the situation calls for
// are moved up, and each is placed in the front or the rear row by whether it
// bombards.
void BuildFormation(TCombatInfo& info, const TButaiList& candidates, int side);

// Picks DefDomain from the defenders' strength against the attack and builds the
// defenders' formation from the units of that domain.
void ChooseDefenseDomain(TCombatInfo& info);

// The slot a missile strikes: a random one below the highest built slot.
int MissileTargetSlot(const TArea& area);

// The sea detection roll: false when an attack of sea against sea misses its target
// in the area's weather.
bool SeaTargetFound(const TArea& area);
