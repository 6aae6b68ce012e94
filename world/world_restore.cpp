/*
 * Rebuilds the links between the objects of a saved game, working out each pointer anew from the
 * names, indexes and ids in the records. RelinkWorld ties the existing camps, areas and
 * installations to the tables and slots; RestoreUnits then creates the units and attaches them to
 * that structure, so it must come second. CheckSavedUnits changes nothing and is meant to judge
 * the unit records before RestoreUnits uses them. RemoveAllUnits clears out the units of the
 * earlier state, which would otherwise mix with the restored ones.
 */
#include "world/world_restore.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_loader.h"

void RemoveAllUnits(TWorld& world) {
    // The installation lists are emptied before the units are deleted, so none of them is left
    // holding a dead pointer. A shared port needs no extra step, because both areas point at the
    // same installation.
    for (TInst* inst : world.AllInst) inst->Units.clear();
    for (TButai* unit : world.AllButai) delete unit;
    world.AllButai.clear();
}

void RelinkWorld(TWorld& world) {
    // The camp and area objects are reused, not created: each must already exist at its index, as
    // it is dereferenced without a test.
    for (int c = 0; c < CampCount; ++c) {
        TCamp* camp = world.CampObjects[c];
        camp->Mode = world.Mode;
        camp->Rec = &CampTable[c];
        camp->Index = c;
    }
    for (int i = 0; i < AreaCount; ++i) {
        TArea& area = *world.AreaObjects[i];
        area.Rec = &AreaTable[i];
        SetOwner(area, world.CampAt(FindCamp(area.Rec->OwnerName.View())));
        area.Rec->AreaWork = -1;
        // The marks of an earlier sharing are wiped here, and ShareCoastalPorts sets them afresh
        // at the end.
        area.SlotShared.fill(0);
    }
    for (TInst* inst : world.AllInst) {
        TArea* area = world.AreaAt(inst->Rec.AreaIndex);
        const int slot = inst->Rec.SlotIndex;
        // The indexes come from the saved record and are tested before use. An installation that
        // fails stays in AllInst but is put in no slot by this loop.
        if (area == nullptr || slot < 0 || slot >= kSlotCount) {
            LogError("saved installation " + inst->Rec.InstName.Str() + " names no slot");
            continue;
        }
        inst->Area = area;
        inst->AreaIndex = inst->Rec.AreaIndex;
        inst->SlotIndex = slot;
        // Each installation goes back to the slot its own record names. This also replaces a port
        // that an earlier sharing had put in a sea area's slot, when that slot's own installation
        // is in the list.
        area->Slots[slot] = inst;
    }
    // Sharing looks for ports and free slots, so it can only run once all slots are filled.
    ShareCoastalPorts(world);
}

// The checks reach the tables through these functions, so they can also be run against tables
// other than the live ones. The lambdas look up the global tables at each call, while AreaCount is
// copied now.
TUnitCheckTables LiveUnitCheckTables() {
    TUnitCheckTables tables;
    tables.ArmsAt = [](int index) -> const TArmsRec* { return ArmsRecAt(index); };
    tables.AreaKnown = [](std::string_view name) { return FindArea(name) >= 0; };
    tables.CampKnown = [](std::string_view name) { return FindCamp(name) >= 0; };
    tables.AreaCount = AreaCount;
    return tables;
}

std::optional<std::string> CheckSavedUnits(const std::vector<TButaiRec>& units) {
    return CheckSavedUnits(units, LiveUnitCheckTables());
}

