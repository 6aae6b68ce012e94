/*
 * Checks the loaded world for data that would make the game behave unexpectedly and returns the
 * findings as readable lines. It goes through the areas first, with their neighbours, distances
 * and capacities, then camps, units, transport rows and arms. Tables, name lookups and the links
 * between units, bases and areas must be in place before the call, since the tests rely on them.
 * Nothing is rejected or corrected here, and an empty list means that none of these tests found
 * anything.
 */
#include "world/world_checks.h"

#include <algorithm>

#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Reads the table directly, so the index must be valid.
std::string AreaLabel(int i) {
    return "area " + std::to_string(i) + " (" + AreaTable[i].Name.Str() + ")";
}

// Units at slot 0 beyond what the area holds, counted as the capacity check at the end
// of a turn counts them: boats against the sea capacity first, then aircraft (not on a
// carrier, of the owner's side) against the air capacity, then ships (not carried)
// against what is left of the sea capacity.
void CapacityWarnings(const TWorld& world, int i, std::vector<std::string>& warnings) {
    TArea* area = world.AreaAt(i);
    if (area == nullptr || area->Slots[0] == nullptr) return;
    // Runs ahead of the comparisons below, which read SeaCap and AirCap from this same area
    // object.
    RecountArea(*area);
    int boats = 0, aircraft = 0, ships = 0;
    for (const TButai* unit : area->Slots[0]->Units) {
        // Carried units are left out whatever their category, boats included.
        if (unit->Arms == nullptr || unit->Carrier != nullptr) continue;
        const int category = unit->Arms->Category;
        if (category == kCategoryBoat) ++boats;
        if (category == kCategoryAir) {
            // If the unit has no camp or the area no owner, the aircraft counts as foreign.
            const bool allied = unit->Camp != nullptr && area->Owner != nullptr &&
                                IsAllied(CampRelation(*unit->Camp, *area->Owner));
            // One number holds two counts: three allied and two foreign aircraft give 2003. The
            // thousands trigger the warning about foreign aircraft, and the remainder 3 is then
            // compared with the capacity. This works for fewer than 1000 allied aircraft.
            aircraft += allied ? 1 : 1000;  // a foreign aircraft is never kept
        }
        if (category == kCategorySea) ++ships;
    }
    // A negative room is shown as 0 in the text.
    auto warn = [&](int count, const char* what, int room) {
        warnings.push_back(AreaLabel(i) + ": " + std::to_string(count) + " " + what +
                           " at slot 0 but room for " + std::to_string(std::max(room, 0)) +
                           "; the surplus is removed when the area's capacity is checked");
    };
    if (boats > area->SeaCap) warn(boats, "boats", area->SeaCap);
    if (aircraft >= 1000) {
        warnings.push_back(AreaLabel(i) +
                           ": aircraft of a camp not allied with the owner at slot 0; they are "
                           "removed when the area's capacity is checked");
        aircraft %= 1000;
    }
    if (aircraft > area->AirCap) warn(aircraft, "aircraft", area->AirCap);
    // Boats take their room first: capacity 5 with 3 boats leaves 2 for ships, and 8 boats leave
    // 0, not -3.
    const int sea_left = area->SeaCap - std::min(boats, area->SeaCap);
    // Ships in a sea area are not limited by this capacity.
    if (ships > sea_left && !IsSeaArea(*area)) warn(ships, "ships", sea_left);
}

}  // namespace

