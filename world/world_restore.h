#pragma once
// Restoring a saved game onto a world that was first built from the data files as
// for a new game: the units are emptied, the saved tables and installation records
// replace the built ones, the objects are linked to them again and the saved units
// are created from their 720-byte blocks.
//
// The saved unit blocks are outside input: CheckSavedUnits refuses every block the
// world could not hold (an arms index outside the table, a slot outside 0..4, a
// carrier that names no other unit, carriers that carry each other, more cargo
// than a carrier has places), so
// that the caller can refuse the whole save before anything changes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/objects.h"

// Frees every unit and empties every installation's unit list.
void RemoveAllUnits(TWorld& world);

// Links camps and areas to the (replaced) tables again: owners from OwnerName,
// AreaWork := -1, each slot to the installation of AllInst whose AreaIndex and
// SlotIndex name it, then the shared ports. Capitals are not boosted again.
void RelinkWorld(TWorld& world);

// The tables the unit blocks are checked against: the live ones, or the staged tables
// of a save being loaded.
struct TUnitCheckTables {
    std::function<const TArmsRec*(int index)> ArmsAt;
    std::function<bool(std::string_view name)> AreaKnown;
    std::function<bool(std::string_view name)> CampKnown;
    int AreaCount = 0;
};
TUnitCheckTables LiveUnitCheckTables();

// The first problem of the saved unit blocks against the tables, or nullopt. Units
// that left the map ("A_EXIT") and units without a base (slot -1) are accepted.
std::optional<std::string> CheckSavedUnits(const std::vector<TButaiRec>& units,
                                           const TUnitCheckTables& tables);
std::optional<std::string> CheckSavedUnits(const std::vector<TButaiRec>& units);

// Creates the units (blocks already checked) in order and places them, each in the
// area, slot and camp its own block names ("無所属" joins camp 1); a carried unit is
// also put on its carrier. A unit in a sea area that is not a ship travels in its
// transport form again. The running unit id (NextButaiId) is left as it is: the save
// keeps its own.
void RestoreUnits(TWorld& world, const std::vector<TButaiRec>& units);
