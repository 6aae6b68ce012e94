#pragma once
// The world objects: one TCamp per camp record, one TArea per area record, one
// TInst per installation slot in use, one TButai per unit. They point at the
// program-wide records (an installation holds its own copy of its type row) and
// are owned by a TWorld, which the strategy mode owns.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "world/records.h"

class TSLGMode;  // the strategy mode that owns the world
class TWorld;
class TButai;
class TInst;

using TButaiList = std::vector<TButai*>;
using TInstList = std::vector<TInst*>;
using TArmsList = std::vector<TArmsRec*>;

constexpr int32_t kObjArea = 1;
constexpr int32_t kObjUnit = 2;
constexpr int32_t kObjCamp = 3;
constexpr int32_t kObjInst = 4;

class TSLGObj {
  public:
    explicit TSLGObj(int32_t kind) : ObjKind(kind) {}
    int32_t ObjKind;
};

class TCamp : public TSLGObj {
  public:
    TCamp() : TSLGObj(kObjCamp) {}
    int32_t Index = 0;
    TSLGMode* Mode = nullptr;
    TCampRec* Rec = nullptr;
    TWorld* World = nullptr;
    double IncomeFactor = 1.0;  // reset every Info phase
    // Working data of the computer factions' planning, recomputed every turn by the
    // production planning and read by the operations planning.
    int32_t FrontCount = 0;   // (area, hostile neighbour) pairs over the camp's areas
    int32_t DevTarget = -1;   // arms the camp wants to develop next
    int32_t Power = 0;        // sum of UnitPower of the camp's units
    int32_t AllyBalance = 0;  // power of the camp's bloc minus its enemies'
    int32_t PlanSum = 0;      // sum of Threat over the camp's areas
    uint8_t Threatened = 0;   // some area of the camp holds a unit hostile to it
};

class TArea : public TSLGObj {
  public:
    TArea() : TSLGObj(kObjArea) {}
    TCamp* Owner = nullptr;
    int32_t Index = 0;
    TSLGMode* Mode = nullptr;
    TAreaRec* Rec = nullptr;
    TWorld* World = nullptr;
    int32_t Claimant = -1;  // below 1 = none
    int32_t Grade = 0;
    int32_t LandCap = 0, SeaCap = 0, AirCap = 0;
    int32_t LandCount = 0, SeaCount = 0, AirCount = 0;
    std::array<TInst*, kSlotCount> Slots{};
    std::array<uint8_t, kSlotCount> SlotShared{};
    // Working storage of the computer factions and the path searches.
    // GarrisonPower: power of the owner's side at slot 0, as the last operations
    // planning counted it (production planning and the scripts read that value).
    int32_t GarrisonPower = 0;
    // The danger evaluation of the computer factions, redone every turn.
    int32_t Threat = 0;
    int32_t MinThreat = 999999;
    int32_t ThreatArea = -1;      // the neighbour the greatest danger comes from
    int32_t WeakestArea = -1;     // the neighbour of least danger
    int32_t WeakLandTarget = -1;  // the weakest land neighbour worth attacking
    int32_t WeakSeaTarget = -1;   // the weakest sea-zone neighbour
    uint8_t ThreatIsWeak = 0;     // the greatest danger is also the weakest land target
    int32_t HostileNeighbours = 0;
    int32_t SortRank = 0, SortDist = 0;  // ranking work of redeployment
    uint8_t Visited = 0;
    uint8_t PlanValid = 0;
    uint8_t RouteValid = 0;
    std::array<int32_t, kMaxAreas> RouteNext{};
    std::array<int32_t, kMaxAreas> PlanCost{};
    std::array<int32_t, kMaxAreas> RouteCost{};
};

// Called after a construction completes.
struct TInstNotify {
    void* Object = nullptr;
    void (*Method)(void* object, TInst* inst) = nullptr;
};

class TInst : public TSLGObj {
  public:
    TInst() : TSLGObj(kObjInst) {}
    TInstNotify OnBuilt;
    int32_t ListIndex = 0;
    TSLGMode* Mode = nullptr;
    TInstRec Rec{};
    TArea* Area = nullptr;
    int32_t AreaIndex = 0;
    int32_t SlotIndex = 0;
    TButaiList Units;  // units based here (not owned)

    // Adding a unit twice or removing one that is not here changes nothing and
    // writes an "Err:" line.
    void AddUnit(TButai* unit);
    void RemoveUnitFromList(TButai* unit);
    bool HasUnit(const TButai* unit) const;
};

// Whether a slot holds an installation, not the empty type "-1".
bool IsUsedSlot(const TInst* inst);

// A unit: the saved block (TButaiRec, from `Id` on) plus its links and the
// working fields of movement and combat.
class TButai : public TSLGObj, public TButaiRec {
  public:
    TButai() : TSLGObj(kObjUnit), TButaiRec{} {}
    TCamp* Camp = nullptr;
    TArea* Area = nullptr;
    TInst* Base = nullptr;
    TSLGMode* Mode = nullptr;
    TArmsRec* Arms = nullptr;  // current row (the transport row while travelling as cargo)
    TWorld* World = nullptr;
    int32_t ListIndex = 0;
    // Selected in the unit panel while the player gives orders; in the Faction phase,
    // the unit is in a battle of the conflict list (the panel selection is cleared
    // when the player's phase ends, so the two uses never meet).
    uint8_t Selected = 0;
    uint8_t CheckMark = 0;
    TButai* Carrier = nullptr;
    std::array<TButai*, kCarriedCount> Carried{};
    int32_t RouteFarthest = -1;
    // Working fields of movement (the unit still has a move or a battle to finish
    // in this phase; it took an arrival step) and of the battle round.
    uint8_t Pending = 0;
    uint8_t HasMoved = 0;
    int32_t Side = 0;          // 0 attacker, 1 defender
    int32_t Place = 0;         // formation place 0..5 (0-2 front, 3-5 rear)
    int32_t DisplayPlace = 0;  // dialog tile 0..5 left, 7..12 right
    int32_t InitKey = 0;
    uint8_t EarlyFire = 0;
    int32_t Salvos = 0;
    int32_t Fatigue = 0;  // rounds fought in this phase
    int32_t BreakdownLoss = 0;
    uint8_t DestroyedFlag = 0;
    // Sent on a strategic bombing mission by this turn's operations planning.
    uint8_t BombingMission = 0;

    TButaiRec& Saved() { return *this; }
    const TButaiRec& Saved() const { return *this; }
};

// The kind and the category of the arms a unit stands for now; -1 without arms.
inline int UnitKind(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Kind : -1;
}
inline int UnitCategory(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Category : -1;
}

// Owns every world object of one strategy game.
class TWorld {
  public:
    TWorld() = default;
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;
    ~TWorld();

    TSLGMode* Mode = nullptr;
    std::array<TArea*, kMaxAreas> AreaObjects{};
    std::array<TCamp*, kMaxCamps> CampObjects{};
    TButaiList AllButai;  // every unit, owned
    TInstList AllInst;    // every installation, owned

    // Safe access: nullptr outside the tables' counts.
    TArea* AreaAt(int index) const;
    TCamp* CampAt(int index) const;
    TArea* FindAreaObj(std::string_view name) const;
    TCamp* FindCampObj(std::string_view name) const;

    // Frees every object.
    void Clear();
};

// The camp the player commands (set by the strategy mode).
extern TCamp* PlayerCamp;
