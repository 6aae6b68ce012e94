#pragma once
// A plain-text summary of a loaded world (UTF-8): counts, then per camp its
// areas and units. tarvex-world prints it for scenario writers; keep it stable.

#include <string>

#include "world/objects.h"

std::string WorldSummary(const TWorld& world);