std::vector<std::string> WorldWarnings(const TWorld& world) {
    std::vector<std::string> warnings;
    for (int i = 0; i < AreaCount; ++i) {
        const TAreaRec& a = AreaTable[i];
        const int used = UsedNeighbourCount(a);
        for (int k = 0; k < kNeighbourCount; ++k) {
            const int index = a.NeighbourIndex[k];
            if (k < used) {
                const int named = FindArea(a.NeighbourNames[k].View());
                // The name is the reference for the index. A name that is not found gives -1, so
                // an unknown name with index -1 passes this test without a warning.
                if (index != named) {
                    warnings.push_back(AreaLabel(i) + ": NeighbourIndex[" + std::to_string(k) +
                                       "] is " + std::to_string(index) + " but its name is area " +
                                       std::to_string(named));
                }
                // The index is used as a subscript, so negative values are kept out. Direct
                // neighbours are expected to be exactly one step apart.
                if (index >= 0 && LandDistance[i][index] != 1) {
                    warnings.push_back(AreaLabel(i) + ": neighbour " + a.NeighbourNames[k].Str() +
                                       " is at land distance " +
                                       std::to_string(LandDistance[i][index]) + ", not 1");
                }
                // An index of -1 is the regular value for no neighbour; only lower ones are
                // reported.
                if (index < -1) {
                    warnings.push_back(AreaLabel(i) + ": NeighbourIndex[" + std::to_string(k) +
                                       "] is " + std::to_string(index) +
                                       ", which counts as no neighbour");
                }
            } else if (index != -1) {
                warnings.push_back(AreaLabel(i) + ": unused NeighbourIndex[" + std::to_string(k) +
                                   "] is " + std::to_string(index) +
                                   ", not -1 (an edge to that area)");
            }
        }
        // Starting at i + 1 compares each pair once and skips the distance of an area to itself.
        for (int j = i + 1; j < AreaCount; ++j) {
            if (LandDistance[i][j] != LandDistance[j][i]) {
                warnings.push_back("land distance " + std::to_string(i) + "-" + std::to_string(j) +
                                   " is " + std::to_string(LandDistance[i][j]) + " one way and " +
                                   std::to_string(LandDistance[j][i]) + " the other");
            }
        }
        CapacityWarnings(world, i, warnings);
        const TArea* area = world.AreaAt(i);
        if (area != nullptr && IsSeaArea(*area) && area->Slots[0]->Rec.MaxHP <= 0) {
            warnings.push_back(AreaLabel(i) +
                               ": its sea installation has no structure points, so no battle "
                               "can take place there");
        }
    }
    for (int c = 0; c < CampCount; ++c) {
        const std::string_view capital = CampTable[c].CapitalName.View();
        // The text "-1" marks a camp that has no capital by design, so only other names that lead
        // to no area are reported.
        if (capital != "-1" && FindArea(capital) < 0) {
            warnings.push_back("camp " + std::to_string(c) + " (" + CampTable[c].Name.Str() +
                               "): its capital " + std::string(capital) +
                               " names no area, so it has no capital");
        }
    }
    for (const TButai* unit : world.AllButai) {
        // Tested before the missing base, because SetArea also clears the base of a unit that
        // leaves the map; such a unit gets this one message and not the next.
        if (unit->AreaName.View() == ExitAreaName()) {
            warnings.push_back("unit " + unit->Name.Str() + " starts off the map (A_EXIT)");
        } else if (unit->Base == nullptr) {
            warnings.push_back("unit " + unit->Name.Str() + " starts in " + unit->AreaName.Str() +
                               " without a base (slot " + std::to_string(unit->SlotIndex) + ")");
        }
    }
    if (TransportArmsIndex >= 0) {
        // ConvertToAircraftTransport uses the row straight after the first transport ship and
        // fails if that row is of another kind.
        const TArmsRec* next = ArmsRecAt(TransportArmsIndex + 1);
        if (next == nullptr || next->Kind != kKindTransportShip) {
            warnings.push_back("the row after the first transport ship (" +
                               ArmsTable[TransportArmsIndex].Name.Str() +
                               ") is not a transport ship: aircraft cannot travel by sea");
        }
    } else {
        // Without such a row both conversions to transport form fail, the one for aircraft too.
        warnings.push_back("no transport ship row (kind " + KindLetter(kKindTransportShip) +
                           "): land units cannot cross the sea");
    }
    for (int k = 0; k < ArmsCount; ++k) {
        // CarrierPlaces cuts the capacity down to kCarriedCount, so the places above that number
        // are never filled.
        if (ArmsTable[k].CarryCapacity > kCarriedCount) {
            warnings.push_back("arms " + ArmsTable[k].Name.Str() + ": CarryCapacity " +
                               std::to_string(ArmsTable[k].CarryCapacity) + " is more than the " +
                               std::to_string(kCarriedCount) + " places a unit has");
        }
    }
    return warnings;
}
