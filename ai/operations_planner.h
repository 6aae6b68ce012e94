#pragma once
// The working state and the rules of one operations planning step: how units
// attack, withdraw, retreat and redeploy, and where they find targets and bases.
// Every order is a move order (flags 3) placed through the movement rules.

#include <vector>

#include "ai/plan_map.h"
#include "ai/planning_context.h"

class TOperationsPlanner {
  public:
    explicit TOperationsPlanner(const TPlanningContext& ctx) : ctx_(ctx), search_(ctx) {}

    void Run();

    // An attack order; `forced` is an area index or -1. False when none was placed.
    bool Invade(TButai& unit, int forced);
    // Withdraws the unit towards friendly ground.
    void Retreat(TButai& unit);
    // Repositions an idle unit.
    void RedeployUnit(TButai& unit);

    TArea* NearestFriendlyArea(const TCamp& camp, TArea& area);
    TArea* NearestBaseWithRoom(const TButai& unit);
    TArea* NearestHostileTheatreArea(const TButai& unit);
    TArea* WeakLandConnectTarget(const TArea& area, const TCamp& camp, int64_t surplus);
    TArea* RepairPortStep(TButai& unit);
    int BestAirBase(const TButai& unit);
    int BombingTarget(const TButai& unit);
    int CarrierForAircraft(const TButai& unit);
    int NearestCarrierBase(const TButai& unit);
    int InfantryRepairTarget(TButai& unit);
    void PatrolRoute(TButai& unit);
    bool FewAlliedShips(const TArea& area, const TCamp& camp);

    TPlanSearch& Search() { return search_; }

  private:
    void Order(TButai& unit, const TArea& area, int slot = 0);
    void CountPlayerRoutes();
    void NeutralGroundThinking(TArea& area);
    void CampThinking(TArea& area);
    void ThinkAboutForeignUnits(TArea& area, TCamp& owner);
    void CommitCandidates(TArea& area, TCamp& owner, int64_t surplus, int limit, int help,
                          TArea* capital, bool danger);
    TArea* AreaAt(int index) const { return ctx_.World.AreaAt(index); }
    TArea* Neighbour(const TArea& area, int entry) const;

    const TPlanningContext& ctx_;
    TPlanSearch search_;
};

// The fixed retreat table of the sea zones 0 … 71 for stray ships of camp 4
// (destination area index + 1).
extern const std::array<uint8_t, 72> kStrayRetreat;