namespace {

// -1, or an area index.
bool AreaOrNone(int32_t index, int area_count) {
    return index == -1 || (index >= 0 && index < area_count);
}

// The first problem of one block on its own.
std::optional<std::string> CheckUnitFields(const TButaiRec& u, const TUnitCheckTables& tables) {
    auto number = [](int32_t n) { return std::to_string(n); };
    if (tables.ArmsAt(u.ArmsIndex) == nullptr)
        return "arms index " + number(u.ArmsIndex) + " is outside the table";
    if (u.TransportForm < kTransportNone || u.TransportForm > kTransportAircraft)
        return "unknown transport form " + number(u.TransportForm);
    // The saved arms are what the unit is under its transport form, so they matter, and are
    // tested, only while it has such a form.
    if (u.TransportForm != kTransportNone && tables.ArmsAt(u.SavedArmsIndex) == nullptr)
        return "saved arms index " + number(u.SavedArmsIndex) + " is outside the table";
    if (u.State < kStateStandby || u.State > kStateLaunched)
        return "unknown state " + number(u.State);
    if (u.State == kStateModifying && tables.ArmsAt(u.TargetArms) == nullptr)
        return "the arms it is modified into (" + number(u.TargetArms) + ") are outside the table";
    if (u.Strength < 0) return "negative strength " + number(u.Strength);
    if (u.Morale < 0 || u.Morale > 100) return "morale " + number(u.Morale) + " is outside 0..100";
    if (!AreaOrNone(u.DestArea, tables.AreaCount))
        return "destination area " + number(u.DestArea) + " is unknown";
    if (u.DestSlot < -1 || u.DestSlot >= kSlotCount)
        return "destination slot " + number(u.DestSlot) + " is outside 0..4";
    if (!AreaOrNone(u.GarrisonArea, tables.AreaCount))
        return "garrison area " + number(u.GarrisonArea) + " is unknown";
    // This field is taken as a slot only for an airborne unit; in other states its value is not
    // tested.
    if (u.State == kStateAirborne && (u.UnitTail[2] < 0 || u.UnitTail[2] >= kSlotCount))
        return "the slot it attacks (" + number(u.UnitTail[2]) + ") is outside 0..4";
    // A route is a run of area indexes followed by -1 up to the end of the array. 4, 7, -1, -1
    // passes, while 4, -1, 7 is refused at the 7 because a step follows the end mark.
    bool ended = false;
    for (int32_t step : u.Route) {
        if (step == -1) {
            ended = true;
        } else if (ended || step < 0 || step >= tables.AreaCount) {
            return "its route holds the bad step " + number(step);
        }
    }
    if (u.AreaName.View() == ExitAreaName()) return std::nullopt;
    if (!tables.AreaKnown(u.AreaName.View())) return "area " + u.AreaName.Str() + " is unknown";
    if (u.SlotIndex < -1 || u.SlotIndex >= kSlotCount)
        return "slot " + number(u.SlotIndex) + " is outside 0..4";
    if (u.CampName.View() != NoCampName() && !tables.CampKnown(u.CampName.View()))
        return "camp " + u.CampName.Str() + " is unknown";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckSavedUnits(const std::vector<TButaiRec>& units,
                                           const TUnitCheckTables& tables) {
    auto which = [&](size_t i) {
        return "unit " + std::to_string(i) + " (" + units[i].Name.Str() + ")";
    };
    // All ids are collected before any unit is examined, so a carrier is found even when it stands
    // later in the list. Ids must be unique, or a carrier id could mean two units.
    std::unordered_map<int32_t, size_t> position_of_id;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!position_of_id.emplace(units[i].Id, i).second) {
            return which(i) + ": id " + std::to_string(units[i].Id) + " is used twice";
        }
    }
    // For each unit this holds the position of its carrier, with SIZE_MAX for a unit that nobody
    // carries.
    std::vector<size_t> carrier_of(units.size(), SIZE_MAX);
    std::vector<int> cargo(units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        const TButaiRec& u = units[i];
        if (auto problem = CheckUnitFields(u, tables)) return which(i) + ": " + *problem;
        if (u.CarrierId == -1) continue;
        auto carrier = position_of_id.find(u.CarrierId);
        if (carrier == position_of_id.end() || carrier->second == i) {
            return which(i) + ": carrier id " + std::to_string(u.CarrierId) +
                   " names no other unit";
        }
        carrier_of[i] = carrier->second;
        // The carrier may come later in the list, before its own arms are checked.
        const TButaiRec& c = units[carrier->second];
        const TArmsRec* carrier_arms = tables.ArmsAt(c.ArmsIndex);
        if (carrier_arms == nullptr) {
            return which(carrier->second) + ": arms index " + std::to_string(c.ArmsIndex) +
                   " is outside the table";
        }
        // A negative capacity counts as 0 and a large one is cut to the size of the Carried array,
        // so units accepted here always have a place to go when they are linked.
        const int places = std::clamp(carrier_arms->CarryCapacity, 0, kCarriedCount);
        // The count is raised before the comparison: on a carrier with 2 places the third unit
        // makes it 3 and is the one reported.
        if (++cargo[carrier->second] > places) {
            return which(i) + ": its carrier has only " + std::to_string(places) + " places";
        }
    }
    // A carrier chain must end at a unit that is carried by nobody.
    for (size_t i = 0; i < units.size(); ++i) {
        size_t steps = 0;
        for (size_t at = carrier_of[i]; at != SIZE_MAX; at = carrier_of[at]) {
            // A chain without a loop meets each unit at most once, so it can never take more steps
            // than there are units. Two units carrying each other reach step 3 and are reported;
            // without this limit the walk would not end.
            if (++steps > units.size()) return which(i) + ": its carriers carry each other";
        }
    }
    return std::nullopt;
}

