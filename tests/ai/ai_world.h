#pragma once
// A small world for the planning tests: the reserve, neutral and non-belligerent
// camps 0 … 2, then the camps a test adds, and a planning context over it that
// draws from the game's generator (seeded 0 by the world).

#include <string>

#include "ai/planning_context.h"
#include "tests/support/combat_world.h"

class TAiWorld : public TCombatWorld {
  public:
    TAiWorld();
    TPlanningContext Context();
    // A developed arms of `kind` with prices and attacks (category from the kind).
    TArmsRec& Weapon(const std::string& name, int kind, int price = 100, int attack = 10);
    // Adds the arms to the camp's product list.
    void Offer(TCamp& camp, const TArmsRec& arms);
    TCamp* player = nullptr;
};
