#pragma once
// Move orders: the player's reachability test, placing an order with its route,
// and the helpers of a selection of units ordered step by step.

#include <cstdint>

#include "world/objects.h"

// Order flags: go to the target, come back after the attack (air and boat units).
constexpr int kMoveGo = 1;
constexpr int kMoveReturn = 2;

// Category bits of a selection (land 1, sea 2, air 4, missile 8, boat 16).
int CategoryBit(int category);

// Distance already spent by the player's multi-step orders this turn.
inline int32_t& MovedDistance(TButai& unit) {
    return unit.UnitTail[0];
}

// The last entry of the route, or the unit's own area when the route is empty (-1
// for a unit without an area).
int FinalRouteArea(const TButai& unit);
// Shifts the route one place towards the front.
void DropFirstRouteStep(TButai& unit);
// Appends the shortest route from the route's end to `areaIndex`.
void ExtendRoute(TButai& unit, int areaIndex);

// Places a move order to slot `slot` of area `areaIndex` (log prefix "MvRsrv").
void ReserveMove(TButai& unit, int areaIndex, int slot, int flags);

// The player-side test whether a selection may step from `from` to `to`; see
// SelectionKindMask and SelectionRange for the mask and the range.
bool CanReach(int from, int to, int alreadyMoved, int range, int kindMask, int homeArea);

// The OR of the category bits of the units.
int SelectionKindMask(const TButaiList& units);
// The smallest remaining range among the units (0 when a non-air unit is carried).
int SelectionRange(const TButaiList& units);
// Orders one step of a selection from `from` to `to`: the cost is added to every
// unit's MovedDistance (the first step starts them at 0 and clears their orders);
// infantry loaded on a carrier is not ordered; air units and boats go with flag 1
// (their way back comes when the selection closes), the others with flags 3.
// Returns the cost of the step.
int OrderSelectionStep(const TButaiList& units, int from, int to, bool firstStep);
// Closing a selection at area `at` gives every air unit and boat its way back, when
// `at` gives it no base.
void CloseSelection(const TButaiList& units, int at);