namespace {

// Puts a restored cargo unit back on its transport row.
void RestoreTransportForm(TButai& unit) {
    int row = -1;
    if (unit.TransportForm == kTransportTroop) row = TransportArmsIndex;
    // The aircraft transport is the row after the troop transport. Without the test for a missing
    // index, -1 + 1 would give 0 and quietly pick the first arms row.
    if (unit.TransportForm == kTransportAircraft && TransportArmsIndex >= 0)
        row = TransportArmsIndex + 1;
    if (unit.TransportForm == kTransportNone) {
        // A non-ship in a sea area always travels as troop cargo.
        if (unit.Area == nullptr || !IsSeaArea(*unit.Area) || unit.Arms->Category == kCategorySea)
            return;
        // An aircraft already linked to its carrier keeps its own form, so carriers must be linked
        // before this runs.
        if (unit.Arms->Kind == kKindCarrierAircraft && unit.Carrier != nullptr) return;
        row = TransportArmsIndex;
        // The real arms are noted before the unit takes the transport row. ArmsIndex itself is
        // left as it is; only the Arms pointer changes below.
        unit.SavedArmsIndex = unit.ArmsIndex;
        unit.TransportForm = kTransportTroop;
    }
    TArmsRec* transport = ArmsRecAt(row);
    if (transport == nullptr) {
        LogError("no transport row for the saved cargo " + unit.Name.Str());
        return;
    }
    unit.Arms = transport;
}

}  // namespace

namespace {

void PlaceOnMap(TWorld& world, TButai& unit) {
    if (unit.AreaName.View() != ExitAreaName()) {
        TArea* area = world.FindAreaObj(unit.AreaName.View());
        SetArea(unit, area);
        const int slot = unit.SlotIndex;
        if (area != nullptr && slot >= 0 && slot < kSlotCount) SetBase(unit, area->Slots[slot]);
    }
    const bool no_camp = unit.CampName.View() == NoCampName();
    // A unit without a camp is given to the camp at index 1, as in a new game.
    SetCamp(unit, no_camp ? world.CampAt(1) : world.FindCampObj(unit.CampName.View()));
}

// Links a carried unit to its carrier; both were placed from their own blocks.
// The unit takes the place it had on its carrier when it was saved; `saved_place_only`
// links only units whose place is free, the others go to the first free place after.
void LinkToCarrier(TButai& unit, const std::unordered_map<int32_t, TButai*>& by_id,
                   bool saved_place_only) {
    if (unit.Carrier != nullptr) return;
    auto found = by_id.find(unit.CarrierId);
    if (found == by_id.end() || found->second == &unit) return;
    TButai& c = *found->second;
    const int saved = unit.CarriedPlace;
    // The range is tested before the array is read, so a saved place of -1 simply counts as not
    // free.
    const bool free = saved >= 0 && saved < kCarriedCount && c.Carried[size_t(saved)] == nullptr;
    if (saved_place_only && !free) return;
    auto place =
        free ? c.Carried.begin() + saved : std::find(c.Carried.begin(), c.Carried.end(), nullptr);
    if (place == c.Carried.end()) {
        LogError("no place left on the carrier of " + unit.Name.Str());
        return;
    }
    *place = &unit;
    // Both directions are set together, the carrier's place and the unit's Carrier; the latter
    // also makes the second pass skip this unit.
    unit.Carrier = &c;
    DebugLog(c.Arms->Name.Str() + "(" + std::to_string(c.Id) + ")<" + unit.Arms->Name.Str() + "(" +
             std::to_string(unit.Id) + ")");
}

}  // namespace

void RestoreUnits(TWorld& world, const std::vector<TButaiRec>& units) {
    std::unordered_map<int32_t, TButai*> by_id;
    for (const TButaiRec& saved : units) {
        TButai& unit = AdoptUnit(world, saved);
        // Filled for all units before linking starts, since a unit may come before its carrier in
        // the list.
        by_id.emplace(unit.Id, &unit);
    }
    // Units that were refused by CheckSavedUnits would have no arms: they are
    // left off the map rather than dereferenced.
    for (TButai* unit : world.AllButai) {
        if (unit->Arms != nullptr) PlaceOnMap(world, *unit);
    }
    // Each installation lists its units in the order the saved game had them.
    for (TInst* inst : world.AllInst) {
        // Units without a saved place sort as INT32_MAX and go last: places 2, -1, 0 become 0, 2,
        // -1. The stable sort keeps units with equal places in their present order.
        std::stable_sort(inst->Units.begin(), inst->Units.end(),
                         [](const TButai* a, const TButai* b) {
                             auto key = [](const TButai* u) {
                                 return u->BaseListPlace < 0 ? INT32_MAX : u->BaseListPlace;
                             };
                             return key(a) < key(b);
                         });
    }
    // Two passes keep saved places from being taken by others. If one unit was saved at place 0
    // and another has none, the first pass seats the former at 0 and the second gives the latter
    // the next free place, whatever their order in the list.
    for (bool saved_place_only : {true, false}) {
        for (TButai* unit : world.AllButai) {
            if (unit->Arms != nullptr && unit->CarrierId != -1)
                LinkToCarrier(*unit, by_id, saved_place_only);
        }
    }
    // This comes last because it reads the area and carrier set above and then swaps the Arms
    // pointer.
    for (TButai* unit : world.AllButai) {
        if (unit->Arms != nullptr) RestoreTransportForm(*unit);
    }
}
