#pragma once
// The computer factions' planning as the strategy mode runs it: over the mode's
// world, the game's tables and generator, with the mini map of the strategy screen
// unless Caps Lock is on.

#include "ai/planning_context.h"

class TSLGMode;

TPlanningContext ModePlanningContext(TSLGMode& mode);

void ComputerProductionStep(TSLGMode& mode);
void ComputerOperationsStep(TSLGMode& mode);
void FactionPreparationStep(TSLGMode& mode);
