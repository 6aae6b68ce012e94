#pragma once
// The sort orders of the unit, arms and area lists (charts, script orders, combat,
// the computer factions). Equal keys keep their list order, so that a run of the
// game never depends on how a sort happens to break ties.

#include <vector>

#include "world/objects.h"

enum class TUnitOrder {
    CampIndex,  // owning camp's Index, ascending
    Kind,       // arms Kind, ascending
    State,      // ascending
    ArmsName,   // arms Name, byte by byte, ascending
    AreaIndex,  // ascending
    StrengthAscending,
    StrengthDescending,  // script orders, combat
    PowerAscending,      // UnitPower, the computer factions
    DefenseMobility,     // arms Defense × Mobility, descending (combat)
};
void SortUnits(TButaiList& units, TUnitOrder order);

enum class TArmsOrder {
    Index,
    Kind,
    Name,
    DevCost,  // ascending
    Price1,   // ascending
    Price2,   // ascending
    Range,    // descending from here on
    Defense,
    Mobility,
    Attack0,
    Attack1,
    Attack2,
    Attack3,
    Attack4,
    MaxStrength,  // sea arms count as 1
};
void SortArms(TArmsList& arms, TArmsOrder order);

// Areas by AreaIntegrity × (BuildCost1 summed over the five slots), descending
// (the capital relocation).
void SortAreasByWorth(std::vector<TArea*>& areas);
