#pragma once
// The small operations on the world that every strategy rule uses: relations,
// ownership, capacities, power estimates and the unit life cycle.
//
// Inconsistent calls (a missing installation, an arms index outside the table, a
// carrier cycle) write an "Err:" line and change nothing.

#include <string_view>

#include "world/objects.h"

// --- camps -----------------------------------------------------------------
constexpr int kRelationAllied = 1;
constexpr int kRelationNonBelligerent = 2;
constexpr int kRelationMajorInvolved = 4;

int CampRelation(const TCamp& a, const TCamp& b);
inline bool IsAllied(int relation) {
    return (relation & kRelationAllied) != 0;
}
inline bool IsHostile(int relation) {
    return relation == 0 || relation == kRelationMajorInvolved;
}
inline bool IsNeutral(int relation) {
    return (relation & kRelationNonBelligerent) != 0;
}
// Relation of two possibly missing camps: 0 when either is missing.
int CampRelation(const TCamp* a, const TCamp* b);

bool CanProduce(const TCamp& camp, int armsIndex);

// --- areas -----------------------------------------------------------------
// Sets the owner: the record's OwnerName and OwnerIndex and the script variable of
// the area's owner (#0..#199).
void SetOwner(TArea& area, TCamp* camp);
bool IsSeaArea(const TArea& area);     // slot 0 is of type "海"
bool IsIslandArea(const TArea& area);  // slot 0 is of type "島"
bool SlotTypeIs(const TArea& area, int slot, std::string_view typeName);

void RecountArea(TArea& area);
int AreaIntegrity(const TArea& area);
// Flags: 1 or 8 land, 2 or 16 sea, 4 air; the last of 1, 2, 4, 8, 16 decides.
bool HasCapacity(TArea& area, int flags);
bool HasRoom(TArea& area, int flags);
TInst* FindPortInst(const TArea& area);
bool HasSeaAccess(const TArea& area);
int AirfieldSlot(const TArea& area, const TCamp& camp);
int PortSlot(const TArea& area, const TCamp& camp);
struct TStrongest {
    int CampIndex;
    int Power;
};
TStrongest StrongestCamp(const TArea& area);
bool UnderAirborneAttack(const TInst& inst);
bool HasHostile(const TArea& area, const TCamp& camp);
bool HasHostileStaying(const TArea& area, const TCamp& camp);
// The sea area named by the last used neighbour entry (a coastal area's port sea
// zone), or nullptr when there is none or it is no sea area.
TArea* PortSeaZone(const TArea& area);

// --- units -----------------------------------------------------------------
int UnitPower(const TButai& unit);
int RepairEstimate1(const TButai& unit);
int RepairEstimate2(const TButai& unit);
// Level-up after a battle: with one chance in two (Random(10) below 5) the attack
// experience rises when the attacks allow it, otherwise the defence experience.
void TrainUnit(TButai& unit);

void SetCamp(TButai& unit, TCamp* camp);
void SetArea(TButai& unit, TArea* area);
void SetBase(TButai& unit, TInst* inst);
void ClearOrders(TButai& unit);

int CarriedCount(const TButai& unit);
// The places a carrier really has: CarryCapacity of its arms clamped to 0..4.
int CarrierPlaces(const TButai& carrier);
// Puts `unit` into the first free place; false when the carrier is full, or when
// the load would make a unit carry itself (directly or through others).
bool LoadCarrier(TButai& carrier, TButai& unit);
void Unload(TButai& carrier, int place, int newState);

// Creates a unit at `inst` of the installation's area owner (nullptr and an "Err:"
// line when the arms index or the installation is not usable).
TButai* NewUnit(TInst& inst, int armsIndex);
// Adds a unit with the record as a data or save file holds it to the world's list, its
// arms looked up (nil when the index is outside the table); it is not placed yet.
TButai& AdoptUnit(TWorld& world, const TButaiRec& record);
// Deletes the unit and every unit it carries.
void DeleteUnit(TButai* unit);
// Removes the unit; the units it carried stay in the world, unloaded at its base.
void RemoveUnit(TButai* unit);

// Replenishes to full strength when the camp can pay; true when it did.
bool Replenish(TButai& unit);
// n = -1 scraps the unit; otherwise starts the modification into Upgrades[n].
// False (and nothing changes) when the target names no arms.
bool StartModify(TButai& unit, int n);

// Transport forms. `convertStrength` keeps the strength in SavedStrength and gives
// the unit the transport row's strength. False when the transport row is missing.
bool ConvertToTroopTransport(TButai& unit, bool convertStrength = true);
bool ConvertToAircraftTransport(TButai& unit, bool convertStrength = true);
bool RestoreFromTransport(TButai& unit);
