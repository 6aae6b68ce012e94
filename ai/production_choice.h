#pragma once
// What a computer camp chooses to produce, to develop and to build.

#include "ai/planning_context.h"
#include "ai/product_index.h"

// Weight of each weapon kind in the force mix a computer camp aims for (sum 66).
extern const std::array<int, 22> kForceMixWeight;

// Production attribute bits of installations (InstClass) and arms (ProdClass).
constexpr int kProducesLand = 1;
constexpr int kProducesShips = 2;
constexpr int kProducesAircraft = 4;

// The kind the force mix lacks most (drawn at random by deficit, a request of the
// camp's queue overriding the draw), then its strongest affordable arms; -1 when
// there is none. `attributes` are the production bits of the area.
int ChooseProductionArms(const TPlanningContext& ctx, const TProductIndex& products,
                         const TCamp& camp, int attributes);
// The arms that can be ready fastest and hit hardest, for an area under attack.
int ChooseEmergencyArms(const TPlanningContext& ctx, const TProductIndex& products,
                        const TCamp& camp, int attributes);
// Sets the camp's DevTarget; returns the number of candidates.
int ChooseDevelopment(const TPlanningContext& ctx, TCamp& camp);
// The installation type to build next in `area`, -1 for none.
int ChooseConstruction(const TPlanningContext& ctx, const TArea& area);

// A weighted choice with the context's generator: -1 when every weight is 0, 0
// for an empty list.
int PickWeighted(const TPlanningContext& ctx, const std::vector<int>& items,
                 const std::vector<int>& weights);
