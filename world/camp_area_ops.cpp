// Relations between camps and the operations on areas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/int_utils.h"
#include "media/log.h"
#include "script/script_vars.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

// The result is a sum of parts, so two camps can be allied, non-belligerent and involve a major
// camp at once. Camps 1 and 5 with a common alliance bit, for example, get the allied and the
// major part. A camp compared with itself is simply allied, even without a record.
int CampRelation(const TCamp& a, const TCamp& b) {
    if (a.Index == b.Index) return kRelationAllied;
    if (a.Rec == nullptr || b.Rec == nullptr) return 0;
    int relation = 0;
    if ((a.Rec->AllianceMask & b.Rec->AllianceMask) != 0) relation += kRelationAllied;
    if ((a.Rec->PeaceMask & b.Rec->PeaceMask) != 0) relation += kRelationNonBelligerent;
    if (a.Index < 3 || b.Index < 3) relation += kRelationMajorInvolved;
    // This must stay the last test, because it replaces the sum: bit 8 in either camp's mask drops
    // the allied and major parts too.
    if (((a.Rec->PeaceMask | b.Rec->PeaceMask) & 8) != 0) relation = kRelationNonBelligerent;
    return relation;
}

int CampRelation(const TCamp* a, const TCamp* b) {
    return a != nullptr && b != nullptr ? CampRelation(*a, *b) : 0;
}

bool CanProduce(const TCamp& camp, int armsIndex) {
    const TArmsRec* arms = ArmsRecAt(armsIndex);
    if (arms == nullptr || camp.Rec == nullptr) return false;
    // A product name "finds" the arms when the lookup of that name gives this index,
    // i.e. the name is this arms' name and no earlier row has the same name.
    if (FindArms(arms->Name.View()) != armsIndex) return false;
    for (const TString32& product : camp.Rec->ProductNames) {
        if (product.View() == arms->Name.View()) return true;
    }
    return false;
}

// An area's owner is held in four places: the pointer, the name and index in the record, and a
// script variable. Change owners through this function so that they stay in step. Without a usable
// camp the area keeps its old owner.
void SetOwner(TArea& area, TCamp* camp) {
    if (camp == nullptr || camp->Rec == nullptr) {
        LogError("SetOwner: no camp for area " + area.Rec->Name.Str());
        return;
    }
    area.Owner = camp;
    area.Rec->OwnerName.Set(camp->Rec->Name.View());
    area.Rec->OwnerIndex = camp->Index;
    // The script variable has the same number as the area; the range check keeps other indexes
    // from overwriting unrelated variables.
    if (area.Index >= 0 && area.Index < kMaxAreas) ScriptVars[area.Index] = camp->Index;
}

// An empty slot matches no type, so an area without an installation in slot 0 is neither sea nor
// island.
bool SlotTypeIs(const TArea& area, int slot, std::string_view typeName) {
    if (slot < 0 || slot >= kSlotCount || area.Slots[slot] == nullptr) return false;
    return area.Slots[slot]->Rec.TypeName.View() == typeName;
}

bool IsSeaArea(const TArea& area) {
    return SlotTypeIs(area, 0, SeaTypeName());
}
bool IsIslandArea(const TArea& area) {
    return SlotTypeIs(area, 0, IslandTypeName());
}

