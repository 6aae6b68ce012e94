#include "world/world_checks.h"

#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

std::string AreaLabel(int i) {
    return "area " + std::to_string(i) + " (" + AreaTable[i].Name.Str() + ")";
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
                if (index != named) {
                    warnings.push_back(AreaLabel(i) + ": NeighbourIndex[" + std::to_string(k) +
                                       "] is " + std::to_string(index) + " but its name is area " +
                                       std::to_string(named));
                }
                if (index >= 0 && LandDistance[i][index] != 1) {
                    warnings.push_back(AreaLabel(i) + ": neighbour " + a.NeighbourNames[k].Str() +
                                       " is at land distance " +
                                       std::to_string(LandDistance[i][index]) + ", not 1");
                }
            } else if (index != -1) {
                warnings.push_back(AreaLabel(i) + ": unused NeighbourIndex[" + std::to_string(k) +
                                   "] is " + std::to_string(index) +
                                   ", not -1 (an edge to that area)");
            }
        }
        for (int j = i + 1; j < AreaCount; ++j) {
            if (LandDistance[i][j] != LandDistance[j][i]) {
                warnings.push_back("land distance " + std::to_string(i) + "-" + std::to_string(j) +
                                   " is " + std::to_string(LandDistance[i][j]) + " one way and " +
                                   std::to_string(LandDistance[j][i]) + " the other");
            }
        }
        const TArea* area = world.AreaAt(i);
        if (area != nullptr && IsSeaArea(*area) && area->Slots[0]->Rec.MaxHP <= 0) {
            warnings.push_back(AreaLabel(i) +
                               ": its sea installation has no structure points, so no battle "
                               "can take place there");
        }
    }
    if (TransportArmsIndex >= 0) {
        const TArmsRec* next = ArmsRecAt(TransportArmsIndex + 1);
        if (next == nullptr || next->Kind != kKindTransportShip) {
            warnings.push_back("the row after the first transport ship (" +
                               ArmsTable[TransportArmsIndex].Name.Str() +
                               ") is not a transport ship: aircraft cannot travel by sea");
        }
    } else {
        warnings.push_back("no transport ship row (kind " + KindLetter(kKindTransportShip) +
                           "): land units cannot cross the sea");
    }
    for (int k = 0; k < ArmsCount; ++k) {
        if (ArmsTable[k].CarryCapacity > kCarriedCount) {
            warnings.push_back("arms " + ArmsTable[k].Name.Str() + ": CarryCapacity " +
                               std::to_string(ArmsTable[k].CarryCapacity) + " is more than the " +
                               std::to_string(kCarriedCount) + " places a unit has");
        }
    }
    return warnings;
}
