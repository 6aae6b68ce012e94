/*
 * Picks the slot in two downward scans, the second looser than the first, and then lets the sea
 * and allied cases override whatever was found. Nothing is changed in the area, and the result is
 * logged when debugging is on.
 */
#include "combat/target_slot.h"

#include <string>

#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

int ChooseTargetSlot(const TCamp& attacker, const TArea& area) {
    int slot = -1;
    // The slot < 0 condition ends the scan at the first hit, so with matches in slots 2 and 5 the
    // answer is 5; if slot 5 has 0 HP, it is 2.
    for (int j = kSlotCount - 1; j >= 0 && slot < 0; --j) {
        const TInst* inst = area.Slots[j];
        if (inst != nullptr && inst->Rec.TypeName.View() != EmptySlotTypeName() &&
            (inst->Rec.InstClass & 4) != 0 && inst->Rec.HP > 0)
            slot = j;
    }
    if (slot < 0 && !IsSeaArea(area)) {
        for (int j = kSlotCount - 1; j >= 0 && slot < 0; --j) {
            const TInst* inst = area.Slots[j];
            if (inst == nullptr || inst->Rec.HP <= 0) continue;
            const std::string_view type = inst->Rec.TypeName.View();
            if (type != EmptySlotTypeName() && type != VacantLotTypeName()) slot = j;
        }
    }
    // Comes last so that it replaces even a found slot or -1. An area without an owner is not
    // tested for alliance.
    if (IsSeaArea(area) || (area.Owner != nullptr && IsAllied(CampRelation(attacker, *area.Owner))))
        slot = 0;
    if (DebugLogEnabled()) DebugLog(SJ("施設みつけた？ ") + std::to_string(slot));
    return slot;
}