// Capacities, counts and grade are rebuilt from zero on each call, so repeated calls do not add
// up. Port capacity is added to the sea base: a land area with working ports of 4 and 6 gets
// SeaCap 10.
void RecountArea(TArea& area) {
    area.LandCap = 9999;
    area.SeaCap = IsSeaArea(area) ? 9999 : 0;
    area.AirCap = 0;
    area.LandCount = area.SeaCount = area.AirCount = 0;
    area.Grade = 0;
    const bool major_owner = area.Owner != nullptr && area.Owner->Index < 3;
    for (const TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        const TInstRec& rec = inst->Rec;
        if (rec.HP > 0) area.Grade = std::max(area.Grade, rec.Grade);
        // A port at 0 HP still counts when the owner is camp 0, 1 or 2, while an airfield at 0 HP
        // counts for nobody.
        if ((rec.InstFlags & kInstFlagPort) != 0 && (rec.HP != 0 || major_owner)) {
            // Added in 64 bits and then clamped, so very large capacities stop at the limit
            // instead of wrapping to a negative number.
            area.SeaCap = ClampToInt32(int64_t{area.SeaCap} + rec.Capacity);
        }
        if ((rec.InstFlags & kInstFlagAirfield) != 0 && rec.HP != 0) {
            area.AirCap = ClampToInt32(int64_t{area.AirCap} + rec.Capacity);
        }
        for (const TButai* unit : inst->Units) {
            // Loaded units, units without strength and units without arms data take up no room.
            if (unit->Strength == 0 || unit->State == kStateLoaded || unit->Arms == nullptr)
                continue;
            switch (CategoryCountSlot(unit->Arms->Category)) {
                case 0:
                    ++area.LandCount;
                    break;
                case 1:
                    ++area.SeaCount;
                    break;
                default:
                    ++area.AirCount;
                    break;
            }
        }
    }
    area.Grade = ClampToInt32(int64_t{area.Grade} + area.Rec->LevelBonus);
}

// The percentage is taken over the totals, so large installations weigh more: 50 of 100 HP and 300
// of 300 HP give 350 of 400, which is 87.5 and is cut to 87. Vacant lots are left out.
int AreaIntegrity(const TArea& area) {
    int n = 0;
    int64_t h = 0, m = 0;
    for (const TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst) || inst->Rec.TypeName.View() == VacantLotTypeName()) continue;
        ++n;
        h += inst->Rec.HP;
        m += inst->Rec.MaxHP;
    }
    // Scripts may raise HP above MaxHP, and a type may have MaxHP 0: never divide by
    // a non-positive total.
    if (n == 0 || h == 0 || m <= 0) return 0;
    const double x = static_cast<double>(h) * 100.0 / static_cast<double>(m);
    // A remainder below one percent is raised to 1, so that it is not mistaken for total
    // destruction: 1 of 500 HP gives 0.2 and returns 1.
    if (x > 0 && x < 1) return 1;
    // Clamped while still a double, since converting a double too large for the integer type is
    // undefined.
    return ClampToInt32(static_cast<int64_t>(std::clamp(x, -2147483648.0, 2147483647.0)));
}

namespace {

// 0 land, 1 sea, 2 air; -1 when no flag selects.
int SelectedDomain(int flags) {
    // Later tests override earlier ones: flags 1 and 2 together give sea, and 2 and 8 together
    // give land.
    int domain = -1;
    if (flags & 1) domain = 0;
    if (flags & 2) domain = 1;
    if (flags & 4) domain = 2;
    if (flags & 8) domain = 0;
    if (flags & 16) domain = 1;
    return domain;
}

}  // namespace

// Asks only whether the domain has any capacity, however full it is; HasRoom compares it with the
// units present. Both recount first, so they also overwrite the area's stored figures.
bool HasCapacity(TArea& area, int flags) {
    RecountArea(area);
    switch (SelectedDomain(flags)) {
        case 0:
            return area.LandCap > 0;
        case 1:
            return area.SeaCap > 0;
        case 2:
            return area.AirCap > 0;
        default:
            return false;
    }
}

bool HasRoom(TArea& area, int flags) {
    RecountArea(area);
    switch (SelectedDomain(flags)) {
        case 0:
            return area.LandCount < area.LandCap;
        case 1:
            return area.SeaCount < area.SeaCap;
        case 2:
            return area.AirCount < area.AirCap;
        default:
            return false;
    }
}

// Takes the first port whatever its HP or owner, so a destroyed port still gives sea access in
// HasSeaAccess. PortSlot is the stricter search.
TInst* FindPortInst(const TArea& area) {
    for (TInst* inst : area.Slots) {
        if (inst != nullptr && (inst->Rec.InstFlags & kInstFlagPort) != 0) return inst;
    }
    return nullptr;
}

