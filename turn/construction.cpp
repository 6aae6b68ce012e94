/*
 * Counts an installation's building turns down and, at zero, replaces its record with that of the
 * target type. The place, owner and any name of its own are carried over, and a capital seat gets
 * its role back. The area is then refreshed, the screen hooks run, the owner's tally grows and the
 * installation's own callback comes last, when the record is final.
 */
#include "turn/construction.h"

#include <string>

#include "media/log.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

std::array<int32_t, kMaxCamps> ConstructionsDone{};

namespace {

// Slot 0 of a camp's capital area (the first camp naming it) keeps the capital role
// whatever it was rebuilt into.
bool IsCapitalSeat(const TInst& inst) {
    if (inst.SlotIndex != 0 || inst.Area == nullptr) return false;
    const auto name = inst.Area->Rec->Name.View();
    for (int c = 0; c < CampCount; ++c) {
        if (CampTable[static_cast<size_t>(c)].CapitalName.View() == name) return true;
    }
    return false;
}

}  // namespace

bool ConstructionTick(TInst& inst, const TConstructionHooks& hooks) {
    TInstRec& rec = inst.Rec;
    if (rec.BuildLeft <= 0) return false;
    // With 2 turns left the first call leaves 1 and returns false; the second reaches 0 and goes
    // on to complete.
    rec.BuildLeft -= 1;
    if (rec.BuildLeft > 0) return false;

    const int target = rec.BuildTarget;
    const TInstRec* type = InstTypeRecAt(target);
    // The count is already 0 here, so an unknown target is logged once and the installation keeps
    // its old type.
    if (type == nullptr) {
        LogError("construction target " + std::to_string(target) + " is no installation type @" +
                 rec.InstName.Str());
        return false;
    }
    const int32_t areaIndex = rec.AreaIndex;
    const int32_t slotIndex = rec.SlotIndex;
    const TString32 owner = rec.OwnerName;
    // A name that differs from the type's was given to this installation and should survive; one
    // equal to it must change with the type.
    const bool ownName = !(rec.InstName.View() == rec.TypeName.View());
    const TString32 name = rec.InstName;

    // Overwrites the whole record, which is why the fields to keep were copied out above.
    rec = *type;
    rec.AreaIndex = areaIndex;
    rec.SlotIndex = slotIndex;
    rec.OwnerName = owner;
    // Target 0 drops even a name of its own and takes the type's.
    if (ownName && target != 0) {
        rec.InstName = name;
    } else {
        rec.InstName.Set(rec.TypeName.View());
    }
    rec.BuildLeft = 0;

    TArea* area = inst.Area;
    if (area != nullptr) RefreshSlotSpecs(*area);
    if (IsCapitalSeat(inst)) {
        // These must follow the copy of the type record, which would otherwise overwrite them.
        rec.Capacity = 2;
        rec.InstClass = 1;
        rec.InstFlags = kInstFlagCapital;
    }
    if (area != nullptr && hooks.EnforceCapacity) hooks.EnforceCapacity(*area);
    if (hooks.InstChanged) hooks.InstChanged(inst);
    if (area != nullptr && area->Owner != nullptr && area->Owner->Index >= 0 &&
        area->Owner->Index < kMaxCamps) {
        ConstructionsDone[static_cast<size_t>(area->Owner->Index)] += 1;
    }
    if (inst.OnBuilt.Method != nullptr) inst.OnBuilt.Method(inst.OnBuilt.Object, &inst);
    return true;
}
