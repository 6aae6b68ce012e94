#pragma once
// How dangerous an area's surroundings are to its owner, and which neighbours are
// weak enough to attack: the evaluation both planning steps start from.

#include "ai/planning_context.h"

// Fills Threat, MinThreat, ThreatArea, WeakestArea, WeakLandTarget, WeakSeaTarget
// and ThreatIsWeak of `area` (HostileNeighbours and the owners' Power and
// FrontCount are read as this turn's production planning left them).
void EvaluateArea(const TPlanningContext& ctx, TArea& area);

// FrontCount of every camp and HostileNeighbours of every area, counted afresh:
// one for each (area, used neighbour) pair whose owners are hostile (relation 0).
void CountFronts(const TPlanningContext& ctx);
