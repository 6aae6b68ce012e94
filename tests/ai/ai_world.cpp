/*
 * Builds a small world with three fixed camps and gives tests weapons, product lists and a
 * planning context over it. The constructor zeroes the global ScriptVars, so counters left by an
 * earlier test do not leak into the next.
 */
#include "tests/ai/ai_world.h"

#include <cstdlib>

#include "media/log.h"
#include "media/random.h"
#include "script/script_vars.h"
#include "world/tables.h"

TAiWorld::TAiWorld() {
    // AI_DEBUG=1 shows the planning's debug lines of a test on standard error.
    SetDebugLogEnabled(std::getenv("AI_DEBUG") != nullptr);
    ScriptVars.fill(0);
    AddCamp("Reserve", 0);
    AddCamp("Neutral", 0);
    AddCamp("Peace", 0, 8);
}

TPlanningContext TAiWorld::Context() {
    return TPlanningContext{
        World, WorldTables, ScriptVars, player, [](int32_t n) { return Random(n); }, {}};
}

namespace {

int CategoryOfKind(int kind) {
    // Kind 7 is tested first because the later ranges would otherwise take it: it is also at most
    // 16 and would get category 0.
    if (kind == 7) return 3;
    if (kind <= 6) return 2;
    if (kind <= 16) return 0;
    return 1;
}

}  // namespace

TArmsRec& TAiWorld::Weapon(const std::string& name, int kind, int price, int attack) {
    TArmsRec& arms = AddArms(name, CategoryOfKind(kind), kind);
    arms.DevState = 1;
    arms.Price1 = arms.Price2 = price;
    arms.ProdTurns = 1;
    arms.Predecessor.Set("-1");
    for (auto& a : arms.Attack) a = attack;
    arms.Defense = 10;
    arms.Mobility = 10;
    arms.ProdClass = arms.Category == 0 ? 1 : arms.Category == 1 ? 2 : 4;
    for (auto& u : arms.Upgrades) u.Set("-1");
    return arms;
}

void TAiWorld::Offer(TCamp& camp, const TArmsRec& arms) {
    for (auto& name : camp.Rec->ProductNames) {
        // The first empty entry takes the name. With a full list the arms are silently not added.
        if (name.View().empty()) {
            name.Set(arms.Name.View());
            return;
        }
    }
}
