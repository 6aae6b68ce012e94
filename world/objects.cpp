/*
 * Keeps the objects of one strategy game alive and tracks which units are based at each
 * installation. A TWorld deletes the units, installations, areas and camps it holds, while an
 * installation's list only points at units. Lookups by name go through the table index and end in
 * the bounds checks of AreaAt and CampAt, so an unknown name gives nullptr.
 */
#include "world/objects.h"

#include <algorithm>
#include <string>

#include "media/log.h"
#include "media/sjis.h"
#include "world/tables.h"
#include "world/vocabulary.h"

TCamp* PlayerCamp = nullptr;

// A null slot pointer counts as unused, so callers can pass a slot untested.
bool IsUsedSlot(const TInst* inst) {
    return inst != nullptr && inst->Rec.TypeName.View() != EmptySlotTypeName();
}

bool TInst::HasUnit(const TButai* unit) const {
    return std::find(Units.begin(), Units.end(), unit) != Units.end();
}

void TInst::AddUnit(TButai* unit) {
    if (HasUnit(unit)) {
        LogError(SJ("２重登録:") + unit->Name.Str());
        return;
    }
    Units.push_back(unit);
}

void TInst::RemoveUnitFromList(TButai* unit) {
    auto it = std::find(Units.begin(), Units.end(), unit);
    if (it == Units.end()) {
        LogError(SJ("存在しない:") + unit->Name.Str());
        return;
    }
    Units.erase(it);
}

TWorld::~TWorld() {
    Clear();
}

void TWorld::Clear() {
    for (TButai* unit : AllButai) delete unit;
    AllButai.clear();
    for (TInst* inst : AllInst) delete inst;
    AllInst.clear();
    for (TArea*& area : AreaObjects) {
        delete area;
        area = nullptr;
    }
    for (TCamp*& camp : CampObjects) {
        // Dropped before the camp is freed, so the program-wide pointer does not outlive its
        // object.
        if (camp == PlayerCamp) PlayerCamp = nullptr;
        delete camp;
        camp = nullptr;
    }
}

TArea* TWorld::AreaAt(int index) const {
    return index >= 0 && index < kMaxAreas && index < AreaCount ? AreaObjects[index] : nullptr;
}

TCamp* TWorld::CampAt(int index) const {
    return index >= 0 && index < kMaxCamps && index < CampCount ? CampObjects[index] : nullptr;
}

TArea* TWorld::FindAreaObj(std::string_view name) const {
    return AreaAt(FindArea(name));
}
TCamp* TWorld::FindCampObj(std::string_view name) const {
    return CampAt(FindCamp(name));
}
