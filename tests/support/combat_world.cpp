/*
 * Builds a small world by hand in the global tables, so that combat rules can run without game
 * content. Camps come first, then areas, which need an owner, then links and units, which need
 * areas; a unit also needs its arms record. Each new camp, area or arms record takes the next free
 * table index, and camp and area objects point back at their table records. The tables are global,
 * so one such world can be in use at a time.
 */
#include "tests/support/combat_world.h"

#include <cstring>

#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"

TCombatWorld::TCombatWorld() {
    SetErrorLogFile("");
    SetRandomSeed(0);
    std::memset(&WorldTables, 0, sizeof(WorldTables));
    // A pair of areas stays at 9999 until Link sets it. Nothing is added up along a chain: linking
    // A to B and B to C leaves A to C at 9999.
    for (auto& row : LandDistance) row.fill(9999);
    TransportArmsIndex = -1;
    ColdWave = 0;
    PlayerCamp = nullptr;
}

TCombatWorld::~TCombatWorld() {
    World.Clear();
    PlayerCamp = nullptr;
}

TCamp& TCombatWorld::AddCamp(const std::string& name, int alliance, int peace) {
    const int index = CampCount++;
    TCampRec& rec = CampTable[index];
    rec.Index = index;
    rec.Name.Set(name);
    rec.AllianceMask = alliance;
    rec.PeaceMask = peace;
    auto* camp = new TCamp;
    camp->Index = index;
    camp->Rec = &rec;
    camp->World = &World;
    World.CampObjects[index] = camp;
    NoteWorldNamesChanged();
    return *camp;
}

TArea& TCombatWorld::AddArea(const std::string& name, TCamp& owner, const std::string& slot0Type) {
    const int index = AreaCount++;
    TAreaRec& rec = AreaTable[index];
    rec.Name.Set(name);
    for (int k = 0; k < kNeighbourCount; ++k) {
        // Zero is a valid area index, so the empty entries need -1 to avoid naming the first area.
        rec.NeighbourNames[k].Set("-1");
        rec.NeighbourIndex[k] = -1;
    }
    LandDistance[index][index] = 0;
    auto* area = new TArea;
    area->Index = index;
    area->Rec = &rec;
    area->World = &World;
    area->RouteNext.fill(-1);
    World.AreaObjects[index] = area;
    SetOwner(*area, &owner);
    // Every slot gets an installation of type "-1", so a unit can be put in any slot; the next
    // call refills slot 0 in place.
    for (int slot = 0; slot < kSlotCount; ++slot) SetInst(*area, slot, "-1", 0, 0, 0);
    SetInst(*area, 0, slot0Type, 0, 0, 100);
    NoteWorldNamesChanged();
    return *area;
}

// Creates the installation on the first call for a slot and overwrites the same object later, so
// references to it and its ListIndex stay good.
TInst& TCombatWorld::SetInst(TArea& area, int slot, const std::string& type, int flags,
                             int capacity, int hp) {
    TInst* inst = area.Slots[slot];
    if (inst == nullptr) {
        inst = new TInst;
        inst->ListIndex = static_cast<int32_t>(World.AllInst.size());
        World.AllInst.push_back(inst);
        area.Slots[slot] = inst;
    }
    inst->Area = &area;
    inst->AreaIndex = area.Index;
    inst->SlotIndex = slot;
    inst->Rec.TypeName.Set(Utf8ToSjis(type));
    inst->Rec.InstFlags = flags;
    inst->Rec.Capacity = capacity;
    inst->Rec.HP = hp;
    inst->Rec.MaxHP = hp;
    inst->Rec.AreaIndex = area.Index;
    inst->Rec.SlotIndex = slot;
    return *inst;
}

// The neighbour entry goes one way, the land distance both ways. After Link(a, b, 1, 2) a lists b,
// b does not list a, and both distances are 2.
void TCombatWorld::Link(TArea& from, TArea& to, int value, int landSteps) {
    TAreaRec& rec = *from.Rec;
    const int k = rec.NeighbourCount++;
    rec.NeighbourNames[k].Set(to.Rec->Name.View());
    rec.NeighbourIndex[k] = to.Index;
    rec.NeighbourValue[k] = value;
    LandDistance[from.Index][to.Index] = static_cast<int16_t>(landSteps);
    LandDistance[to.Index][from.Index] = static_cast<int16_t>(landSteps);
}

TArmsRec& TCombatWorld::AddArms(const std::string& name, int category, int kind, int maxStrength) {
    const int index = ArmsCount++;
    TArmsRec& arms = ArmsTable[index];
    arms.Index = index;
    arms.Name.Set(name);
    arms.ShortName.Set(name);
    arms.Category = category;
    arms.Kind = kind;
    arms.MaxStrength = maxStrength;
    // The first arms of kind 21 keeps the index; later ones leave it alone.
    if (kind == 21 && TransportArmsIndex < 0) TransportArmsIndex = index;
    NoteWorldNamesChanged();
    return arms;
}

// With a null camp the unit keeps the one NewUnit left it with.
TButai& TCombatWorld::AddUnit(TArea& area, int slot, TArmsRec& arms, TCamp* camp) {
    TButai* unit = NewUnit(*area.Slots[slot], arms.Index);
    if (camp != nullptr) SetCamp(*unit, camp);
    unit->Name.Set(arms.Name.View());
    return *unit;
}

// Copies the steps before the first -1: 4, 7, -1 gives 4, 7, and a leading -1 gives an empty
// route.
std::vector<int> PlannedRoute(const TButai& unit) {
    std::vector<int> out;
    for (int32_t step : unit.Route) {
        if (step == -1) break;
        out.push_back(step);
    }
    return out;
}
