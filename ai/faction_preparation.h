#pragma once
// The start of every Faction phase, before the conflicts are listed: orders that
// lead nowhere are dropped, idle units in foreign areas attack where they stand,
// idle computer aircraft patrol their own area, fighters are held back where too
// few stay at home, and the bombing missions of the operations planning are
// formed into raids of six, cut when they are too small for a defended route.

#include <cstdint>
#include <vector>

#include "ai/planning_context.h"

// Over the slot-0 units allied with `camp`: Attack[0] of aircraft, a seventh of
// it for the others.
int64_t AirCover(const TArea& area, const TCamp& camp);
// The air cover of the hostile areas along the unit's route.
int64_t RouteAirCover(const TPlanningContext& ctx, const TButai& unit);
// `b`'s route equals `a`'s up to and including `a`'s first free entry.
bool SameRoute(const TButai& a, const TButai& b);

// Visible, Claimant, CheckMark and Pending are reset; then the rules above. The
// conflict list is the Faction phase's own and is built after this.
void PrepareFactionPhase(const TPlanningContext& ctx);
