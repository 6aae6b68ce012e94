#pragma once
// Computer operations planning, once a turn after the player's Command phase: for
// every unit of the computer camps, area by area in a random order, whether it
// stays, moves, attacks, withdraws or retreats. It also counts, for the scripts,
// the turns in which the player's routes crossed hostile areas.

#include "ai/planning_context.h"

void PlanOperations(const TPlanningContext& ctx);
