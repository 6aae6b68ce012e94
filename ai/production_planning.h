#pragma once
// Computer production planning, once a turn after the player's Prepare phase:
// every area's danger is weighed, then every computer camp arms itself area by
// area — garrisons and emergency production, the alliance balance, weapon
// development, replenishment, construction, production by the force mix,
// modification and the loading of carriers.

#include "ai/planning_context.h"

// A computer camp: not the player's, and not one of the camps 0 … 2.
bool IsComputerCamp(const TPlanningContext& ctx, const TCamp* camp);

// Set when the camp's capital is weakly held or production was needed but
// impossible; kept in the camp record (saved).
uint8_t& UrgentFlag(TCampRec& camp);

// The area indexes 0 … AreaCount − 1, each position swapped with a random one.
std::vector<int> ShuffledAreaOrder(const TPlanningContext& ctx);

// Units created per production order are 1 + this many; the area parameter is
// data (and scripts may change it), so it is clamped.
constexpr int kMaxExtraUnitsPerOrder = 20;

void PlanProduction(const TPlanningContext& ctx);
