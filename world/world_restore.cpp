#include "world/world_restore.h"

#include <algorithm>
#include <unordered_map>

#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_loader.h"

void RemoveAllUnits(TWorld& world) {
    for (TInst* inst : world.AllInst) inst->Units.clear();
    for (TButai* unit : world.AllButai) delete unit;
    world.AllButai.clear();
}

void RelinkWorld(TWorld& world) {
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
        area.SlotShared.fill(0);
    }
    for (TInst* inst : world.AllInst) {
        TArea* area = world.AreaAt(inst->Rec.AreaIndex);
        const int slot = inst->Rec.SlotIndex;
        if (area == nullptr || slot < 0 || slot >= kSlotCount) {
            LogError("saved installation " + inst->Rec.InstName.Str() + " names no slot");
            continue;
        }
        inst->Area = area;
        inst->AreaIndex = inst->Rec.AreaIndex;
        inst->SlotIndex = slot;
        area->Slots[slot] = inst;
    }
    ShareCoastalPorts(world);
}

std::optional<std::string> CheckSavedUnits(const std::vector<TButaiRec>& units) {
    auto which = [&](size_t i) {
        return "unit " + std::to_string(i) + " (" + units[i].Name.Str() + ")";
    };
    std::unordered_map<int32_t, size_t> position_of_id;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!position_of_id.emplace(units[i].Id, i).second) {
            return which(i) + ": id " + std::to_string(units[i].Id) + " is used twice";
        }
    }
    std::vector<size_t> carrier_of(units.size(), SIZE_MAX);
    std::vector<int> cargo(units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        const TButaiRec& u = units[i];
        if (ArmsRecAt(u.ArmsIndex) == nullptr) {
            return which(i) + ": arms index " + std::to_string(u.ArmsIndex) +
                   " is outside the table";
        }
        if (u.TransportForm < kTransportNone || u.TransportForm > kTransportAircraft) {
            return which(i) + ": unknown transport form " + std::to_string(u.TransportForm);
        }
        if (u.TransportForm != kTransportNone && ArmsRecAt(u.SavedArmsIndex) == nullptr) {
            return which(i) + ": saved arms index " + std::to_string(u.SavedArmsIndex) +
                   " is outside the table";
        }
        if (u.CarrierId != -1) {
            auto carrier = position_of_id.find(u.CarrierId);
            if (carrier == position_of_id.end() || carrier->second == i) {
                return which(i) + ": carrier id " + std::to_string(u.CarrierId) +
                       " names no other unit";
            }
            carrier_of[i] = carrier->second;
            const TButaiRec& c = units[carrier->second];
            // The carrier may come later in the list, before its own arms are checked.
            const TArmsRec* carrier_arms = ArmsRecAt(c.ArmsIndex);
            if (carrier_arms == nullptr) {
                return which(carrier->second) + ": arms index " + std::to_string(c.ArmsIndex) +
                       " is outside the table";
            }
            const int places = std::clamp(carrier_arms->CarryCapacity, 0, kCarriedCount);
            if (++cargo[carrier->second] > places) {
                return which(i) + ": its carrier has only " + std::to_string(places) + " places";
            }
            continue;
        }
        if (u.AreaName.View() == ExitAreaName()) continue;
        if (FindArea(u.AreaName.View()) < 0)
            return which(i) + ": area " + u.AreaName.Str() + " is unknown";
        if (u.SlotIndex < 0 || u.SlotIndex >= kSlotCount) {
            return which(i) + ": slot " + std::to_string(u.SlotIndex) + " is outside 0..4";
        }
        if (u.CampName.View() != NoCampName() && FindCamp(u.CampName.View()) < 0) {
            return which(i) + ": camp " + u.CampName.Str() + " is unknown";
        }
    }
    // A carrier chain must end at a unit that is carried by nobody.
    for (size_t i = 0; i < units.size(); ++i) {
        size_t steps = 0;
        for (size_t at = carrier_of[i]; at != SIZE_MAX; at = carrier_of[at]) {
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
    if (unit.TransportForm == kTransportAircraft && TransportArmsIndex >= 0)
        row = TransportArmsIndex + 1;
    if (unit.TransportForm == kTransportNone) {
        // A non-ship in a sea area always travels as troop cargo.
        if (unit.Area == nullptr || !IsSeaArea(*unit.Area) || unit.Arms->Category == kCategorySea)
            return;
        if (unit.Arms->Kind == kKindCarrierAircraft && unit.Carrier != nullptr) return;
        row = TransportArmsIndex;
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
    SetCamp(unit, no_camp ? world.CampAt(1) : world.FindCampObj(unit.CampName.View()));
}

// Puts a carried unit on its carrier (placing the carrier first when it is carried
// too); `depth` bounds the walk should the chain be damaged after all.
void PlaceOnCarrier(TButai& unit, const std::unordered_map<int32_t, TButai*>& by_id,
                    std::unordered_map<TButai*, bool>& placed, size_t depth) {
    if (placed[&unit] || depth > by_id.size()) return;
    placed[&unit] = true;
    auto found = by_id.find(unit.CarrierId);
    if (found == by_id.end() || found->second == &unit) return;
    TButai& c = *found->second;
    if (c.CarrierId != -1) PlaceOnCarrier(c, by_id, placed, depth + 1);
    auto place = std::find(c.Carried.begin(), c.Carried.end(), nullptr);
    if (place == c.Carried.end()) {
        LogError("no place left on the carrier of " + unit.Name.Str());
        return;
    }
    *place = &unit;
    unit.Carrier = &c;
    if (c.Area != nullptr && c.Area->Slots[0] != nullptr) {
        SetBase(unit, c.Area->Slots[0]);
    } else {
        SetArea(unit, c.Area);
    }
    SetCamp(unit, c.Camp);
    DebugLog(c.Arms->Name.Str() + "(" + std::to_string(c.Id) + ")<" + unit.Arms->Name.Str() + "(" +
             std::to_string(unit.Id) + ")");
}

}  // namespace

void RestoreUnits(TWorld& world, const std::vector<TButaiRec>& units) {
    std::unordered_map<int32_t, TButai*> by_id;
    for (const TButaiRec& saved : units) {
        TButai& unit = AdoptUnit(world, saved);
        ++NextButaiId;
        by_id.emplace(unit.Id, &unit);
    }
    // Units that were refused by CheckSavedUnits would have no arms: they are
    // left off the map rather than dereferenced.
    std::unordered_map<TButai*, bool> placed;
    for (TButai* unit : world.AllButai) {
        if (unit->Arms != nullptr && unit->CarrierId == -1) PlaceOnMap(world, *unit);
    }
    for (TButai* unit : world.AllButai) {
        if (unit->Arms != nullptr && unit->CarrierId != -1) PlaceOnCarrier(*unit, by_id, placed, 0);
    }
    for (TButai* unit : world.AllButai) {
        if (unit->Arms != nullptr) RestoreTransportForm(*unit);
    }
}
