#pragma once
// What the computer factions' planning works on, handed in by the caller: the
// world and its tables, the script variables it reads and writes, the camp the
// player commands, the random generator and the mini-map display. A test or the
// simulator builds one over a world of its own.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "script/script_vars.h"
#include "world/objects.h"
#include "world/tables.h"

// Script variables of the planning's own (the game state's are in script_vars.h).
constexpr int kVarSurfaceRouteCount = 750;  // + area: turns the player's surface routes crossed it
constexpr int kVarAirRouteCount = 600;      // + area below 150: the same for air routes
// Air route counters of areas 150 and above: #600 + area would be the surface
// counter of area − 150, so they live in the unused block #550 … #599.
constexpr int kVarAirRouteCountHigh = 550;  // + area − 150
constexpr int kAirRouteCountSplit = 150;

struct TPlanningContext {
    TWorld& World;
    TWorldTables& Tables;
    TScriptVars& Vars;
    TCamp* Player = nullptr;
    // The game's generator: a number in 0 … n − 1 (0 for n ≤ 0).
    std::function<int32_t(int32_t)> Random;
    // Shows the area being considered on the mini map; empty when nobody can see it.
    std::function<void(int areaIndex)> ShowPlanningArea;

    bool HardMode() const { return Vars[kVarHardMode] != 0; }
    int32_t AreasOfCamp(int camp) const {
        return camp >= 0 && camp < kMaxCamps ? Vars[kVarCampAreaCount + camp] : 0;
    }
    int AreaCount() const { return std::clamp(Tables.AreaCount, 0, kMaxAreas); }
    int CampCount() const { return std::clamp(Tables.CampCount, 0, kMaxCamps); }
    int ArmsCount() const { return std::clamp(Tables.ArmsCount, 0, kMaxArms); }
    TArmsRec* Arms(int index) const {
        return index >= 0 && index < ArmsCount() ? &Tables.Arms[index] : nullptr;
    }
    // LandDistance read as unsigned 16-bit; 65535 outside the table.
    int Distance(int from, int to) const {
        if (from < 0 || to < 0 || from >= AreaCount() || to >= AreaCount()) return 65535;
        return static_cast<uint16_t>(Tables.LandDistance[from][to]);
    }
    void Show(int areaIndex) const {
        if (ShowPlanningArea) ShowPlanningArea(areaIndex);
    }
};

// A context over the game's own world tables, script variables and generator.
TPlanningContext GamePlanningContext(TWorld& world, TCamp* player);
