// Area handover, construction, the request queue and the script-facing queries.
#include "world/world_ops.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "media/int_utils.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Replaces the record of `inst` by a copy of type row `type`, keeping its place and
// owner.
void CopyTypeKeepingPlace(TInst& inst, int type) {
    // The assignment below overwrites the whole record, so whatever must survive is saved first;
    // every other field, the names and build state included, then comes from the type row. The
    // type is not checked here: callers must pass an index that is inside the table.
    const int32_t area_index = inst.Rec.AreaIndex;
    const int32_t slot_index = inst.Rec.SlotIndex;
    const TString32 owner = inst.Rec.OwnerName;
    inst.Rec = InstTypeTable[type];
    inst.Rec.AreaIndex = area_index;
    inst.Rec.SlotIndex = slot_index;
    inst.Rec.OwnerName = owner;
}

// Capitals are matched by area name, so an area counts when it is named as the capital of any
// camp, not just that of its present owner.
bool IsSomeCampsCapital(const TArea& area) {
    for (int c = 0; c < CampCount; ++c) {
        if (CampTable[c].CapitalName.View() == area.Rec->Name.View()) return true;
    }
    return false;
}

}  // namespace

// The old owner and the alliance test are taken before SetOwner runs, because the unit and
// construction steps depend on who held the area until now.
void TransferArea(TCamp& camp, TArea& area) {
    TCamp* previous = area.Owner;
    // An area without an owner counts as not allied, so its construction is stopped as well.
    const bool allied_with_previous =
        previous != nullptr && IsAllied(CampRelation(camp, *previous));
    for (TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        // Every installation of the area changes hands, also one without units.
        inst->Rec.OwnerName.Set(camp.Rec->Name.View());
        // Deleting a unit in production also deletes its cargo, which may sit
        // anywhere in the list: walk a copy and skip what is gone.
        const TButaiList units = inst->Units;
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            TButai* unit = *it;
            if (!inst->HasUnit(unit)) continue;
            DebugLog(SJ("エリア引渡しにより所属変更"));
            // This applies to units of every camp in the area; the state changes below touch only
            // those of the old owner. Where there was no old owner, no state changes.
            unit->GarrisonArea = -1;
            if (previous == nullptr || unit->Camp != previous) continue;
            switch (unit->State) {
                case kStateModifying:
                case kStateAirborne:
                    unit->State = kStateStandby;
                    break;
                case kStateProducing:
                    DeleteUnit(unit);
                    break;
                default:
                    break;
            }
        }
    }
    if (!allied_with_previous) {
        for (TInst* inst : area.Slots) {
            if (IsUsedSlot(inst)) inst->Rec.BuildLeft = 0;
        }
    }
    // Only arms in DevState 2 at this area fall back to 0. Their DevArea is left as it was, so it
    // is meaningful only together with the state.
    for (int i = 0; i < ArmsCount; ++i) {
        if (ArmsTable[i].DevState == 2 && ArmsTable[i].DevArea == area.Index)
            ArmsTable[i].DevState = 0;
    }
    SetOwner(area, &camp);
    area.Rec->LevelBonus = 0;
}

void RefreshSlotSpecs(TArea& area) {
    for (int j = 0; j < kSlotCount; ++j) {
        if (IsUsedSlot(area.Slots[j])) area.Rec->SlotSpec[j] = area.Slots[j]->Rec.InstName;
    }
}

bool StartConstruction(TInst& inst, int type) {
    const TInstRec* row = InstTypeRecAt(type);
    if (row == nullptr || inst.Area == nullptr) {
        LogError("StartConstruction: no installation type " + std::to_string(type));
        return false;
    }
    // Demolition skips the build counter and costs nothing: the record becomes a copy of row 0 at
    // once, and the slot text is refreshed afterwards to show the new name.
    if (type == 1) {
        CopyTypeKeepingPlace(inst, 0);
        RefreshSlotSpecs(*inst.Area);
        return true;
    }
    RefreshSlotSpecs(*inst.Area);
    inst.Rec.BuildTarget = type;
    inst.Rec.BuildLeft = row->BuildTurns;
    if (TCamp* owner = inst.Area->Owner; owner != nullptr && owner->Rec != nullptr) {
        // Nothing here checks that the owner can pay, so funds of 300 less a cost of 500 become
        // -200. The subtraction is done in 64 bits and then clamped, so it cannot wrap around.
        owner->Rec->Funds = ClampToInt32(int64_t{owner->Rec->Funds} - row->BuildCost1);
        owner->Rec->Materials = ClampToInt32(int64_t{owner->Rec->Materials} - row->BuildCost2);
    }
    return true;
}

bool BuildNow(TInst& inst, int type) {
    if (InstTypeRecAt(type) == nullptr || inst.Area == nullptr) {
        LogError("BuildNow: no installation type " + std::to_string(type));
        return false;
    }
    // This must be compared before the copy, which overwrites both names. An installation whose
    // name equals its type name takes the new type's name; one named differently keeps its own.
    const bool own_name = inst.Rec.InstName.View() != inst.Rec.TypeName.View();
    const TString32 kept_name = inst.Rec.InstName;
    CopyTypeKeepingPlace(inst, type);
    inst.Rec.InstName = own_name ? kept_name : inst.Rec.TypeName;
    // The copied row has just replaced the capital's values, so they are set again here, whatever
    // type was built.
    if (inst.SlotIndex == 0 && IsSomeCampsCapital(*inst.Area)) {
        inst.Rec.Capacity = 2;
        inst.Rec.InstClass = 1;
        inst.Rec.InstFlags = kInstFlagCapital;
    }
    RefreshSlotSpecs(*inst.Area);
    return true;
}

