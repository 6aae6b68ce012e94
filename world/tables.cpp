/*
 * Holds the world's tables and answers lookups in them by name, by index and by neighbourhood. The
 * data lives in WorldTables, and the table and count names are references into it. Name lookups go
 * through one hash index per table, which is rebuilt when the name generation or the count changes
 * and is checked against the records on use. Counts are clamped to the array sizes before they
 * bound a search or an index.
 */
#include "world/tables.h"

#include <string>
#include <unordered_map>

// The references below alias its members, so overwriting WorldTables as a whole also changes what
// they show, and they never need rebinding.
TWorldTables WorldTables{};
std::array<TAreaRec, kMaxAreas>& AreaTable = WorldTables.Areas;
std::array<TCampRec, kMaxCamps>& CampTable = WorldTables.Camps;
std::array<TInstRec, kMaxInstTypes>& InstTypeTable = WorldTables.InstTypes;
std::array<TArmsRec, kMaxArms>& ArmsTable = WorldTables.Arms;
int32_t& AreaCount = WorldTables.AreaCount;
int32_t& CampCount = WorldTables.CampCount;
int32_t& InstTypeCount = WorldTables.InstTypeCount;
int32_t& ArmsCount = WorldTables.ArmsCount;
TDistanceMatrix& LandDistance = WorldTables.LandDistance;
TDistanceMatrix& AirDistance = WorldTables.AirDistance;
int32_t& TransportArmsIndex = WorldTables.TransportArmsIndex;

int32_t NextButaiId = 0;
int32_t ColdWave = 0;

namespace {

// Starts above the 0 of a new TNameIndex, so the first search builds the index.
uint64_t names_generation = 1;

// Lets the index be searched with a string_view, without building a string.
struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Maps each key to the first index holding it. Built for one generation and one
// count; a hit is checked against the record before it is trusted.
class TNameIndex {
  public:
    template <typename KeyOf>
    int Find(std::string_view name, int count, KeyOf key_of) {
        if (count < 0) count = 0;
        if (generation_ != names_generation || count_ != count) Rebuild(count, key_of);
        auto hit = first_.find(name);
        if (hit != first_.end()) {
            // The index keeps copies of the names, so a renamed record still sits under its old
            // one. If record 3 goes from A to B, a search for A hits 3, fails this comparison and
            // falls through to the scan.
            if (hit->second < count && key_of(hit->second) == name) return hit->second;
        }
        // A miss or a stale hit: a record was renamed behind our back. The scan is
        // the authority; when it disagrees with the index, rebuild the index.
        for (int i = 0; i < count; ++i) {
            if (key_of(i) == name) {
                // Rebuilding clears the map and invalidates hit, so hit must not be used after
                // this.
                Rebuild(count, key_of);
                return i;
            }
        }
        // Drops the stale entry. A plain miss leaves the index alone, so asking for an unknown
        // name costs a scan but no rebuild.
        if (hit != first_.end()) Rebuild(count, key_of);
        return -1;
    }

  private:
    template <typename KeyOf>
    void Rebuild(int count, KeyOf key_of) {
        first_.clear();
        // emplace does not replace an existing key, so a duplicate name keeps its lowest index,
        // the same answer the scan gives.
        for (int i = 0; i < count; ++i) first_.emplace(std::string(key_of(i)), i);
        generation_ = names_generation;
        count_ = count;
    }

    // Both the hash and the comparison must be transparent for find to accept a string_view.
    std::unordered_map<std::string, int, TNameHash, std::equal_to<>> first_;
    uint64_t generation_ = 0;
    int count_ = -1;
};

// With capacity 200, a count of -5 becomes 0 and 250 becomes 200.
int Clamp(int count, int capacity) {
    return count < 0 ? 0 : (count > capacity ? capacity : count);
}

}  // namespace

// Call this after changing names in the tables; each index then rebuilds at its next search.
// Without it, a hit whose record still bears the name is returned even if an earlier record has
// since taken the same name.
void NoteWorldNamesChanged() {
    ++names_generation;
}

int FindArea(std::string_view name) {
    static TNameIndex index;
    return index.Find(name, Clamp(AreaCount, kMaxAreas),
                      [](int i) { return AreaTable[i].Name.View(); });
}

int FindCamp(std::string_view name) {
    static TNameIndex index;
    return index.Find(name, Clamp(CampCount, kMaxCamps),
                      [](int i) { return CampTable[i].Name.View(); });
}

int FindInstType(std::string_view name) {
    static TNameIndex index;
    return index.Find(name, Clamp(InstTypeCount, kMaxInstTypes),
                      [](int i) { return InstTypeTable[i].TypeName.View(); });
}

int FindArms(std::string_view name) {
    static TNameIndex index;
    return index.Find(name, Clamp(ArmsCount, kMaxArms),
                      [](int i) { return ArmsTable[i].Name.View(); });
}

// The limit is the count in use, not the array size: with 40 areas, index 40 gives null.
TAreaRec* AreaRecAt(int index) {
    return index >= 0 && index < Clamp(AreaCount, kMaxAreas) ? &AreaTable[index] : nullptr;
}
TCampRec* CampRecAt(int index) {
    return index >= 0 && index < Clamp(CampCount, kMaxCamps) ? &CampTable[index] : nullptr;
}
TInstRec* InstTypeRecAt(int index) {
    return index >= 0 && index < Clamp(InstTypeCount, kMaxInstTypes) ? &InstTypeTable[index]
                                                                     : nullptr;
}
TArmsRec* ArmsRecAt(int index) {
    return index >= 0 && index < Clamp(ArmsCount, kMaxArms) ? &ArmsTable[index] : nullptr;
}

int UsedNeighbourCount(const TAreaRec& area) {
    return Clamp(area.NeighbourCount, kNeighbourCount);
}

// Matches by name over all the slots, whatever NeighbourCount says, and the last match wins: a
// name in slots 2 and 9 with values 4 and 7 gives 7. The result is -1 for an invalid index as well
// as for no match.
int NeighbourValue(const TAreaRec& area, int otherIndex) {
    const TAreaRec* other = AreaRecAt(otherIndex);
    if (other == nullptr) return -1;
    int value = -1;
    for (int k = 0; k < kNeighbourCount; ++k) {
        if (area.NeighbourNames[k].View() == other->Name.View()) value = area.NeighbourValue[k];
    }
    return value;
}

// Returns the first match over all the slots, so an empty name finds the first blank one.
int NeighbourSlot(const TAreaRec& area, std::string_view name) {
    for (int k = 0; k < kNeighbourCount; ++k) {
        if (area.NeighbourNames[k].View() == name) return k;
    }
    return -1;
}

bool IsNeighbour(const TAreaRec& area, std::string_view name) {
    // Only the slots in use count here: with NeighbourCount 8, a name in slot 9 is no neighbour,
    // though NeighbourSlot still finds it.
    const int n = UsedNeighbourCount(area);
    for (int k = 0; k < n; ++k) {
        if (area.NeighbourNames[k].View() == name) return true;
    }
    return false;
}
