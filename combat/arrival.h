#pragma once
// The arrival of ordered units: one step along the route, the rules for ports,
// landings, capacity and transport forms at the destination, and the enforcement
// of the areas' capacities.

#include "world/objects.h"

// One arrival step of a unit (the Move phase, and the winners of a battle).
void ArriveStep(TButai& unit);

// Removes the units above the area's capacities: surplus boats and aircraft are
// deleted, surplus ships are sent out to the area's port sea zone.
void EnforceCapacity(TArea& area);