void AddRequest(TCampRec& camp, int32_t code, int32_t value) {
    const auto used = std::count_if(std::begin(camp.Requests), std::end(camp.Requests),
                                    [](const TCampRequest& r) { return r.Code != -1; });
    // With 30 entries in use a 31st is still added; with 31 the request is dropped without a
    // message.
    if (used > 30) return;
    for (TCampRequest& request : camp.Requests) {
        if (request.Code == -1) {
            request = TCampRequest{code, value};
            return;
        }
    }
}

// The counts compared below are those of the recount, so the area is modified even when the answer
// is -1.
int ProductionSlot(TArea& area, const TArmsRec& arms) {
    RecountArea(area);
    int count = 0, cap = 0;
    switch (CategoryCountSlot(arms.Category)) {
        case 0:
            count = area.LandCount, cap = area.LandCap;
            break;
        case 1:
            count = area.SeaCount, cap = area.SeaCap;
            break;
        default:
            count = area.AirCount, cap = area.AirCap;
            break;
    }
    if (count >= cap) return -1;
    for (int j = 0; j < kSlotCount; ++j) {
        // The class must be equal, not merely share a bit, and the lowest matching slot wins.
        if (IsUsedSlot(area.Slots[j]) && area.Slots[j]->Rec.InstClass == arms.ProdClass) return j;
    }
    return -1;
}

int32_t AreaQuery(const TWorld& world, std::string_view key) {
    // "A" + three digits + one separator + the property name.
    if (key.size() < 6 || key[0] != 'A') return 0;
    // For "A012.Pwr" the digits give 0, 1, 12, and the property starts at position 5; the
    // character at position 4 is never checked.
    int index = 0;
    for (size_t i = 1; i <= 3; ++i) {
        if (key[i] < '0' || key[i] > '9') return 0;
        index = index * 10 + (key[i] - '0');
    }
    const TArea* area = world.AreaAt(index);
    if (area == nullptr) return 0;
    const std::string_view property = key.substr(5);
    if (property == "IsPrd") {
        // Classes are combined as bits: working installations of classes 1 and 4 give 5, two of
        // class 1 still give 1. Those with no HP left add nothing.
        int32_t classes = 0;
        for (const TInst* inst : area->Slots) {
            if (IsUsedSlot(inst) && inst->Rec.HP > 0) classes |= inst->Rec.InstClass;
        }
        return classes;
    }
    if (property == "Pwr") return area->GarrisonPower;
    if (property == "IsEnemy") {
        if (area->Owner == nullptr) return 0;
        for (const TInst* inst : area->Slots) {
            if (!IsUsedSlot(inst)) continue;
            for (const TButai* unit : inst->Units) {
                // Hostility is judged against the area's owner, and a unit without strength or
                // camp does not count.
                if (unit->Strength > 0 && unit->Camp != nullptr &&
                    IsHostile(CampRelation(*unit->Camp, *area->Owner)))
                    return 1;
            }
        }
        return 0;
    }
    return 0;
}

// The caller gets a pointer into the record itself, for reading and writing alike, so it must not
// outlive the record. Keys match exactly, in upper case.
int32_t* CampParamField(TCampRec& camp, std::string_view key) {
    if (key == "MONEY") return &camp.Funds;
    if (key == "INDUS") return &camp.Materials;
    if (key == "DEVEL") return &camp.Research;
    if (key == "DOUMEI") return &camp.AllianceMask;
    if (key == "FUSEN") return &camp.PeaceMask;
    if (key == "COLOR") return &camp.Colour;
    if (key == "RADAR") return &camp.Work15c0Radar;
    if (key == "THKAD") return &camp.CampParam5;
    return nullptr;
}

int32_t* ArmsParamField(TArmsRec& arms, std::string_view key) {
    if (key == "TECH") return &arms.DevCost;
    if (key == "DEVELOPED") return &arms.DevState;
    // The length is tested first, so key[3] exists: "ATK3" gives Attack[3], while "ATK5" and
    // "ATK10" name no field.
    if (key.size() == 4 && key.substr(0, 3) == "ATK" && key[3] >= '0' && key[3] <= '4')
        return &arms.Attack[key[3] - '0'];
    if (key == "PRY") return &arms.Mobility;
    if (key == "DEF") return &arms.Defense;
    return nullptr;
}

const TInst* DevelopmentLab(const TWorld& world, const TArmsRec& arms) {
    const TArea* area = world.AreaAt(arms.DevArea);
    // The slot is checked before the cast, since a negative value would turn into a huge index.
    if (area == nullptr || arms.DevSlot < 0 || arms.DevSlot >= kSlotCount) return nullptr;
    return area->Slots[static_cast<size_t>(arms.DevSlot)];
}
