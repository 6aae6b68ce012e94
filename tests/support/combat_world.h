#pragma once
// A world built in code for the movement and combat tests: camps, areas with their
// installations and neighbour lists, arms rows and units, each made with exactly
// the values a test needs.

#include <string>
#include <vector>

#include "world/objects.h"

class TCombatWorld {
  public:
    TCombatWorld();
    ~TCombatWorld();

    // Camps: alliance and peace bit sets. Index 0..2 are the major camps.
    TCamp& AddCamp(const std::string& name, int alliance, int peace = 0);
    // An area whose slot 0 is of `slot0Type` ("海" sea, "島" island, anything else
    // land) and whose other slots are empty.
    TArea& AddArea(const std::string& name, TCamp& owner, const std::string& slot0Type = "City");
    // Puts an installation into a slot.
    TInst& SetInst(TArea& area, int slot, const std::string& type, int flags = 0, int capacity = 0,
                   int hp = 100);
    // Appends `to` to `from`'s neighbour list with step value `value`; `landSteps` is
    // written into the land distance matrix both ways.
    void Link(TArea& from, TArea& to, int value = 1, int landSteps = 1);
    void LinkBoth(TArea& a, TArea& b, int value = 1) {
        Link(a, b, value);
        Link(b, a, value);
    }
    TArmsRec& AddArms(const std::string& name, int category, int kind, int maxStrength = 10);
    TButai& AddUnit(TArea& area, int slot, TArmsRec& arms, TCamp* camp = nullptr);

    TWorld World;
};

// The areas of a unit's planned route, up to its end marker.
std::vector<int> PlannedRoute(const TButai& unit);
