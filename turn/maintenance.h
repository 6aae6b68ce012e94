#pragma once
// End-of-turn maintenance after the battles: wrecks are cleared away, ruined areas
// and the areas of camps without a capital change hands, infantry repairs
// installations, morale wears and recovers, the move orders are carried out, the
// cold wave decays and the turn is recorded in the history stream.

#include <cstdint>
#include <functional>

#include "media/memory_stream.h"
#include "world/objects.h"
#include "world/tables.h"

// What maintenance asks of the movement rules and the screen; each may be empty.
struct TMaintenanceHooks {
    std::function<void(TArea&)> EnforceCapacity;  // units above the capacities leave
    std::function<void(TButai&)> ArriveStep;      // the unit carries out its order
    std::function<void()> RedrawMap;
};

// The turn history: one record of this size per turn, turn t at (t - 1) × size.
constexpr int kHistoryRecordSize = 213;

void RunMaintenance(TWorld& world, TCamp& player, TMemoryStream& history,
                    const TMaintenanceHooks& hooks = {});

// The steps, in the order RunMaintenance runs them. Most apply to the theatre only,
// the areas from `theatreFrom` on.
void DestroyLostCargo(TWorld& world);
void DestroyLostProduction(TWorld& world, int theatreFrom = kTheatreFirstArea);
void RemoveDestroyedUnits(TWorld& world);
void StopRuinedDevelopment(TWorld& world);
void StopRuinedConstruction(TWorld& world, int theatreFrom = kTheatreFirstArea);
void ExpelFleetsFromRuinedPorts(TWorld& world, int theatreFrom = kTheatreFirstArea);
// The hard level only.
void ClearRuins(TWorld& world, int theatreFrom = kTheatreFirstArea);
void HandOverRuinedAreas(TWorld& world, int theatreFrom = kTheatreFirstArea);
void NeutraliseCampsWithoutCapital(TWorld& world);
void OccupyByMinorCamps(TWorld& world, int theatreFrom = kTheatreFirstArea);
void RepairInstallations(TWorld& world, int theatreFrom = kTheatreFirstArea);
void WearAndRestoreMorale(TWorld& world);
void ExecuteMoveOrders(TWorld& world, const std::function<void(TButai&)>& arriveStep);
void ClearRoutes(TWorld& world);
void DecayColdWave();
// Writes the record of `turn` when the stream has no gap before it.
void RecordTurnHistory(const TWorld& world, const TCamp& player, int32_t turn,
                       TMemoryStream& history);
