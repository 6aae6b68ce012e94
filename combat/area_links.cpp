/*
 * Answers whether ships can pass between two areas, whether a camp is barred from one, and how
 * many steps apart two are. IsSeaLinked draws on the other helpers: port zones and island
 * neighbour names settle coast crossings, LandSteps settles moves into a sea zone. IsClosedTo
 * stands apart and reads owners, based units and camp relations.
 */
#include "combat/area_links.h"

#include <algorithm>

#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

bool IsLandArea(const TArea& area) {
    return !IsSeaArea(area) && !IsIslandArea(area);
}

int PortSeaZoneIndex(const TArea& area) {
    const int used = UsedNeighbourCount(*area.Rec);
    if (used == 0) return -1;
    return FindArea(area.Rec->NeighbourNames[used - 1].View());
}

namespace {

bool IsSeaOrIsland(const TArea& area) {
    return IsSeaArea(area) || IsIslandArea(area);
}

// `a` is among the first IslandLinkCount neighbours of island `b`.
bool IsIslandLinkOf(const TArea& a, const TArea& b) {
    const int links = std::clamp(b.Rec->IslandLinkCount, 0, kNeighbourCount);
    for (int k = 0; k < links; ++k) {
        if (b.Rec->NeighbourNames[k].View() == a.Rec->Name.View()) return true;
    }
    return false;
}

}  // namespace

// The order of the arguments matters: a land area `a` links only to its own port sea zone, while a
// sea or island `a` also reaches ports, islands and adjacent sea zones.
bool IsSeaLinked(const TArea& a, const TArea& b) {
    const bool b_sea = IsSeaArea(b);
    if (IsLandArea(a) && b_sea && HasSeaAccess(a) && PortSeaZoneIndex(a) == b.Index) return true;
    if (!IsSeaOrIsland(a)) return false;
    if (!b_sea && HasSeaAccess(b) && PortSeaZoneIndex(b) == a.Index) return true;
    if (IsIslandArea(b) && IsIslandLinkOf(a, b)) return true;
    return b_sea && LandSteps(a.Index, b.Index) == 1;
}

bool IsClosedTo(const TArea& area, const TCamp& camp) {
    if (area.Owner != nullptr && IsNeutral(CampRelation(*area.Owner, camp))) return true;
    for (const TInst* inst : area.Slots) {
        if (inst == nullptr || inst->Rec.TypeName.View() == EmptySlotTypeName()) continue;
        for (const TButai* unit : inst->Units) {
            if (unit->Camp == nullptr || unit->Camp == &camp) continue;
            if (IsNeutral(CampRelation(*unit->Camp, camp))) return true;
        }
    }
    return false;
}

int LandSteps(int from, int to) {
    if (from < 0 || to < 0 || from >= AreaCount || to >= AreaCount || from >= kMaxAreas ||
        to >= kMaxAreas) {
        return kUnreachableDistance;
    }
    // The cast turns a stored -1 into 65535, which equals kUnreachableDistance.
    return static_cast<uint16_t>(LandDistance[from][to]);
}
