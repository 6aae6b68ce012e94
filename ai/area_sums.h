#pragma once
// Sums and tests over the units an area's slot 0 holds, as the computer factions
// weigh them (nothing when slot 0 is of type "-1"), and the unit roles they use.

#include <cstdint>
#include <string>

#include "world/objects.h"

// The units based at slot 0, or nullptr when slot 0 is unused.
const TButaiList* Slot0Units(const TArea& area);

// Sum of UnitPower of the units allied with camp `campIndex`.
int32_t AlliedPower(const TArea& area, const TCamp& camp);
// Sum of UnitPower of the units whose camp is hostile (relation exactly 0) to `camp`.
int32_t HostilePower(const TArea& area, const TCamp& camp);
// Sum of Attack[0] × Mobility of the units hostile to `camp` whose category's class
// bit is in `mask`.
int64_t HostileAirStrength(const TArea& area, const TCamp& camp, int mask);
// The last slot with the airfield bit, whatever its owner and HP; -1 none.
int AirfieldAnySlot(const TArea& area);

// The category whose step rule leads a unit on its way. A land force sailing as a
// troop transport steps as the land force it carries: the sea rule only knows the
// sea lanes, so by it a transport could never step ashore.
int StepCategory(const TButai& unit);

// Air units that fight other aircraft first, and units that can strike the ground.
bool IsFighterType(const TButai& unit);
bool CanStrikeGround(const TButai& unit);

// Whether the debug lines are wanted; building them costs more than the rules.
bool PlanningLog();
std::string AreaName(const TArea* area);
std::string AreaNameAt(const TWorld& world, int index);