bool HasSeaAccess(const TArea& area) {
    return IsSeaArea(area) || FindPortInst(area) != nullptr;
}

namespace {

// Searches from the highest slot down, so with several matches the last one wins. An area that has
// no owner, or whose owner is not allied to the camp, gives -1.
int LastAlliedSlotWithFlag(const TArea& area, const TCamp& camp, int32_t flag) {
    if (area.Owner == nullptr || !IsAllied(CampRelation(camp, *area.Owner))) return -1;
    for (int j = kSlotCount - 1; j >= 0; --j) {
        const TInst* inst = area.Slots[j];
        if (IsUsedSlot(inst) && (inst->Rec.InstFlags & flag) != 0 && inst->Rec.HP != 0) return j;
    }
    return -1;
}

}  // namespace

int AirfieldSlot(const TArea& area, const TCamp& camp) {
    return LastAlliedSlotWithFlag(area, camp, kInstFlagAirfield);
}

int PortSlot(const TArea& area, const TCamp& camp) {
    return LastAlliedSlotWithFlag(area, camp, kInstFlagPort);
}

// Only units in slot 0 are added up. On a tie the lower camp index wins, and with no units the
// answer is camp 0 with power 0, so check the power before relying on the index.
TStrongest StrongestCamp(const TArea& area) {
    TStrongest best{0, 0};
    const TInst* slot0 = area.Slots[0];
    if (slot0 == nullptr) return best;
    std::vector<int64_t> sums(kMaxCamps, 0);
    for (const TButai* unit : slot0->Units) {
        if (unit->Camp == nullptr || unit->Camp->Index < 0 || unit->Camp->Index >= kMaxCamps)
            continue;
        sums[unit->Camp->Index] += UnitPower(*unit);
    }
    int64_t best_sum = sums[0];
    for (int c = 1; c < kMaxCamps; ++c) {
        if (sums[c] > best_sum) {
            best_sum = sums[c];
            best.CampIndex = c;
        }
    }
    best.Power = ClampToInt32(best_sum);
    return best;
}

bool UnderAirborneAttack(const TInst& inst) {
    const TArea* area = inst.Area;
    if (area == nullptr || area->Slots[0] == nullptr || area->Owner == nullptr) return false;
    // Airborne units are looked for in slot 0 of the area, not in the installation itself;
    // UnitTail[2] must match the installation's slot.
    for (const TButai* unit : area->Slots[0]->Units) {
        if (unit->State == kStateAirborne && unit->Camp != nullptr &&
            CampRelation(*unit->Camp, *area->Owner) == 0 && unit->UnitTail[2] == inst.SlotIndex) {
            return true;
        }
    }
    return false;
}

namespace {

bool HostileIn(const TArea& area, const TCamp& camp, bool stayingOnly) {
    for (const TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        for (const TButai* unit : inst->Units) {
            if (unit->Strength == 0 || unit->Camp == nullptr) continue;
            // A unit counts as staying when its destination is -1 or this same area; in area 12 a
            // unit bound for area 15 is passed over.
            if (stayingOnly && unit->DestArea != -1 && unit->DestArea != area.Index) continue;
            if (IsHostile(CampRelation(*unit->Camp, camp))) return true;
        }
    }
    return false;
}

}  // namespace

bool HasHostile(const TArea& area, const TCamp& camp) {
    return HostileIn(area, camp, false);
}
bool HasHostileStaying(const TArea& area, const TCamp& camp) {
    return HostileIn(area, camp, true);
}

// Only the last used neighbour name is tried, so the order of the names matters: a sea area
// earlier in the list is not found, and the result is then null.
TArea* PortSeaZone(const TArea& area) {
    const int used = UsedNeighbourCount(*area.Rec);
    if (used == 0 || area.World == nullptr) return nullptr;
    TArea* sea = area.World->FindAreaObj(area.Rec->NeighbourNames[used - 1].View());
    return sea != nullptr && IsSeaArea(*sea) ? sea : nullptr;
}
