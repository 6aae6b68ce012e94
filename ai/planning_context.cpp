/*
 * Binds the planning to the game's own globals and leaves the mini-map callback empty.
 */
#include "ai/planning_context.h"

#include "media/random.h"

TPlanningContext GamePlanningContext(TWorld& world, TCamp* player) {
    TPlanningContext ctx{world, WorldTables, ScriptVars, player, {}, {}};
    ctx.Random = [](int32_t n) { return ::Random(n); };
    return ctx;
}
