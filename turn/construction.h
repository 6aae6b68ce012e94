#pragma once
// Construction progress of the Info phase: an installation that is being built or
// rebuilt counts down its turns and, on the last one, becomes its target type.

#include <array>
#include <cstdint>
#include <functional>

#include "world/objects.h"

// Completed constructions per camp since the program started (not saved).
extern std::array<int32_t, kMaxCamps> ConstructionsDone;

// What a completed construction asks of the screen: units above the area's new
// capacities are sent away, and the panel showing the installation is redrawn.
struct TConstructionHooks {
    std::function<void(TArea&)> EnforceCapacity;
    std::function<void(TInst&)> InstChanged;
};

// One turn of construction. True when the construction completed in this call: only
// the step from one turn left to none completes, so an idle installation (no turns
// left) stays as it is.
bool ConstructionTick(TInst& inst, const TConstructionHooks& hooks = {});
